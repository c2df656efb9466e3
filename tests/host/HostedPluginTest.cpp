/*
 * Takes HostedPlugin through a host's life cycle, from building and initialising to processing,
 * bypass, saved state, the editor and teardown. The first fixture injects a RecordingProcessor
 * through a factory and compares the order of calls in a shared log; the second runs the plug-in's
 * own processor and checks values and audio. A block longer than the prepared size makes the host
 * prepare again, so the order of block sizes in a test decides what the log holds.
 */
#include "host/HostDescription.h"
#include "host/HostedPlugin.h"
#include "host/RecordingProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
    const StemPair stereoStems { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() };

    // No sample is zero and the right channel is the left one negated, so a dropped or swapped
    // channel shows. Four samples give 0.25, 0.5, 0.75 and 1 on the left.
    juce::AudioBuffer<float> rampBlock (int numSamples)
    {
        juce::AudioBuffer<float> block (2, numSamples);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (channel, i, (float) (i + 1) / (float) numSamples * (channel == 0 ? 1.0f : -1.0f));

        return block;
    }

    // The host's life cycle, watched from inside a processor that records each call.
    class HostLifecycleTest : public testing::Test
    {
    protected:
        // The fixture and the processors share ownership, so a processor can still record its
        // deletion and the test can read that afterwards.
        std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
        // Captures the fixture, so a HostedPlugin built with it must not outlive the test; the
        // tests keep theirs as locals.
        ProcessorFactory factory = [this] { return std::make_unique<RecordingProcessor> (log); };

        void processBlockOf (HostedPlugin& plugin, int numSamples)
        {
            auto block = rampBlock (numSamples);
            plugin.process (block);
        }
    };
}

TEST_F (HostLifecycleTest, DescribingBuildsAndDeletesOneTemporaryProcessorAndFindsOnlyStereoStems)
{
    const auto description = describePlugin (factory);

    // One processor answers every question, and without a prepare entry: the stem pairs are tried
    // on an unprepared processor.
    EXPECT_THAT (*log, ElementsAre ("created", "deleted"));
    EXPECT_EQ (description.name, "Recorder");
    EXPECT_EQ (description.mainInputChannels, 2);
    EXPECT_EQ (description.mainOutputChannels, 2);
    ASSERT_EQ (description.supportedStemPairs.size(), 1u);
    EXPECT_EQ (description.supportedStemPairs.front(), stereoStems);
}

TEST_F (HostLifecycleTest, InitialisesAtTheHostRateWith1024SampleBlocksAndPreparesAgainOnlyBeforeALongerBlock)
{
    HostedPlugin plugin (factory);
    ASSERT_TRUE (plugin.initialise (44100.0).wasOk());
    processBlockOf (plugin, 512);
    processBlockOf (plugin, 1024);
    processBlockOf (plugin, 2048);
    processBlockOf (plugin, 1500);

    // 2048 exceeds the prepared 1024 and forces a second prepare, with no release in between. 1500
    // then fits, so the prepared size does not shrink again.
    EXPECT_THAT (*log, ElementsAre ("created", "prepare 44100 1024", "process 512", "process 1024",
                           "prepare 44100 2048", "process 2048", "process 1500"));
    EXPECT_EQ (plugin.getProcessor().getBlockSize(), 2048);
}

TEST_F (HostLifecycleTest, InitialisingAgainPreparesForTheLongestBlockSeen)
{
    HostedPlugin plugin (factory);
    ASSERT_TRUE (plugin.initialise (44100.0).wasOk());
    processBlockOf (plugin, 4096);
    plugin.uninitialise();
    // Drops the first cycle, its release included, so only the second initialise is matched below.
    log->clear();

    ASSERT_TRUE (plugin.initialise (96000.0).wasOk());

    // No created entry: the same processor is prepared again, and the 4096 seen earlier outlasts
    // the release instead of falling back to 1024.
    EXPECT_THAT (*log, ElementsAre ("prepare 96000 4096"));
    EXPECT_EQ (plugin.getProcessor().getSampleRate(), 96000.0);
}

