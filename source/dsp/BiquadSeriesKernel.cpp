#include "dsp/BiquadSeriesKernel.h"

#include <xsimd/xsimd.hpp>

namespace biquadseries
{
    namespace
    {
        Kernel chooseKernel() noexcept
        {
#if ! CORVAN_BASELINE_KERNELS_ONLY
            // xsimd 8 leaves its plain AVX flag unset on some processors; AVX2 implies AVX
            if (xsimd::available_architectures().avx2)
                return avxSeriesPair();
#endif
            return nullptr;
        }

        const Kernel machineKernel = chooseKernel();
    }

    Kernel forThisMachine() noexcept
    {
        return machineKernel;
    }
}
