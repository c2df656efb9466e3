#pragma once

#include <juce_core/juce_core.h>

// The width matrix ahead of the limiter units.
namespace StereoWidth
{
    // Both channels in place, from their sum and difference: a width of 0.5 leaves them as they are, 0 makes both
    // their mean and 1 weighs the difference twice as much as the sum. The divisor keeps each channel's gain from
    // itself at 1 or below, so widening adds no level to a signal in one channel.
    inline void apply (float* left, float* right, int numSamples, float width) noexcept
    {
        const auto doubledWidth = 2.0f * width;
        const auto sumGain = 1.0f / juce::jmax (2.0f, doubledWidth + 1.0f);
        const auto differenceGain = doubledWidth * sumGain;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto sum = left[i] + right[i];
            const auto difference = left[i] - right[i];
            left[i] = sumGain * sum + differenceGain * difference;
            right[i] = sumGain * sum - differenceGain * difference;
        }
    }
}
