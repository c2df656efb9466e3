// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/StageKernelsImpl.h"

namespace stagekernels
{
    const Kernels& avx2Kernels() noexcept
    {
        return KernelsFor<xsimd::fma3<xsimd::avx2>, true>::table();
    }
}
