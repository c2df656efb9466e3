/*
 * Drives a preset manager through a real plug-in processor in a temporary home, covering where the
 * folder lies and how presets are listed, saved, loaded, deleted and restored by a host. A
 * preset's effect shows in the files, the parameters and the name held in the state tree, and the
 * tests check these against each other. The temporary home and the environment must be set up
 * before the processor is constructed, because that is when the folder is chosen and created.
 * Tests of refused operations first make a known preset current, then compare everything with a
 * snapshot taken before the attempt.
 */
#include "PresetTestSupport.h"
#include "presets/PresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using namespace presets_test;

    using PresetValues = std::map<std::string, float>; // parameter ID to value in the parameter's range
    using NormalisedValues = std::map<std::string, float>; // parameter ID to normalised value

    const juce::String releaseId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::releaseSuffix);

    // Converts to standard strings so that a test can compare the list with a plain vector and a
    // failure prints the names.
    std::vector<std::string> toStd (const juce::StringArray& names)
    {
        std::vector<std::string> result;

        for (const auto& name : names)
            result.push_back (name.toStdString());

        return result;
    }

    // Keeps the order and the factory flag, so one comparison covers the names, their kind and
    // their place in the list.
    std::vector<std::pair<std::string, bool>> entriesOf (const std::vector<PresetManager::Preset>& presets)
    {
        std::vector<std::pair<std::string, bool>> entries;

        for (const auto& preset : presets)
            entries.emplace_back (preset.name.toStdString(), preset.isFactory);

        return entries;
    }

    // A snapshot of the parameters by ID, read from the parameters and not from the state tree, so
    // equal snapshots mean that nothing audible to the processor's parameters was moved.
    NormalisedValues parameterValuesOf (PluginProcessor& processor)
    {
        NormalisedValues values;

        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->paramID.toStdString()] = ranged->getValue();

        return values;
    }

    // Parses the file on its own instead of loading it through the manager, so a save is checked
    // without relying on load. A file that does not parse or lacks the parameter gives -1, which
    // fails against the positive gains the tests expect.
    float savedValue (const juce::File& presetFile, const juce::String& parameterId)
    {
        const auto xml = juce::parseXML (presetFile);
        const auto* parameter = xml != nullptr ? xml->getChildByAttribute ("id", parameterId) : nullptr;
        return parameter != nullptr ? (float) parameter->getDoubleAttribute ("value") : -1.0f;
    }
}

// One setting of XDG_DATA_HOME and the data folder that should come of it. Paths are kept relative
// because the temporary root is known only once the test runs.
struct FolderCase
{
    // Also used as the suffix of the test's name, so it may hold only letters and digits.
    const char* label;
    const char* dataHome; // nullptr: unset
    bool dataHomeUnderRoot; // the value is a folder under the temporary root, else taken as it stands
    const char* expectedDataHome; // under the temporary root

    // Found by GoogleTest through argument-dependent lookup. Without it a failing case would be
    // printed as the raw bytes of the struct.
    friend void PrintTo (const FolderCase& folderCase, std::ostream* stream) { *stream << folderCase.label; }
};

class PresetFolderLocation : public testing::TestWithParam<FolderCase>
{
};

TEST_P (PresetFolderLocation, FollowsTheXdgDataHome)
{
    TemporaryUserHome userHome;
    const auto& folderCase = GetParam();

    // Tells an unset variable, which has no value, from one set to an empty string; both are cases
    // of their own.
    std::optional<juce::String> dataHome;

    if (folderCase.dataHome != nullptr)
        dataHome = folderCase.dataHomeUnderRoot ? userHome.root.getChildFile (folderCase.dataHome).getFullPathName()
                                                : juce::String (folderCase.dataHome);

    // Must come before the processor, which picks its folder during construction, and after the
    // temporary home, whose root the value may point into.
    ScopedEnvironmentVariable dataHomeVariable ("XDG_DATA_HOME", dataHome);

    PluginProcessor processor;

    // For the unset, empty and relative cases this lies under home/.local/share in the temporary
    // root, and for "Set" under xdg.
    const auto expected = userHome.presetFolderUnder (userHome.root.getChildFile (folderCase.expectedDataHome));
    EXPECT_EQ (PresetManager::defaultDirectory, expected);
    // Constructing the processor is enough to create the folder; no preset has been saved yet.
    EXPECT_TRUE (expected.isDirectory());
}

