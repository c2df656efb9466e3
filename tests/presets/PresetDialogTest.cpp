/*
 * Drives the save dialog, the overwrite question and the delete question through a real window,
 * and checks the results in three places: the files in the preset folder, the manager's current
 * name and what the box shows. The fixture builds a new processor, preset folder and on-screen rig
 * for each test, so no preset or parameter value carries over. A test usually saves its starting
 * presets with givenPreset, which also makes the last one current, then changes the input gain so
 * that a later save can be told from the earlier one. rig.click runs the pending messages itself,
 * while rig.type, rig.paste and rig.press do not, so checks that depend on queued messages
 * dispatch them first.
 */
#include "PresetEditorRig.h"
#include "PresetTestSupport.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <thread>

namespace
{
    using namespace presets_test;

    // One character that takes four bytes in UTF-8, so a name's length in characters and in bytes
    // differ.
    const juce::String emoji = juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9");
}

TEST_F (PresetDialogTest, TheSaveDialogOpensWithTheCurrentNameAndTheKeyboardInItsField)
{
    openSaveDialog();
    EXPECT_EQ (save.nameEditor.getText(), "");
    EXPECT_FALSE (save.okButton.isEnabled());
    EXPECT_TRUE (save.nameEditor.hasKeyboardFocus (false));
    // The dialog has to close here, so that the next opening reads the current name afresh.
    rig.press (juce::KeyPress (juce::KeyPress::escapeKey));

    // Saving makes "Vocal" the current preset, and that is the name the next opening puts in the
    // field.
    givenPreset ("Vocal", 2.0f);
    openSaveDialog();
    EXPECT_EQ (save.nameEditor.getText(), "Vocal");
    EXPECT_TRUE (save.okButton.isEnabled());
    EXPECT_TRUE (save.nameEditor.hasKeyboardFocus (false));
}

