// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/kernels/KeyHighPassKernelsImpl.h"

#include <immintrin.h>

namespace keyhighpasskernels
{
    namespace
    {
        struct FmaLanes
        {
            using Pair = __m128d;

            static Pair make (double a, double b) noexcept { return _mm_setr_pd (a, b); }
            // Rounds once, after the addition.
            static Pair multiplyAdd (Pair a, Pair b, Pair c) noexcept { return _mm_fmadd_pd (a, b, c); }
            // Index 0 reads the low lane and any other index the high one, which is first copied
            // down because _mm_cvtsd_f64 reads lane 0.
            static double lane (Pair pair, size_t index) noexcept { return _mm_cvtsd_f64 (index == 0 ? pair : _mm_unpackhi_pd (pair, pair)); }

            static void store (Pair pair, float& first, float& second) noexcept
            {
                // The two floats land in lanes 0 and 1, so the second must be shuffled down before
                // _mm_cvtss_f32 can read it.
                const auto rounded = _mm_cvtpd_ps (pair);
                first = _mm_cvtss_f32 (rounded);
                second = _mm_cvtss_f32 (_mm_shuffle_ps (rounded, rounded, 1));
            }

            // Four samples of each channel in two loads, paired by interleaving, widened a pair at a time.
            static void loadFour (const float* first, const float* second, Pair (&pairs)[4]) noexcept
            {
                // Unaligned loads, as the loop asks no alignment of the channel pointers.
                const auto a = _mm_loadu_ps (first);
                const auto b = _mm_loadu_ps (second);
                const auto low = _mm_unpacklo_ps (a, b); // a0 b0 a1 b1
                // a2 b2 a3 b3
                const auto high = _mm_unpackhi_ps (a, b);
                pairs[0] = _mm_cvtps_pd (low);
                // _mm_cvtps_pd widens the two low floats only, so a1 b1 is moved down first.
                pairs[1] = _mm_cvtps_pd (_mm_movehl_ps (low, low));
                pairs[2] = _mm_cvtps_pd (high);
                pairs[3] = _mm_cvtps_pd (_mm_movehl_ps (high, high));
            }

            static void storeFour (const Pair (&pairs)[4], float* first, float* second) noexcept
            {
                const auto low = _mm_movelh_ps (_mm_cvtpd_ps (pairs[0]), _mm_cvtpd_ps (pairs[1])); // a0 b0 a1 b1
                const auto high = _mm_movelh_ps (_mm_cvtpd_ps (pairs[2]), _mm_cvtpd_ps (pairs[3]));
                // Lanes 0 and 2 of both halves give a0 a1 a2 a3.
                _mm_storeu_ps (first, _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)));
                // Lanes 1 and 3 give b0 b1 b2 b3.
                _mm_storeu_ps (second, _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)));
            }
        };
    }

    const Kernels& avx2FmaKernels() noexcept
    {
        return KernelsFor<FmaLanes>::table();
    }
}
