/*
 * Builds the baseline stage kernels from xsimd's default architecture and PlainQuadMath.
 */
#include "dsp/kernels/StageKernelsImpl.h"

namespace stagekernels
{
    const Kernels& baselineKernels() noexcept
    {
        return KernelsFor<xsimd::default_arch, PlainQuadMath>::table();
    }
}
