// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/kernels/BiquadKernels.h"

#include <cstddef>
#include <immintrin.h>

namespace biquadkernels
{
    namespace
    {
        // Samples by which the second filter runs behind the first: its input is then long computed when needed.
        constexpr int lag = 8; // at least the four samples moved at a time

        // One sample through direct form II in every lane of a vector of four or two doubles. The recursion
        // w = x - a2 z2 - a1 z1 waits on one multiply-add per sample; outputs within 1e-8 of 0 (or not a number)
        // are written as 0, and come back rounded to float, as the written sample is.
        struct FourLanes
        {
            __m256d b0, b1, b2, a1, a2;
            __m256d z1, z2;

            __m128 step (__m256d x) noexcept
            {
                const auto w = _mm256_fnmadd_pd (a1, z1, _mm256_fnmadd_pd (a2, z2, x));
                const auto y = _mm256_fmadd_pd (b0, w, _mm256_fmadd_pd (b1, z1, _mm256_mul_pd (b2, z2)));
                z2 = z1;
                z1 = w;
                const auto magnitude = _mm256_andnot_pd (_mm256_set1_pd (-0.0), y);
                const auto kept = _mm256_and_pd (_mm256_cmp_pd (magnitude, _mm256_set1_pd (snapLimit), _CMP_GT_OQ), y);
                return _mm256_cvtpd_ps (kept);
            }

            // A step in which only the lanes selected by the mask (all bits set) move.
            __m128 stepLanes (__m256d x, __m256d mask) noexcept
            {
                const auto previous1 = z1;
                const auto previous2 = z2;
                const auto y = step (x);
                z1 = _mm256_blendv_pd (previous1, z1, mask);
                z2 = _mm256_blendv_pd (previous2, z2, mask);
                return y;
            }
        };

        __m256d both (const Section& first, const Section& second, double Section::*coefficient) noexcept
        {
            return _mm256_setr_pd (first.*coefficient, first.*coefficient, second.*coefficient, second.*coefficient);
        }

        FourLanes lanesFor (const Section& first, const Section& second, const State& state) noexcept
        {
            return { both (first, second, &Section::b0), both (first, second, &Section::b1), both (first, second, &Section::b2),
                both (first, second, &Section::a1), both (first, second, &Section::a2),
                _mm256_setr_pd (state.z1[0][0], state.z1[0][1], state.z1[1][0], state.z1[1][1]),
                _mm256_setr_pd (state.z2[0][0], state.z2[0][1], state.z2[1][0], state.z2[1][1]) };
        }

        // The lanes' states back into the first numFilters filters of the state.
        void storeState (const FourLanes& lanes, State& state, size_t numFilters) noexcept
        {
            alignas (32) double z1[4];
            alignas (32) double z2[4];
            _mm256_store_pd (z1, lanes.z1);
            _mm256_store_pd (z2, lanes.z2);

            for (size_t f = 0; f < numFilters; ++f)
            {
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    state.z1[f][ch] = z1[2 * f + ch];
                    state.z2[f][ch] = z2[2 * f + ch];
                }
            }
        }

        void seriesPair (const Section& first, const Section& second, State& state, float* a, float* b, int numSamples) noexcept
        {
            auto lanes = lanesFor (first, second, state);

            // The first filter's outputs waiting for the second, one pair per slot.
            alignas (32) double waiting[lag][2] = {};
            const auto firstOnly = _mm256_castsi256_pd (_mm256_setr_epi64x (-1, -1, 0, 0));
            const auto secondOnly = _mm256_castsi256_pd (_mm256_setr_epi64x (0, 0, -1, -1));

            const auto firstInput = [&] (int i) { return _mm_setr_pd ((double) a[i], (double) b[i]); };
            const auto secondInput = [&] (int i) { return _mm_load_pd (waiting[i % lag]); };
            const auto keepFirst = [&] (int i, __m128 y) { _mm_store_pd (waiting[i % lag], _mm_cvtps_pd (y)); };
            const auto writeSecond = [&] (int i, __m128 y) {
                a[i - lag] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 2));
                b[i - lag] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 3));
            };

            const auto started = numSamples < lag ? numSamples : lag;
            int i = 0;

            for (; i < started; ++i)
                keepFirst (i, lanes.stepLanes (_mm256_set_m128d (_mm_setzero_pd(), firstInput (i)), firstOnly));

            // Four samples at a time: both channels' inputs in two loads, the second filter's outputs in two stores.
            for (; i + 4 <= numSamples; i += 4)
            {
                const auto inputA = _mm_loadu_ps (a + i);
                const auto inputB = _mm_loadu_ps (b + i);
                const auto low = _mm_unpacklo_ps (inputA, inputB); // a0 b0 a1 b1
                const auto high = _mm_unpackhi_ps (inputA, inputB);
                const __m128d inputs[] { _mm_cvtps_pd (low), _mm_cvtps_pd (_mm_movehl_ps (low, low)), _mm_cvtps_pd (high),
                    _mm_cvtps_pd (_mm_movehl_ps (high, high)) };
                __m128 outputs[4];

                for (int k = 0; k < 4; ++k)
                {
                    outputs[k] = lanes.step (_mm256_set_m128d (secondInput (i + k), inputs[k]));
                    keepFirst (i + k, outputs[k]);
                }

                // The second filter's outputs sit in lanes 2 and 3.
                const auto firstTwo = _mm_unpackhi_ps (outputs[0], outputs[1]); // a0 a1 b0 b1
                const auto lastTwo = _mm_unpackhi_ps (outputs[2], outputs[3]);
                _mm_storeu_ps (a + i - lag, _mm_movelh_ps (firstTwo, lastTwo));
                _mm_storeu_ps (b + i - lag, _mm_movehl_ps (lastTwo, firstTwo));
            }

            for (; i < numSamples; ++i)
            {
                const auto y = lanes.step (_mm256_set_m128d (secondInput (i), firstInput (i)));
                writeSecond (i, y);
                keepFirst (i, y);
            }

            for (i = numSamples > lag ? numSamples : lag; i < numSamples + lag; ++i)
                writeSecond (i, lanes.stepLanes (_mm256_set_m128d (secondInput (i), _mm_setzero_pd()), secondOnly));

            storeState (lanes, state, 2);
        }

        // The series kernel's lanes with the second filter's idle (all its coefficients 0), so that a filter alone
        // computes what its lanes in a series do.
        void singlePair (const Section& section, State& state, float* a, float* b, int numSamples) noexcept
        {
            auto lanes = lanesFor (section, Section {}, state);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto y = lanes.step (_mm256_set_m128d (_mm_setzero_pd(), _mm_setr_pd ((double) a[i], (double) b[i])));
                a[i] = _mm_cvtss_f32 (y);
                b[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
            }

            storeState (lanes, state, 1);
        }
    }

    const Kernels& avx2FmaKernels() noexcept
    {
        static constexpr Kernels kernels { &seriesPair, &singlePair };
        return kernels;
    }
}
