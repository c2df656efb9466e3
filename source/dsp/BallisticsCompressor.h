#pragma once

#include "dsp/CompressorSettings.h"

#include <atomic>
#include <juce_dsp/juce_dsp.h>

// The "Normal" stage: a peak compressor with one unlinked envelope per channel, following a separate key.
class BallisticsCompressor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Takes threshold, ratio and times from the settings; runs at every block.
    void update() noexcept;

    // Processes the audio context in place, each channel detecting on the key channel of the same index.
    void process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    CompressorSettings settings;

    // Gain of the last processed sample of the last channel; written and read on the audio thread.
    std::atomic<float> currentGain { 0.0f };

private:
    juce::dsp::BallisticsFilter<float> envelope;
    float threshold = 0.0f;
    float thresholdInverse = 0.0f;
    float ratioInverse = 0.0f;
};
