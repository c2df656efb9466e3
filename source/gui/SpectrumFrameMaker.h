#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// Turns a window of samples into a spectrum frame: one level per bin below half the transform size, each level
// rising at most 3.5 dB and falling at most 0.15 dB per frame, never below the floor.
// The levels are kept as powers (squared magnitudes), so the per-bin limits are factors and a frame costs no
// logarithm; decibels are worked out only for the frame that gets drawn.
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
    juce::dsp::FFT fft;
    juce::dsp::WindowingFunction<float> windowing;
    std::vector<float> frameData; // transform work space of 2 * fftSize values
    std::vector<float> smoothedPowers;
    std::vector<float> frameDecibels;
};
