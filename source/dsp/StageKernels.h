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

    // Replaces the detector values (zero-padded to a whole vector) by the stage's gains and returns the smoothed
    // reduction in dB after the last sample, starting from the one given.
    using AggressiveGains = float (*) (float* detectorToGains, size_t numSamples, const AggressiveCurve&, float smoothedReductionDb) noexcept;

    // Envelopes and gains of two channels side by side (pass the same key twice for one channel); the envelope
    // states carry over in place.
    using NormalGains = void (*) (const float* keyA, const float* keyB, float* gainsA, float* gainsB, size_t numSamples,
        const NormalCurve&, float& envelopeA, float& envelopeB) noexcept;

    struct Kernels
    {
        AggressiveGains aggressiveGains;
        NormalGains normalGains;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2Kernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
