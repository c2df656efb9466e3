#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// Recursive state that a non-finite sample has reached stays useless from then on. The signal path checks its
// state at the end of each block and brings what is not finite back to rest, so a bad sample spoils only its block.
namespace FiniteState
{
    template <typename T>
    void restIfNotFinite (T& value) noexcept
    {
        if (! std::isfinite (value))
            value = T {};
    }

    // A smoother that is not finite stands at its target, or at 0 when the target is not finite either.
    inline void restIfNotFinite (juce::LinearSmoothedValue<float>& smoother) noexcept
    {
        if (std::isfinite (smoother.getCurrentValue()))
            return;

        const auto target = smoother.getTargetValue();
        smoother.setCurrentAndTargetValue (std::isfinite (target) ? target : 0.0f);
    }
}
