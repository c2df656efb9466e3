#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Peak and RMS of each channel over everything it was given, block by block.
class SignalLevels
{
public:
    explicit SignalLevels (int numChannels = 0);

    void add (const juce::AudioBuffer<float>& block, int numSamples);

    int getNumChannels() const noexcept { return (int) channels.size(); }
    juce::int64 getNumSamples() const noexcept { return numSamples; }
    float peak (int channel) const noexcept;
    float rms (int channel) const noexcept;
    // NaN and infinite samples, which peak and RMS leave out.
    juce::int64 nonFiniteSamples (int channel) const noexcept;

    // dBFS of a linear level; silence reads as minus infinity.
    static double toDecibels (double linear) noexcept;
    // "-3.01" or "-inf".
    static juce::String formatDecibels (double linear);

private:
    struct Channel
    {
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 nonFinite = 0;
    };

    std::vector<Channel> channels;
    juce::int64 numSamples = 0;
};
