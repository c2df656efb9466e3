#pragma once

#include <cmath>

// The level of one block of samples, as the meters show it.
namespace BlockLevel
{
    // Root mean square of the block, squares summed in double precision; 0 for an empty block. Eight partial sums
    // keep the additions of one from waiting on those of another.
    inline float rmsLevel (const float* samples, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return 0.0f;

        constexpr int numSums = 8;
        double sums[numSums] {};
        int i = 0;

        for (; i + numSums <= numSamples; i += numSums)
            for (int lane = 0; lane < numSums; ++lane)
                sums[lane] += (double) (samples[i + lane] * samples[i + lane]);

        for (; i < numSamples; ++i)
            sums[0] += (double) (samples[i] * samples[i]);

        double total = 0.0;

        for (auto sum : sums)
            total += sum;

        return (float) std::sqrt (total / numSamples);
    }
}
