#pragma once

#include "gui/PressButton.h"
#include "presets/PresetBoxLookAndFeel.h"
#include "presets/PresetManager.h"

#include <functional>
#include <vector>

// The preset strip of the editor's top panel: previous and next arrows, the list of user and factory presets,
// and the save and delete buttons, whose click handlers the editor sets. The list always shows the manager's
// current preset: it follows loads, saves, deletes and host restores.
class PresetBox : public juce::Component
    , private juce::Timer
{
public:
    explicit PresetBox (PresetManager& manager);
    ~PresetBox() override;

    void resized() override;

    // Rebuilds the list from the preset folder and shows the current preset. The list leaves out a name it
    // cannot show: one that is empty or blank, as a file named only by the extension gives.
    void refreshPresetList();

    // The entry an item of the list shows, by its index among the items; an empty entry for any other index.
    PresetManager::Preset getPresetAt (int itemIndex) const;

    // The name of the user preset the list shows, or "" when it shows a factory preset, a name without a file,
    // or nothing. The delete button is enabled exactly when there is one.
    juce::String getShownUserPreset() const;

private:
    void timerCallback() override;
    void loadChosenPreset();
    void step (int direction);
    PresetManager::Preset entryWithId (int itemId) const;
    // The ID of the item showing that entry, 0 for none.
    int findItemId (const PresetManager::Preset& preset) const;

    PresetManager& presetManager;
    PresetBoxLookAndFeel presetBoxLookAndFeel; // outlives the list that uses it

public:
    // The list's menu, which reads the preset folder again each time it opens, so presets saved by another
    // instance or copied into the folder are there to choose.
    struct PresetList : public juce::ComboBox
    {
        void showPopup() override;

        std::function<void()> onOpening = [] {};
    };

    // Public so that the editor can set the save and delete buttons' click handlers.
    PresetList presetList;
    PressButton nextButton { PressButton::nextType };
    PressButton previousButton { PressButton::previousType };
    PressButton saveButton { PressButton::saveType };
    PressButton deleteButton { PressButton::deleteType };

private:
    // What the items show: entry i is the item with the ID i + 1. And the current preset they were last brought
    // in step with.
    std::vector<PresetManager::Preset> shownPresets;
    PresetManager::Preset shownCurrentPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
