/*
 * Builds and measures stereo buffers for tests: a sine, seeded noise, a peak reading and a copied
 * section. Each builder returns a new buffer by value, so a test can process one and still compare
 * it with the original.
 */
#pragma once

#include "support/TestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Test signals for the limiter chain, all stereo.
namespace chaintest
{
    inline juce::AudioBuffer<float> sine (double sampleRate, double frequency, float amplitude, int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // The phase comes from the index in double, not from a running sum, so error does not
            // build up along the buffer.
            const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }

        return buffer;
    }

    // Pink noise, independent in each channel, scaled to the given peak.
    inline juce::AudioBuffer<float> pinkNoise (int numSamples, float peak, int seed = 1)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        // One generator fills channel 0, then carries on into channel 1; the same seed repeats
        // both.
        juce::Random random (seed);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

        testsignals::colourPink (buffer);
        // Scaled after the colouring, which changes the level. The magnitude spans both channels,
        // so the louder one reaches the peak.
        buffer.applyGain (peak / buffer.getMagnitude (0, numSamples));
        return buffer;
    }

    inline float peak (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.getMagnitude (0, buffer.getNumSamples());
    }

    // The range from start to start + numSamples must lie inside the source.
    inline juce::AudioBuffer<float> slice (const juce::AudioBuffer<float>& source, int start, int numSamples)
    {
        juce::AudioBuffer<float> part (source.getNumChannels(), numSamples);

        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            part.copyFrom (channel, 0, source, channel, start, numSamples);

        return part;
    }
}
