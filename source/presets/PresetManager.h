#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Saves, lists, loads and deletes the user's preset files, offers the processor's factory presets, and keeps
// the current preset's name in the parameter state, so host projects and preset files carry it.
class PresetManager : public juce::ValueTree::Listener
{
public:
    struct Preset
    {
        juce::String name;
        bool isFactory = false;
    };

    PresetManager (juce::AudioProcessorValueTreeState& state, juce::ValueTree factoryPresetTree);
    ~PresetManager() override;

    void savePreset (const juce::String& name);
    void loadPreset (const Preset& preset);
    void deletePreset (const juce::String& name);

    // User presets sorted by name, then the factory presets in their tree's order.
    std::vector<Preset> getAllPresets() const;
    juce::StringArray getUserPresetNames() const;
    juce::StringArray getFactoryPresetNames() const;
    juce::String getCurrentPreset() const;

    void valueTreeRedirected (juce::ValueTree& redirectedTree) override;

    // The user preset folder; every instance computes the same one.
    static inline juce::File defaultDirectory;
    static inline const juce::String extension { ".preset" };
    static inline const juce::String presetNameProperty { "presetName" };

private:
    juce::File userPresetFile (const juce::String& name) const;
    void applyState (juce::ValueTree newState, const juce::String& name);

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Value currentPreset;
    juce::ValueTree factoryPresets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