// A relative or empty XDG_DATA_HOME is invalid by the XDG rules and falls back like an unset one.
INSTANTIATE_TEST_SUITE_P (DataHomes, PresetFolderLocation,
    testing::Values (FolderCase { "Set", "xdg", true, "xdg" },
        FolderCase { "Unset", nullptr, false, "home/.local/share" },
        FolderCase { "Empty", "", false, "home/.local/share" },
        FolderCase { "Relative", "relative/data", false, "home/.local/share" }),
    [] (const testing::TestParamInfo<FolderCase>& folderCase) { return std::string (folderCase.param.label); });

// Pairs a temporary home with a processor whose presets live in it. The order of the members
// matters: the home is constructed first, so the processor finds it, and destroyed last, so it
// outlasts everything that uses its folder.
class PresetManagerTest : public testing::Test
{
protected:
    juce::File presetFile (const juce::String& name) const
    {
        return folder.getChildFile (name + PresetManager::extension);
    }

    // Writes a preset without going through the manager, so a test can store only some parameters,
    // or a name that differs from the file's.
    void writePresetFile (const juce::String& name, const PresetValues& values, const juce::String& storedName = {})
    {
        ASSERT_TRUE (presetFile (name).replaceWithText (makePreset (storedName, values).toXmlString()));
    }

    // Reads the name from the live state tree, which is what a host saves, as opposed to the name
    // the manager reports.
    juce::String stateName() const
    {
        return processor.valueTreeState.state[PresetManager::presetNameProperty].toString();
    }

    // Lists files and not folders: a test that makes a folder called "Taken.preset" expects it to
    // be absent. Since it is not limited to presets, it also shows a temporary file that a save
    // left behind.
    juce::StringArray filesInFolder() const { return presets_test::fileNamesIn (folder); }

    TemporaryUserHome userHome;
    PluginProcessor processor;
    PresetManager& presets = *processor.presetManager;
    const juce::File folder = PresetManager::defaultDirectory;
};

TEST_F (PresetManagerTest, ListsUserPresetFilesByCodePointOrder)
{
    // "Drums" comes first because capitals precede small letters, and "a10" precedes "a2" because
    // "1" is less than "2": neither case nor the size of the number counts.
    for (const auto* name : { "bass", "Drums", "a10", "a2" })
        writePresetFile (name, {});

    // Only files directly in the folder that end in the extension are presets.
    folder.getChildFile ("Folder.preset").createDirectory();
    // create() also makes the missing parent folder, so this is a real preset name one level too
    // deep.
    folder.getChildFile ("Sub").getChildFile ("Deep.preset").create();
    folder.getChildFile ("notes.txt").create();

    const std::vector<std::string> expected { "Drums", "a10", "a2", "bass" };
    EXPECT_EQ (toStd (presets.getUserPresetNames()), expected);
    EXPECT_EQ (entriesOf (presets.getAllPresets()),
        (std::vector<std::pair<std::string, bool>> { { "Drums", false }, { "a10", false }, { "a2", false }, { "bass", false } }));
    // The processor's own manager has no factory presets, so tests that need some build a manager
    // with their own tree.
    EXPECT_TRUE (presets.getFactoryPresetNames().isEmpty());
}

TEST_F (PresetManagerTest, SaveWritesTheLatestValuesAndMakesThePresetCurrent)
{
    // Set just before the save, before the parameter state's timer has written it into the tree.
    *processor.inGainParam = 2.0f;

    EXPECT_TRUE (presets.savePreset ("Vocal"));

    EXPECT_EQ (presets.getCurrentPreset(), "Vocal");
    EXPECT_EQ (stateName(), "Vocal");
    // Saving also updates the state, which must not put the gain back to the older value in the
    // tree.
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    const auto xml = juce::parseXML (presetFile ("Vocal"));
    // Fatal, because the lines below dereference the result.
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("CorvanLimit"));
    EXPECT_EQ (xml->getStringAttribute (PresetManager::presetNameProperty), "Vocal");
    // A saved file holds every parameter, also those nobody has touched.
    EXPECT_EQ (xml->getNumChildElements(), (int) processor.getParameters().size());
    EXPECT_FLOAT_EQ (savedValue (presetFile ("Vocal"), ParameterIds::inGain), 2.0f);
}