TEST_F (PresetDialogTest, OkIsEnabledOnlyForANameThatIsNotBlank)
{
    openSaveDialog();

    // The field is not emptied between steps, so the texts add up: one space, then four spaces,
    // then four spaces followed by " a". Only the last holds something other than blanks.
    for (const auto& [typed, enabled] : { std::pair { " ", false }, std::pair { "   ", false }, std::pair { " a", true } })
    {
        rig.type (typed);
        dispatchPendingMessages();
        EXPECT_EQ (save.okButton.isEnabled(), enabled) << '"' << save.nameEditor.getText() << '"';
    }

    // A blank name is not saved by Return either.
    save.nameEditor.clear();
    rig.type ("  ");
    rig.press (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();
    EXPECT_TRUE (save.isVisible());
    EXPECT_TRUE (filesInFolder().isEmpty());
}

TEST_F (PresetDialogTest, CharactersAFileNameMayNotHoldNeverReachTheField)
{
    // One way of entering text and what the field must hold afterwards. The rig is passed in as an
    // argument, so the table's functions need not capture the fixture.
    struct Case
    {
        const char* label;
        std::function<void (PresetEditorRig&)> enter;
        juce::String expected;
    };

    // 100 characters against a limit of 64: the paste must be cut to the first 64, and of the 70
    // typed characters the last six must be dropped.
    const auto longName = juce::String::repeatedString ("n", 100);
    const std::vector<Case> cases {
        { "typed forbidden characters", [] (PresetEditorRig& r) { r.type ("Mix: final?"); }, "Mix final" },
        { "pasted forbidden characters", [] (PresetEditorRig& r) { r.paste ("a<b>c\"d/e\\f|g?h*i"); }, "abcdefghi" },
        { "pasted control characters", [] (PresetEditorRig& r) { r.paste ("Tab\there\nnew\x01line\x7f"); }, "Tabherenewline" },
        { "a paste longer than a name may be", [longName] (PresetEditorRig& r) { r.paste (longName); }, longName.substring (0, 64) },
        { "typing past the longest name", [longName] (PresetEditorRig& r) { r.type (longName.substring (0, 70)); }, longName.substring (0, 64) },
        { "a paste into the middle of a full name",
            [longName] (PresetEditorRig& r) {
                // 63 times "x" and one "y" fill the field to exactly 64. With the caret moved to
                // the start, "zz" must be refused and not push the end out: the different last
                // character would show it, as cutting the tail would leave "zz" and 62 times "x".
                r.paste (juce::String::repeatedString ("x", 63) + "y");
                r.press (juce::KeyPress (juce::KeyPress::homeKey));
                r.paste ("zz");
            },
            juce::String::repeatedString ("x", 63) + "y" },
        { "characters beyond Latin-1", [] (PresetEditorRig& r) { r.type (juce::CharPointer_UTF8 ("\xce\xa9 \xe6\x97\xa5")); },
            juce::CharPointer_UTF8 ("\xce\xa9 \xe6\x97\xa5") },
    };

    // No case saves anything, so there is never a current name and each opening starts with an
    // empty field.
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        openSaveDialog();
        testCase.enter (rig);
        dispatchPendingMessages();
        EXPECT_EQ (save.nameEditor.getText(), testCase.expected);
        EXPECT_TRUE (save.okButton.isEnabled());
        rig.press (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // Pasting nothing but forbidden characters leaves the field empty and OK disabled.
    openSaveDialog();
    rig.paste ("<>:\"/\\|?*");
    dispatchPendingMessages();
    EXPECT_EQ (save.nameEditor.getText(), "");
    EXPECT_FALSE (save.okButton.isEnabled());
}

// A host project can bring back a current name that no dialog cleaned; the field cleans it when it opens.
TEST_F (PresetDialogTest, ACurrentNameWithForbiddenCharactersIsCleanedWhenTheDialogOpens)
{
    // Builds a project chunk by hand: the live state is copied, only its preset name is replaced,
    // and the result goes in through the call a host uses. Saving under that name through the
    // dialog would not do, as the field would strip the characters first.
    auto state = processor.valueTreeState.copyState();
    state.setProperty (PresetManager::presetNameProperty, "Mix: final?", nullptr);
    juce::MemoryOutputStream chunk;
    state.writeToStream (chunk);
    processor.setStateInformation (chunk.getData(), (int) chunk.getDataSize());

    openSaveDialog();
    EXPECT_EQ (save.nameEditor.getText(), "Mix final");
    // Checked again after the queued messages have run, as a late update could otherwise put the
    // uncleaned name back.
    dispatchPendingMessages();
    EXPECT_EQ (save.nameEditor.getText(), "Mix final");
}

TEST_F (PresetDialogTest, SavingTrimsTheNameClosesTheDialogAndShowsTheNewPreset)
{
    givenPreset ("Bass", 2.0f);
    *processor.inGainParam = 3.0f;

    // The blanks around the name reach the field as typed, and are cut only for the file name, the
    // current name and the list.
    saveUnder ("  Vocal  ");

    EXPECT_FALSE (save.isVisible());
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "Bass.preset", "Vocal.preset" }));
    EXPECT_FLOAT_EQ (savedInGain ("Vocal"), 3.0f);
    EXPECT_EQ (presets.getCurrentPreset(), "Vocal");
    EXPECT_EQ (rig.box.presetList.getText(), "Vocal");
    EXPECT_EQ (rig.box.getShownUserPreset(), "Vocal");
    // Bass and Vocal: the new preset is added once, beside the one already there.
    EXPECT_EQ (rig.box.presetList.getNumItems(), 2);
}

// "bass" beside "Bass" is another file here, so it is saved without asking.
TEST_F (PresetDialogTest, ANameDifferingOnlyInLetterCaseIsSavedWithoutAsking)
{
    givenPreset ("Bass", 2.0f);
    saveUnder ("bass");

    EXPECT_FALSE (rig.saveOverlay.overwriteOverlay.isVisible());
    EXPECT_FALSE (save.isVisible());
    // Both files must remain; a single one would mean that the second save replaced the first.
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "Bass.preset", "bass.preset" }));
}

