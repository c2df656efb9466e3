// State chunks as a damaged or hostile project hands them to the processor.
#include "processor/CheckedTreeReader.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/HostileChunks.h"
#include "support/StateChunks.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
    using state_chunks::restore;
    using state_chunks::save;

    juce::RangedAudioParameter& parameterOf (PluginProcessor& processor, const juce::String& id)
    {
        return *processor.valueTreeState.getParameter (id);
    }

    float plainValue (PluginProcessor& processor, const juce::String& id)
    {
        auto& parameter = parameterOf (processor, id);
        return parameter.convertFrom0to1 (parameter.getValue());
    }

    void setValue (PluginProcessor& processor, const juce::String& id, float value)
    {
        auto& parameter = parameterOf (processor, id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    // A second of loud noise through the prepared processor, in host blocks.
    juce::AudioBuffer<float> processLoudNoise (PluginProcessor& processor)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 512;
        processor.prepareToPlay (sampleRate, blockSize);
        auto audio = testsignals::whiteNoise (sampleRate, 0.0, 1.0, 7);
        juce::MidiBuffer midi;

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                juce::jmin (blockSize, audio.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        return audio;
    }

    void expectFiniteAndWithin (const juce::AudioBuffer<float>& audio, float ceiling)
    {
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const auto sample = audio.getSample (channel, i);
                ASSERT_TRUE (std::isfinite (sample)) << "channel " << channel << " sample " << i;
                ASSERT_LE (std::abs (sample), ceiling) << "channel " << channel << " sample " << i;
            }
    }

    // A value a restored chunk stores for a parameter, and the value the parameter must hold after the restore.
    struct StoredValueCase
    {
        juce::String id;
        juce::var storedValue;
        float expected;
    };

    // The tree of the processor's next saved chunk.
    juce::ValueTree savedTree (PluginProcessor& processor)
    {
        const auto saved = save (processor);
        return juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    }

    // The value that tree stores for a parameter.
    juce::var savedValue (PluginProcessor& processor, const juce::String& id)
    {
        return savedTree (processor).getChildWithProperty ("id", id)["value"];
    }

    const juce::String outGain = ParameterIds::outGain;
    const juce::String stereoDryWet = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::dryWetSuffix);
    const juce::String stereoCeiling = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::ceilingSuffix);
    const juce::String stereoRelease = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::releaseSuffix);
}

TEST (UntrustedState, ChunksThatAreNotOneBoundedTreeChangeNothing)
{
    PluginProcessor processor;
    setValue (processor, outGain, 0.5f);
    processor.valueTreeState.state.setProperty ("presetName", "Kept", nullptr);
    const auto before = save (processor);

    for (const auto& [label, chunk] : hostilechunks::unreadableChunks (before))
    {
        SCOPED_TRACE (label);
        restore (processor, chunk);
        EXPECT_EQ (save (processor), before);
    }
}

TEST (UntrustedState, EveryShorterPartOfAChunkChangesNothing)
{
    PluginProcessor source;
    setValue (source, ParameterIds::inGain, 2.0f);
    const auto chunk = save (source);

    PluginProcessor processor;
    setValue (processor, outGain, 0.5f);
    const auto before = save (processor);

    // A chunk cut short is refused whole: it resets none of the parameters it no longer reaches to its default.
    for (size_t length = 0; length < chunk.getSize(); ++length)
    {
        processor.setStateInformation (chunk.getData(), (int) length);
        ASSERT_EQ (save (processor), before) << length << " of " << chunk.getSize() << " bytes";
    }
}

TEST (UntrustedState, NestingIsReadUpToTheLimit)
{
    PluginProcessor processor;
    const auto before = save (processor);

    restore (processor, hostilechunks::nestedTrees (CheckedTreeReader::maximumDepth + 1));
    EXPECT_EQ (save (processor), before);
    restore (processor, hostilechunks::nestedArrays (CheckedTreeReader::maximumDepth));
    EXPECT_EQ (save (processor), before);

    // Another type's tree is taken as it is, as restoring it always did.
    const auto deepest = hostilechunks::nestedTrees (CheckedTreeReader::maximumDepth);
    restore (processor, deepest);
    auto tree = savedTree (processor);
    int levels = 0;

    for (; tree.isValid() && tree.hasType ("a"); tree = tree.getChild (0))
        ++levels;

    EXPECT_EQ (levels, CheckedTreeReader::maximumDepth);

    restore (processor, hostilechunks::nestedArrays (CheckedTreeReader::maximumDepth - 1));
    auto value = savedTree (processor)["x"];
    int arrays = 0;

    for (; value.isArray(); ++arrays)
    {
        const auto inner = value[0];
        value = inner;
    }

    EXPECT_EQ (arrays, CheckedTreeReader::maximumDepth - 1);
}

