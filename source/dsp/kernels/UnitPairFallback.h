#pragma once

#include <juce_dsp/juce_dsp.h>

// Two one-channel units of two stages in series, one after the other: stages 2u and 2u + 1 on channel u of the
// audio, detecting on channel u of the key. What a unit pair comes to where the stages cannot run side by side.
template <typename Stage>
void processUnitsOneByOne (Stage* const (&stages)[4], const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    for (size_t unit = 0; unit < 2; ++unit)
    {
        auto audio = audioContext.getOutputBlock().getSingleChannelBlock (unit);
        auto key = keyContext.getOutputBlock().getSingleChannelBlock (unit);
        Stage::processInSeries (*stages[2 * unit], *stages[2 * unit + 1], juce::dsp::ProcessContextReplacing<float> (audio),
            juce::dsp::ProcessContextReplacing<float> (key));
    }
}
