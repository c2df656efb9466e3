#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Delays the bypassed signal by the latency the processor reports, so that a host compensating it hears the
// bypassed audio exactly as late as the processed audio. Both paths hand it every input block, so the samples just
// before a switch are always at hand and the timeline runs on across the switch either way. Audio thread only.
class LatencyDelay
{
public:
    static constexpr int numChannels = 2;
    // Longer than any latency the processor reports; the storage is fixed, so nothing is allocated.
    static constexpr int maximumDelay = 64;

    // Keeps the block's input as the newest history without changing the block: the processed path calls it
    // before it works on the block in place.
    void remember (const juce::AudioBuffer<float>& block) noexcept;

    // Replaces the block with the input delayed by delayInSamples (clamped to maximumDelay), keeping the
    // block's input as the newest history.
    void delay (juce::AudioBuffer<float>& block, int delayInSamples) noexcept;

    // Silence as the history, as after construction.
    void reset() noexcept;

private:
    // The newest maximumDelay input samples of each channel, oldest first.
    std::array<std::array<float, maximumDelay>, numChannels> history {};
};