TEST_F (PresetManagerTest, SavingUnderAnExistingNameReplacesItsFile)
{
    *processor.inGainParam = 2.0f;
    presets.savePreset ("Vocal");
    *processor.inGainParam = 3.0f;
    presets.savePreset ("Vocal");

    EXPECT_FLOAT_EQ (savedValue (presetFile ("Vocal"), ParameterIds::inGain), 3.0f);
    EXPECT_EQ (toStd (presets.getUserPresetNames()), std::vector<std::string> { "Vocal" });
    // The folder holds just the one file after both saves: no second version and nothing
    // temporary.
    EXPECT_EQ (toStd (filesInFolder()), std::vector<std::string> { "Vocal.preset" });
}

TEST_F (PresetManagerTest, PresetsThatCannotBeLoadedChangeNothing)
{
    struct Case
    {
        const char* label;
        PresetManager::Preset preset;
        // Puts the file in place, or does nothing where the preset is meant to be missing.
        std::function<void()> prepare;
    };

    // Only the pointers are captured, which works because the callers pass string literals that
    // live as long as the program.
    const auto writeText = [this] (const char* name, const char* text) {
        return [this, name, text] { ASSERT_TRUE (presetFile (name).replaceWithText (text)); };
    };

    const std::vector<Case> cases {
        { "text that is not XML", { "Broken", false }, writeText ("Broken", "not xml at all") },
        { "an empty file", { "Empty", false }, writeText ("Empty", "") },
        { "an unclosed element", { "Cut", false }, writeText ("Cut", "<CorvanLimit presetName=\"Cut\"><PARAM id=") },
        { "a declaration only", { "Bare", false }, writeText ("Bare", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") },
        { "a missing file", { "Missing", false }, [] {} },
        { "a folder with the preset's name", { "Folder", false }, [this] { presetFile ("Folder").createDirectory(); } },
        { "an unknown factory name", { "Missing", true }, [] {} },
    };

    *processor.inGainParam = 2.0f;
    // The output gain is changed after this save, so the current settings differ from the stored
    // ones. A failed load that fell back to the "Keep" file would show in the parameters even
    // though the name stayed right.
    presets.savePreset ("Keep");
    *processor.outGainParam = 3.0f;

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        testCase.prepare();
        const auto before = parameterValuesOf (processor);

        presets.loadPreset (testCase.preset);

        EXPECT_EQ (parameterValuesOf (processor), before);
        EXPECT_EQ (presets.getCurrentPreset(), "Keep");
    }
}

TEST_F (PresetManagerTest, AFileWithSomeParametersLeavesTheOthersAsTheyAre)
{
    *processor.outGainParam = 3.0f;
    *processor.stereoReleaseParam = 50.0f;
    // Stores 2 of the parameters, with values other than the current ones: the release, for
    // instance, goes from 50 to 250.
    writePresetFile ("Partial", { { ParameterIds::inGain, 2.0f }, { releaseId.toStdString(), 250.0f } });

    auto before = parameterValuesOf (processor);

    presets.loadPreset ({ "Partial", false });

    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    EXPECT_FLOAT_EQ (processor.stereoReleaseParam->get(), 250.0f);
    EXPECT_EQ (presets.getCurrentPreset(), "Partial");

    auto after = parameterValuesOf (processor);

    // Takes the two loaded parameters out of both snapshots, so what remains must match exactly.
    for (auto* values : { &before, &after })
        for (const auto& loaded : { juce::String (ParameterIds::inGain), releaseId })
            values->erase (loaded.toStdString());

    EXPECT_EQ (after, before);

    // Parameters the file lacked are back in the state, so the next save holds all of them.
    EXPECT_EQ (processor.valueTreeState.copyState().getNumChildren(), (int) processor.getParameters().size());
}

TEST_F (PresetManagerTest, TheFileNameBecomesTheCurrentNameWhateverTheFileStores)
{
    // The file is called "Alpha" but stores "Beta", as happens when a user renames or copies a
    // preset file by hand.
    writePresetFile ("Alpha", { { ParameterIds::inGain, 2.0f } }, "Beta");

    presets.loadPreset ({ "Alpha", false });

    EXPECT_EQ (presets.getCurrentPreset(), "Alpha");
    EXPECT_EQ (stateName(), "Alpha");
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
}

TEST_F (PresetManagerTest, DeleteClearsTheCurrentNameOnlyWhenItDeletedAFile)
{
    presets.savePreset ("Keep");
    presets.savePreset ("Gone");
    // Makes a folder "Folder.preset" with a file in it, which a recursive delete would destroy.
    presetFile ("Folder").getChildFile ("inside").create();

    // "Nope" has no file at all and "Folder" names a folder. Both must report failure and leave
    // the name of the preset saved last.
    for (const auto* notAFile : { "Nope", "Folder" })
    {
        SCOPED_TRACE (notAFile);
        EXPECT_FALSE (presets.deletePreset (notAFile));
        EXPECT_EQ (presets.getCurrentPreset(), "Gone");
    }

    EXPECT_TRUE (presetFile ("Folder").isDirectory());

    EXPECT_TRUE (presets.deletePreset ("Gone"));

    EXPECT_FALSE (presetFile ("Gone").exists());
    // "Gone" was the current preset, so its name is cleared in the manager and in the tree; "Keep"
    // does not take its place.
    EXPECT_EQ (presets.getCurrentPreset(), "");
    EXPECT_EQ (stateName(), "");
    EXPECT_EQ (toStd (presets.getUserPresetNames()), std::vector<std::string> { "Keep" });
}

TEST_F (PresetManagerTest, AHostRestoreBringsBackTheSavedNameWithoutReadingFiles)
{
    *processor.inGainParam = 2.0f;
    presets.savePreset ("Live");
    juce::MemoryBlock hostState;
    processor.getStateInformation (hostState);

    // Constructed before the folder is deleted, because construction creates it again and the
    // check that it stays away would fail.
    PluginProcessor restored;
    folder.deleteRecursively();

    restored.setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_EQ (restored.presetManager->getCurrentPreset(), "Live");
    EXPECT_FLOAT_EQ (restored.inGainParam->get(), 2.0f);
    // The restore has neither needed the preset file nor created the folder.
    EXPECT_FALSE (folder.exists());

    // The name keeps following the restored tree.
    folder.createDirectory();
    restored.presetManager->savePreset ("Next");
    EXPECT_EQ (restored.presetManager->getCurrentPreset(), "Next");
    // After a restore the manager must write the name into the tree now in use. One that held on
    // to the tree from before would report "Next" itself but leave the host's state at "Live".
    EXPECT_EQ (restored.valueTreeState.state[PresetManager::presetNameProperty].toString(), "Next");
}

// A stored name that is no text (a NaN, a number, a bool, an array) leaves the current name; no name clears it.
TEST_F (PresetManagerTest, AHostNameThatIsNoTextLeavesTheCurrentName)
{
    struct Case
    {
        juce::var storedName;
        juce::String expected;
        const char* label;
    };

    const Case cases[] {
        { std::numeric_limits<double>::quiet_NaN(), "Kept", "a NaN" },
        { 5, "Kept", "an integer" },
        { true, "Kept", "a bool" },
        { juce::Array<juce::var> { "Other" }, "Kept", "an array holding a name" },
        { "Restored", "Restored", "a text" },
        { juce::var(), "", "no name" },
    };

    for (const auto& [storedName, expected, label] : cases)
    {
        SCOPED_TRACE (label);
        // A second processor supplies a complete state, so the stored name is the only thing odd
        // about the chunk.
        PluginProcessor source;
        *source.inGainParam = 2.0f;
        auto tree = source.valueTreeState.copyState();

        // The void value stands for a state without the property, so the property is removed
        // rather than stored with an empty value.
        if (storedName.isVoid())
            tree.removeProperty (PresetManager::presetNameProperty, nullptr);
        else
            tree.setProperty (PresetManager::presetNameProperty, storedName, nullptr);

        juce::MemoryOutputStream chunk;
        // The binary form keeps the type of each value, so the NaN, integer, bool and array arrive
        // as such. XML would turn them into text and the cases would test nothing.
        tree.writeToStream (chunk);

        // Repeated in each round, because the last cases change the name. The gain is then set to
        // 1 so that the 2 from the chunk is seen to arrive.
        presets.savePreset ("Kept");
        *processor.inGainParam = 1.0f;
        processor.setStateInformation (chunk.getData(), (int) chunk.getDataSize());

        EXPECT_EQ (presets.getCurrentPreset(), expected);
        // A name that is not accepted does not stop the restore: the parameters come through in
        // every case.
        EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    }
}

TEST_F (PresetManagerTest, AFileNamedOnlyTheExtensionIsListedButNeverUsed)
{
    // An empty name gives a file called ".preset", and it holds a gain of 2 so that a load
    // reaching it would be noticed.
    writePresetFile ("", { { ParameterIds::inGain, 2.0f } });
    const auto text = presetFile ("").loadFileAsString();
    presets.savePreset ("Keep");
    const auto before = parameterValuesOf (processor);

    // The file is listed with an empty name, which sorts before all others.
    EXPECT_EQ (entriesOf (presets.getAllPresets()),
        (std::vector<std::pair<std::string, bool>> { { "", false }, { "Keep", false } }));

    presets.loadPreset ({ "", false });
    EXPECT_FALSE (presets.deletePreset (""));
    EXPECT_FALSE (presets.savePreset (""));

    EXPECT_EQ (parameterValuesOf (processor), before);
    EXPECT_EQ (presets.getCurrentPreset(), "Keep");
    // Neither the refused save nor the refused delete has touched the file.
    EXPECT_EQ (presetFile ("").loadFileAsString(), text);
}

TEST_F (PresetManagerTest, NamesThatLeaveTheFolderReachNoFile)
{
    const auto outside = userHome.root.getChildFile ("outside");
    // Each name is paired with the file it would reach if simply joined to the folder.
    // "Sub/../Plain" leads back into the folder and is refused as well: the name itself must be a
    // plain file name, wherever its path ends.
    const std::vector<std::pair<juce::String, juce::File>> cases {
        { "../Escaped", folder.getSiblingFile ("Escaped.preset") },
        { "Sub/Inner", folder.getChildFile ("Sub").getChildFile ("Inner.preset") },
        { "Sub/../Plain", folder.getChildFile ("Plain.preset") },
        { outside.getChildFile ("Absolute").getFullPathName(), outside.getChildFile ("Absolute.preset") },
    };

    presets.savePreset ("Keep");
    const auto before = parameterValuesOf (processor);

    for (const auto& [name, target] : cases)
    {
        SCOPED_TRACE (name);
        target.getParentDirectory().createDirectory();
        // Puts a loadable preset at the target, so the operations below fail because of the name
        // and not because nothing is there.
        ASSERT_TRUE (target.replaceWithText (makePreset (name, { { ParameterIds::inGain, 2.0f } }).toXmlString()));
        const auto text = target.loadFileAsString();

        presets.loadPreset ({ name, false });
        EXPECT_FALSE (presets.savePreset (name));
        EXPECT_FALSE (presets.deletePreset (name));

        EXPECT_EQ (parameterValuesOf (processor), before);
        EXPECT_EQ (presets.getCurrentPreset(), "Keep");
        EXPECT_EQ (target.loadFileAsString(), text);
    }
}

TEST_F (PresetManagerTest, AFailedWriteKeepsTheEarlierFileAndTheCurrentSettings)
{
    *processor.inGainParam = 2.0f;
    presets.savePreset ("Bass");
    presets.savePreset ("Other");
    // "Bass" was saved with a gain of 2, "Other" is current, and the gain then moves to 3. After
    // the failed save each of these must be as it was: the file with 2, the name "Other", the
    // setting at 3.
    const auto earlier = presetFile ("Bass").loadFileAsString();
    *processor.inGainParam = 3.0f;

    {
        // Confined to a block so that writing works again before the results are checked.
        ScopedFailingFileWrites diskFull;
        EXPECT_FALSE (presets.savePreset ("Bass"));
    }

    EXPECT_EQ (presetFile ("Bass").loadFileAsString(), earlier);
    // The interrupted save has left no partial or temporary file either.
    EXPECT_EQ (toStd (filesInFolder()), (std::vector<std::string> { "Bass.preset", "Other.preset" }));

    // Nothing pretends the save happened: the settings are not replaced by the old file's.
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.0f);
    EXPECT_EQ (presets.getCurrentPreset(), "Other");
}

