/*
 * Filters two channels in place through one or two biquad sections, in double precision between
 * float samples. The table from baselineKernels() leads to thin wrappers that gather the sections
 * into an array for filterPair, which takes each sample through them in turn. The delay values
 * come from State, indexed by section and then channel, and go back there, so a signal may be
 * split over several calls.
 */
#include "dsp/kernels/BiquadKernels.h"

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

#include <cstddef>

namespace biquadkernels
{
    namespace
    {
#if defined(__SSE2__) || defined(_M_X64)
        // Two channels side by side in the lanes of one vector, with exactly the arithmetic of filterSample.
        struct PairFilter
        {
            __m128d b0, b1, b2, a1, a2;
            __m128d z1, z2;

            __m128d process (__m128d x) noexcept
            {
                // The output needs the old z1 and z2, so both sums come before the shift, and z2
                // must take z1 before z1 is overwritten.
                const auto w = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (a1, z1)), _mm_mul_pd (a2, z2));
                const auto y = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, w), _mm_mul_pd (b1, z1)), _mm_mul_pd (b2, z2));
                z2 = z1;
                z1 = w;

                // |y| > limit keeps the value (a NaN fails the test), then the rounding to float of the written sample
                const auto magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), y);
                const auto kept = _mm_and_pd (_mm_cmpgt_pd (magnitude, _mm_set1_pd (snapLimit)), y);
                // Rounding between sections makes one pass over two of them equal to two passes
                // that write float samples in between. The delays keep the unrounded w.
                return _mm_cvtps_pd (_mm_cvtpd_ps (kept));
            }
        };

        template <size_t numFilters>
        void filterPair (const Section* const (&sections)[numFilters], State& state, float* a, float* b, int numSamples) noexcept
        {
            PairFilter pairs[numFilters];

            for (size_t f = 0; f < numFilters; ++f)
            {
                const auto& c = *sections[f];
                // _mm_set_pd takes the high lane first, so channel 0 ends up in the low lane,
                // matching a[i] below.
                pairs[f] = { _mm_set1_pd (c.b0), _mm_set1_pd (c.b1), _mm_set1_pd (c.b2), _mm_set1_pd (c.a1), _mm_set1_pd (c.a2),
                    _mm_set_pd (state.z1[f][1], state.z1[f][0]), _mm_set_pd (state.z2[f][1], state.z2[f][0]) };
            }

            for (int i = 0; i < numSamples; ++i)
            {
                auto x = _mm_set_pd ((double) b[i], (double) a[i]);

                for (auto& pair : pairs)
                    x = pair.process (x);

                // The values were already rounded to float in process, so these casts lose
                // nothing.
                a[i] = (float) _mm_cvtsd_f64 (x);
                b[i] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x));
            }

            for (size_t f = 0; f < numFilters; ++f)
            {
                _mm_storel_pd (&state.z1[f][0], pairs[f].z1);
                _mm_storeh_pd (&state.z1[f][1], pairs[f].z1);
                _mm_storel_pd (&state.z2[f][0], pairs[f].z2);
                _mm_storeh_pd (&state.z2[f][1], pairs[f].z2);
            }
        }
#else
        template <size_t numFilters>
        void filterPair (const Section* const (&sections)[numFilters], State& state, float* a, float* b, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                for (size_t f = 0; f < numFilters; ++f)
                {
                    // Writing the sample back after each section gives the next one a float input,
                    // as in the vector version.
                    a[i] = filterSample (*sections[f], state.z1[f][0], state.z2[f][0], a[i]);
                    b[i] = filterSample (*sections[f], state.z1[f][1], state.z2[f][1], b[i]);
                }
            }
        }
#endif

        void seriesPair (const Section& first, const Section& second, State& state, float* a, float* b, int numSamples) noexcept
        {
            // The order sets both the signal path and the state used: the first section owns row
            // 0, the second row 1.
            const Section* const sections[] { &first, &second };
            filterPair (sections, state, a, b, numSamples);
        }

        void singlePair (const Section& section, State& state, float* a, float* b, int numSamples) noexcept
        {
            const Section* const sections[] { &section };
            filterPair (sections, state, a, b, numSamples);
        }
    }

    const Kernels& baselineKernels() noexcept
    {
        static constexpr Kernels kernels { &seriesPair, &singlePair };
        return kernels;
    }
}
