// State chunks as a damaged or hostile project hands them to the shipped VST3 and LV2.
#include "support/HostileChunks.h"
#include "support/PluginHosting.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The ceiling's range: a normalised value maps to start + value * (end - start), snapped to the interval.
    constexpr float ceilingStart = 0.031622775f;
    constexpr float ceilingEnd = 1.0f;
    constexpr float ceilingInterval = 0.01f;

    class UntrustedStateBinaryTest : public testing::TestWithParam<hosting::Format>
    {
    protected:
        static void SetUpTestSuite() { loader = std::make_unique<hosting::PluginLoader>(); }
        static void TearDownTestSuite() { loader.reset(); }

        std::unique_ptr<juce::AudioPluginInstance> load()
        {
            auto result = loader->loadPreparedCorvanLimit (GetParam(), sampleRate, blockSize);
            EXPECT_NE (result.instance, nullptr) << result.error;
            return std::move (result.instance);
        }

        juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& instance, const juce::String& id) const
        {
            auto* found = hosting::findParameterById (instance, hosting::hostedParameterId (GetParam(), hosting::corvanLimitLv2Uri, id));
            EXPECT_NE (found, nullptr) << id;
            return *found;
        }

        // Parameter values reach an LV2 plug-in with the audio: hosts play a block before they save or read back.
        static juce::AudioBuffer<float> play (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
        {
            return hosting::render (instance, input, blockSize);
        }

        static void playSilence (juce::AudioPluginInstance& instance) { play (instance, testsignals::silence (2, blockSize)); }

        // The plug-in's own chunk without what the VST3 wrapper appends to it.
        juce::MemoryBlock treeOnly (const juce::MemoryBlock& chunk) const
        {
            juce::MemoryOutputStream stream;
            juce::ValueTree::readFromData (chunk.getData(), chunk.getSize()).writeToStream (stream);
            return stream.getMemoryBlock();
        }

        static inline std::unique_ptr<hosting::PluginLoader> loader;
    };
}

TEST_P (UntrustedStateBinaryTest, ChunksThatAreNotOneBoundedTreeChangeNothing)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    parameter (*instance, "outGain").setValueNotifyingHost (0.3f);
    playSilence (*instance);
    const auto before = hosting::savePluginChunk (*instance, GetParam());
    ASSERT_GT (before.getSize(), 0u);

    for (const auto& [label, chunk] : hostilechunks::unreadableChunks (treeOnly (before)))
    {
        SCOPED_TRACE (label);
        hosting::restorePluginChunk (*instance, GetParam(), chunk);
        playSilence (*instance);

        EXPECT_EQ (hosting::savePluginChunk (*instance, GetParam()), before);
        EXPECT_NEAR (parameter (*instance, "outGain").getValue(), 0.3f, 1.0e-3f);
    }
}

// JUCE writes a type spelt with an overlong form back cut short; an edit made after restoring one must still reach
// the host's next chunk.
TEST_P (UntrustedStateBinaryTest, AnEditAfterRestoringAnOverlongTypeSurvivesTheNextSave)
{
    const auto instance = load();
    const auto reloaded = load();
    ASSERT_TRUE (instance != nullptr && reloaded != nullptr);

    hosting::restorePluginChunk (*instance, GetParam(), hostilechunks::bytes ({ 0xc1, 0xb2, 0, 0, 0 }));
    // About -12 dB: the gain range's skew puts 0 dB at mid-travel.
    constexpr float edited = 0.25f;
    parameter (*instance, "outGain").setValueNotifyingHost (edited);
    playSilence (*instance);

    hosting::restorePluginChunk (*reloaded, GetParam(), hosting::savePluginChunk (*instance, GetParam()));
    playSilence (*reloaded);

    EXPECT_NEAR (parameter (*reloaded, "outGain").getValue(), edited, 1.0e-4f);
}

