#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Parameter values that come from outside (a host's state chunk, a preset file), made fit for the parameters: the
// parameters clamp finite values themselves, but take a NaN as it is, and the signal path with them.
namespace RestoredValues
{
    // The value clamped into the parameter's range; nothing when it is not a finite number.
    std::optional<double> usable (const juce::RangedAudioParameter& parameter, double value) noexcept;

    // Every parameter value in a state tree, as the parameter state will read it, clamped into its range; a value
    // that is not a finite number becomes the parameter's current value. Values already in range stay untouched.
    void makeUsable (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);
}