// Where the folder's listing does not show a file that is there, saving under its name still asks first: on a
// file system that ignores case, "vocals" finds "Vocals.preset", which the listing shows under its own name. A
// folder that can be entered but not listed stands in for one, as this machine has no such file system.
TEST_F (PresetDialogTest, OverwritingAsksWheneverTheFileIsThereThoughTheListingMissesIt)
{
    givenPreset ("Vocals", 2.0f);
    *processor.inGainParam = 3.0f;
    openSaveDialog();

    // The dialog is opened first, and the folder stays unlistable until the test ends. The files
    // are still reached by their full path, which savedInGain below relies on.
    ScopedUnlistableFolder unlistable (folder);
    // Without these two checks the test could pass for the wrong reason: if the listing still
    // showed "Vocals", the question would prove nothing about looking for the file itself.
    ASSERT_TRUE (unlistable.isBinding());
    ASSERT_TRUE (presets.getUserPresetNames().isEmpty());
    rig.click (save.okButton);

    EXPECT_TRUE (save.overwriteOverlay.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Vocals"), 2.0f);

    rig.click (save.overwriteOverlay.okButton);
    EXPECT_FALSE (save.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Vocals"), 3.0f);
}

TEST_F (PresetDialogTest, OverwritingAsksFirstAndSavesTheNameThatWasAskedAbout)
{
    auto& overwrite = save.overwriteOverlay;
    givenPreset ("Bass", 2.0f);
    givenPreset ("Other", 2.0f);
    *processor.inGainParam = 3.0f;

    // The blanks show that the trimmed name is what gets compared: " Bass " has to find
    // Bass.preset.
    saveUnder (" Bass ");

    ASSERT_TRUE (overwrite.isVisible());
    EXPECT_TRUE (save.isVisible());
    EXPECT_EQ (overwrite.message, "Overwrite preset?");
    EXPECT_FLOAT_EQ (savedInGain ("Bass"), 2.0f);

    // Keys typed under the question change nothing: the covered field takes none.
    rig.type ("x");
    rig.press (juce::KeyPress (juce::KeyPress::backspaceKey));
    rig.paste ("Other");
    dispatchPendingMessages();
    // Still the untrimmed text, so neither the question nor the keys have touched the field.
    EXPECT_EQ (save.nameEditor.getText(), " Bass ");

    rig.click (overwrite.okButton);

    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_FALSE (save.isVisible());
    EXPECT_FLOAT_EQ (savedInGain ("Bass"), 3.0f);
    // "Other" was pasted under the question; had it reached the field, OK could have saved 3.0
    // here.
    EXPECT_FLOAT_EQ (savedInGain ("Other"), 2.0f);
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "Bass.preset", "Other.preset" }));
    EXPECT_EQ (rig.box.getShownUserPreset(), "Bass");
}

TEST_F (PresetDialogTest, CancellingTheOverwriteGivesUpTheWholeSave)
{
    givenPreset ("Bass", 2.0f);
    // The whole text is compared, so any rewrite of the file is noticed and not just a changed
    // gain.
    const auto before = presetFile ("Bass").loadFileAsString();
    *processor.inGainParam = 3.0f;

    ASSERT_TRUE (okOnTheCurrentNameAsksToOverwrite());
    rig.click (save.overwriteOverlay.cancelButton);

    EXPECT_FALSE (save.overwriteOverlay.isVisible());
    EXPECT_FALSE (save.isVisible());
    EXPECT_EQ (presetFile ("Bass").loadFileAsString(), before);
    // Giving up the save must not load the stored preset either: the unsaved 3.0 stays, not the
    // 2.0 in the file.
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.0f);

    // The field takes keys again the next time.
    openSaveDialog();
    EXPECT_TRUE (save.nameEditor.isEnabled());
    EXPECT_TRUE (save.nameEditor.hasKeyboardFocus (false));
}

