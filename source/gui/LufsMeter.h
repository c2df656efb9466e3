#pragma once

#include "gui/CustomLookAndFeel.h"

#include <atomic>

// Loudness read-out ("-23.5 LUFS") in a dark box, with a Reset button that asks the loudness analysis to start
// over. It has no timer: each paint shows the read-out as it is then.
class LufsMeter : public juce::Component
{
public:
    // The read-out is written by the audio thread; the reset request is served and cleared there.
    // Both must outlive the meter.
    LufsMeter (const std::atomic<float>& loudness, std::atomic<bool>& resetRequest);
    ~LufsMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    const std::atomic<float>& loudnessValue;
    std::atomic<bool>& resetFlag;

    CustomLookAndFeel customLookAndFeel;
    juce::TextButton resetButton { "Reset", "Reset" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LufsMeter)
};