TEST (UntrustedState, PropertiesAreReadUpToTheLimit)
{
    PluginProcessor processor;
    const auto before = save (processor);

    restore (processor, hostilechunks::manyProperties (CheckedTreeReader::maximumPropertiesPerTree + 1));
    EXPECT_EQ (save (processor), before);

    restore (processor, hostilechunks::manyProperties (CheckedTreeReader::maximumPropertiesPerTree));
    EXPECT_EQ (savedTree (processor).getNumProperties(), CheckedTreeReader::maximumPropertiesPerTree);
}

TEST (UntrustedState, ValuesOfEveryKindRestoreAndSaveAsTheyCame)
{
    PluginProcessor source;
    setValue (source, ParameterIds::inGain, 2.0f);
    auto tree = source.valueTreeState.copyState();

    juce::ValueTree extra ("Extra");
    juce::Array<juce::var> inner;
    inner.add ("two", 3.5);
    juce::Array<juce::var> nested;
    nested.add (1, inner);
    extra.setProperty ("int", 7, nullptr);
    extra.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
    extra.setProperty ("bool", true, nullptr);
    extra.setProperty ("double", 0.25, nullptr);
    extra.setProperty ("text", "hello", nullptr);
    extra.setProperty ("binary", juce::MemoryBlock ("\x01\x02\x03", 3), nullptr);
    extra.setProperty ("array", nested, nullptr);
    extra.setProperty ("void", juce::var(), nullptr);
    // Shortest-form UTF-8 of every length, up to the last character there is.
    const juce::String wideText (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f"
                                                         "e \xe2\x82\xac \xf0\x9f\x8e\x9a \xf4\x8f\xbf\xbf"));
    extra.setProperty (juce::Identifier (wideText.removeCharacters (" ")), wideText, nullptr);
    extra.appendChild (juce::ValueTree (juce::Identifier (wideText.removeCharacters (" "))), nullptr);
    tree.appendChild (extra, nullptr);

    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    const auto chunk = stream.getMemoryBlock();

    PluginProcessor processor;
    restore (processor, chunk);

    EXPECT_EQ (save (processor), chunk);
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
}

struct NonFiniteCase
{
    const char* parameterId;
    juce::var storedValue;
    const char* label;

    friend void PrintTo (const NonFiniteCase& testCase, std::ostream* stream) { *stream << testCase.label; }
};

class NonFiniteValue : public testing::TestWithParam<NonFiniteCase>
{
};

// Taken as it is, such a value would make every output sample NaN (output gain, dry/wet), let the output pass the
// ceiling (ceiling), or leave it NaN or silent after a valid restore (dry/wet, release).
TEST_P (NonFiniteValue, KeepsTheParametersCurrentValueAndTheRestOfTheChunkApplies)
{
    const auto& [id, storedValue, label] = GetParam();

    PluginProcessor source;
    setValue (source, ParameterIds::inGain, 2.0f);
    const auto chunk = hostilechunks::withParameterValue (save (source), id, storedValue);

    PluginProcessor processor;
    auto& parameter = parameterOf (processor, id);
    // A value off the default, so keeping it differs from resetting it.
    const auto current = parameter.convertFrom0to1 (0.3f);
    setValue (processor, id, current);

    restore (processor, chunk);

    EXPECT_FLOAT_EQ (plainValue (processor, id), current);
    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);

    EXPECT_FLOAT_EQ ((float) savedValue (processor, id), current);

    expectFiniteAndWithin (processLoudNoise (processor), processor.stereoCeilingParam->get());
}

INSTANTIATE_TEST_SUITE_P (
    Values, NonFiniteValue,
    testing::Values (
        NonFiniteCase { ParameterIds::outGain, "nan", "OutGainNanText" },
        NonFiniteCase { stereoDryWet.toRawUTF8(), "nan", "StereoDryWetNanText" },
        NonFiniteCase { stereoCeiling.toRawUTF8(), "nan", "StereoCeilingNanText" },
        NonFiniteCase { stereoRelease.toRawUTF8(), "nan", "StereoReleaseNanText" },
        NonFiniteCase { ParameterIds::outGain, std::numeric_limits<double>::quiet_NaN(), "OutGainNanNumber" },
        NonFiniteCase { stereoCeiling.toRawUTF8(), "inf", "StereoCeilingInfinity" },
        NonFiniteCase { stereoDryWet.toRawUTF8(), "-inf", "StereoDryWetMinusInfinity" },
        NonFiniteCase { stereoRelease.toRawUTF8(), "1e999", "StereoReleaseOverflowingText" },
        // An exponent past an int, on which JUCE's own parser overflows (UndefinedBehaviorSanitizer sees it).
        NonFiniteCase { ParameterIds::outGain, "1e9999999999", "OutGainExponentPastAnInt" }),
    [] (const testing::TestParamInfo<NonFiniteCase>& testCase) { return std::string (testCase.param.label); });