TEST_F (PresetDialogTest, AFailedSaveKeepsTheDialogOpenAndSaysSo)
{
    // One reason for a save to fail. prepare sets up the obstacle just before the dialog opens.
    struct Case
    {
        const char* label;
        juce::String name;
        std::function<void()> prepare;
    };

    // These live outside the loop because prepare only starts a restriction, which must last until
    // OK has been clicked. The loop lifts them with reset, which does nothing in the cases that
    // set none.
    std::optional<ScopedReadOnlyFolder> readOnly;
    std::optional<ScopedFailingFileWrites> rootCannotWrite;

    const std::vector<Case> cases {
        // 64 characters are allowed, but 64 four-byte characters make a file name longer than 255 bytes.
        { "a name too long for the file system", juce::String::repeatedString (emoji, 64), [] {} },
        { "a folder where the file would go", "Taken", [this] { presetFile ("Taken").getChildFile ("inside").create(); } },
        { "a read-only folder", "Locked",
            [&, this] {
                readOnly.emplace (folder);

                // Root writes into a read-only folder all the same; a file-size limit stops even root.
                if (isRoot())
                    rootCannotWrite.emplace();
            } },
    };

    // "Keep" is the current preset throughout, so a failed save that wrongly switched the name or
    // loaded values would show.
    givenPreset ("Keep", 2.0f);
    *processor.inGainParam = 3.0f;

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        testCase.prepare();
        openSaveDialog();
        save.nameEditor.clear();
        rig.paste (testCase.name);
        // Makes sure the field took the whole name. The 64 four-byte characters come to 256 bytes
        // even before the extension; a shortened name might save without trouble.
        ASSERT_EQ (save.nameEditor.getText(), testCase.name);
        rig.click (save.okButton);

        EXPECT_TRUE (save.isVisible());
        EXPECT_EQ (save.getFailure(), SavePresetOverlay::saveFailedText);
        EXPECT_EQ (presets.getCurrentPreset(), "Keep");
        EXPECT_EQ (rig.box.getShownUserPreset(), "Keep");
        EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.0f);

        // Lifted before the rest of the dialog is tried, and before the next case, which must meet
        // only its own obstacle.
        rootCannotWrite.reset();
        readOnly.reset();

        // Changing the name takes the note away; the dialog still works.
        rig.type ("x");
        dispatchPendingMessages();
        EXPECT_EQ (save.getFailure(), "");
        rig.press (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (save.isVisible());
    }

    // No failed save left a file behind. The folder made for "Taken" is still there, but this list
    // names files only.
    EXPECT_EQ (filesInFolder(), juce::StringArray { "Keep.preset" });
}

TEST_F (PresetDialogTest, AFailedOverwriteReturnsToTheDialogWithTheNote)
{
    givenPreset ("Keep", 2.0f);
    const auto before = presetFile ("Keep").loadFileAsString();
    *processor.inGainParam = 3.0f;

    // The question must be open before writing is made to fail, as the failure under test is that
    // of its own OK button.
    ASSERT_TRUE (okOnTheCurrentNameAsksToOverwrite());

    {
        // The block limits the failing writes to this one click, so the checks and the fixture's
        // clean-up run normally.
        ScopedFailingFileWrites diskFull;
        rig.click (save.overwriteOverlay.okButton);
    }

    EXPECT_FALSE (save.overwriteOverlay.isVisible());
    EXPECT_TRUE (save.isVisible());
    EXPECT_EQ (save.getFailure(), SavePresetOverlay::saveFailedText);
    EXPECT_TRUE (save.nameEditor.isEnabled());
    EXPECT_TRUE (save.nameEditor.hasKeyboardFocus (false));
    // The failed overwrite must leave the old preset whole, neither emptied nor half written.
    EXPECT_EQ (presetFile ("Keep").loadFileAsString(), before);
}

