#include "gui/ThresholdSlider.h"

#include "gui/MovingBandRepaints.h"
#include "gui/Palette.h"

#include <cmath>

namespace
{
    // The margins keep the whole tag inside the component at both ends of the travel.
    constexpr int travelMargin = 8;
    constexpr float lineThickness = 1.0f, lineHeight = 2.0f;
    // The tag: a quarter of the width, 15 pixels tall, centred on the line, 2 pixels left of the middle.
    constexpr float tagLeftRatio = 0.375f, tagWidthRatio = 0.25f, tagShift = 2.0f;
    constexpr float tagHeight = 15.0f, tagCornerSize = 7.0f;
    constexpr float tagFontHeight = 11.0f;
    // Rows kept around the tag for its anti-aliased edges.
    constexpr int bandMargin = 2;
} // namespace

ThresholdSlider::ThresholdSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment = bindTo (state, parameterId, juce::Slider::LinearVertical, thresholdSliderLookAndFeel);

    // The line and its tag are all it draws: a move repaints their old and new rows, not the analyser behind.
    setCachedComponentImage (new MovingBandRepaints (*this, [this] { return getLineBand(); }));
}

ThresholdSlider::~ThresholdSlider()
{
    setCachedComponentImage (nullptr);
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> ThresholdSlider::getLineBand()
{
    const auto position = (float) getPositionOfValue (getValue());
    const auto top = (int) std::floor (position - tagHeight / 2.0f) - bandMargin;
    const auto bottom = (int) std::ceil (position + tagHeight / 2.0f) + bandMargin;
    return { 0, top, getWidth(), bottom - top };
}

void ThresholdSlider::ThresholdSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width, int,
    float sliderPos, float, float,
    juce::Slider::SliderStyle, juce::Slider&)
{
    auto w = (float) width;
    juce::Rectangle<float> tag (tagLeftRatio * w - tagShift, sliderPos - tagHeight / 2.0f, tagWidthRatio * w, tagHeight);

    g.setColour (palette::accent);
    g.drawRect (juce::Rectangle<float> (0.0f, (float) (int) sliderPos, w, lineHeight), lineThickness);
    g.fillRoundedRectangle (tag, tagCornerSize);

    g.setColour (juce::Colours::white);
    g.setFont (g.getCurrentFont().withHeight (tagFontHeight));
    g.drawFittedText ("Threshold", { (int) tag.getX(), (int) tag.getY(), (int) tag.getWidth(), (int) tag.getHeight() },
        juce::Justification::centred, 1, 0.0f);
}

juce::Slider::SliderLayout ThresholdSlider::ThresholdSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    auto h = slider.getHeight();
    auto top = juce::jmin (h, travelMargin);
    auto bottom = juce::jmin (h - top, travelMargin);
    return { { 0, top, slider.getWidth(), h - top - bottom }, {} };
}
