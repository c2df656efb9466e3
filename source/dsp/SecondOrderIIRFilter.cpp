#include "dsp/SecondOrderIIRFilter.h"

#include "dsp/kernels/BiquadKernels.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define CORVAN_DOUBLE_PAIRS 1
#endif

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

namespace
{
    struct ChannelState
    {
        double z1, z2;
    };

    // One sample through one filter, direct form II; the state keeps the unrounded value, only the output is snapped.
    inline float filterSample (const SecondOrderIIRFilter::Coefficients& c, ChannelState& state, float input) noexcept
    {
        const auto w = (double) input - c.a1 * state.z1 - c.a2 * state.z2;
        const auto y = c.b0 * w + c.b1 * state.z1 + c.b2 * state.z2;
        state.z2 = state.z1;
        state.z1 = w;
        return std::abs (y) > snapLimit ? (float) y : 0.0f;
    }
}

#if CORVAN_DOUBLE_PAIRS
namespace
{
    // Two channels side by side in the lanes of one vector, with exactly the arithmetic of filterSample.
    struct PairFilter
    {
        __m128d b0, b1, b2, a1, a2;
        __m128d z1, z2;

        __m128d process (__m128d x) noexcept
        {
            const auto w = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (a1, z1)), _mm_mul_pd (a2, z2));
            const auto y = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, w), _mm_mul_pd (b1, z1)), _mm_mul_pd (b2, z2));
            z2 = z1;
            z1 = w;

            // |y| > limit keeps the value (a NaN fails the test), then the rounding to float of the written sample
            const auto magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), y);
            const auto kept = _mm_and_pd (_mm_cmpgt_pd (magnitude, _mm_set1_pd (snapLimit)), y);
            return _mm_cvtps_pd (_mm_cvtpd_ps (kept));
        }
    };
}
#endif

// Two channels at a time and every filter of the series in the same loop: each recursion is a chain of
// dependent operations, and running several side by side hides their latency.
template <size_t numFilters>
void SecondOrderIIRFilter::filterInSeries (SecondOrderIIRFilter* const (&filters)[numFilters], juce::AudioBuffer<float>& buffer, int channels) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    SecondOrderIIRFilter::Coefficients c[numFilters];

    for (size_t f = 0; f < numFilters; ++f)
        c[f] = filters[f]->coefficients;

    for (int ch = 0; ch < channels; ch += 2)
    {
        const auto paired = ch + 1 < channels;
        auto* a = buffer.getWritePointer (ch);
        auto* b = buffer.getWritePointer (paired ? ch + 1 : ch);
        ChannelState stateA[numFilters];
        ChannelState stateB[numFilters];

        for (size_t f = 0; f < numFilters; ++f)
        {
            stateA[f] = { filters[f]->z1[(size_t) ch], filters[f]->z2[(size_t) ch] };
            stateB[f] = paired ? ChannelState { filters[f]->z1[(size_t) ch + 1], filters[f]->z2[(size_t) ch + 1] } : ChannelState {};
        }

        const auto* kernels = numFilters <= 2 ? biquadseries::forThisMachine() : nullptr;

        if (paired && kernels != nullptr)
        {
            const auto section = [&] (size_t f) { return biquadseries::Section { c[f].b0, c[f].b1, c[f].b2, c[f].a1, c[f].a2 }; };
            biquadseries::State state {};

            for (size_t f = 0; f < numFilters; ++f)
            {
                state.z1[f][0] = stateA[f].z1;
                state.z1[f][1] = stateB[f].z1;
                state.z2[f][0] = stateA[f].z2;
                state.z2[f][1] = stateB[f].z2;
            }

            if constexpr (numFilters == 2)
                kernels->seriesPair (section (0), section (1), state, a, b, numSamples);
            else
                kernels->singlePair (section (0), state, a, b, numSamples);

            for (size_t f = 0; f < numFilters; ++f)
            {
                stateA[f] = { state.z1[f][0], state.z2[f][0] };
                stateB[f] = { state.z1[f][1], state.z2[f][1] };
            }
        }
        else if (paired)
        {
#if CORVAN_DOUBLE_PAIRS
            PairFilter pairs[numFilters];

            for (size_t f = 0; f < numFilters; ++f)
                pairs[f] = { _mm_set1_pd (c[f].b0), _mm_set1_pd (c[f].b1), _mm_set1_pd (c[f].b2), _mm_set1_pd (c[f].a1), _mm_set1_pd (c[f].a2),
                    _mm_set_pd (stateB[f].z1, stateA[f].z1), _mm_set_pd (stateB[f].z2, stateA[f].z2) };

            for (int i = 0; i < numSamples; ++i)
            {
                auto x = _mm_set_pd ((double) b[i], (double) a[i]);

                for (auto& pair : pairs)
                    x = pair.process (x);

                a[i] = (float) _mm_cvtsd_f64 (x);
                b[i] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x));
            }

            for (size_t f = 0; f < numFilters; ++f)
            {
                stateA[f] = { _mm_cvtsd_f64 (pairs[f].z1), _mm_cvtsd_f64 (pairs[f].z2) };
                stateB[f] = { _mm_cvtsd_f64 (_mm_unpackhi_pd (pairs[f].z1, pairs[f].z1)), _mm_cvtsd_f64 (_mm_unpackhi_pd (pairs[f].z2, pairs[f].z2)) };
            }
#else
            for (int i = 0; i < numSamples; ++i)
            {
                auto x = a[i];
                auto y = b[i];

                for (size_t f = 0; f < numFilters; ++f)
                {
                    x = filterSample (c[f], stateA[f], x);
                    y = filterSample (c[f], stateB[f], y);
                }

                a[i] = x;
                b[i] = y;
            }
#endif
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                auto x = a[i];

                for (size_t f = 0; f < numFilters; ++f)
                    x = filterSample (c[f], stateA[f], x);

                a[i] = x;
            }
        }

        for (size_t f = 0; f < numFilters; ++f)
        {
            filters[f]->storeState ((size_t) ch, stateA[f].z1, stateA[f].z2);

            if (paired)
                filters[f]->storeState ((size_t) ch + 1, stateB[f].z1, stateB[f].z2);
        }
    }
}

void SecondOrderIIRFilter::storeState (size_t channel, double stateZ1, double stateZ2) noexcept
{
    // A state that is not finite would keep every later batch from being measured: the channel starts from rest.
    const auto finite = std::isfinite (stateZ1) && std::isfinite (stateZ2);
    z1[channel] = finite ? stateZ1 : 0.0;
    z2[channel] = finite ? stateZ2 : 0.0;
}

void SecondOrderIIRFilter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    SecondOrderIIRFilter* const filters[] { this };
    filterInSeries (filters, buffer, std::min (buffer.getNumChannels(), numChannels));
}

void SecondOrderIIRFilter::processInSeries (SecondOrderIIRFilter& first, SecondOrderIIRFilter& second, juce::AudioBuffer<float>& buffer) noexcept
{
    if (first.numChannels != second.numChannels)
    {
        first.process (buffer);
        second.process (buffer);
        return;
    }

    SecondOrderIIRFilter* const filters[] { &first, &second };
    filterInSeries (filters, buffer, std::min (buffer.getNumChannels(), first.numChannels));
}