// Another instance saves B and a file manager removes A while the editor is open: the list shows both changes
// as soon as it opens. A preset removed while the list is open cannot be loaded: choosing it reads the folder
// again and keeps the current preset. The arrows step through the folder as it is, too.
TEST_F (PresetDialogTest, TheListReadsTheFolderAgainWhenItOpens)
{
    auto& list = rig.box.presetList;
    // Writes the file directly, past the manager and the box, so neither is told that the folder
    // has changed.
    const auto writeOutside = [this] (const juce::String& name, float inGain) {
        ASSERT_TRUE (presetFile (name).replaceWithText (makePreset (name, { { ParameterIds::inGain, inGain } }).toXmlString()));
    };
    const auto itemTexts = [&list] {
        juce::StringArray texts;

        for (int i = 0; i < list.getNumItems(); ++i)
            texts.add (list.getItemText (i));

        return texts;
    };
    // What the open list's menu does with the item the user picks.
    const auto pick = [&list, &itemTexts] (const juce::String& text) {
        // Item ids need not follow the positions, so the id is looked up from the text's place in
        // the list. The choice is announced by a queued message, which is why the messages are run
        // before the caller checks anything.
        const auto id = list.getItemId (itemTexts().indexOf (text));
        list.hidePopup();
        list.setSelectedId (id);
        dispatchPendingMessages();
    };

    givenPreset ("A", 1.0f);
    givenPreset ("C", 3.0f);
    // The box was last refreshed with A and C, while the folder now holds B and C.
    writeOutside ("B", 2.0f);
    ASSERT_TRUE (presetFile ("A").deleteFile());

    list.showPopup();
    ASSERT_TRUE (dispatchUntil ([&list] { return list.isPopupActive(); }));
    EXPECT_EQ (itemTexts(), (juce::StringArray { "B", "C" }));
    pick ("B");
    EXPECT_EQ (presets.getCurrentPreset(), "B");
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    list.showPopup();
    // The file goes after the list has opened, so "C" is still an item that can be picked although
    // nothing is left to load.
    ASSERT_TRUE (presetFile ("C").deleteFile());
    pick ("C");
    EXPECT_EQ (presets.getCurrentPreset(), "B");
    EXPECT_EQ (list.getText(), "B");
    EXPECT_EQ (itemTexts(), juce::StringArray { "B" });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    // The folder now holds B and D, and the list has not been opened since D came. From B, the
    // next arrow must therefore find D.
    writeOutside ("D", 3.5f);
    rig.click (rig.box.nextButton);
    EXPECT_EQ (presets.getCurrentPreset(), "D");
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.5f);
}

TEST_F (PresetDialogTest, DeleteAsksAndOkDeletesWhileCancelKeeps)
{
    givenPreset ("Drums", 2.0f);
    // Saved last, so Bass is the current preset and the one the question is about.
    givenPreset ("Bass", 2.0f);

    rig.click (rig.box.deleteButton);
    ASSERT_TRUE (remove.isVisible());
    EXPECT_EQ (remove.message, "Delete preset?");
    rig.click (remove.cancelButton);
    EXPECT_FALSE (remove.isVisible());
    EXPECT_EQ (filesInFolder(), (juce::StringArray { "Bass.preset", "Drums.preset" }));

    rig.click (rig.box.deleteButton);
    rig.click (remove.okButton);
    EXPECT_FALSE (remove.isVisible());
    EXPECT_EQ (filesInFolder(), juce::StringArray { "Drums.preset" });
    EXPECT_EQ (presets.getCurrentPreset(), "");
    EXPECT_EQ (rig.box.presetList.getText(), "");
    EXPECT_EQ (rig.box.presetList.getNumItems(), 1);
    EXPECT_FALSE (rig.box.deleteButton.isEnabled());
}

