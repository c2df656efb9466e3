#include "dsp/kernels/StageKernelsImpl.h"

namespace stagekernels
{
    namespace
    {
        // Chosen when the library loads, so the audio thread never waits for the choice.
        const Kernels& chooseKernels() noexcept
        {
#if ! CORVAN_BASELINE_KERNELS_ONLY
            if (xsimd::available_architectures().fma3_avx2)
                return avx2Kernels();
#endif
            return baselineKernels();
        }

        const Kernels& machineKernels = chooseKernels();
    }

    const Kernels& baselineKernels() noexcept
    {
        return KernelsFor<xsimd::default_arch, PlainQuadMath>::table();
    }

    const Kernels& forThisMachine() noexcept
    {
        return machineKernels;
    }
}
