/*
 * Draws a slider as nothing but an outlined marker at its current position. The constructor binds
 * it to the parameter with its own look-and-feel, whose layout gives the slider the component's
 * whole area.
 */
#include "gui/HorizontalThresholdSlider.h"

#include "gui/Palette.h"

namespace
{
    constexpr float markerWidth = 2.0f, lineThickness = 1.0f;
} // namespace

HorizontalThresholdSlider::HorizontalThresholdSlider (juce::AudioProcessorValueTreeState& state,
    const juce::String& parameterId)
{
    attachment = bindTo (state, parameterId, juce::Slider::LinearHorizontal, thresholdSliderLookAndFeel);
}

HorizontalThresholdSlider::~HorizontalThresholdSlider()
{
    // The look-and-feel is a member, gone before the base slider's destructor runs, so it is
    // detached here.
    setLookAndFeel (nullptr);
}

void HorizontalThresholdSlider::ThresholdSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int,
    int height, float sliderPos,
    float, float,
    juce::Slider::SliderStyle,
    juce::Slider&)
{
    g.setColour (palette::accent);
    // Cutting the position to a whole pixel keeps the edges sharp: 37.8 draws from 37 to 39.
    g.drawRect (juce::Rectangle<float> ((float) (int) sliderPos, 0.0f, markerWidth, (float) height), lineThickness);
}

juce::Slider::SliderLayout HorizontalThresholdSlider::ThresholdSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The empty second rectangle leaves no room for a text box.
    return { slider.getLocalBounds(), {} };
}
