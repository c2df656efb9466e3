#pragma once

#include <array>
#include <cstddef>

// The sample loops of the stereo half-band oversampler: both channels and both polyphase paths side by side in
// the lanes of one vector. Compiled once for the baseline instruction set and, on x86-64, once more with FMA; the
// best one the processor offers is chosen at start-up.
namespace halfbandkernels
{
    // Left direct, right direct, left delayed, right delayed path.
    constexpr size_t numLanes = 4;

    // Allpass coefficients of both paths and their states; the upsampler's direct path has one section more than
    // its delayed path, whose last lanes then pass unchanged.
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
    using DownCascade = Cascade<3, 3>;

    // What the downsampler carries from one sample to the next besides its cascade: the delayed path's last
    // output, and the first-order Thiran allpass that rounds the latency up to whole samples.
    struct DownState
    {
        std::array<float, 2> delayedPathOutput {};
        float compensationAlpha = 0.0f;
        bool compensating = false;
        std::array<float, 2> compensationInput {};
        std::array<float, 2> compensationOutput {};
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
    const Kernels& fmaKernels() noexcept; // not built where the compiler targets no x86-64
    const Kernels& forThisMachine() noexcept;
}
