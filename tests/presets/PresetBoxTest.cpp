/*
 * Drives a PresetBox over real preset files and checks its menu, its buttons and what it loads or
 * deletes. The fixture writes files with distinct input gains, builds a box on a manager, then
 * picks items or clicks buttons and dispatches the pending messages, because the controls report
 * changes asynchronously. A load is recognised by the input gain parameter, and the manager's
 * current preset is compared with the list's text. Files must be written before the box is built,
 * or the list refreshed afterwards, for the menu to show them.
 */
#include "PresetTestSupport.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using namespace presets_test;

    // The list's menu as the user sees it: "# heading", "---" for a separator, "id name" for an item.
    std::vector<std::string> menuOf (juce::ComboBox& list)
    {
        std::vector<std::string> entries;

        // The iterator stays on the top level, so entries of a submenu would not appear in the
        // result. Headings and separators are told apart by their flags before the id is used, so
        // an id is written for plain items alone.
        for (juce::PopupMenu::MenuItemIterator it (*list.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
                entries.push_back ("# " + item.text.toStdString());
            else if (item.isSeparator)
                entries.emplace_back ("---");
            else
                entries.push_back (std::to_string (item.itemID) + " " + item.text.toStdString());
        }

        return entries;
    }

    // A box on the processor's preset manager, or on a manager with factory presets, in a real preset folder.
    class PresetBoxTest : public testing::Test
    {
    protected:
        // Each preset file sets the input gain to its own value, so a load shows in the parameter.
        void writePreset (const juce::String& name, float inGain)
        {
            // An existing file of that name is overwritten, which lets a test restore or change a
            // preset by writing it again. A failed assertion leaves this helper but not the test
            // that called it.
            ASSERT_TRUE (presetFile (name).replaceWithText (makePreset (name, { { ParameterIds::inGain, inGain } }).toXmlString()));
        }

        // The name goes in unchanged, so an empty name gives a file called just the extension, and
        // "." gives one with two leading dots. The stray-file test depends on both.
        juce::File presetFile (const juce::String& name) const
        {
            return juce::File (folder.getFullPathName() + "/" + name + PresetManager::extension);
        }

        // Builds a new box in place of the previous one, so a reference from an earlier call is
        // dead afterwards. A call without a tree keeps a factory manager made earlier, which is
        // how a test reopens the box on the same manager. Pass a tree only in the first call of a
        // test: a second one would destroy the manager the old box was built on.
        PresetBox& makeBox (const juce::ValueTree& factory = {})
        {
            if (factory.isValid())
                factoryManager = std::make_unique<PresetManager> (processor.valueTreeState, factory);

            box = std::make_unique<PresetBox> (manager());
            // The layout test's pixel values follow from this size.
            box->setBounds (0, 0, 375, 27);
            return *box;
        }

        PresetManager& manager() { return factoryManager != nullptr ? *factoryManager : *processor.presetManager; }

        // Takes a zero-based index that skips headings and separators, while the menu's ids start
        // at 1: index 0 selects id 1. ComboBox posts its change message, so without the dispatch
        // the preset would not be loaded yet on return.
        void choose (int itemIndex)
        {
            // What the list's menu does with the item the user picks.
            box->presetList.setSelectedId (box->presetList.getItemId (itemIndex));
            dispatchPendingMessages();
        }

        // triggerClick posts the click instead of running it, so the handler has run only once the
        // messages are dispatched.
        void click (juce::Button& button)
        {
            button.triggerClick();
            dispatchPendingMessages();
        }

        float inGain() const { return processor.inGainParam->get(); }

        // Members are built in this order and destroyed in reverse, so the temporary home exists
        // before the processor starts and outlives it.
        TemporaryUserHome userHome;
        std::unique_ptr<PresetManager> factoryManager; // destroyed after the processor's state, as the processor's own
        PluginProcessor processor;
        const juce::File folder = PresetManager::defaultDirectory;
        // Declared last so that it goes first, while the processor and the managers still exist.
        std::unique_ptr<PresetBox> box;
    };

    // Children keep the order given. An empty list still makes a valid tree, so makeBox would
    // build a factory manager for it.
    juce::ValueTree factoryTree (std::initializer_list<std::pair<const char*, float>> presets)
    {
        juce::ValueTree factory ("Factory");

        for (const auto& [name, inGain] : presets)
            factory.appendChild (makePreset (name, { { ParameterIds::inGain, inGain } }), nullptr);

        return factory;
    }
}

