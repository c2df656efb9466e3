#pragma once

#include "gui/HorizontalVUMeter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class HorizontalThresholdSlider;
class ImageToggleButton;
class RotaryKnob;
class TextSlider;
class ThresholdSlider;

// The controls of one limiter unit (stereo, mid or side), bound to that unit's parameters. It paints nothing: the
// main panel's background lies behind it and the editor paints its values over it.
struct LimiterGUI : public juce::Component
{
    // Section 0 binds the "stereo" parameters, 1 the "mid" ones and 2 the "side" ones; the levels are those the
    // section's meter shows and must outlive it.
    LimiterGUI (juce::AudioProcessorValueTreeState& state, int sectionNumber, const std::atomic<float>& leftLevel,
        const std::atomic<float>& rightLevel);
    ~LimiterGUI() override;

    void resized() override;

    // "stereo", "mid" or "side".
    static const char* prefixOf (int sectionNumber);

    std::unique_ptr<RotaryKnob> threshKnob;
    std::unique_ptr<RotaryKnob> ceilingKnob;
    std::unique_ptr<RotaryKnob> attackKnob;
    std::unique_ptr<RotaryKnob> releaseKnob;
    std::unique_ptr<RotaryKnob> widthKnob;
    std::unique_ptr<RotaryKnob> dryWetKnob;
    std::unique_ptr<TextSlider> sideChainFrequencySlider;
    std::unique_ptr<ImageToggleButton> clippingButton;
    std::unique_ptr<ImageToggleButton> autoGainButton;
    std::unique_ptr<ThresholdSlider> thresholdSlider;
    std::unique_ptr<HorizontalThresholdSlider> meterThresholdTop;
    std::unique_ptr<HorizontalThresholdSlider> meterThresholdBottom;
    HorizontalVUMeter levelMeter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterGUI)
};
