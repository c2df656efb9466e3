#pragma once

#include "dsp/kernels/BiquadKernels.h"
#include "dsp/kernels/HalfBandKernels.h"
#include "dsp/kernels/KeyHighPassKernels.h"
#include "dsp/kernels/StageKernels.h"

// Every kernel family is compiled once for the baseline instruction set and, on x86-64, once more with AVX2 and
// FMA. The set that runs is chosen here, once, when the library loads, so the audio thread never waits for the
// choice; nothing with static storage calls the kernels, so no static initialiser can run before the choice.
namespace kernelchoice
{
    // One table of every family, all compiled for the same instruction set.
    struct KernelSet
    {
        const char* name;
        const stagekernels::Kernels& stage;
        const halfbandkernels::Kernels& halfBand;
        const keyhighpasskernels::Kernels& keyHighPass;
        const biquadkernels::Kernels& biquad;
    };

    const KernelSet& baselineSet() noexcept;

    // The AVX2 and FMA set, or null where the build or the processor has none.
    const KernelSet* wideSet() noexcept;

    // The wide set where there is one, else the baseline; the families' forThisMachine() give its tables.
    const KernelSet& forThisMachine() noexcept;
}
