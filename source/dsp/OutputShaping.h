#pragma once

#include <cmath>
#include <limits>

// The last two steps of every output sample: the optional soft clip and the ceiling.
namespace OutputShaping
{
    // x - x^3/3 inside [-1, 1], flat outside; the make-up brings its ends from +-2/3 to +-1.0090408 (+0.078 dB).
    inline float softClip (float x) noexcept
    {
        constexpr float end = 2.0f / 3.0f;
        constexpr float makeUp = 1.5135612f;
        return (x < -1.0f ? -end : (x > 1.0f ? end : x + (x * x * x) / -3.0f)) * makeUp;
    }

    inline float clampToCeiling (float y, float ceiling) noexcept
    {
        return y > ceiling ? ceiling : (y < -ceiling ? -ceiling : y);
    }

    // The shaped sample y of x, or silence where x is not finite: the clamp would let a NaN through, and an
    // infinity carries no level worth keeping. Written as a comparison, so that the loops around it vectorise.
    inline float silenceIfNotFinite (float x, float y) noexcept
    {
        return std::abs (x) <= std::numeric_limits<float>::max() ? y : 0.0f;
    }

    // Both steps over one channel's block, from source to destination. Two loops, so that each one vectorises.
    inline void shapeBlock (const float* source, float* destination, int numSamples, float ceiling, bool softClipOn) noexcept
    {
        if (softClipOn)
            for (int i = 0; i < numSamples; ++i)
                destination[i] = silenceIfNotFinite (source[i], clampToCeiling (softClip (source[i]), ceiling));
        else
            for (int i = 0; i < numSamples; ++i)
                destination[i] = silenceIfNotFinite (source[i], clampToCeiling (source[i], ceiling));
    }
}
