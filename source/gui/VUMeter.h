#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Two-channel level meter: a bar per channel rising from the bottom, green to yellow, then red at the top.
// It has no timer: each paint reads the published levels and moves the bars one step of a five-step ramp,
// so its owner repaints it at the rate the bars should move.
class VUMeter : public juce::Component
{
public:
    // The levels are linear RMS values written by the audio thread; they must outlive the meter.
    VUMeter (const std::atomic<float>& leftLevel, const std::atomic<float>& rightLevel);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The lowest level shown: levels at or below it show no bar.
    static constexpr float floorDecibels = -100.0f;

protected:
    // Moves both bars one paint towards the current levels; the result is in displayLeft and displayRight.
    void updateDisplayValues();

    float meterWidth = 0.0f;
    float meterHeight = 0.0f;

    // Decibels below full scale drawn at the last paint, from 0 (full bar) to 100 (no bar).
    float displayLeft = 0.0f;
    float displayRight = 0.0f;

private:
    const std::atomic<float>& levelLeft;
    const std::atomic<float>& levelRight;

    juce::LinearSmoothedValue<float> smoothedLeft;
    juce::LinearSmoothedValue<float> smoothedRight;

    float halfWidth = 0.0f;
    float barWidth = 0.0f;
    float rightBarX = 0.0f;
    float quarterHeight = 0.0f;
    float eighthHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
