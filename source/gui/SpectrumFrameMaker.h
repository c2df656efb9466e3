#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <vector>

// Turns a window of samples into a spectrum frame: one level per bin below half the transform size, each level
// rising at most 3.5 dB and falling at most 0.15 dB per frame, never below the floor.
// The levels are kept as powers (squared magnitudes), so the per-bin limits are factors and a frame costs no
// logarithm; decibels are worked out only for the frame that gets drawn. The real window goes through a complex
// transform of half its size, its even samples as real and odd ones as imaginary parts, which the twiddle factors
// then split into the real window's spectrum: half the work of a complex transform of the whole window.
class SpectrumFrameMaker
{
public:
    static constexpr float riseLimitDecibels = 3.5f;
    static constexpr float fallLimitDecibels = 0.15f;

    // A transform of 2^order samples; every bin starts at the floor.
    SpectrumFrameMaker (int order, float floorDecibels);

    int getFftSize() const noexcept { return fftSize; }
    int getNumBins() const noexcept { return fftSize / 2; }

    // Analyses the first fftSize samples of the window's channel 0 and moves every bin towards the result.
    void makeFrame (const juce::AudioBuffer<float>& window);

    // The newest frame in decibels, one value per bin.
    const std::vector<float>& getFrameDecibels();

private:
    int fftSize;
    float floorPower;
    juce::dsp::FFT halfSizeFft;
    juce::dsp::WindowingFunction<float> windowing;
    std::vector<float> windowed; // fftSize samples, read as fftSize / 2 complex values
    std::vector<std::complex<float>> halfSpectrum;
    std::vector<std::complex<float>> twiddles; // exp (-2 pi i k / fftSize) for each bin k
    std::vector<float> smoothedPowers;
    std::vector<float> frameDecibels;
};
