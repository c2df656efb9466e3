#pragma once

#include "gui/ControlAttachments.h"
#include "gui/DecibelScaleSlider.h"
#include "gui/LinearSliderLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A section's threshold marker over the horizontal level meter: a 2-pixel vertical line at the threshold's level on
// the meter's decibel scale once the section lays that scale under it. The value follows the mouse position.
class HorizontalThresholdSlider : public DecibelScaleSlider
{
public:
    HorizontalThresholdSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~HorizontalThresholdSlider() override;

    struct ThresholdSliderLookAndFeel : public LinearSliderLookAndFeel
    {
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
            juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

private:
    std::unique_ptr<SliderAttachment> attachment;
    ThresholdSliderLookAndFeel thresholdSliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalThresholdSlider)
};
