/*
 * Filters audio with second-order sections whose coefficients are given for 48 kHz and re-derived
 * for other rates. The constructor breaks the given coefficients down into rate-independent gains,
 * a quality factor and an angle, from which prepare rebuilds them and clears the state. process
 * and processInSeries share one loop that loads each channel's state, runs one or two filters and
 * stores the state again, so a signal can arrive in blocks of any length. prepare has to run
 * before any audio is filtered, since until then there are no channels.
 */
#include "dsp/SecondOrderIIRFilter.h"

#include <cmath>

namespace
{
    constexpr double referenceRate = 48000.0;
}

// vh is the gain at half the sample rate, vl the gain at 0 Hz and vb the weight of the middle
// term. For the pre-filter vl comes to about 1 and vh to about 1.585, a shelf of 4 dB. The angle
// omega undoes the tangent in k, so that prepare can scale it to another rate.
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
    // The first five values are the coefficients at 48 kHz; the last two are the q and k that
    // describe the same curve and must change with them.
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

    // At the reference rate the given coefficients are used as they are, free of the rounding of a
    // rebuild.
    if (sampleRate == referenceRate)
    {
        coefficients = referenceCoefficients;
        return;
    }

    // Scaling the angle rather than K keeps the corner at the same frequency in hertz: at 96 kHz
    // the pre-filter's K falls from 0.1105 to about 0.0551.
    const auto K = std::tan (omega * referenceRate / sampleRate);
    // Every coefficient is divided by a0, as the recursion assumes a leading feedback coefficient
    // of 1.
    const auto a0 = 1.0 + K / q + K * K;
    coefficients.b0 = (vh + vb * K / q + vl * K * K) / a0;
    coefficients.b1 = 2.0 * (vl * K * K - vh) / a0;
    coefficients.b2 = (vh - vb * K / q + vl * K * K) / a0;
    coefficients.a1 = 2.0 * (K * K - 1.0) / a0;
    coefficients.a2 = (1.0 - K / q + K * K) / a0;
}

// Two channels at a time and both filters of a series in the same loop: each recursion is a chain of dependent
// operations, and running several side by side hides their latency.
template <size_t numFilters>
void SecondOrderIIRFilter::filterInSeries (SecondOrderIIRFilter* const (&filters)[numFilters], juce::AudioBuffer<float>& buffer, int channels) noexcept
{
    static_assert (numFilters == 1 || numFilters == 2);
    const auto numSamples = buffer.getNumSamples();
    const auto& kernels = biquadkernels::forThisMachine();

    // Three channels run as the pair 0 and 1, then channel 2 alone in the scalar branch.
    for (int ch = 0; ch < channels; ch += 2)
    {
        auto* a = buffer.getWritePointer (ch);

        if (ch + 1 < channels)
        {
            auto* b = buffer.getWritePointer (ch + 1);
            biquadkernels::State state {};

            for (size_t f = 0; f < numFilters; ++f)
            {
                // State is indexed by filter first and by place in the pair second; the store
                // after the kernel has to mirror this.
                state.z1[f][0] = filters[f]->z1[(size_t) ch];
                state.z1[f][1] = filters[f]->z1[(size_t) ch + 1];
                state.z2[f][0] = filters[f]->z2[(size_t) ch];
                state.z2[f][1] = filters[f]->z2[(size_t) ch + 1];
            }

            if constexpr (numFilters == 2)
                kernels.seriesPair (filters[0]->coefficients, filters[1]->coefficients, state, a, b, numSamples);
            else
                kernels.singlePair (filters[0]->coefficients, state, a, b, numSamples);

            for (size_t f = 0; f < numFilters; ++f)
            {
                filters[f]->storeState ((size_t) ch, state.z1[f][0], state.z2[f][0]);
                filters[f]->storeState ((size_t) ch + 1, state.z1[f][1], state.z2[f][1]);
            }
        }
        else
        {
            // The scalar path works on local copies of the state as well, and storeState checks
            // them once at the end of the block.
            double z1[numFilters], z2[numFilters];

            for (size_t f = 0; f < numFilters; ++f)
            {
                z1[f] = filters[f]->z1[(size_t) ch];
                z2[f] = filters[f]->z2[(size_t) ch];
            }

            for (int i = 0; i < numSamples; ++i)
            {
                // x is a float, so what passes from one filter to the next is rounded to single
                // precision, while the state stays in double.
                auto x = a[i];

                for (size_t f = 0; f < numFilters; ++f)
                    x = biquadkernels::filterSample (filters[f]->coefficients, z1[f], z2[f], x);

                a[i] = x;
            }

            for (size_t f = 0; f < numFilters; ++f)
                filters[f]->storeState ((size_t) ch, z1[f], z2[f]);
        }
    }
}

void SecondOrderIIRFilter::storeState (size_t channel, double stateZ1, double stateZ2) noexcept
{
    // A state that is not finite would keep every later batch from being measured: the channel starts from rest.
    const auto finite = std::isfinite (stateZ1) && std::isfinite (stateZ2);
    // Both values are dropped even if just one is bad, because they belong to the same recursion.
    z1[channel] = finite ? stateZ1 : 0.0;
    z2[channel] = finite ? stateZ2 : 0.0;
}

void SecondOrderIIRFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    SecondOrderIIRFilter* const filters[] { this };
    // Limited to the prepared channels, the only ones with a state; further channels of the buffer
    // pass unfiltered.
    filterInSeries (filters, buffer, std::min (buffer.getNumChannels(), numChannels));
}

void SecondOrderIIRFilter::processInSeries (SecondOrderIIRFilter& first, SecondOrderIIRFilter& second, juce::AudioBuffer<float>& buffer) noexcept
{
    // The joint loop uses one channel count for both filters. If the counts differ, each filter
    // runs over its own, so neither reads past its state.
    if (first.numChannels != second.numChannels)
    {
        first.process (buffer);
        second.process (buffer);
        return;
    }

    SecondOrderIIRFilter* const filters[] { &first, &second };
    filterInSeries (filters, buffer, std::min (buffer.getNumChannels(), first.numChannels));
}
