#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Signals for the spectrum analyser's tests, on its 2048-point transform.
namespace spectrum_test
{
constexpr int fftOrder = 11;
constexpr int fftSize = 1 << fftOrder;
constexpr float floorDecibels = -48.0f;

// A sine at the centre of a bin: a whole number of periods in every fftSize samples, so each such stretch is alike.
inline float binCentredSine (int bin, float amplitude, int sampleIndex)
{
    const auto phase = juce::MathConstants<double>::twoPi * (double) bin * (double) (sampleIndex % fftSize) / fftSize;
    return amplitude * (float) std::sin (phase);
}

inline juce::AudioBuffer<float> binCentredSineWindow (int bin, float amplitude)
{
    juce::AudioBuffer<float> window (1, fftSize);

    for (int i = 0; i < fftSize; ++i)
        window.setSample (0, i, binCentredSine (bin, amplitude, i));

    return window;
}

inline juce::AudioBuffer<float> silentWindow()
{
    juce::AudioBuffer<float> window (1, fftSize);
    window.clear();
    return window;
}
} // namespace spectrum_test
