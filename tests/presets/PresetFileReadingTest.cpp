// Preset files as a user's preset folder may hold them: anything a user or another program put there.
#include "presets/PresetFileReader.h"
#include "presets/PresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    using NormalisedValues = std::map<std::string, float>;

    const juce::String stereoRelease = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::releaseSuffix);
    const juce::String stereoCeiling = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::ceilingSuffix);

    // Both arguments go in unescaped, so a case can pass a prefixed root type or broken markup as
    // children. The stored name is the same in each text and matches no file name used here, so a
    // check on the current name tells whether it came from the file's name or from its content.
    juce::String presetText (const juce::String& rootType, const juce::String& children)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootType + " presetName=\"Stored\">\n" + children
               + "</" + rootType + ">\n";
    }

    // The value is text rather than a number, because the cases need values such as "nan", "1e300"
    // or an empty string that a float argument could not carry into the file unchanged.
    juce::String parameterElement (const juce::String& id, const juce::String& value)
    {
        return "  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\n";
    }

    // A well-formed preset of our type that sets the input gain to 2, padded with white space to exactly size bytes.
    juce::String presetOfSize (size_t size)
    {
        // The size must be at least the length of this text: the subtraction below is unsigned and
        // would wrap for a smaller one. XML allows white space after the root element, so the
        // padding changes nothing but the file's length.
        const auto text = presetText ("CorvanLimit", parameterElement (ParameterIds::inGain, "2"));
        return text + juce::String::repeatedString (" ", (int) (size - (size_t) text.getNumBytesAsUTF8()));
    }
}

// Gives each test a processor with its own preset manager and works on the folder that manager
// uses. The members are initialised in the order they are declared: the processor comes first,
// since the manager belongs to it and the default directory is settled while it is constructed.
class PresetFileReading : public testing::Test
{
protected:
    // Removes folders, links and pipes as well as files, so a test starts without what an earlier
    // one left. Links are not followed: the link itself goes, not what it points to.
    void TearDown() override
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            file.deleteRecursively (false);
    }

    juce::File presetFile (const juce::String& name) const
    {
        return folder.getChildFile (name + PresetManager::extension);
    }

    void writePreset (const juce::String& name, const juce::String& text) const
    {
        // The line ending is given because the default one would turn each "\n" into two bytes,
        // and the sizes that presetOfSize counts would no longer be exact. The assertion ends only
        // this helper, not the test that called it.
        ASSERT_TRUE (presetFile (name).replaceWithText (text, false, false, "\n"));
    }

    // Reads the parameters themselves, not the state tree, as normalised values from 0 to 1. Two
    // such maps compare equal only if each parameter stands where it stood, which is how the tests
    // show that a refused load had no effect. The cast is needed to get at the parameter's ID.
    NormalisedValues parameterValues() const
    {
        NormalisedValues values;

        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->paramID.toStdString()] = ranged->getValue();

        return values;
    }

    // Parameters report a normalised value, so it is converted back into the parameter's own range
    // to compare with the numbers written in a preset. The ID must be a known one, as getParameter
    // returns null for others.
    float plainValue (const juce::String& id) const
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    juce::MemoryBlock hostChunk()
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }

    // Loaded "Kept" first, so a refused load shows in both the parameters and the current name.
    void loadKeptPreset()
    {
        writePreset ("Kept", presetText ("CorvanLimit", parameterElement (ParameterIds::outGain, "3")));
        presets.loadPreset ({ "Kept", false });
        // Without this check a load that never works would pass the refusal tests, because nothing
        // would change there either.
        ASSERT_EQ (presets.getCurrentPreset(), "Kept");
    }

    PluginProcessor processor;
    PresetManager& presets = *processor.presetManager;
    const juce::File folder = PresetManager::defaultDirectory;
};