TEST_F (PresetBoxTest, ListsUserPresetsThenFactoryPresetsUnderTheirHeadings)
{
    for (const auto* name : { "bass", "Drums", "a10" })
        writePreset (name, 1.0f);

    auto& presetBox = makeBox (factoryTree ({ { "Warm", 2.0f }, { "Loud", 3.0f } }));

    // User presets sort by character code, capitals first: "Drums" comes before "a10" and "bass",
    // where ignoring case would put it last. Factory presets keep their tree order, so "Warm"
    // stays ahead of "Loud". Ids run on across both sections.
    const std::vector<std::string> expected { "# User", "---", "1 Drums", "2 a10", "3 bass",
        "# Factory", "---", "4 Warm", "5 Loud" };
    EXPECT_EQ (menuOf (presetBox.presetList), expected);
    // Positions count from zero through both sections: 2 is the last user preset, 3 the first
    // factory one, and 5 lies past the end and gives an empty name.
    EXPECT_EQ (presetBox.getPresetAt (2).name, "bass");
    EXPECT_FALSE (presetBox.getPresetAt (2).isFactory);
    EXPECT_EQ (presetBox.getPresetAt (3).name, "Warm");
    EXPECT_TRUE (presetBox.getPresetAt (3).isFactory);
    EXPECT_EQ (presetBox.getPresetAt (5).name, "");
    EXPECT_EQ (presetBox.presetList.getSelectedItemIndex(), -1);
}

TEST_F (PresetBoxTest, WithNoPresetsTheListHasItsHeadingsAndTheArrowsDoNothing)
{
    auto& presetBox = makeBox();
    EXPECT_EQ (menuOf (presetBox.presetList), (std::vector<std::string> { "# User", "---", "# Factory", "---" }));

    click (presetBox.nextButton);
    click (presetBox.previousButton);
    EXPECT_EQ (presetBox.presetList.getSelectedItemIndex(), -1);
    EXPECT_EQ (manager().getCurrentPreset(), "");
}

TEST_F (PresetBoxTest, TheArrowsStepThroughThePresetsAndWrapAround)
{
    struct Case
    {
        const char* start; // "" for nothing selected
        bool forward;
        const char* expected;
        float expectedInGain;
    };

    writePreset ("A", 1.0f);
    writePreset ("B", 2.0f);

    for (const auto& c : { Case { "", true, "A", 1.0f }, Case { "", false, "B", 2.0f }, Case { "A", true, "B", 2.0f },
             Case { "B", true, "A", 1.0f }, Case { "A", false, "B", 2.0f }, Case { "B", false, "A", 1.0f } })
    {
        // The gain is set to 0.5 below, which neither preset holds, so the expected gain shows
        // that a preset was loaded in this round.
        SCOPED_TRACE (testing::Message() << "from \"" << c.start << "\" " << (c.forward ? "next" : "previous"));
        *processor.inGainParam = 0.5f;
        auto& presetBox = makeBox();

        if (*c.start != 0)
            choose (juce::String (c.start) == "A" ? 0 : 1);

        click (c.forward ? presetBox.nextButton : presetBox.previousButton);

        EXPECT_EQ (manager().getCurrentPreset(), c.expected);
        EXPECT_EQ (presetBox.presetList.getText(), c.expected);
        EXPECT_FLOAT_EQ (inGain(), c.expectedInGain);
    }
}

TEST_F (PresetBoxTest, ChoosingTheShownPresetAgainDoesNotReloadIt)
{
    writePreset ("A", 1.0f);
    writePreset ("B", 2.0f);
    auto& presetBox = makeBox();

    choose (0);
    EXPECT_FLOAT_EQ (inGain(), 1.0f);

    *processor.inGainParam = 0.5f;
    choose (0);
    // The edit made after loading survives, because picking the entry already shown is no change
    // of selection. A reload would have put the gain back to 1.
    EXPECT_FLOAT_EQ (inGain(), 0.5f);

    choose (1);
    EXPECT_FLOAT_EQ (inGain(), 2.0f);
    EXPECT_EQ (presetBox.getShownUserPreset(), "B");
}