TEST_F (HostLifecycleTest, BypassPassesAudioThroughWithoutCallingProcessBlock)
{
    HostedPlugin plugin (factory);
    ASSERT_TRUE (plugin.initialise (48000.0).wasOk());
    const auto input = rampBlock (256);

    plugin.setBypassed (true);
    // Copied because process works in place and the input is needed for the comparison.
    auto bypassed = input;
    plugin.process (bypassed);
    EXPECT_EQ (plugin.hostValue (HostedPlugin::bypassParameterId), 1.0f);

    // Switched on by setBypassed and off through the host parameter, so both must reach the same
    // state.
    plugin.setHostValue (HostedPlugin::bypassParameterId, 0.0f);
    auto engaged = input;
    plugin.process (engaged);

    // Two blocks went in but one was recorded: the bypassed block did not reach processBlock.
    EXPECT_THAT (*log, ElementsAre ("created", "prepare 48000 1024", "process 256"));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            ASSERT_EQ (bypassed.getSample (channel, i), input.getSample (channel, i));
            ASSERT_EQ (engaged.getSample (channel, i), 0.5f * input.getSample (channel, i));
        }
}

TEST_F (HostLifecycleTest, RefusedStemsReleaseThePreparedProcessorAndFail)
{
    HostedPlugin plugin (factory);
    ASSERT_TRUE (plugin.initialise (48000.0).wasOk());

    const auto result = plugin.initialise (48000.0, { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() });

    EXPECT_TRUE (result.failed());
    EXPECT_FALSE (plugin.isInitialised());
    // The refusal also ends the earlier, valid preparation. The plug-in is still in scope, so no
    // deletion is logged yet.
    EXPECT_THAT (*log, ElementsAre ("created", "prepare 48000 1024", "release"));
}

TEST_F (HostLifecycleTest, UninitialisingReleasesOnceAndOnlyWhenPrepared)
{
    {
        // The inner scopes run the destructors before the log is read. This instance was never
        // prepared, so its log goes straight from created to deleted.
        HostedPlugin neverInitialised (factory);
    }
    {
        HostedPlugin plugin (factory);
        ASSERT_TRUE (plugin.initialise (48000.0).wasOk());
        // The destructor follows at the end of this scope and must not release a second time.
        plugin.uninitialise();
    }

    EXPECT_THAT (*log, ElementsAre ("created", "deleted", "created", "prepare 48000 1024", "release", "deleted"));
}

// The same life cycle with the plug-in's own processor.
class CorvanLimitHostTest : public testing::Test
{
protected:
    // A value on every parameter that differs from its default; discrete ones move by one step.
    static float movedValue (const juce::AudioProcessorParameter& parameter)
    {
        const auto defaultValue = parameter.getDefaultValue();
        const auto steps = parameter.getNumSteps();

        if (parameter.isDiscrete() && steps > 1)
        {
            // Values are normalised, so n steps lie 1 / (n - 1) apart. With three steps a default
            // of 0.5 moves up to 1.0, while a default of 1.0 has no room above and moves down to
            // 0.5.
            const auto step = 1.0f / (float) (steps - 1);
            return defaultValue + step <= 1.0f ? defaultValue + step : defaultValue - step;
        }

        // Crosses to the other side of the middle, at least 0.3 away from the default: 0.0 becomes
        // 0.8, and 0.5 becomes 0.2.
        return defaultValue < 0.5f ? 0.8f : 0.2f;
    }

    HostedPlugin plugin;
};

TEST_F (CorvanLimitHostTest, RegistersThePluginParametersUnderTheirIdsBesideItsOwnBypass)
{
    const auto ids = plugin.hostParameterIds();
    const auto description = describePlugin();

    // The plug-in's 32 parameters come first and in order, so the host's bypass is at index 32.
    ASSERT_EQ (ids.size(), 33);
    EXPECT_EQ (ids[32], HostedPlugin::bypassParameterId);
    ASSERT_EQ (description.parameters.size(), 32u);

    for (size_t i = 0; i < description.parameters.size(); ++i)
    {
        const auto& parameter = description.parameters[i];
        EXPECT_EQ (ids[(int) i], parameter.id);
        EXPECT_EQ (plugin.hostValue (parameter.id), parameter.defaultValue) << parameter.id;
    }
}

