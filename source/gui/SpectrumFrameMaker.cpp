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
    , halfSizeFft (order - 1)
    , windowing ((size_t) fftSize, juce::dsp::WindowingFunction<float>::blackmanHarris, true, 0.0f)
    , windowed ((size_t) fftSize, 0.0f)
    , halfSpectrum ((size_t) getNumBins())
    , twiddles ((size_t) getNumBins())
    , smoothedPowers ((size_t) getNumBins(), floorPower)
    , frameDecibels ((size_t) getNumBins(), floorDecibels)
{
    for (size_t k = 0; k < twiddles.size(); ++k)
        twiddles[k] = std::polar (1.0f, (float) (-juce::MathConstants<double>::twoPi * (double) k / (double) fftSize));
}

void SpectrumFrameMaker::makeFrame (const juce::AudioBuffer<float>& window)
{
    jassert (window.getNumSamples() >= fftSize);

    std::copy_n (window.getReadPointer (0), fftSize, windowed.begin());
    windowing.multiplyWithWindowingTable (windowed.data(), (size_t) fftSize);
    // std::complex<float> is laid out as two floats, so the samples are the half-size transform's input as they lie.
    halfSizeFft.perform (reinterpret_cast<const std::complex<float>*> (windowed.data()), halfSpectrum.data(), false);

    // The window is normalised, so a full-scale sine at a bin's centre has a magnitude of fftSize / 2 there.
    const auto scale = 1.0f / juce::square ((float) fftSize / 2.0f);
    const auto half = halfSpectrum.size();

    for (size_t k = 0; k < half; ++k)
    {
        // The even samples' spectrum and the odd samples', from the half-size transform and the conjugate of its
        // mirror bin; written out in reals, as complex products would go through the library's checked multiply.
        const auto z = halfSpectrum[k];
        const auto mirrored = std::conj (halfSpectrum[(half - k) % half]);
        const auto evenRe = 0.5f * (z.real() + mirrored.real()), evenIm = 0.5f * (z.imag() + mirrored.imag());
        const auto oddRe = 0.5f * (z.imag() - mirrored.imag()), oddIm = -0.5f * (z.real() - mirrored.real());
        const auto twiddle = twiddles[k];
        const auto re = evenRe + twiddle.real() * oddRe - twiddle.imag() * oddIm;
        const auto im = evenIm + twiddle.real() * oddIm + twiddle.imag() * oddRe;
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
