#pragma once

#include "gui/ControlAttachments.h"

#include <memory>

// An on/off switch bound to a boolean parameter, drawn as one of two embedded images: style 0 is the large mode
// switch, style 1 the small switch of a limiter section.
class ImageToggleButton : public juce::DrawableButton
{
public:
    static constexpr int largeStyle = 0;
    static constexpr int smallStyle = 1;

    ImageToggleButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int imageStyle);
    ~ImageToggleButton() override;

private:
    std::unique_ptr<ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};
