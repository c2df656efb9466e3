#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork::knob
{
    // Every knob sweeps 270 degrees: from 7:30 at the minimum through 12 o'clock to 4:30 at the maximum.
    constexpr float startAngle = -0.75f * juce::MathConstants<float>::pi;
    constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi;

    inline float angleFor (float proportion)
    {
        return startAngle + proportion * (endAngle - startAngle);
    }
} // namespace artwork::knob
