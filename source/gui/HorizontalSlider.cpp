/*
 * Draws a horizontal slider as a filled bar, an outline and a thumb image, in that order, so the
 * thumb covers the bar's end. The layout keeps the travel short of the right edge, and the drawing
 * uses part of that margin.
 */
#include "gui/HorizontalSlider.h"

#include "gui/Palette.h"

namespace
{
    // Kept free right of the travel for the thumb at the maximum and the end of the outline.
    constexpr int rightMargin = 15;
    // In a slider 200 wide the travel is 185, so the outline ends at 195, inside the component.
    constexpr float outlineOverhang = 10.0f;
    constexpr float outlineCornerSize = 2.0f;
    constexpr float outlineThickness = 1.0f;
    // The bar is a third of the height, its top at 40 % of it.
    constexpr double barTopDivisor = 2.5;
    constexpr int barOffset = 5;
} // namespace

HorizontalSlider::HorizontalSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment = bindTo (state, parameterId, juce::Slider::LinearHorizontal, horizontalSliderLookAndFeel);
}

HorizontalSlider::~HorizontalSlider()
{
    // JUCE requires that no component still refers to a look-and-feel when that is destroyed.
    setLookAndFeel (nullptr);
}

void HorizontalSlider::HorizontalSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width,
    int height, float sliderPos, float, float,
    juce::Slider::SliderStyle, juce::Slider&)
{
    auto barTop = (double) height / barTopDivisor;
    auto middle = (float) height / 2.0f;

    // The gradient spans the full travel, not the filled part, so moving the thumb uncovers
    // colours without shifting them.
    g.setGradientFill (juce::ColourGradient (palette::sliderBarShade, 0.0f, middle, juce::Colours::white, (float) width, middle,
        false));
    g.fillRect (0, (int) barTop, (int) sliderPos + barOffset, height / 3);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle ({ 0.0f, (float) barTop, (float) width + outlineOverhang, (float) height / 3.0f },
        outlineCornerSize, outlineThickness);

    g.drawImage (thumb, { sliderPos, 0.0f, (float) height, (float) height }, juce::RectanglePlacement::stretchToFit);
}

juce::Slider::SliderLayout HorizontalSlider::HorizontalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto w = slider.getWidth();
    // The margin shrinks with a narrow slider: a width of 10 leaves a travel of 0 instead of -5.
    return { { 0, 0, w - juce::jmin (w, rightMargin), slider.getHeight() }, {} };
}
