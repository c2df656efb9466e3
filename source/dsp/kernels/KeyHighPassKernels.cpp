/*
 * Provides the baseline build of the two-channel filter loop by plugging portable lane operations
 * into KernelsFor. The first channel stays in lane 0 and the second in lane 1, from loading to
 * storing.
 */
#include "dsp/kernels/KeyHighPassKernelsImpl.h"

namespace keyhighpasskernels
{
    namespace
    {
        struct PortableLanes
        {
            using Pair = xsimd::make_sized_batch_t<double, 2>;

            static Pair make (double a, double b) noexcept
            {
                // load_aligned needs a 16-byte boundary, which a plain array of doubles need not
                // have.
                alignas (16) const double values[] { a, b };
                return Pair::load_aligned (values);
            }

            static Pair multiplyAdd (Pair a, Pair b, Pair c) noexcept
            {
                // Written as a separate multiply and add, so the last bits may differ from the
                // fused build.
                return a * b + c;
            }

            static double lane (Pair pair, size_t index) noexcept
            {
                alignas (16) double values[2];
                pair.store_aligned (values);
                return values[index];
            }

            static void store (Pair pair, float& first, float& second) noexcept
            {
                alignas (16) double values[2];
                pair.store_aligned (values);
                first = (float) values[0];
                second = (float) values[1];
            }

            static void loadFour (const float* first, const float* second, Pair (&pairs)[4]) noexcept
            {
                // All four pairs are read before processPair() stores any result, so an output may
                // be its input.
                for (size_t k = 0; k < 4; ++k)
                    pairs[k] = make ((double) first[k], (double) second[k]);
            }

            static void storeFour (const Pair (&pairs)[4], float* first, float* second) noexcept
            {
                for (size_t k = 0; k < 4; ++k)
                    store (pairs[k], first[k], second[k]);
            }
        };
    }

    const Kernels& baselineKernels() noexcept
    {
        return KernelsFor<PortableLanes>::table();
    }
}
