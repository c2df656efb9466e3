#pragma once

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include <random>

// Generated test signals, stereo unless they say otherwise; levels in dBFS.
namespace testsignals
{
    inline float gainOf (double decibels) { return (float) std::pow (10.0, decibels / 20.0); }

    // A sine of the given peak level in every channel.
    inline juce::AudioBuffer<float> sine (double sampleRate, double frequency, double peakDb, double seconds, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, (int) std::lround (seconds * sampleRate));
        const auto amplitude = (double) gainOf (peakDb);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate));

            for (int ch = 0; ch < numChannels; ++ch)
                buffer.setSample (ch, i, value);
        }

        return buffer;
    }

    // A sine of the given amplitude in both channels of a stereo buffer, computed in double and rounded once to
    // float before the amplitude is applied.
    inline juce::AudioBuffer<float> sineOfAmplitude (double sampleRate, double frequency, float amplitude, int numSamples)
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

    // A sine at the centre of a bin of a transform of the given size: a whole number of periods in every
    // transformSize samples, so each such stretch is alike.
    inline float binCentredSine (int transformSize, int bin, float amplitude, int sampleIndex)
    {
        const auto phase = juce::MathConstants<double>::twoPi * (double) bin * (double) (sampleIndex % transformSize) / transformSize;
        return amplitude * (float) std::sin (phase);
    }

    // One transform's worth of that sine, in one channel.
    inline juce::AudioBuffer<float> binCentredSineWindow (int transformSize, int bin, float amplitude)
    {
        juce::AudioBuffer<float> window (1, transformSize);

        for (int i = 0; i < transformSize; ++i)
            window.setSample (0, i, binCentredSine (transformSize, bin, amplitude, i));

        return window;
    }

    inline juce::AudioBuffer<float> silence (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        return buffer;
    }

    // Uncorrelated white noise in each channel at the given RMS level.
    inline juce::AudioBuffer<float> whiteNoise (double sampleRate, double rmsDb, double seconds, unsigned seed)
    {
        juce::AudioBuffer<float> buffer (2, (int) std::lround (seconds * sampleRate));
        std::mt19937 generator (seed);
        std::normal_distribution<double> normal (0.0, (double) gainOf (rmsDb));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, (float) normal (generator));

        return buffer;
    }

    // Uniform noise in -scale..scale from the generator, channel after channel, over the whole buffer.
    inline void fillUniformNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float scale = 1.0f)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * scale);
    }

    // Stereo uniform noise in -1..1, independent in each channel.
    inline juce::AudioBuffer<float> uniformNoise (int numSamples, int seed)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::Random random (seed);
        fillUniformNoise (buffer, random);
        return buffer;
    }

    // Turns white noise into pink (Paul Kellett's -3 dB per octave filter), channel by channel, in place.
    inline void colourPink (juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            auto* samples = buffer.getWritePointer (ch);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto white = (double) samples[i];
                b0 = 0.99886 * b0 + white * 0.0555179;
                b1 = 0.99332 * b1 + white * 0.0750759;
                b2 = 0.96900 * b2 + white * 0.1538520;
                b3 = 0.86650 * b3 + white * 0.3104856;
                b4 = 0.55000 * b4 + white * 0.5329522;
                b5 = -0.7616 * b5 - white * 0.0168980;
                samples[i] = (float) (b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362);
                b6 = white * 0.115926;
            }
        }
    }

    // Pink noise, uncorrelated in each channel, scaled to the given RMS level.
    inline juce::AudioBuffer<float> pinkNoise (double sampleRate, double rmsDb, double seconds, unsigned seed)
    {
        auto buffer = whiteNoise (sampleRate, 0.0, seconds, seed);
        colourPink (buffer);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto rms = buffer.getRMSLevel (ch, 0, buffer.getNumSamples());
            buffer.applyGain (ch, 0, buffer.getNumSamples(), gainOf (rmsDb) / rms);
        }

        return buffer;
    }

    // Stereo pink noise, independent in each channel, scaled to the given peak.
    inline juce::AudioBuffer<float> pinkNoiseWithPeak (int numSamples, float peak, int seed = 1)
    {
        auto buffer = uniformNoise (numSamples, seed);
        colourPink (buffer);
        buffer.applyGain (peak / buffer.getMagnitude (0, numSamples));
        return buffer;
    }

    // The given slices one after another.
    inline juce::AudioBuffer<float> concatenate (std::initializer_list<juce::AudioBuffer<float>> slices)
    {
        int total = 0;

        for (const auto& slice : slices)
            total += slice.getNumSamples();

        juce::AudioBuffer<float> buffer (slices.begin()->getNumChannels(), total);
        int position = 0;

        for (const auto& slice : slices)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.copyFrom (ch, position, slice, ch, 0, slice.getNumSamples());

            position += slice.getNumSamples();
        }

        return buffer;
    }

    inline float peak (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.getMagnitude (0, buffer.getNumSamples());
    }

    // The signal delayed by the given number of samples: silence first, and its end cut off.
    inline juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& signal, int samples)
    {
        juce::AudioBuffer<float> result (signal.getNumChannels(), signal.getNumSamples());
        result.clear();

        for (int channel = 0; channel < signal.getNumChannels(); ++channel)
            result.copyFrom (channel, samples, signal, channel, 0, signal.getNumSamples() - samples);

        return result;
    }

    // A copy of numSamples samples of every channel, from start on.
    inline juce::AudioBuffer<float> slice (const juce::AudioBuffer<float>& source, int start, int numSamples)
    {
        juce::AudioBuffer<float> part (source.getNumChannels(), numSamples);

        for (int channel = 0; channel < source.getNumChannels(); ++channel)
            part.copyFrom (channel, 0, source, channel, start, numSamples);

        return part;
    }
}
