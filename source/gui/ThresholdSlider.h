#pragma once

#include "gui/ControlAttachments.h"
#include "gui/DecibelScaleSlider.h"
#include "gui/LinearSliderLookAndFeel.h"

// A section's threshold line over the spectrum analyser: a line across the full width with a rounded "Threshold"
// tag, at the threshold's level on the analyser's decibel grid once the editor lays that scale under it. The value
// follows the mouse position.
class ThresholdSlider : public DecibelScaleSlider
{
public:
    ThresholdSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~ThresholdSlider() override;

    struct ThresholdSliderLookAndFeel : public LinearSliderLookAndFeel
    {
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
            juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

private:
    // The rows the line and its tag cover at the current value.
    juce::Rectangle<int> getLineBand();

    std::unique_ptr<SliderAttachment> attachment;
    ThresholdSliderLookAndFeel thresholdSliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdSlider)
};
