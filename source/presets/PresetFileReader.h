#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// Reads a user preset file as what a preset holds: the values of the known parameters, finite, clamped into their
// ranges and on their steps, as "PARAM" children of a tree of the preset type. The folder holds whatever files a
// user put there, so the file must be a regular one of at most maximumFileSize bytes, holding text in
// shortest-form UTF-8 (or text JUCE converts from another encoding) that is XML whose root is of the preset type;
// anything else gives an invalid tree. A parameter whose value is missing or not a finite number is left out.
class PresetFileReader
{
public:
    static juce::ValueTree read (const juce::File& file, const juce::Identifier& presetType,
        juce::AudioProcessorValueTreeState& parameters);

    // A preset file is about 2 kB; this leaves room for hand-written ones.
    static constexpr std::int64_t maximumFileSize = 1 << 20;

    // Elements whose content the XML parser opens: it recurses into each one, and a preset has three.
    static constexpr int maximumOpenedElements = 256;
};
