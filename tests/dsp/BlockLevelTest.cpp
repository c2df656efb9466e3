#include "dsp/BlockLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Host blocks come in any length, so the samples past the last full set of partial sums count as much as the others.
// Multiples of 1/8 square and add up exactly, so the level is the same whatever order the sums take.
TEST (BlockLevel, RmsLevelCountsEverySampleOfABlockOfAnyLength)
{
    EXPECT_EQ (BlockLevel::rmsLevel (nullptr, 0), 0.0f);

    for (int length = 1; length <= 41; ++length)
    {
        std::vector<float> samples ((size_t) length);
        double sumOfSquares = 0.0;

        for (int i = 0; i < length; ++i)
        {
            samples[(size_t) i] = (float) (i % 13 - 6) / 8.0f + (i == length - 1 ? 4.0f : 0.0f);
            sumOfSquares += (double) samples[(size_t) i] * (double) samples[(size_t) i];
        }

        EXPECT_EQ (BlockLevel::rmsLevel (samples.data(), length), (float) std::sqrt (sumOfSquares / length)) << length;
    }
}
