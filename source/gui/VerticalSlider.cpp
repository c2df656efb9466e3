#include "gui/VerticalSlider.h"

#include "gui/Palette.h"

namespace
{
    // Share of the height kept below the travel, so the thumb at the minimum still shows most of itself.
    constexpr float bottomMarginRatio = 0.05f;
    constexpr float barLeftRatio = 0.3f, barWidthRatio = 0.4f;
    // The bar starts under the thumb and runs past the bottom of the travel.
    constexpr float barOffset = 5.0f;
} // namespace

VerticalSlider::VerticalSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment = bindTo (state, parameterId, juce::Slider::LinearVertical, verticalSliderLookAndFeel);
    setSliderSnapsToMousePosition (false);
}

VerticalSlider::~VerticalSlider()
{
    setLookAndFeel (nullptr);
}

void VerticalSlider::VerticalSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width,
    int height, float sliderPos, float, float,
    juce::Slider::SliderStyle, juce::Slider&)
{
    auto w = (float) width;
    auto h = (float) height;

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, palette::sliderBarShade, 0.0f, h, false));
    g.fillRect (juce::Rectangle<float> (barLeftRatio * w, sliderPos + barOffset, barWidthRatio * w,
        h - sliderPos + barOffset));
    g.drawImage (thumb, { 0.0f, sliderPos, w, w }, juce::RectanglePlacement::stretchToFit);
}

juce::Slider::SliderLayout VerticalSlider::VerticalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto w = slider.getWidth();
    auto h = slider.getHeight();
    auto margin = juce::jmin (h, juce::roundToInt ((float) h * bottomMarginRatio));
    return { { 0, 0, w, h - margin }, {} };
}