TEST_F (PresetFileReading, FilesThatAreNoPresetChangeNothing)
{
    struct Case
    {
        const char* label;
        // Run just before the load, so the cases can share one file name, each replacing the file
        // of the case before.
        std::function<void()> write;
    };

    // Returns a function that writes the content later. The content is captured by copy because
    // the argument is a temporary that is gone by the time the function runs.
    const auto text = [this] (const juce::String& content) { return [this, content] { writePreset ("Refused", content); }; };

    // The two size cases sit on the far side of the limit; a file of exactly the limit is loaded
    // in a later test. In the case with many elements the root counts too: maximumOpenedElements
    // children plus the root make one more than the limit.
    const std::vector<Case> cases {
        { "XML of another type", text (presetText ("SomethingElse", parameterElement (ParameterIds::inGain, "2"))) },
        { "our type inside a name space", text (presetText ("other:CorvanLimit", parameterElement (ParameterIds::inGain, "2"))) },
        { "a file one byte over the limit", text (presetOfSize ((size_t) PresetFileReader::maximumFileSize + 1)) },
        { "a 256 MB file starting with a preset",
            [this] {
                writePreset ("Refused", presetOfSize (4096));
                // Extends the 4096 bytes to 256 * 1048576 = 268435456 with zeros, without writing
                // them out. The cast applies before the shift, so the shift is done in off_t.
                ASSERT_EQ (truncate (presetFile ("Refused").getFullPathName().toRawUTF8(), (off_t) 256 << 20), 0);
            } },
        { "entities declared by a document type",
            text ("<?xml version=\"1.0\"?>\n<!DOCTYPE CorvanLimit [<!ENTITY a \"&a;&a;\">]>\n<CorvanLimit>&a;</CorvanLimit>\n") },
        { "elements nested 100000 deep",
            text ("<CorvanLimit>" + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) + "</CorvanLimit>") },
        { "more elements with content than the parser is let open",
            text (presetText ("CorvanLimit", juce::String::repeatedString ("<a></a>", PresetFileReader::maximumOpenedElements))) },
        { "a processing instruction followed by text inside an element",
            text (presetText ("CorvanLimit", "<?x?>text" + parameterElement (ParameterIds::inGain, "2"))) },
        { "a megabyte of ampersands that never end an entity",
            text ("<CorvanLimit>" + juce::String::repeatedString ("&", 1000000) + "</CorvanLimit>") },
    };

    loadKeptPreset();

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.label);
        testCase.write();
        // Taken anew in each round, after the file is written and before the load, so a change is
        // reported under the case that caused it.
        const auto before = parameterValues();

        presets.loadPreset ({ "Refused", false });

        EXPECT_EQ (parameterValues(), before);
        // Some of the cases hold no parameter element at all, such as the nested or the entity
        // one. If one of them were accepted, the name could be the only thing to show it.
        EXPECT_EQ (presets.getCurrentPreset(), "Kept");
    }
}

TEST_F (PresetFileReading, AFifoNamedAsAPresetIsNotOpened)
{
    loadKeptPreset();
    ASSERT_EQ (mkfifo (presetFile ("Pipe").getFullPathName().toRawUTF8(), 0600), 0);
    const auto before = parameterValues();

    // A FIFO is never opened, so the load waits for no writer. Should it wait, the writer end opened here lets it
    // go on, so the test fails instead of hanging.
    auto load = std::async (std::launch::async, [this] { presets.loadPreset ({ "Pipe", false }); });

    if (load.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
    {
        // A non-fatal failure, because the steps below must still run: the future's destructor
        // waits for the task, so returning here would hang the test on the blocked load.
        ADD_FAILURE() << "the load waited on the FIFO";
        const auto writer = open (presetFile ("Pipe").getFullPathName().toRawUTF8(), O_WRONLY);
        load.wait();
        close (writer);
    }

    EXPECT_EQ (parameterValues(), before);
    EXPECT_EQ (presets.getCurrentPreset(), "Kept");
}

TEST_F (PresetFileReading, AFileOfExactlyTheLimitAndALinkToAPresetLoad)
{
    writePreset ("Largest", presetOfSize ((size_t) PresetFileReader::maximumFileSize));
    // Makes sure the boundary is really what gets tested: the limit itself is still allowed, and
    // the case one byte above it is refused.
    ASSERT_EQ (presetFile ("Largest").getSize(), PresetFileReader::maximumFileSize);
    presets.loadPreset ({ "Largest", false });
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    EXPECT_EQ (presets.getCurrentPreset(), "Largest");

    // Listing follows links, so loading does too.
    writePreset ("Target", presetText ("CorvanLimit", parameterElement (ParameterIds::inGain, "3")));
    // Called on the target, with the link to create as the argument.
    ASSERT_TRUE (presetFile ("Target").createSymbolicLink (presetFile ("Linked"), false));
    presets.loadPreset ({ "Linked", false });
    // The target holds 3 while the load before left 2, so a link that was silently refused would
    // show.
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 3.0f);
    // The current name is that of the link, not of the file it leads to.
    EXPECT_EQ (presets.getCurrentPreset(), "Linked");
}

