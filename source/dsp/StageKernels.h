#pragma once

#include <cstddef>

// The per-sample work of the two limiter stage types, a block at a time: the detector and gain math in
// vectors, only the smoothing recursion sample by sample. Compiled once for the baseline instruction set and,
// on x86-64, once more for AVX2 with FMA; the best one the processor offers is chosen at start-up.
namespace stagekernels
{
    // Samples handed to one kernel call at most; the callers' buffers hold this many, aligned for any vector width.
    constexpr size_t maxSamples = 256;
    constexpr size_t bufferAlignment = 64;

    struct AggressiveCurve
    {
        float kneeStart;
        float kneeStartPower; // detector powers below this lie under the knee for certain
        float kneeTop; // where the soft knee reaches the full ratio
        float kneeWidth;
        float ratio;
        bool softKnee;
        float attack;
        float release;
    };

    struct NormalCurve
    {
        float threshold;
        float thresholdInverse;
        float exponent; // 1 / ratio - 1
        float attack;
        float release;
    };

    // One block of the "Aggressive" stage: the detector is the signed mean of one or two key channels, the gain
    // goes to one or two audio channels (the second pointers are null for one). Input and output may be the same.
    struct AggressiveBlock
    {
        const float* keyA;
        const float* keyB;
        const float* inputA;
        const float* inputB;
        float* outputA;
        float* outputB;
        size_t numSamples; // at most maxSamples
        float mix;
    };

    // Processes the block, leaves the gain of every sample in gains (aligned, maxSamples long) and returns the
    // smoothed reduction in dB after the last sample, starting from the one given.
    using AggressiveProcess = float (*) (const AggressiveBlock&, const AggressiveCurve&, float smoothedReductionDb, float* gains) noexcept;

    // One block of the "Normal" stage for one or two channels, each detecting on its own key channel (the second
    // pointers are null for one).
    struct NormalBlock
    {
        const float* keyA;
        const float* keyB;
        const float* inputA;
        const float* inputB;
        float* outputA;
        float* outputB;
        size_t numSamples; // at most maxSamples
    };

    // Processes the block, carrying the envelope states over in place; returns the gain of the last sample of the
    // last channel.
    using NormalProcess = float (*) (const NormalBlock&, const NormalCurve&, float& envelopeA, float& envelopeB) noexcept;

    struct Kernels
    {
        AggressiveProcess processAggressive;
        NormalProcess processNormal;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2Kernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
