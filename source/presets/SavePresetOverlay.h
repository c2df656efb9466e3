#pragma once

#include "presets/PresetActionOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"

// The save dialog: a name field under the title "Save preset", with "Cancel" and "OK". It keeps the name to what
// a file name may hold, asks "Overwrite preset?" before replacing a user preset, saves through the manager and
// rebuilds the preset list; a failed save keeps it open and says so.
class SavePresetOverlay : public PresetActionOverlay
{
public:
    SavePresetOverlay (PresetBox& box, PresetManager& manager);
    ~SavePresetOverlay() override;

    // Fills the name field with the current preset's name and shows the dialog in front of its siblings.
    void open();

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The name with the forbidden and control characters removed, cut to the longest name allowed.
    static juce::String cleanName (const juce::String& name);

    // Characters that file names on some system may not hold.
    static constexpr const char* forbiddenCharacters = "<>:\"/\\|?*";
    static constexpr int maximumNameLength = 64;

    static const juce::String saveFailedText;

private:
    // Cleans what is typed or pasted before it reaches the field, keeping the rest of the name where it is.
    struct NameFilter : public juce::TextEditor::InputFilter
    {
        juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;
    };

    void confirm() override;
    void cancel() override;
    std::vector<juce::Component*> getKeyboardOrder() override;
    void takeKeyboard() override;
    void checkName();
    void askToOverwrite (const juce::String& name);
    void closeOverwriteConfirmation();
    void save (const juce::String& name);

    PresetBox& presetBox;
    PresetManager& presetManager;

public:
    juce::TextEditor nameEditor;
    PresetActionOverlay overwriteOverlay;

private:
    // The name the overwrite confirmation was opened for: what its "OK" saves.
    juce::String nameToOverwrite;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetOverlay)
};
