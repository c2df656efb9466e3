// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/HalfBandKernelsImpl.h"

#include <immintrin.h>

namespace halfbandkernels
{
    namespace
    {
        // Four lanes are what the oversampler needs; xsimd offers FMA for them only without AVX, so it is called here.
        using FourLanes = xsimd::batch<float, xsimd::sse4_2>;

        struct FusedMultiplyAdd
        {
            static FourLanes apply (FourLanes a, FourLanes b, FourLanes c) noexcept
            {
                return _mm_fmadd_ps (a, b, c);
            }
        };
    }

    const Kernels& fmaKernels() noexcept
    {
        return KernelsFor<xsimd::sse4_2, FusedMultiplyAdd>::table();
    }
}
