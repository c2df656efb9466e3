#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Placeholder until the preset manager is built.
class PresetManager : public juce::ValueTree::Listener
{
public:
    PresetManager (juce::AudioProcessorValueTreeState&, juce::ValueTree) {}

    static inline const juce::String presetNameProperty { "presetName" };
};
