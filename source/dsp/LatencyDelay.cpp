#include "dsp/LatencyDelay.h"

#include <algorithm>

namespace
{
    using History = std::array<float, LatencyDelay::maximumDelay>;

    // Appends numSamples (at most maximumDelay) input samples to the history, dropping as many of the oldest.
    void append (History& history, const float* input, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        const auto kept = LatencyDelay::maximumDelay - numSamples;
        std::copy (history.begin() + numSamples, history.end(), history.begin());
        std::copy (input, input + numSamples, history.begin() + kept);
    }
}

void LatencyDelay::remember (const juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto newest = std::min (numSamples, maximumDelay);

    for (int channel = 0; channel < std::min (block.getNumChannels(), numChannels); ++channel)
        append (history[(size_t) channel], block.getReadPointer (channel) + (numSamples - newest), newest);
}

void LatencyDelay::delay (juce::AudioBuffer<float>& block, int delayInSamples) noexcept
{
    const auto delaySamples = std::clamp (delayInSamples, 0, maximumDelay);
    jassert (delaySamples == delayInSamples);

    for (int channel = 0; channel < std::min (block.getNumChannels(), numChannels); ++channel)
    {
        auto& channelHistory = history[(size_t) channel];
        auto* samples = block.getWritePointer (channel);

        // In parts no longer than the history: each part's output is the history's tail followed by the part's
        // own first samples, and the part then becomes the history's newest samples.
        for (int start = 0; start < block.getNumSamples(); start += maximumDelay)
        {
            const auto length = std::min (maximumDelay, block.getNumSamples() - start);
            auto* part = samples + start;
            std::array<float, 2 * maximumDelay> joined;
            std::copy (channelHistory.begin(), channelHistory.end(), joined.begin());
            std::copy (part, part + length, joined.begin() + maximumDelay);
            std::copy_n (joined.begin() + maximumDelay - delaySamples, length, part);
            std::copy_n (joined.begin() + length, maximumDelay, channelHistory.begin());
        }
    }
}

void LatencyDelay::reset() noexcept
{
    for (auto& channelHistory : history)
        channelHistory.fill (0.0f);
}
