#pragma once

#include "gui/ControlAttachments.h"
#include "gui/LinearSliderLookAndFeel.h"
#include "gui/SliderBase.h"

// The editor's input and output gain fader: a gradient bar below an image thumb. It does not jump to a click; a
// drag moves it by distance, 250 pixels for the full range or 5000 with Ctrl.
class VerticalSlider : public SliderBase
{
public:
    VerticalSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~VerticalSlider() override;

    struct VerticalSliderLookAndFeel : public ThumbSliderLookAndFeel
    {
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
            juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

private:
    std::unique_ptr<SliderAttachment> attachment;
    VerticalSliderLookAndFeel verticalSliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