// Whatever else a preset holds stays out of the state, so no host chunk carries it.
TEST_F (PresetFileReading, OnlyTheKnownParametersAndTheNameAreTaken)
{
    writePreset ("Plain", presetText ("CorvanLimit", parameterElement (ParameterIds::inGain, "2")));
    presets.loadPreset ({ "Plain", false });
    // The yardstick for the chunk at the end. "Stuffed" has 7 letters and "Plain" 5, so the second
    // chunk may be just 2 bytes longer; any of the 200000-byte paddings carried along would be far
    // beyond that.
    const auto plainChunk = hostChunk();

    const auto padding = juce::String::repeatedString ("x", 200000);
    // Puts surplus in each place a preset has room for it: an attribute on the root, an unknown
    // ID, a further attribute on a known parameter, and a known ID with text inside an element
    // that is not a PARAM.
    writePreset ("Stuffed", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CorvanLimit presetName=\"Stored\" colour=\"" + padding + "\">\n"
                                + parameterElement (ParameterIds::inGain, "2") + parameterElement ("unknownParameter", "5")
                                + "  <PARAM id=\"" + ParameterIds::outGain + "\" value=\"1\" extra=\"" + padding + "\"/>\n"
                                + "  <Other id=\"" + ParameterIds::midSideMode + "\" value=\"1\">" + padding + "</Other>\n"
                                + "</CorvanLimit>\n");
    presets.loadPreset ({ "Stuffed", false });

    EXPECT_EQ (presets.getCurrentPreset(), "Stuffed");
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    // The preset names this parameter with value 1, but in an element called Other, so it must not
    // be switched on.
    EXPECT_FALSE (processor.midSideModeParam->get());

    // copyState first writes pending parameter values into the tree, so the copy shows what a save
    // or a host chunk would hold.
    const auto state = processor.valueTreeState.copyState();
    EXPECT_EQ (state.getType().toString(), "CorvanLimit");
    // Fatal, because the next line reads property 0.
    ASSERT_EQ (state.getNumProperties(), 1);
    EXPECT_EQ (state.getPropertyName (0).toString(), PresetManager::presetNameProperty);
    // One child per parameter, although the preset names only a few: those it lacks are in the
    // state too, and the unknown ID has added none.
    EXPECT_EQ (state.getNumChildren(), (int) processor.getParameters().size());

    for (const auto& child : state)
    {
        EXPECT_TRUE (child.hasType ("PARAM"));
        EXPECT_EQ (child.getNumProperties(), 2);
        EXPECT_NE (processor.valueTreeState.getParameter (child["id"].toString()), nullptr) << child["id"].toString();
    }

    // The same parameters under a name as long: the same chunk length.
    EXPECT_EQ (hostChunk().getSize(), plainChunk.getSize() + juce::String ("Stuffed").length() - juce::String ("Plain").length());
}

TEST_F (PresetFileReading, ValuesAreClampedAndValuesThatAreNoNumberKeepTheCurrentOnes)
{
    *processor.stereoReleaseParam = 50.0f;
    *processor.outGainParam = 3.0f;
    *processor.midThreshParam = 0.5f;
    *processor.sideThreshParam = 0.5f;

    const auto midThresh = ParameterIds::section (ParameterIds::midPrefix, ParameterIds::threshSuffix);
    const auto sideThresh = ParameterIds::section (ParameterIds::sidePrefix, ParameterIds::threshSuffix);

    // Each element shows one rule. "nan" and "inf" keep the 50 and 3 set above, -5 goes up to the
    // low end of the ceiling's range and 1e300 down to the gain's top of 4. An element without a
    // value keeps 0.5, and of two elements with one ID the first counts, giving 0.8 and not 0.2.
    writePreset ("Odd", presetText ("CorvanLimit",
                            parameterElement (stereoRelease, "nan") + parameterElement (ParameterIds::outGain, "inf")
                                + parameterElement (stereoCeiling, "-5") + parameterElement (ParameterIds::inGain, "1e300")
                                + "  <PARAM id=\"" + midThresh + "\"/>\n"
                                + parameterElement (sideThresh, "0.8") + parameterElement (sideThresh, "0.2")));
    presets.loadPreset ({ "Odd", false });

    EXPECT_EQ (presets.getCurrentPreset(), "Odd");
    EXPECT_FLOAT_EQ (plainValue (stereoRelease), 50.0f);
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::outGain), 3.0f);
    EXPECT_FLOAT_EQ (plainValue (stereoCeiling), 0.031622775f);
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::inGain), 4.0f);
    EXPECT_FLOAT_EQ (plainValue (midThresh), 0.5f);
    EXPECT_FLOAT_EQ (plainValue (sideThresh), 0.8f);

    // The tree is checked apart from the parameters, since a NaN could stay in it while the
    // parameter itself holds a proper value.
    for (const auto& child : processor.valueTreeState.copyState())
        EXPECT_TRUE (std::isfinite ((double) child["value"])) << child["id"].toString();
}