// A switch restored as 0.37 saves the same from an instance whose switch had been switched off and saved as from one
// whose switch was on: the host's chunk does not depend on what the instance held before.
TEST_P (UntrustedStateBinaryTest, ASwitchOffItsStepsSavesTheSameWhateverItHeldBefore)
{
    const auto source = load();
    const auto wasOff = load();
    const auto wasOn = load();
    ASSERT_TRUE (source != nullptr && wasOff != nullptr && wasOn != nullptr);

    playSilence (*source);
    const auto chunk = hostilechunks::withParameterValue (treeOnly (hosting::savePluginChunk (*source, GetParam())), "stereoClipping", 0.37);

    parameter (*wasOff, "stereoClipping").setValueNotifyingHost (1.0f);
    playSilence (*wasOff);
    parameter (*wasOff, "stereoClipping").setValueNotifyingHost (0.0f);
    playSilence (*wasOff);
    hosting::savePluginChunk (*wasOff, GetParam());
    parameter (*wasOn, "stereoClipping").setValueNotifyingHost (1.0f);
    playSilence (*wasOn);

    for (auto* instance : { wasOff.get(), wasOn.get() })
    {
        hosting::restorePluginChunk (*instance, GetParam(), chunk);
        playSilence (*instance);
        EXPECT_EQ (parameter (*instance, "stereoClipping").getValue(), 0.0f);
    }

    EXPECT_EQ (treeOnly (hosting::savePluginChunk (*wasOff, GetParam())), treeOnly (hosting::savePluginChunk (*wasOn, GetParam())));
}

struct NonFiniteCase
{
    const char* parameterId;
    const char* storedText;
};

class UntrustedValueBinaryTest : public UntrustedStateBinaryTest
{
protected:
    static inline const NonFiniteCase cases[] {
        { "outGain", "nan" },
        { "stereoDryWet", "nan" },
        { "stereoCeiling", "nan" },
        { "stereoRelease", "nan" },
        { "stereoCeiling", "inf" },
    };
};

// Taken as it is, "nan" would give NaN output (output gain, dry/wet), output past the ceiling (ceiling), and NaN or
// silence that outlasts a valid restore (dry/wet, release).
TEST_P (UntrustedValueBinaryTest, ANonFiniteValueKeepsTheCurrentOneAndTheOutputStaysFiniteWithinTheCeiling)
{
    const auto loud = testsignals::whiteNoise (sampleRate, 0.0, 0.5, 3);

    for (const auto& [id, storedText] : cases)
    {
        SCOPED_TRACE (juce::String (id) + " = " + storedText);
        const auto source = load();
        const auto instance = load();
        ASSERT_TRUE (source != nullptr && instance != nullptr);

        parameter (*source, "inGain").setValueNotifyingHost (0.7f);
        playSilence (*source);
        const auto chunk = hostilechunks::withParameterValue (treeOnly (hosting::savePluginChunk (*source, GetParam())), id, storedText);

        constexpr float current = 0.3f;
        parameter (*instance, id).setValueNotifyingHost (current);
        playSilence (*instance);

        hosting::restorePluginChunk (*instance, GetParam(), chunk);
        const auto output = play (*instance, loud);

        EXPECT_NEAR (parameter (*instance, id).getValue(), current, 1.0e-3f);
        EXPECT_NEAR (parameter (*instance, "inGain").getValue(), 0.7f, 1.0e-3f);

        const auto ceiling = juce::String (id) == "stereoCeiling"
                                 ? ceilingStart + current * (ceilingEnd - ceilingStart) + ceilingInterval / 2
                                 : ceilingEnd;

        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                const auto sample = output.getSample (channel, i);
                ASSERT_TRUE (std::isfinite (sample)) << "channel " << channel << " sample " << i;
                ASSERT_LE (std::abs (sample), ceiling) << "channel " << channel << " sample " << i;
            }

        EXPECT_GT (output.getRMSLevel (0, 0, output.getNumSamples()), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, UntrustedStateBinaryTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2),
    [] (const testing::TestParamInfo<hosting::Format>& format) { return hosting::formatName (format.param).toStdString(); });
INSTANTIATE_TEST_SUITE_P (Formats, UntrustedValueBinaryTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2),
    [] (const testing::TestParamInfo<hosting::Format>& format) { return hosting::formatName (format.param).toStdString(); });