TEST (UntrustedState, ValuesOutsideTheirRangesAreClampedIntoThem)
{
    const std::vector<StoredValueCase> cases {
        { outGain, 100.0, 4.0f },
        { outGain, -3.0, 0.0f },
        { stereoCeiling, "-5", 0.031622775f },
        { stereoRelease, 1.0e300, 1000.0f },
        { ParameterIds::limiterType, 7, 1.0f },
    };

    PluginProcessor source;
    const auto chunk = save (source);

    for (const auto& [id, storedValue, expected] : cases)
    {
        SCOPED_TRACE (id + " = " + storedValue.toString());
        PluginProcessor processor;
        restore (processor, hostilechunks::withParameterValue (chunk, id, storedValue));

        EXPECT_FLOAT_EQ (plainValue (processor, id), expected);
        EXPECT_FLOAT_EQ ((float) savedValue (processor, id), expected);
    }
}

// The parameter state hands a restored value to its parameter snapped, but keeps the tree's value when the parameter
// already held the snapped one: a switch restored as 0.37 must save the same whether the instance's switch was off or
// on.
TEST (UntrustedState, ValuesOffTheirStepsAreSnappedAsTheParameterSnapsThem)
{
    const juce::String stereoClipping = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::clippingSuffix);
    const juce::String stereoAutoGain = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::autoGainSuffix);
    const juce::String stereoWidth = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::widthSuffix);

    const std::vector<StoredValueCase> cases {
        { stereoClipping, 0.37, 0.0f },
        { stereoAutoGain, 0.63, 1.0f },
        { ParameterIds::midSideMode, "0.37", 0.0f },
        { ParameterIds::midSideProcess, 0.5, 1.0f },
        { ParameterIds::limiterType, 0.6, 1.0f },
        { stereoWidth, 0.123, 0.12f },
        { stereoCeiling, 0.5, 0.031622775f + 0.47f },
        { stereoRelease, 123.456, 123.5f },
    };

    PluginProcessor source;
    const auto chunk = save (source);

    for (const auto& [id, storedValue, expected] : cases)
    {
        SCOPED_TRACE (id + " = " + storedValue.toString());
        const auto restored = hostilechunks::withParameterValue (chunk, id, storedValue);

        // One instance holds the snapped value since a change that was saved, the other something else.
        PluginProcessor atTheValue, elsewhere;
        const auto other = parameterOf (elsewhere, id).convertFrom0to1 (parameterOf (elsewhere, id).convertTo0to1 (expected) > 0.5f ? 0.0f : 1.0f);
        setValue (atTheValue, id, other);
        setValue (atTheValue, id, expected);
        save (atTheValue);
        setValue (elsewhere, id, other);
        restore (atTheValue, restored);
        restore (elsewhere, restored);

        EXPECT_FLOAT_EQ (plainValue (atTheValue, id), expected);
        EXPECT_EQ (save (atTheValue), save (elsewhere));
        EXPECT_EQ ((double) savedValue (atTheValue, id), (double) plainValue (atTheValue, id));
    }
}

// Turned into text, a NaN id goes through an int (UndefinedBehaviorSanitizer sees it, in our code and in the parameter
// state's); left in the state, it would do so again at the next restore.
TEST (UntrustedState, AChildsIdThatIsNaNIsRemovedAndTheRestApplies)
{
    PluginProcessor source;
    setValue (source, ParameterIds::inGain, 2.0f);
    auto tree = source.valueTreeState.copyState();
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", std::numeric_limits<double>::quiet_NaN() }, { "value", 0.5 } }), nullptr);
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);

    PluginProcessor processor;
    restore (processor, stream.getMemoryBlock());

    EXPECT_FLOAT_EQ (processor.inGainParam->get(), 2.0f);
    const auto restored = savedTree (processor);
    ASSERT_EQ (restored.getNumChildren(), tree.getNumChildren());
    const auto added = restored.getChild (restored.getNumChildren() - 1);
    EXPECT_FALSE (added.hasProperty ("id"));
    EXPECT_EQ ((double) added["value"], 0.5);
}
