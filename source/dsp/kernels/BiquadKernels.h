#pragma once

#include <cmath>

// Biquads in double precision over two channels at once, one filter or two in series. The baseline kernels give
// exactly the samples of filterSample on each channel; the AVX2 and FMA kernels hold both channels of two filters
// in one vector, the second filter running a few samples behind the first, so the four recursions advance
// together. Every lane of the wide kernels computes the same multiply-adds in the same order, so a filter gives
// the same samples alone as in a series. KernelChoice.h chooses which set runs.
namespace biquadkernels
{
    struct Section
    {
        double b0, b1, b2, a1, a2;
    };

    // [filter][channel]
    struct State
    {
        double z1[2][2];
        double z2[2][2];
    };

    using SeriesKernel = void (*) (const Section& first, const Section& second, State& state, float* a, float* b, int numSamples) noexcept;

    // The first filter and state of State only.
    using SingleKernel = void (*) (const Section& section, State& state, float* a, float* b, int numSamples) noexcept;

    struct Kernels
    {
        SeriesKernel seriesPair;
        SingleKernel singlePair;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2FmaKernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;

    // Outputs this close to 0 are written as 0, so silence after a signal ends as digital silence.
    constexpr double snapLimit = 1.0e-8;

    // One sample through one filter, direct form II; the state keeps the unrounded value, only the output is snapped.
    inline float filterSample (const Section& c, double& z1, double& z2, float input) noexcept
    {
        const auto w = (double) input - c.a1 * z1 - c.a2 * z2;
        const auto y = c.b0 * w + c.b1 * z1 + c.b2 * z2;
        z2 = z1;
        z1 = w;
        return std::abs (y) > snapLimit ? (float) y : 0.0f;
    }
}
