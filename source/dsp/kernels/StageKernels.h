#pragma once

#include <cstddef>

// The per-sample work of the two limiter stage types, a block at a time: the detector and gain math in
// vectors, only the smoothing recursions sample by sample. Two stages in series on the same key can run in one
// pass, sharing the detector and running their recursions side by side. Compiled once for the baseline
// instruction set and, on x86-64, once more for AVX2 with FMA; KernelChoice.h chooses which one runs.
namespace stagekernels
{
    // Samples handed to one kernel call at most; the callers' buffers hold this many, aligned for any vector width.
    constexpr size_t maxSamples = 256;
    constexpr size_t bufferAlignment = 64;

    // One block for one or two channels (the second pointers are null for one). Input and output may be the same.
    struct Block
    {
        const float* keyA;
        const float* keyB;
        const float* inputA;
        const float* inputB;
        float* outputA;
        float* outputB;
        size_t numSamples; // at most maxSamples
    };

    // An "Aggressive" stage: its detector is the signed mean of the key channels, its gain goes to every channel.
    struct AggressiveStage
    {
        float kneeStart;
        float kneeStartPower; // detector powers below this lie under the knee for certain
        float kneeTop; // where the soft knee reaches the full ratio
        float kneeWidth;
        float ratio;
        bool softKnee;
        float attack;
        float release;
        float mix;
        float smoothedReductionDb; // carried over in place
        float* gains; // receives the gain of every sample (aligned, maxSamples long), or null when none is needed
        float lastGain; // receives the gain of the last sample
    };

    // A "Normal" stage: each channel follows the key channel of the same index with its own envelope.
    struct NormalStage
    {
        float threshold;
        float thresholdInverse;
        float exponent; // 1 / ratio - 1
        float attack;
        float release;
        float envelopeA; // carried over in place
        float envelopeB;
        float lastGain; // receives the gain of the last sample of the last channel it processes
    };

    // One stage, or two in series (the second processing what the first has written, detecting on the same key).
    // A unit pair is two one-channel units of two stages in series side by side: stages 0 and 1 detect on key A and
    // process channel A, stages 2 and 3 do the same on channel B.
    using AggressiveProcess = void (*) (const Block&, AggressiveStage* stages) noexcept;
    using NormalProcess = void (*) (const Block&, NormalStage* stages) noexcept;

    struct Kernels
    {
        AggressiveProcess processAggressive;
        AggressiveProcess processAggressiveInSeries;
        AggressiveProcess processAggressiveUnitPair;
        NormalProcess processNormal;
        NormalProcess processNormalInSeries;
        NormalProcess processNormalUnitPair;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2FmaKernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