TEST_F (PresetFileReading, ValueTextsAreReadAsNumbersWithoutJucesParser)
{
    struct Case
    {
        const char* text;
        float expected;
    };

    // The output gain is 3 before each load; a text that starts with no finite number keeps it.
    const Case cases[] {
        // An exponent past any float's range is no finite number.
        { "1e9999999999", 3.0f },
        // A text without a number is none, never 0.
        { "loud", 3.0f },
        { "", 3.0f },
        { " 2", 2.0f },
        { "+0.5", 0.5f },
        { "2.5 dB", 2.5f },
        { "1e-1", 0.1f },
    };

    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        *processor.outGainParam = 3.0f;
        writePreset ("Texts", presetText ("CorvanLimit", parameterElement (ParameterIds::outGain, text)));
        presets.loadPreset ({ "Texts", false });

        EXPECT_EQ (presets.getCurrentPreset(), "Texts");
        EXPECT_FLOAT_EQ (plainValue (ParameterIds::outGain), expected);
    }
}

// A value off its steps comes into the state snapped as the parameter snaps it, also where the parameter already
// stands at the snapped value: a switch stored as 0.37 is 0 in the state and in the next host chunk.
TEST_F (PresetFileReading, ValuesOffTheirStepsAreSnappedAsTheParametersSnapThem)
{
    const auto stereoClipping = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::clippingSuffix);
    const auto stereoWidth = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::widthSuffix);
    // Expected after snapping: 0.37 becomes 0 for the switch, 0.6 becomes 1 for the limiter type
    // and 0.123 becomes 0.12 for the width.
    writePreset ("OffSteps", presetText ("CorvanLimit",
                                 parameterElement (stereoClipping, "0.37") + parameterElement (ParameterIds::limiterType, "0.6")
                                     + parameterElement (stereoWidth, "0.123")));

    // Each parameter already stands where the preset puts it, through a change that a host chunk has saved.
    *processor.stereoClippingParam = true;
    *processor.stereoClippingParam = false;
    *processor.limiterTypeParam = 0;
    *processor.limiterTypeParam = 1;
    *processor.stereoWidthParam = 0.9f;
    *processor.stereoWidthParam = 0.12f;
    // The chunk is not used; asking for it writes the pending changes into the tree. If they were
    // still pending, the copyState below could write the parameters over raw values left by the
    // load and hide them.
    hostChunk();

    presets.loadPreset ({ "OffSteps", false });

    EXPECT_FLOAT_EQ (plainValue (stereoClipping), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (ParameterIds::limiterType), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (stereoWidth), 0.12f);

    // An exact comparison in double between tree and parameter: a raw 0.37 or 0.123 left in the
    // tree would differ from the snapped value.
    for (const auto& child : processor.valueTreeState.copyState())
        EXPECT_EQ ((double) child["value"], (double) plainValue (child["id"].toString())) << child["id"].toString();
}

// Text with an overlong form or an encoded surrogate is no preset: no ID spelt with one reaches the state.
TEST_F (PresetFileReading, TextThatIsNotShortestFormUtf8IsNoPreset)
{
    loadKeptPreset();
    const auto before = parameterValues();

    for (const auto* bytes : { "\xc1\xa9nGain", "inGain\xed\xa0\x80" })
    {
        SCOPED_TRACE (bytes);
        const auto text = "<CorvanLimit><PARAM id=\"" + std::string (bytes) + "\" value=\"2\"/></CorvanLimit>";
        // Written as raw bytes, so no conversion through juce::String can alter the malformed
        // sequences on their way to the file.
        ASSERT_TRUE (presetFile ("Overlong").replaceWithData (text.data(), text.size()));
        presets.loadPreset ({ "Overlong", false });

        EXPECT_EQ (parameterValues(), before);
        EXPECT_EQ (presets.getCurrentPreset(), "Kept");
    }
}
