// The keyboard in the dialogs: Return and Escape, Tab between their own controls, and focus kept from the editor
// beneath.
#include "PresetEditorRig.h"

#include <gtest/gtest.h>

using namespace presets_test;

TEST_F (PresetDialogTest, ReturnMeansOkAndEscapeMeansCancelInEveryDialog)
{
    // Save dialog.
    openSaveDialog();
    rig.type ("Lead");
    rig.press (escapeKey);
    EXPECT_FALSE (save.isVisible());
    EXPECT_TRUE (filesInFolder().isEmpty());

    openSaveDialog();
    rig.type ("Lead");
    rig.press (returnKey);
    EXPECT_FALSE (save.isVisible());
    EXPECT_EQ (filesInFolder(), juce::StringArray { "Lead.preset" });

    // Overwrite confirmation.
    *processor.inGainParam = 3.0f;
    openSaveDialog();
    rig.press (returnKey);
    ASSERT_TRUE (save.overwriteOverlay.isVisible());
    rig.press (escapeKey);
    EXPECT_FALSE (save.isVisible());
    EXPECT_NE (savedInGain ("Lead"), 3.0f);

    openSaveDialog();
    rig.press (returnKey);
    ASSERT_TRUE (save.overwriteOverlay.isVisible());
    rig.press (returnKey);
    EXPECT_FALSE (save.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Lead"), 3.0f);

    // Delete confirmation.
    rig.click (rig.box.deleteButton);
    ASSERT_TRUE (remove.isVisible());
    rig.press (escapeKey);
    EXPECT_FALSE (remove.isVisible());
    EXPECT_TRUE (presetFile ("Lead").existsAsFile());

    rig.click (rig.box.deleteButton);
    ASSERT_TRUE (remove.isVisible());
    rig.press (returnKey);
    EXPECT_FALSE (remove.isVisible());
    EXPECT_FALSE (presetFile ("Lead").exists());
}

// Save, type "Mine", Tab three times round the field, Cancel and OK, Shift+Tab three times back, Tab twice to OK,
// Return: the keyboard never leaves the dialog, and Return saves the values set before Save under "Mine", loading
// nothing.
TEST_F (PresetDialogTest, TheSaveDialogKeepsTheKeyboard)
{
    auto& field = save.nameEditor;
    givenPreset ("A", 1.0f);
    givenPreset ("B", 2.0f);
    *processor.inGainParam = 1.74f;

    openSaveDialog();
    field.clear();
    rig.type ("Mine");
    expectKeyboardPath ({ { tab, &save.cancelButton }, { tab, &save.okButton }, { tab, &field }, { shiftTab, &save.okButton },
        { shiftTab, &save.cancelButton }, { shiftTab, &field }, { tab, &save.cancelButton }, { tab, &save.okButton } });
    rig.press (returnKey);
    dispatchPendingMessages();

    EXPECT_FALSE (save.isVisible());
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "A.preset", "B.preset", "Mine.preset" }));
    EXPECT_FLOAT_EQ (savedInGain ("Mine"), 1.74f);
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 1.74f);
    EXPECT_EQ (presets.getCurrentPreset(), "Mine");

    // Escape closes the dialog only if it reaches it, and a key on the arrow beneath would load another preset.
    expectKeyboardKeptFromBeneath (field, [this] { openSaveDialog(); });
    rig.press (escapeKey);
    dispatchPendingMessages();
    EXPECT_FALSE (save.isVisible());
    EXPECT_EQ (presets.getCurrentPreset(), "Mine");
}

// Tab moves only between the question's own buttons, never to the save dialog under it, and Return answers the
// button the keyboard rests on.
TEST_F (PresetDialogTest, TheOverwriteQuestionKeepsTheKeyboard)
{
    auto& overwrite = save.overwriteOverlay;
    givenPreset ("Bass", 2.0f);
    *processor.inGainParam = 3.0f;

    const auto askToOverwrite = [this, &overwrite] {
        openSaveDialog();
        rig.press (returnKey);
        ASSERT_TRUE (overwrite.isVisible());
    };

    askToOverwrite();
    expectKeyboardPath ({ { tab, &overwrite.cancelButton }, { tab, &overwrite.okButton }, { tab, &overwrite.cancelButton },
        { shiftTab, &overwrite.okButton }, { shiftTab, &overwrite.cancelButton } });

    save.cancelButton.grabKeyboardFocus();
    dispatchPendingMessages();
    EXPECT_TRUE (overwrite.hasKeyboardFocus (false)) << "taken by the save dialog's own button";

    expectKeyboardPath ({ { tab, &overwrite.cancelButton } });
    rig.press (returnKey);
    dispatchPendingMessages();
    EXPECT_FALSE (save.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Bass"), 2.0f);

    expectKeyboardKeptFromBeneath (overwrite, askToOverwrite);
    expectKeyboardPath ({ { shiftTab, &overwrite.okButton } });
    rig.press (returnKey);
    dispatchPendingMessages();
    EXPECT_FALSE (save.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Bass"), 3.0f);
}

TEST_F (PresetDialogTest, TheDeleteQuestionKeepsTheKeyboard)
{
    givenPreset ("Drums", 2.0f);
    givenPreset ("Bass", 2.0f);

    const auto askToDelete = [this] {
        rig.click (rig.box.deleteButton);
        ASSERT_TRUE (remove.isVisible());
    };

    askToDelete();
    expectKeyboardPath ({ { tab, &remove.cancelButton }, { tab, &remove.okButton }, { tab, &remove.cancelButton },
        { shiftTab, &remove.okButton }, { shiftTab, &remove.cancelButton } });
    rig.press (returnKey);
    dispatchPendingMessages();
    EXPECT_FALSE (remove.isVisible());
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "Bass.preset", "Drums.preset" }));

    expectKeyboardKeptFromBeneath (remove, askToDelete);
    expectKeyboardPath ({ { tab, &remove.cancelButton }, { tab, &remove.okButton } });
    rig.press (returnKey);
    dispatchPendingMessages();
    EXPECT_FALSE (remove.isVisible());
    EXPECT_EQ (filesInFolder(), juce::StringArray { "Drums.preset" });
    EXPECT_EQ (presets.getCurrentPreset(), "");
}