TEST_F (PresetManagerTest, SavingOntoAFolderChangesNothing)
{
    // A folder that holds something occupies the file name the save would need.
    presetFile ("Taken").getChildFile ("inside").create();
    presets.savePreset ("Keep");
    *processor.inGainParam = 2.0f;

    EXPECT_FALSE (presets.savePreset ("Taken"));

    EXPECT_TRUE (presetFile ("Taken").getChildFile ("inside").existsAsFile());
    EXPECT_EQ (toStd (filesInFolder()), std::vector<std::string> { "Keep.preset" });
    EXPECT_EQ (presets.getCurrentPreset(), "Keep");
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
}

TEST_F (PresetManagerTest, SavesThatCannotWriteSaySoAndChangeNothing)
{
    struct Case
    {
        const char* label;
        juce::String name;
        bool readOnlyFolder;
    };

    // A file name holds at most 255 bytes here; the name is well within the dialog's 64 characters.
    const auto tooLong = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9"), 64);

    const std::vector<Case> cases {
        { "a name too long for the file system", tooLong, false },
        { "a read-only folder", "Locked", true },
    };

    *processor.inGainParam = 2.0f;
    ASSERT_TRUE (presets.savePreset ("Keep"));
    *processor.inGainParam = 3.0f;

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        // Optional, so only the case that needs a guard sets it up, and it can be lifted before
        // the end of the round.
        std::optional<ScopedReadOnlyFolder> readOnly;
        std::optional<ScopedFailingFileWrites> rootCannotWrite;

        if (testCase.readOnlyFolder)
        {
            readOnly.emplace (folder);

            // Root writes into a read-only folder all the same; a file-size limit stops even root.
            if (isRoot())
                rootCannotWrite.emplace();
        }

        EXPECT_FALSE (presets.savePreset (testCase.name));
        // Both guards are lifted before the checks, in the reverse order of setting them, so the
        // next case and the clean-up find a folder that can be written.
        rootCannotWrite.reset();
        readOnly.reset();

        EXPECT_EQ (toStd (filesInFolder()), std::vector<std::string> { "Keep.preset" });
        EXPECT_EQ (presets.getCurrentPreset(), "Keep");
        EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.0f);
    }
}

