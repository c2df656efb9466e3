#pragma once

#include "presets/PresetActionOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"

// The "Delete preset?" confirmation. It deletes the user preset the list showed when it was opened, whatever
// happens to the current preset meanwhile; a failed delete keeps it open and says so.
class DeletePresetOverlay : public PresetActionOverlay
{
public:
    DeletePresetOverlay (PresetBox& box, PresetManager& manager);
    ~DeletePresetOverlay() override;

    // Shows the confirmation in front of its siblings for the user preset the list shows; does nothing when the
    // list shows none.
    void open();

    static const juce::String deleteFailedText;

private:
    void confirm() override;
    void cancel() override;

    PresetBox& presetBox;
    PresetManager& presetManager;
    juce::String nameToDelete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeletePresetOverlay)
};
