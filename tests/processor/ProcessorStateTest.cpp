/*
 * Checks the processor as a host meets it: its fixed answers to queries, then the state it saves
 * and restores as a binary ValueTree. The tests change parameters through setValue, turn a
 * processor into a chunk with save, and either decode that chunk with treeOf or hand it to restore
 * on the same or another instance. Several tests compare whole chunks byte for byte, which catches
 * a change in any parameter or in the preset name.
 */
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

namespace
{
    using state_chunks::restore;
    using state_chunks::save;

    juce::ValueTree treeOf (const juce::MemoryBlock& chunk)
    {
        return juce::ValueTree::readFromData (chunk.getData(), chunk.getSize());
    }

    // Takes the value in the parameter's own range, while setValueNotifyingHost wants 0 to 1. A
    // switch or a choice is set by its index, so 1.0 is the second one.
    void setValue (juce::RangedAudioParameter& parameter, float value)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }
}

TEST (PluginProcessor, AnswersTheHostsQueries)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvan Limit");
    EXPECT_EQ (processor.getVersionString(), "1.0.0");
    EXPECT_EQ (processor.getNameWithoutSpaces(), "CorvanLimit");
    EXPECT_EQ (processor.getNumPrograms(), 0) << "a program would be exported as a blank host preset";
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.gainReduction.load(), 1.0f) << "no reduction before the first block";
    EXPECT_EQ (processor.currentLoudness.load(), LoudnessAnalyzer::noMeasurement) << "silence until the first batch";
    EXPECT_EQ (processor.getLatencySamples(), HalfBandOversampler::getLatencyInSamples()) << "before any preparation";
    EXPECT_EQ (processor.currentSampleRate.load(), 0.0);
    EXPECT_FALSE (processor.showOversamplingControl);
    EXPECT_NE (processor.presetManager, nullptr);

    // Fatal, since getBus returns null for an index without a bus and the lines below dereference
    // the result.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (PluginProcessor, NewStateTreeHoldsEveryParameterAtItsDefault)
{
    PluginProcessor processor;
    const auto state = treeOf (save (processor));

    EXPECT_EQ (state.getType().toString(), "CorvanLimit");
    // Checked before the value, because a missing property would also read as an empty text.
    ASSERT_TRUE (state.hasProperty ("presetName"));
    EXPECT_EQ (state["presetName"].toString(), "");

    const auto& parameters = processor.getParameters();
    // Equal counts, together with a child found for each id below, leave no room for an extra or
    // doubled child.
    ASSERT_EQ (state.getNumChildren(), parameters.size());

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto child = state.getChildWithProperty ("id", ranged->getParameterID());
        ASSERT_TRUE (child.isValid()) << ranged->getParameterID();
        EXPECT_EQ (child.getType().toString(), "PARAM");
        // The tree stores the value in the parameter's own range, so the normalised default is
        // converted before the comparison.
        EXPECT_FLOAT_EQ ((float) child["value"], ranged->convertFrom0to1 (ranged->getDefaultValue()))
            << ranged->getParameterID();
    }
}

TEST (PluginProcessor, AValueSetJustBeforeASaveIsSaved)
{
    PluginProcessor processor;
    setValue (*processor.stereoReleaseParam, 250.0f);

    // AudioProcessorValueTreeState moves parameter changes into its tree on a timer. A save that
    // read the tree without flushing them first could still find the default of 100 here.
    const auto child = treeOf (save (processor)).getChildWithProperty ("id", "stereoRelease");
    EXPECT_FLOAT_EQ ((float) child["value"], 250.0f);
}

TEST (PluginProcessor, ChunkRestoresIntoAnotherInstance)
{
    PluginProcessor source;
    setValue (*source.inGainParam, 2.0f);
    setValue (*source.midThreshParam, 0.5f);
    setValue (*source.limiterTypeParam, 1.0f);
    setValue (*source.sideAutoGainParam, 1.0f);
    // The preset name is a property of the root and no parameter, so the loop over the parameters
    // below cannot cover it.
    source.valueTreeState.state.setProperty ("presetName", "Loud Master", nullptr);
    const auto chunk = save (source);

    PluginProcessor destination;
    restore (destination, chunk);

    for (int index = 0; index < source.getParameters().size(); ++index)
        EXPECT_EQ (destination.getParameters()[index]->getValue(), source.getParameters()[index]->getValue())
            << source.getParameters()[index]->getName (100);

    EXPECT_EQ (destination.limiterTypeParam->getIndex(), 1);
    EXPECT_EQ (destination.valueTreeState.state["presetName"].toString(), "Loud Master");
    // Saving again must give the same bytes, so a round trip neither loses nor adds anything.
    EXPECT_EQ (save (destination), chunk);
}

TEST (PluginProcessor, RestoringDataThatIsNoTreeChangesNothing)
{
    PluginProcessor processor;
    // Moved off its default, so that a restore which reset the parameters would show in the
    // comparisons.
    setValue (*processor.outGainParam, 0.5f);
    const auto before = save (processor);

    // No bytes, then an empty type name, then an empty type name with more bytes behind it. The
    // lengths are passed because a zero byte would end a C string at once.
    const juce::MemoryBlock unreadable[] = {
        juce::MemoryBlock(),
        juce::MemoryBlock ("\0\0\0\0", 4),
        juce::MemoryBlock ("\0garbage after an empty type name", 34),
    };

    for (const auto& chunk : unreadable)
    {
        restore (processor, chunk);
        EXPECT_EQ (save (processor), before) << chunk.getSize() << " bytes";
    }

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (save (processor), before);
}

TEST (PluginProcessor, AValidTreeOfAnotherTypeReplacesTheState)
{
    PluginProcessor processor;
    juce::ValueTree other ("SomethingElse");
    other.setProperty ("colour", "blue", nullptr);
    juce::MemoryOutputStream stream;
    other.writeToStream (stream);

    // The root type is not held against the processor's own, so the next save writes the type and
    // properties of the tree that came in.
    restore (processor, stream.getMemoryBlock());

    const auto saved = treeOf (save (processor));
    EXPECT_EQ (saved.getType().toString(), "SomethingElse");
    EXPECT_EQ (saved["colour"].toString(), "blue");
}

TEST (PluginProcessor, SavingIntoALargerBlockLeavesExactlyTheTree)
{
    PluginProcessor processor;
    const auto expected = save (processor);

    // Three times the size needed: bytes left behind the tree would show, as MemoryBlock compares
    // sizes as well as contents.
    juce::MemoryBlock destination (expected.getSize() * 3, true);
    processor.getStateInformation (destination);
    EXPECT_EQ (destination, expected);
}