TEST_F (PresetManagerTest, ADeleteInAReadOnlyFolderSaysSoAndKeepsTheFile)
{
    ASSERT_TRUE (presets.savePreset ("Keep"));
    ScopedReadOnlyFolder readOnly (folder);

    // Permission bits do not stop root, so the test is skipped where the folder cannot be
    // protected by other means; otherwise the delete would succeed and the test fail for no fault
    // of the manager.
    if (! readOnly.isBinding())
        GTEST_SKIP() << "root can delete here: the file system cannot make the folder immutable";

    EXPECT_FALSE (presets.deletePreset ("Keep"));
    EXPECT_TRUE (presetFile ("Keep").existsAsFile());
    EXPECT_EQ (presets.getCurrentPreset(), "Keep");
}

// A name may start with "~": it is a plain file name, not a home folder.
TEST_F (PresetManagerTest, ANameStartingWithATildeIsAPlainFileInTheFolder)
{
    *processor.inGainParam = 2.0f;
    EXPECT_TRUE (presets.savePreset ("~draft"));
    // Checked through the folder's listing rather than presetFile, because
    // juce::File::getChildFile takes a path starting with "~" as absolute and would look outside
    // the folder.
    EXPECT_EQ (toStd (filesInFolder()), std::vector<std::string> { "~draft.preset" });
    EXPECT_EQ (toStd (presets.getUserPresetNames()), std::vector<std::string> { "~draft" });

    *processor.inGainParam = 3.0f;
    presets.loadPreset ({ "~draft", false });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    EXPECT_TRUE (presets.deletePreset ("~draft"));
    EXPECT_TRUE (filesInFolder().isEmpty());
}