// The list reads the folder again after every choice and shows the manager's current preset, whatever happened
// to the files in between.
TEST_F (PresetBoxTest, TheListStaysInStepWithTheCurrentPreset)
{
    struct Case
    {
        const char* label;
        // Runs after the box has read the folder, so the list is out of date when the next item is
        // picked.
        std::function<void()> changeFiles;
        int chosenIndex;
        const char* expectedCurrent;
        float expectedInGain;
        std::vector<std::string> expectedMenu;
    };

    const std::vector<Case> cases {
        { "a file that no longer holds XML", [this] { ASSERT_TRUE (presetFile ("C").replaceWithText ("garbage")); }, 1, "A", 1.0f,
            { "# User", "---", "1 A", "2 C", "# Factory", "---" } },
        { "a file removed outside the plug-in", [this] { ASSERT_TRUE (presetFile ("C").deleteFile()); }, 1, "A", 1.0f,
            { "# User", "---", "1 A", "# Factory", "---" } },
        // The item shows C; the folder now holds B at C's index. C is loaded, never B.
        { "a file added outside the plug-in", [this] { writePreset ("B", 2.0f); }, 1, "C", 3.0f,
            { "# User", "---", "1 A", "2 B", "3 C", "# Factory", "---" } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        // Clears what the previous case left behind, such as the added B, so that the new box
        // lists exactly A and C.
        folder.deleteRecursively();
        folder.createDirectory();
        writePreset ("A", 1.0f);
        writePreset ("C", 3.0f);
        auto& presetBox = makeBox();
        choose (0);

        testCase.changeFiles();
        // The list still holds A and C, so index 1 means C in all three cases. Where C cannot be
        // loaded, the manager stays on A with gain 1 and the list returns to A. Where B was added,
        // C loads with gain 3 and moves from id 2 to id 3.
        choose (testCase.chosenIndex);

        EXPECT_EQ (manager().getCurrentPreset(), testCase.expectedCurrent);
        EXPECT_FLOAT_EQ (inGain(), testCase.expectedInGain);
        EXPECT_EQ (presetBox.presetList.getText(), testCase.expectedCurrent);
        EXPECT_EQ (presetBox.getShownUserPreset(), testCase.expectedCurrent);
        EXPECT_EQ (menuOf (presetBox.presetList), testCase.expectedMenu);
    }
}

TEST_F (PresetBoxTest, TheListFollowsAHostRestoringAProjectWhileTheEditorIsOpen)
{
    writePreset ("A", 1.0f);
    auto& presetBox = makeBox();
    choose (0);

    // Copies the live state and replaces just the preset name, so the chunk can name a preset that
    // has no file here.
    const auto projectWith = [this] (const juce::String& name) {
        auto state = processor.valueTreeState.copyState();
        state.setProperty (PresetManager::presetNameProperty, name, nullptr);
        juce::MemoryOutputStream chunk;
        state.writeToStream (chunk);
        return chunk.getMemoryBlock();
    };

    for (const auto& [restored, shownUserPreset] : { std::pair { "Gone elsewhere", "" }, std::pair { "A", "A" }, std::pair { "", "" } })
    {
        SCOPED_TRACE (restored);
        const auto project = projectWith (restored);
        // The restore runs off the message thread, as a host may do it. The join ends it before
        // anything is checked, but the list may follow only with a later message, hence the wait
        // below.
        std::thread hostThread ([&] { processor.setStateInformation (project.getData(), (int) project.getSize()); });
        hostThread.join();

        EXPECT_TRUE (dispatchUntil ([&] { return presetBox.presetList.getText() == restored; })) << presetBox.presetList.getText();
        EXPECT_EQ (presetBox.getShownUserPreset(), shownUserPreset);
        // Delete is enabled exactly when the expected user preset name is not empty. "Gone
        // elsewhere" is shown as text yet matches no file, so there is nothing to delete.
        EXPECT_EQ (presetBox.deleteButton.isEnabled(), *shownUserPreset != 0);
    }
}

// Stray files beside A, B and C: ".preset" lists as "", which the box cannot hold, " .preset" as a blank,
// "..preset" as ".". Whatever the user picks or steps to, the box loads and deletes what it shows.
TEST_F (PresetBoxTest, StrayFileNamesNeverShiftWhatAnItemLoadsOrDeletes)
{
    const std::vector<std::pair<juce::String, float>> files {
        { "A", 1.0f }, { "B", 2.0f }, { "C", 3.0f }, { "", 1.5f }, { " ", 2.5f }, { ".", 3.5f }
    };
    // The entries in list order. The files named "" and " " have no entry, so positions in this
    // array differ from those in the files list.
    const juce::StringArray shown { ".", "A", "B", "C" };

    const auto writeAll = [&] {
        for (const auto& [name, gain] : files)
            writePreset (name, gain);
    };
    const auto gainOf = [&] (const juce::String& name) {
        for (const auto& [fileName, gain] : files)
            if (fileName == name)
                return gain;

        // No file holds a negative gain, so a name missing from the list fails the comparison.
        return -1.0f;
    };
    const auto chooseByText = [this] (const juce::String& text) {
        for (int i = 0; i < box->presetList.getNumItems(); ++i)
            if (box->presetList.getItemText (i) == text)
                return choose (i);

        // Reached when no item matched. FAIL leaves the lambda only, and the checks after the call
        // still run.
        FAIL() << "no item shows \"" << text << '"';
    };

    writeAll();
    auto& presetBox = makeBox();
    EXPECT_EQ (menuOf (presetBox.presetList),
        (std::vector<std::string> { "# User", "---", "1 .", "2 A", "3 B", "4 C", "# Factory", "---" }));

    for (int i = 0; i < shown.size(); ++i)
    {
        const auto& name = shown[i];
        SCOPED_TRACE (("\"" + name + "\"").toStdString());

        chooseByText (name);
        EXPECT_EQ (manager().getCurrentPreset(), name);
        EXPECT_EQ (presetBox.presetList.getText(), name);
        EXPECT_FLOAT_EQ (inGain(), gainOf (name));

        for (const auto forward : { true, false })
        {
            // Selects the starting entry again, since the click of the previous round moved away
            // from it.
            chooseByText (name);
            click (forward ? presetBox.nextButton : presetBox.previousButton);
            // Adding size - 1 steps back without a negative remainder: from index 0, (0 + 3) % 4
            // gives 3, so "." goes back to "C". Forward from 3, (3 + 1) % 4 gives 0.
            const auto& expected = shown[(i + (forward ? 1 : shown.size() - 1)) % shown.size()];
            EXPECT_EQ (presetBox.presetList.getText(), expected) << (forward ? "next" : "previous");
            EXPECT_EQ (manager().getCurrentPreset(), expected);
            EXPECT_FLOAT_EQ (inGain(), gainOf (expected));
        }

        chooseByText (name);
        DeletePresetOverlay question (presetBox, manager());
        question.open();
        ASSERT_TRUE (question.isVisible());
        click (question.okButton);

        // Checks all six files, including the two the list leaves out: the one shown must be gone
        // and the other five still there.
        for (const auto& [fileName, gain] : files)
            EXPECT_EQ (presetFile (fileName).existsAsFile(), fileName != name) << '"' << fileName << '"';

        // Puts the deleted file back and rereads the folder, so the next round starts from the
        // same four entries.
        writeAll();
        presetBox.refreshPresetList();
    }
}

// With a factory preset and a user preset of one name, the list shows the one that was loaded, and Delete acts
// only on the user preset.
TEST_F (PresetBoxTest, AFactoryPresetIsShownAsOneAndCannotBeDeleted)
{
    writePreset ("Warm", 1.0f);
    auto& presetBox = makeBox (factoryTree ({ { "Warm", 2.0f } }));

    // Index 0 is the user's "Warm" with gain 1, index 1 the factory one with gain 2. The names are
    // equal, so the gain and the index tell which was taken.
    choose (1);
    EXPECT_FLOAT_EQ (inGain(), 2.0f);
    EXPECT_EQ (presetBox.presetList.getSelectedItemIndex(), 1);
    EXPECT_EQ (presetBox.getShownUserPreset(), "");
    EXPECT_FALSE (presetBox.deleteButton.isEnabled());

    // A rebuild, as after a save elsewhere, keeps the factory entry.
    presetBox.refreshPresetList();
    EXPECT_EQ (presetBox.presetList.getSelectedItemIndex(), 1);

    choose (0);
    EXPECT_FLOAT_EQ (inGain(), 1.0f);
    EXPECT_EQ (presetBox.getShownUserPreset(), "Warm");
    EXPECT_TRUE (presetBox.deleteButton.isEnabled());

    // A new box, as when the editor opens again, shows the same entry.
    manager().loadPreset ({ "Warm", true });
    // Without a tree the factory manager is kept, so the new box finds its current preset. The
    // name alone would also fit index 0; the factory flag decides for index 1.
    auto& reopened = makeBox();
    EXPECT_EQ (reopened.presetList.getSelectedItemIndex(), 1);
}

TEST_F (PresetBoxTest, TheButtonsLieInARowInTheirShares)
{
    auto& presetBox = makeBox();
    // Neighbours are 4 pixels apart: 26 + 4 = 30, 56 + 4 = 60, 248 + 4 = 252 and 310 + 4 = 314.
    // The last button ends at 372, which leaves 3 of the 375 pixels free.
    EXPECT_EQ (presetBox.previousButton.getBounds(), juce::Rectangle<int> (0, 0, 26, 27));
    EXPECT_EQ (presetBox.nextButton.getBounds(), juce::Rectangle<int> (30, 0, 26, 27));
    EXPECT_EQ (presetBox.presetList.getBounds(), juce::Rectangle<int> (60, 0, 188, 27));
    EXPECT_EQ (presetBox.saveButton.getBounds(), juce::Rectangle<int> (252, 0, 58, 27));
    EXPECT_EQ (presetBox.deleteButton.getBounds(), juce::Rectangle<int> (314, 0, 58, 27));
}
