#include "presets/DeletePresetOverlay.h"

const juce::String DeletePresetOverlay::deleteFailedText = "The preset could not be deleted.";

DeletePresetOverlay::DeletePresetOverlay (PresetBox& box, PresetManager& manager)
    : presetBox (box)
    , presetManager (manager)
{
    message = "Delete preset?";
}

DeletePresetOverlay::~DeletePresetOverlay() = default;

void DeletePresetOverlay::open()
{
    nameToDelete = presetBox.getShownUserPreset();

    if (nameToDelete.isEmpty())
        return;

    setVisible (true);
    toFront (false);
}

void DeletePresetOverlay::confirm()
{
    const auto deleted = presetManager.deletePreset (nameToDelete);

    // Read the folder again either way: a file that could not be deleted may have gone already.
    presetBox.refreshPresetList();

    if (deleted)
        setVisible (false);
    else
        showFailure (deleteFailedText);
}

void DeletePresetOverlay::cancel()
{
    setVisible (false);
}
