#pragma once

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
            const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }

        return buffer;
    }

    // Pink noise (Paul Kellett's filter over white noise), independent in each channel, scaled to the given peak.
    inline juce::AudioBuffer<float> pinkNoise (int numSamples, float peak, int seed = 1)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::Random random (seed);

        for (int channel = 0; channel < 2; ++channel)
        {
            float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            auto* samples = buffer.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto white = random.nextFloat() * 2.0f - 1.0f;
                b0 = 0.99886f * b0 + white * 0.0555179f;
                b1 = 0.99332f * b1 + white * 0.0750759f;
                b2 = 0.96900f * b2 + white * 0.1538520f;
                b3 = 0.86650f * b3 + white * 0.3104856f;
                b4 = 0.55000f * b4 + white * 0.5329522f;
                b5 = -0.7616f * b5 - white * 0.0168980f;
                samples[i] = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
                b6 = white * 0.115926f;
            }
        }

        buffer.applyGain (peak / buffer.getMagnitude (0, numSamples));
        return buffer;
    }

    inline float peak (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.getMagnitude (0, buffer.getNumSamples());
    }

    inline juce::AudioBuffer<float> slice (const juce::AudioBuffer<float>& source, int start, int numSamples)
    {
        juce::AudioBuffer<float> part (source.getNumChannels(), numSamples);

        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            part.copyFrom (channel, 0, source, channel, start, numSamples);

        return part;
    }
}
