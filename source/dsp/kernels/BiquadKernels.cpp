#include "dsp/kernels/BiquadKernels.h"

#include <xsimd/xsimd.hpp>

namespace biquadseries
{
    namespace
    {
        const Kernels* chooseKernels() noexcept
        {
#if ! CORVAN_BASELINE_KERNELS_ONLY
            if (xsimd::available_architectures().fma3_avx2)
                return &fmaKernels();
#endif
            return nullptr;
        }

        const Kernels* const machineKernels = chooseKernels();
    }

    const Kernels* forThisMachine() noexcept
    {
        return machineKernels;
    }
}
