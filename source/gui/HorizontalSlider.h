#pragma once

#include "gui/ControlAttachments.h"
#include "gui/LinearSliderLookAndFeel.h"
#include "gui/SliderBase.h"

// The slider of the value label's pop-up: a gradient bar in a thin black outline under an image thumb. The value
// follows the mouse position along the slider.
class HorizontalSlider : public SliderBase
{
public:
    HorizontalSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~HorizontalSlider() override;

    struct HorizontalSliderLookAndFeel : public ThumbSliderLookAndFeel
    {
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
            juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

private:
    std::unique_ptr<SliderAttachment> attachment;
    HorizontalSliderLookAndFeel horizontalSliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSlider)
};
