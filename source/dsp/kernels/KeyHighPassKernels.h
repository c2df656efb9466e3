#pragma once

#include <cstddef>

// The sample loop of the key high-pass: two filters side by side in the lanes of one vector of doubles, two
// samples per step. Compiled once for the baseline instruction set and, on x86-64, once more with AVX2 and FMA;
// KernelChoice.h chooses which one runs.
namespace keyhighpasskernels
{
    // One filter's coefficients of one step and of two steps of its state update, and its state.
    struct Filter
    {
        double b0, minusA1, minusA2, stepB1, stepB2;
        double twoStepA11, twoStepA12, twoStepA21, twoStepA22, twoStepFirstInput1, twoStepFirstInput2;
        double state1, state2;
    };

    // Filters both channels, each through its own filter; an output may be its input.
    using ProcessPair = void (*) (Filter& first, const float* firstInput, float* firstOutput, Filter& second, const float* secondInput,
        float* secondOutput, size_t numSamples) noexcept;

    struct Kernels
    {
        ProcessPair processPair;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2FmaKernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
