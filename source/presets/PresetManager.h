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

    // Save and delete say whether they wrote or deleted the file; when they did not, nothing changed.
    bool savePreset (const juce::String& name);
    void loadPreset (const Preset& preset);
    bool deletePreset (const juce::String& name);

    // User presets sorted by name, then the factory presets in their tree's order.
    std::vector<Preset> getAllPresets() const;
    juce::StringArray getUserPresetNames() const;
    // Whether saving under the name would replace a file: on a file system that ignores case, "vocals" finds
    // "Vocals.preset", which the listing shows under its own name.
    bool userPresetExists (const juce::String& name) const;
    juce::StringArray getFactoryPresetNames() const;
    // Safe on any thread: a host may restore its state, and with it the current name, on a thread of its own.
    juce::String getCurrentPreset() const;
    // The current name and whether a factory preset was loaded under it; after a host restore, a user preset.
    Preset getCurrentPresetEntry() const;

    void valueTreeRedirected (juce::ValueTree& redirectedTree) override;

    // The user preset folder; every instance computes the same one.
    static inline juce::File defaultDirectory;
    static inline const juce::String extension { ".preset" };
    static inline const juce::String presetNameProperty { "presetName" };

private:
    juce::File userPresetFile (const juce::String& name) const;
    void applyState (juce::ValueTree newState, const Preset& preset);

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::ValueTree factoryPresets;

    // Written by whichever thread replaces the state, read by the editor on the message thread.
    mutable juce::CriticalSection currentPresetLock;
    Preset currentPreset;
    // The tree a load is putting in place and the entry it was loaded from; any other new tree is a host restore.
    juce::ValueTree stateBeingApplied;
    Preset presetBeingApplied;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