TEST (PresetManagerWithoutFolder, ListsNothingAndSavesNothing)
{
    TemporaryUserHome userHome;
    const auto regularFile = userHome.root.getChildFile ("not-a-folder");
    ASSERT_TRUE (regularFile.create());
    // Points the data home at a regular file, under which no folder can be created, not even by
    // root.
    ScopedEnvironmentVariable dataHome ("XDG_DATA_HOME", regularFile.getFullPathName());

    PluginProcessor processor;
    auto& presets = *processor.presetManager;
    presets.savePreset ("Lost");

    EXPECT_FALSE (PresetManager::defaultDirectory.exists());
    EXPECT_TRUE (presets.getAllPresets().empty());
    EXPECT_EQ (presets.getCurrentPreset(), "");
    // The file standing in the way is neither deleted nor replaced by a folder.
    EXPECT_TRUE (regularFile.existsAsFile());
}

TEST (PresetManagerWithFactoryPresets, ListsThemAfterTheUserPresetsAndLoadsCopies)
{
    TemporaryUserHome userHome;
    // Of the four children, two can be offered: the one with an empty name and the one without a
    // name property are left out of the lists.
    juce::ValueTree factory ("Factory");
    factory.appendChild (makePreset ("Warm", { { ParameterIds::inGain, 2.0f } }), nullptr);
    factory.appendChild (makePreset ("", { { ParameterIds::inGain, 4.0f } }), nullptr);
    factory.appendChild (juce::ValueTree ("CorvanLimit"), nullptr);
    factory.appendChild (makePreset ("Loud", { { ParameterIds::outGain, 3.0f } }), nullptr);

    // Destroyed after the processor's parameter state, as the processor's own manager is.
    std::unique_ptr<PresetManager> presets;
    PluginProcessor processor;
    presets = std::make_unique<PresetManager> (processor.valueTreeState, factory);
    presets->savePreset ("User");

    // User presets come first. The factory ones keep the order of their tree: sorted like user
    // presets, "Loud" would come before "Warm".
    EXPECT_EQ (entriesOf (presets->getAllPresets()),
        (std::vector<std::pair<std::string, bool>> { { "User", false }, { "Warm", true }, { "Loud", true } }));
    EXPECT_EQ (toStd (presets->getFactoryPresetNames()), (std::vector<std::string> { "Warm", "Loud" }));

    presets->loadPreset ({ "Warm", true });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    EXPECT_EQ (presets->getCurrentPreset(), "Warm");

    // Changes made after loading must not leak into the factory preset.
    *processor.inGainParam = 3.0f;
    processor.valueTreeState.copyState(); // flushes the change into the loaded tree
    presets->loadPreset ({ "Warm", true });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    // "User" exists, but as a user preset. The flag says where to look, so asking for it as a
    // factory preset finds nothing and leaves the gain of 2 and the name "Warm".
    presets->loadPreset ({ "User", true });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    EXPECT_EQ (presets->getCurrentPreset(), "Warm");
}