// While the question is open a host may restore a project with another current preset: OK deletes the preset
// that was shown when the question was asked, and only that one.
TEST_F (PresetDialogTest, DeleteRemovesThePresetShownWhenItAsked)
{
    givenPreset ("Other", 2.0f);
    juce::MemoryBlock projectWithOther;
    // The project is taken while "Other" is current; the next save makes "Shown" current, so
    // restoring this chunk later switches the name back.
    processor.getStateInformation (projectWithOther);
    givenPreset ("Shown", 2.0f);

    rig.click (rig.box.deleteButton);
    ASSERT_TRUE (remove.isVisible());

    std::thread hostThread ([&] { processor.setStateInformation (projectWithOther.getData(), (int) projectWithOther.getSize()); });
    // Joining at once fixes the order: the restore is complete before OK is clicked. The box
    // follows only when the message loop runs, hence the wait after it.
    hostThread.join();
    ASSERT_TRUE (dispatchUntil ([this] { return rig.box.getShownUserPreset() == "Other"; }));

    rig.click (remove.okButton);
    EXPECT_EQ (filesInFolder(), juce::StringArray { "Other.preset" });
    // The name is empty even though the restore had made "Other" current, whose file is kept.
    EXPECT_EQ (presets.getCurrentPreset(), "");
}

TEST_F (PresetDialogTest, DeleteDoesNothingWhenTheListShowsNoUserPreset)
{
    givenPreset ("Keep", 2.0f);
    ASSERT_TRUE (presets.deletePreset ("Keep"));
    givenPreset ("Keep", 2.0f);

    // A current name whose file has gone: shown as text, not as an item.
    presetFile ("Keep").deleteFile();
    // Creating the child also creates its parents, so a folder named Keep.preset now stands where
    // the file was: the path exists, but it is no preset file.
    presetFile ("Keep").getChildFile ("inside").create();
    rig.box.refreshPresetList();
    EXPECT_EQ (rig.box.presetList.getText(), "Keep");
    EXPECT_EQ (rig.box.getShownUserPreset(), "");
    EXPECT_FALSE (rig.box.deleteButton.isEnabled());

    // Opened directly, as the button is disabled: the question itself must refuse when no user
    // preset is shown.
    remove.open();
    EXPECT_FALSE (remove.isVisible());
    EXPECT_TRUE (presetFile ("Keep").isDirectory());
}

TEST_F (PresetDialogTest, AFailedDeleteKeepsTheQuestionOpenAndSaysSo)
{
    struct Case
    {
        const char* label;
        std::function<bool()> prepare; // false: this case cannot be made here
    };

    // Outlives prepare, so that the folder is still read-only when OK is clicked.
    std::optional<ScopedReadOnlyFolder> readOnly;

    const std::vector<Case> cases {
        { "a folder put where the file was",
            [this] {
                // The file has to go before a folder can take its name. The child inside matters,
                // as an empty folder could be deleted like a file.
                return presetFile ("Keep").deleteFile() && presetFile ("Keep").getChildFile ("inside").create().wasOk();
            } },
        { "a read-only folder",
            [&, this] {
                readOnly.emplace (folder);
                // Root may write to a read-only folder all the same, so the case counts only where
                // the restriction really holds.
                return readOnly->isBinding();
            } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        // Removes what the case before left under this name, a folder with a child in it, so that
        // the preset can be saved again.
        presetFile ("Keep").deleteRecursively();
        givenPreset ("Keep", 2.0f);
        rig.click (rig.box.deleteButton);
        ASSERT_TRUE (remove.isVisible());

        // The obstacle comes after the question has opened, because the delete button works only
        // while the list shows an existing preset.
        if (! testCase.prepare())
        {
            std::cout << "skipped: " << testCase.label << " (root, and the folder cannot be made immutable)\n";
            rig.click (remove.cancelButton);
            continue;
        }

        rig.click (remove.okButton);
        EXPECT_TRUE (remove.isVisible());
        EXPECT_EQ (remove.getFailure(), DeletePresetOverlay::deleteFailedText);
        // Lifted once the failure has been checked, so that the preset folder can be written to
        // and cleared again.
        readOnly.reset();

        rig.click (remove.cancelButton);
        EXPECT_FALSE (remove.isVisible());
        // Closing also clears the note, so the next question does not open with an old failure.
        EXPECT_EQ (remove.getFailure(), "");
    }
}
