/*
 * Picks one of two complete kernel tables and hands each family its part of it. The choice is
 * bound to a reference during static initialisation, asking wideSet() first and falling back to
 * baselineSet(); the forThisMachine() functions then just read through that reference. Both sets
 * are function-local statics, built on the first call, so the choice does not depend on the order
 * in which other sources initialise.
 */
#include "dsp/kernels/KernelChoice.h"

#include <xsimd/xsimd.hpp>

namespace kernelchoice
{
    namespace
    {
        const KernelSet& chooseSet() noexcept
        {
            const auto* wide = wideSet();
            return wide != nullptr ? *wide : baselineSet();
        }

        const KernelSet& machineSet = chooseSet();
    }

    const KernelSet& baselineSet() noexcept
    {
        static const KernelSet set { "Baseline", stagekernels::baselineKernels(), halfbandkernels::baselineKernels(),
            keyhighpasskernels::baselineKernels(), biquadkernels::baselineKernels() };
        return set;
    }

    const KernelSet* wideSet() noexcept
    {
#if ! CORVAN_BASELINE_KERNELS_ONLY
        // Tested before the static below is reached, so the AVX2 tables are not requested on a
        // processor without AVX2 and FMA.
        if (xsimd::available_architectures().fma3_avx2)
        {
            static const KernelSet set { "Avx2Fma", stagekernels::avx2FmaKernels(), halfbandkernels::avx2FmaKernels(),
                keyhighpasskernels::avx2FmaKernels(), biquadkernels::avx2FmaKernels() };
            return &set;
        }
#endif
        return nullptr;
    }

    const KernelSet& forThisMachine() noexcept
    {
        return machineSet;
    }
}

namespace stagekernels
{
    const Kernels& forThisMachine() noexcept
    {
        return kernelchoice::forThisMachine().stage;
    }
}

namespace halfbandkernels
{
    const Kernels& forThisMachine() noexcept
    {
        return kernelchoice::forThisMachine().halfBand;
    }
}

namespace keyhighpasskernels
{
    const Kernels& forThisMachine() noexcept
    {
        return kernelchoice::forThisMachine().keyHighPass;
    }
}

namespace biquadkernels
{
    const Kernels& forThisMachine() noexcept
    {
        return kernelchoice::forThisMachine().biquad;
    }
}
