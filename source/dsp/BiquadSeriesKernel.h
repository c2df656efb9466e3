#pragma once

// Two biquads in series over two channels with AVX: one vector holds both channels of both filters, the second
// filter running a few samples behind the first, so the four recursions advance together. The arithmetic of
// each lane is that of SecondOrderIIRFilter sample by sample.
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

    using Kernel = void (*) (const Section& first, const Section& second, State& state, float* a, float* b, int numSamples) noexcept;

    Kernel avxSeriesPair() noexcept; // not built where the compiler targets no x86-64

    // The AVX kernel, or null where the processor or the build has none; chosen when the library loads.
    Kernel forThisMachine() noexcept;
}
