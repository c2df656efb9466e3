#pragma once

// Biquads over two channels with AVX2 and FMA. The series kernel holds both channels of two filters in one
// vector, the second filter running a few samples behind the first, so the four recursions advance together;
// the single kernel runs one filter over both channels. Every lane computes the same multiply-adds in the same
// order in both kernels, so a filter gives the same samples alone as in a series.
namespace biquadseries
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

    const Kernels& fmaKernels() noexcept; // not built where the compiler targets no x86-64

    // The FMA kernels, or null where the processor or the build has none; chosen when the library loads.
    const Kernels* forThisMachine() noexcept;
}
