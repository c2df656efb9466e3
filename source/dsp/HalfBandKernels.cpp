#include "dsp/HalfBandKernelsImpl.h"

namespace halfbandkernels
{
    namespace
    {
        // Chosen when the library loads, so the audio thread never waits for the choice.
        const Kernels& chooseKernels() noexcept
        {
#if ! CORVAN_BASELINE_KERNELS_ONLY
            if (xsimd::available_architectures().fma3_avx2)
                return fmaKernels();
#endif
            return baselineKernels();
        }

        const Kernels& machineKernels = chooseKernels();
    }

    const Kernels& baselineKernels() noexcept
    {
        return KernelsFor<xsimd::make_sized_batch_t<float, numLanes>::arch_type, PlainMultiplyAdd>::table();
    }

    const Kernels& forThisMachine() noexcept
    {
        return machineKernels;
    }
}
