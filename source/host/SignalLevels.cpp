/*
 * Keeps running totals for each channel as blocks arrive and works out levels only when asked, so
 * memory use does not grow with the length of the audio. Results can be read at any point between
 * blocks.
 */
#include "host/SignalLevels.h"

#include <cmath>
#include <limits>

SignalLevels::SignalLevels (int numChannels)
    : channels ((size_t) numChannels)
{
}

void SignalLevels::add (const juce::AudioBuffer<float>& block, int blockLength)
{
    jassert (block.getNumChannels() >= getNumChannels() && block.getNumSamples() >= blockLength);

    for (int c = 0; c < getNumChannels(); ++c)
    {
        auto& channel = channels[(size_t) c];
        const auto* samples = block.getReadPointer (c);

        for (int i = 0; i < blockLength; ++i)
        {
            const auto sample = samples[i];

            // A single NaN added to the sum would turn it into NaN for good, so such samples are
            // only counted.
            if (! std::isfinite (sample))
            {
                ++channel.nonFinite;
                continue;
            }

            channel.peak = std::max (channel.peak, std::abs (sample));
            channel.sumOfSquares += (double) sample * (double) sample;
        }
    }

    // Advances once per block, not per channel: 512 stereo frames add 512.
    numSamples += blockLength;
}

float SignalLevels::peak (int channel) const noexcept
{
    return channels[(size_t) channel].peak;
}

float SignalLevels::rms (int channel) const noexcept
{
    // Before any block arrives this gives 0 rather than dividing zero by zero.
    return numSamples > 0 ? (float) std::sqrt (channels[(size_t) channel].sumOfSquares / (double) numSamples) : 0.0f;
}

juce::int64 SignalLevels::nonFiniteSamples (int channel) const noexcept
{
    return channels[(size_t) channel].nonFinite;
}

double SignalLevels::toDecibels (double linear) noexcept
{
    // An amplitude of 0.5 gives about -6.02; zero, negative and NaN inputs all fail the comparison
    // and give minus infinity.
    return linear > 0.0 ? 20.0 * std::log10 (linear) : -std::numeric_limits<double>::infinity();
}

juce::String SignalLevels::formatDecibels (double linear)
{
    return linear > 0.0 ? juce::String (toDecibels (linear), 2) : juce::String ("-inf");
}
