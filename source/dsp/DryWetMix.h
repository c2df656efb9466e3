#pragma once

#include "dsp/OutputShaping.h"

#include <juce_core/juce_core.h>
#include <xsimd/xsimd.hpp>

#include <limits>

// What follows the limiter units at the oversampled rate: the hard clip of the limited signal and its mix with
// the dry copy.
namespace DryWetMix
{
    // Hard clip at full scale, then the dry/wet mix with the dry copy, in one vectorised pass.
    // Without a dry signal only the clip is left: wet * 1 + dry * 0 is the clipped sample itself for any finite dry.
    // A wet sample that is not finite is clipped to silence: min and max alone would make full scale of a NaN.
    inline void clipAndMix (float* wet, const float* dry, size_t numSamples, float wetGain, float dryGain) noexcept
    {
        using Batch = xsimd::batch<float>;
        const Batch one (1.0f), minusOne (-1.0f), largest (std::numeric_limits<float>::max()), silence (0.0f);
        size_t i = 0;

        for (; i + Batch::size <= numSamples; i += Batch::size)
        {
            const auto sample = Batch::load_unaligned (wet + i);
            const auto clipped = xsimd::select (xsimd::abs (sample) <= largest,
                xsimd::max (minusOne, xsimd::min (sample, one)), silence);

            if (dry == nullptr)
                clipped.store_unaligned (wet + i);
            else
                (clipped * Batch (wetGain) + Batch::load_unaligned (dry + i) * Batch (dryGain)).store_unaligned (wet + i);
        }

        for (; i < numSamples; ++i)
        {
            const auto clipped = OutputShaping::silenceIfNotFinite (wet[i], juce::jmax (-1.0f, juce::jmin (wet[i], 1.0f)));
            wet[i] = dry == nullptr ? clipped : clipped * wetGain + dry[i] * dryGain;
        }
    }
}