// With a factory preset and a user preset of one name, the current entry says which of the two was loaded.
TEST (PresetManagerWithFactoryPresets, TheCurrentEntryTellsAFactoryPresetFromAUserPresetOfTheSameName)
{
    TemporaryUserHome userHome;
    juce::ValueTree factory ("Factory");
    factory.appendChild (makePreset ("Warm", { { ParameterIds::inGain, 2.0f } }), nullptr);

    std::unique_ptr<PresetManager> presets;
    PluginProcessor processor;
    presets = std::make_unique<PresetManager> (processor.valueTreeState, factory);
    // Saving is allowed under a factory preset's name; it creates a user file beside it and makes
    // that one current, so the first entry checked is the user's.
    ASSERT_TRUE (presets->savePreset ("Warm"));

    // Asks the manager again on each call, so one helper serves after every load. The name alone
    // could not tell the two presets apart here.
    const auto entry = [&presets] {
        const auto current = presets->getCurrentPresetEntry();
        return std::pair { current.name.toStdString(), current.isFactory };
    };
    EXPECT_EQ (entry(), (std::pair<std::string, bool> { "Warm", false }));

    presets->loadPreset ({ "Warm", true });
    EXPECT_EQ (entry(), (std::pair<std::string, bool> { "Warm", true }));

    presets->loadPreset ({ "Warm", false });
    EXPECT_EQ (entry(), (std::pair<std::string, bool> { "Warm", false }));

    // A host restore carries only the name.
    presets->loadPreset ({ "Warm", true });
    juce::MemoryBlock hostState;
    processor.getStateInformation (hostState);
    // Restores into the same processor while the factory preset is current. The flag is not in the
    // chunk, so the entry turns from factory to user although the name stays "Warm".
    processor.setStateInformation (hostState.getData(), (int) hostState.getSize());
    EXPECT_EQ (entry(), (std::pair<std::string, bool> { "Warm", false }));
}