TEST_F (CorvanLimitHostTest, ChunkSavedRightAfterHostChangesRestoresEveryValueIntoANewInstance)
{
    ASSERT_TRUE (plugin.initialise (48000.0).wasOk());
    const auto ids = plugin.hostParameterIds();

    // Saved at once: a value the host set a moment ago must be in the chunk.
    for (const auto& id : ids)
    {
        if (id != HostedPlugin::bypassParameterId)
        {
            ASSERT_TRUE (plugin.setHostValue (id, movedValue (*plugin.findParameter (id))));
        }
    }

    const auto chunk = plugin.saveChunk();

    HostedPlugin second;
    ASSERT_TRUE (second.initialise (48000.0).wasOk());
    second.restoreChunk (chunk);

    for (const auto& id : ids)
    {
        if (id == HostedPlugin::bypassParameterId)
        {
            continue;
        }

        // Read back from the first instance, because a parameter may round what the host sets to a
        // legal value. The check that it differs from the default keeps a restore that does
        // nothing from passing.
        const auto expected = plugin.findParameter (id)->getValue();
        EXPECT_NE (expected, plugin.findParameter (id)->getDefaultValue()) << id;
        EXPECT_FLOAT_EQ (second.hostValue (id), expected) << id;
        // The host's value and the plug-in's own parameter are checked separately, since a restore
        // could update one without the other.
        EXPECT_FLOAT_EQ (second.findParameter (id)->getValue(), expected) << id;
    }
}

TEST_F (CorvanLimitHostTest, ChunkThatHoldsNoTreeLeavesTheHostValuesAlone)
{
    const auto* id = "stereoRelease";
    plugin.setHostValue (id, 0.7f);
    const auto before = plugin.hostValue (id);

    // No tree: its leading type name reads as empty.
    const char garbage[] = "\0\x02not a state tree";
    // sizeof takes in the zero at the front and the closing one, where strlen would stop at 0. The
    // empty block after it covers a chunk without any data.
    plugin.restoreChunk (juce::MemoryBlock (garbage, sizeof (garbage)));
    plugin.restoreChunk (juce::MemoryBlock());

    EXPECT_EQ (plugin.hostValue (id), before);
}

TEST_F (CorvanLimitHostTest, HostHearsParameterChangesMadeInsideThePlugin)
{
    auto* parameter = plugin.findParameter ("outGain");
    ASSERT_NE (parameter, nullptr);

    parameter->setValueNotifyingHost (0.25f);

    // The change starts at the parameter, not at setHostValue, so the host's value can only match
    // if the plug-in's notification arrived.
    EXPECT_FLOAT_EQ (plugin.hostValue ("outGain"), parameter->getValue());
}

TEST_F (CorvanLimitHostTest, EditorOpensOnceClosesAndOpensAnew)
{
    auto& processor = plugin.getProcessor();
    auto* editor = plugin.openEditor();

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (plugin.openEditor(), editor);
    EXPECT_EQ (processor.getActiveEditor(), editor);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);

    plugin.closeEditor();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);

    // Not compared with the first editor's address, which the allocator may hand out again.
    EXPECT_NE (plugin.openEditor(), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), plugin.getEditor());
}

TEST_F (CorvanLimitHostTest, ProcessesEveryBlockSizeAHostHandsOverWithFiniteOutput)
{
    ASSERT_TRUE (plugin.initialise (44100.0).wasOk());

    // Initialising prepares for 1024, so 3000 forces a new preparation in the middle, and 17
    // checks that a short block still works after it.
    for (const auto numSamples : { 1, 31, 512, 1024, 3000, 17 })
    {
        auto block = rampBlock (numSamples);
        plugin.process (block);

        EXPECT_GE (plugin.getPreparedBlockSize(), numSamples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (channel, i))) << numSamples;
    }
}

TEST_F (CorvanLimitHostTest, BypassedAudioComesOutAsLateAsTheReportedLatency)
{
    ASSERT_TRUE (plugin.initialise (48000.0).wasOk());
    const auto latency = plugin.getProcessor().getLatencySamples();
    ASSERT_GT (latency, 0);

    // Bypassed before the first block, so no earlier audio is in the delay and the output must
    // begin with silence.
    plugin.setBypassed (true);
    const auto input = rampBlock (256);
    auto bypassed = input;
    plugin.process (bypassed);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto expected = i < latency ? 0.0f : input.getSample (channel, i - latency);
            ASSERT_EQ (bypassed.getSample (channel, i), expected) << channel << " " << i;
        }
}
