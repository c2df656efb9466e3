#include "gui/SpectrumFrameMaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
float decibelsToPower (float decibels)
{
    return std::pow (10.0f, decibels / 10.0f);
}

const float riseFactor = decibelsToPower (SpectrumFrameMaker::riseLimitDecibels);
const float fallFactor = decibelsToPower (-SpectrumFrameMaker::fallLimitDecibels);

// Caps a measured power so that a rise from it can never overflow to infinity and stick there.
const float largestPower = std::numeric_limits<float>::max() / riseFactor;
} // namespace

SpectrumFrameMaker::SpectrumFrameMaker (int order, float floorDecibels)
    : fftSize (1 << order)
    , floorPower (decibelsToPower (floorDecibels))
    , fft (order)
    , windowing ((size_t) fftSize, juce::dsp::WindowingFunction<float>::blackmanHarris, true, 0.0f)
    , frameData ((size_t) (2 * fftSize), 0.0f)
    , smoothedPowers ((size_t) getNumBins(), floorPower)
    , frameDecibels ((size_t) getNumBins(), floorDecibels)
{
}

void SpectrumFrameMaker::makeFrame (const juce::AudioBuffer<float>& window)
{
    jassert (window.getNumSamples() >= fftSize);

    std::copy_n (window.getReadPointer (0), fftSize, frameData.begin());
    std::fill (frameData.begin() + fftSize, frameData.end(), 0.0f);
    windowing.multiplyWithWindowingTable (frameData.data(), (size_t) fftSize);
    fft.performRealOnlyForwardTransform (frameData.data(), true);

    // The window is normalised, so a full-scale sine at a bin's centre has a magnitude of fftSize / 2 there.
    const auto scale = 1.0f / juce::square ((float) fftSize / 2.0f);

    for (size_t k = 0; k < smoothedPowers.size(); ++k)
    {
        const auto re = frameData[2 * k];
        const auto im = frameData[2 * k + 1];
        const auto measured = (re * re + im * im) * scale;
        const auto level = measured > floorPower ? std::min (measured, largestPower) : floorPower; // NaN: the floor
        auto& smoothed = smoothedPowers[k];
        smoothed = std::clamp (level, smoothed * fallFactor, smoothed * riseFactor);
    }
}

const std::vector<float>& SpectrumFrameMaker::getFrameDecibels()
{
    std::transform (smoothedPowers.begin(), smoothedPowers.end(), frameDecibels.begin(),
                    [] (float power) { return 10.0f * std::log10 (power); });
    return frameDecibels;
}
