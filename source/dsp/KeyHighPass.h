#pragma once

#include <cstddef>

// Second-order high-pass (Q 0.5) on a limiter unit's key, with the coefficients and the transposed direct form II
// of juce::dsp::IIR::Filter, giving the same samples. Two filters run side by side in one loop, since each
// sample waits on the one before it.
class KeyHighPass
{
public:
    // Designs the filter for the frequency at the sample rate; the state carries on.
    void setCutoff (double sampleRate, float frequency) noexcept;

    void reset() noexcept;

    // Filters both channels in place, each through its own filter.
    static void processPair (KeyHighPass& first, float* firstSamples, KeyHighPass& second, float* secondSamples,
        size_t numSamples) noexcept;

    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

private:
    float state1 = 0.0f;
    float state2 = 0.0f;
};
