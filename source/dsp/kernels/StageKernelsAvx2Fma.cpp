// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/kernels/StageKernelsImpl.h"

#include <immintrin.h>

namespace stagekernels
{
    namespace
    {
        // xsimd offers FMA for four lanes only without AVX, so it is called here.
        struct FusedQuadMath
        {
            using Quad = xsimd::batch<float, xsimd::sse4_2>;

            static Quad multiplyAdd (Quad a, Quad b, Quad c) noexcept { return _mm_fmadd_ps (a, b, c); }
        };
    }

    const Kernels& avx2FmaKernels() noexcept
    {
        return KernelsFor<xsimd::fma3<xsimd::avx2>, FusedQuadMath>::table();
    }
}
