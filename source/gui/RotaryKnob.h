#pragma once

#include "gui/ControlAttachments.h"
#include "gui/ScaledFilmstrip.h"
#include "gui/SliderBase.h"

// An image knob bound to one parameter: it shows the frame of a vertical filmstrip that matches the value. The
// type picks the filmstrip: the big knob (threshold, ceiling), the medium knob that prints its value (attack,
// release, width) or the dry/wet knob.
class RotaryKnob : public SliderBase
{
public:
    static constexpr int bigType = 0;
    static constexpr int mediumType = 1;
    static constexpr int dryWetType = 2;

    RotaryKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int type);
    ~RotaryKnob() override;

    struct RotaryLookAndFeel : public juce::LookAndFeel_V4
    {
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

        ScaledFilmstrip filmstrip;
        bool showValueText = false;
        // The knob's own copy of the slider range, taken once the attachment has set it.
        juce::NormalisableRange<float> range;
    };

private:
    std::unique_ptr<SliderAttachment> attachment;
    RotaryLookAndFeel rotaryLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryKnob)
};
