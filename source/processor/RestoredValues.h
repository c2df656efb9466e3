#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Parameter values that come from outside (a host's state chunk, a preset file), made fit for the parameters: the
// parameters clamp finite values themselves, but take a NaN as it is, and the signal path with them.
namespace RestoredValues
{
    // The number a value's text starts with, after blanks and an optional sign, read without JUCE's parser (whose
    // exponent overflows an int on a text such as "1e9999999999"); nothing when it starts with no finite number.
    std::optional<double> finiteNumberIn (const juce::String& text);

    // The value clamped into the parameter's range and put on its steps as the parameter itself puts it, as the
    // 32-bit value the parameter state writes back; nothing when it is not a finite number.
    std::optional<double> usable (const juce::RangedAudioParameter& parameter, double value) noexcept;

    // The same for a stored value: a number, or a text read with finiteNumberIn.
    std::optional<double> usableStored (const juce::RangedAudioParameter& parameter, const juce::var& stored);

    // Every parameter value in a state tree, as the parameter state will read it, made usable and stored as a
    // number; a value that is not a finite number becomes the parameter's current value. Values that are already
    // usable stay untouched, so the state saves the same bytes whatever the parameters held before. An "id" that is
    // a NaN is removed: the parameter state would turn it into text, which JUCE does not do safely.
    void makeUsable (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);
}
