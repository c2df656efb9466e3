#include "dsp/SecondOrderIIRFilter.h"

#include <cmath>

namespace
{
    // Outputs this close to 0 are written as 0, so silence after a signal ends as digital silence.
    constexpr double snapLimit = 1.0e-8;
    constexpr double referenceRate = 48000.0;
}

SecondOrderIIRFilter::SecondOrderIIRFilter (double b0, double b1, double b2, double a1, double a2, double qualityFactor, double k)
    : referenceCoefficients { b0, b1, b2, a1, a2 }
    , coefficients (referenceCoefficients)
    , q (qualityFactor)
    , vh ((b0 - b1 + b2) / (1.0 - a1 + a2))
    , vb ((b0 - b2) / (1.0 - a2))
    , vl ((b0 + b1 + b2) / (1.0 + a1 + a2))
    , omega (std::atan (k))
{
}

SecondOrderIIRFilter SecondOrderIIRFilter::makeKWeightingPreFilter()
{
    return { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585,
        0.7071752369554194, 0.11053183227049436 };
}

SecondOrderIIRFilter SecondOrderIIRFilter::makeKWeightingHighPass()
{
    return { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621, 0.5003270373250421, 0.0024959659153412648 };
}

void SecondOrderIIRFilter::prepare (double sampleRate, int channels)
{
    numChannels = std::max (0, channels);
    z1.assign ((size_t) numChannels, 0.0);
    z2.assign ((size_t) numChannels, 0.0);

    if (sampleRate == referenceRate)
    {
        coefficients = referenceCoefficients;
        return;
    }

    const auto K = std::tan (omega * referenceRate / sampleRate);
    const auto a0 = 1.0 + K / q + K * K;
    coefficients.b0 = (vh + vb * K / q + vl * K * K) / a0;
    coefficients.b1 = 2.0 * (vl * K * K - vh) / a0;
    coefficients.b2 = (vh - vb * K / q + vl * K * K) / a0;
    coefficients.a1 = 2.0 * (K * K - 1.0) / a0;
    coefficients.a2 = (1.0 - K / q + K * K) / a0;
}

void SecondOrderIIRFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto [b0, b1, b2, a1, a2] = coefficients;
    const auto channels = std::min (buffer.getNumChannels(), numChannels);
    const auto numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        auto s1 = z1[(size_t) ch];
        auto s2 = z2[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto w = (double) samples[i] - a1 * s1 - a2 * s2;
            const auto y = b0 * w + b1 * s1 + b2 * s2;
            s2 = s1;
            s1 = w;
            samples[i] = std::abs (y) > snapLimit ? (float) y : 0.0f;
        }

        z1[(size_t) ch] = s1;
        z2[(size_t) ch] = s2;
    }
}
