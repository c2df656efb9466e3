#pragma once

#include <array>
#include <cstddef>

// The sample loops of the stereo half-band oversampler. Compiled once for the baseline instruction set and, on
// x86-64, once more with AVX2 and FMA; KernelChoice.h chooses which one runs.
namespace halfbandkernels
{
    // Left direct, left delayed, right direct, right delayed path.
    constexpr size_t numLanes = 4;

    // Allpass coefficients of both paths and their states; the upsampler's direct path has one section more than
    // its delayed path, whose state lanes in that section are never used.
    template <size_t DirectSections, size_t DelayedSections>
    struct Cascade
    {
        static constexpr size_t directSections = DirectSections;
        static constexpr size_t delayedSections = DelayedSections;

        std::array<float, DirectSections> direct {};
        std::array<float, DelayedSections> delayed {};
        std::array<std::array<float, numLanes>, DirectSections> state {};
    };

    using UpCascade = Cascade<4, 3>;

    // Three half-band sections on each path, then the first-order Thiran allpass that rounds the latency up to
    // whole samples. It belongs after the sum of the two paths; being linear, it gives the same, but for rounding,
    // on each path before the sum, where it costs no step of its own.
    using DownCascade = Cascade<4, 4>;
    constexpr size_t compensationSection = 3;

    // What the downsampler carries from one sample to the next besides its cascade: the delayed path's last
    // output, which the next sample's direct output joins.
    struct DownState
    {
        std::array<float, 2> delayedPathOutput {};
    };

    // n host samples per channel in, 2n out (interleaved in time: even samples from the direct path).
    using Upsample = void (*) (UpCascade&, const float* left, const float* right, float* leftOut, float* rightOut, size_t numSamples) noexcept;

    // 2n oversampled samples per channel in, n out.
    using Downsample = void (*) (DownCascade&, DownState&, const float* left, const float* right, float* leftOut, float* rightOut,
        size_t numSamples) noexcept;

    struct Kernels
    {
        Upsample upsample;
        Downsample downsample;
    };

    const Kernels& baselineKernels() noexcept;
    const Kernels& avx2FmaKernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
