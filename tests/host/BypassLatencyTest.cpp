#include "support/PluginHosting.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The host's Bypass through the built VST3 and LV2: a host compensates the reported latency whether or not the
// plug-in is bypassed, so the bypassed signal must leave exactly as late as the processed one, and a switch either
// way must go on from where the audio was.
namespace
{
    constexpr int blockSize = 256;
    constexpr int numBlocks = 40;

    // Bypassed in blocks 8 to 15, 24 to 27 and 32, processed in the others: switches both ways, after long and
    // after short stretches.
    bool bypassedBlock (int index)
    {
        return (index >= 8 && index < 16) || (index >= 24 && index < 28) || index == 32;
    }

    struct BypassCase
    {
        hosting::Format format;
        double rate;
    };

    std::ostream& operator<< (std::ostream& stream, const BypassCase& c)
    {
        return stream << hosting::formatName (c.format) << " " << c.rate;
    }

    // Streams the input through in host blocks, each block bypassed or not as bypassedBlock says, as a host whose
    // Bypass is switched between blocks would.
    juce::AudioBuffer<float> renderSwitching (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
        const std::function<bool (int)>& bypassedBlock)
    {
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        auto* bypass = instance.getBypassParameter();

        for (int start = 0, index = 0; start < output.getNumSamples(); start += blockSize, ++index)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                juce::jmin (blockSize, output.getNumSamples() - start));
            const auto bypassed = bypassedBlock (index);
            bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
            midi.clear();

            if (bypassed)
                instance.processBlockBypassed (block, midi);
            else
                instance.processBlock (block, midi);
        }

        return output;
    }
}

class BypassLatencyTest : public testing::TestWithParam<BypassCase>
{
protected:
    void SetUp() override
    {
        auto loaded = loader.loadPreparedCorvanLimit (GetParam().format, GetParam().rate, blockSize);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        instance = std::move (loaded.instance);
        ASSERT_NE (instance->getBypassParameter(), nullptr);

        // The VST3 host reads the latency when it prepares, the LV2 host from the plug-in's latency port after
        // each run; both know it after one processed block.
        hosting::render (*instance, testsignals::silence (2, blockSize), blockSize);
        hosting::runMessageLoopFor (50);
        latency = instance->getLatencySamples();
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    hosting::PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    int latency = 0;
};

TEST_P (BypassLatencyTest, BypassedAudioLeavesUnchangedExactlyTheReportedLatencyLate)
{
    ASSERT_GT (latency, 0);
    juce::AudioBuffer<float> input (2, 8 * blockSize);
    juce::Random random (3);
    testsignals::fillUniformNoise (input, random, 2.0f);

    // The silence processed in SetUp is still in the history.
    const auto output = renderSwitching (*instance, input, [] (int) { return true; });

    EXPECT_EQ (hosting::maximumDifference (output, testsignals::delayed (input, latency)), 0.0f);
}

// A quiet tone, which the limiter leaves alone: the processed signal is the tone through the oversampler's filters,
// the bypassed one the tone itself, both as late as the reported latency, so either differs from the delayed tone
// by no more than the filters' ripple, also in the blocks just after a switch.
TEST_P (BypassLatencyTest, SwitchingEitherWayGoesOnWithoutAJump)
{
    constexpr float amplitude = 0.1f;
    constexpr float filterRipple = 1.0e-4f; // -80 dBFS; a one-sample jump of this tone is over 0.006
    constexpr double frequency = 441.0;
    juce::AudioBuffer<float> input (2, numBlocks * blockSize);

    for (int i = 0; i < input.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / GetParam().rate + channel));

    const auto output = renderSwitching (*instance, input, bypassedBlock);
    const auto expected = testsignals::delayed (input, latency);

    for (int block = 0; block < numBlocks; ++block)
        for (int channel = 0; channel < 2; ++channel)
            for (int i = block * blockSize; i < (block + 1) * blockSize; ++i)
            {
                const auto error = std::abs (output.getSample (channel, i) - expected.getSample (channel, i));

                if (bypassedBlock (block))
                {
                    ASSERT_EQ (error, 0.0f) << "bypassed block " << block << ", sample " << i;
                }
                else if (i >= blockSize) // the first block starts from silence
                {
                    ASSERT_LE (error, filterRipple) << "processed block " << block << ", sample " << i;
                }
            }
}

// While bypassed the chain goes on with the input, so after a switch back it limits exactly as a twin that was
// never bypassed, from the first sample on.
TEST_P (BypassLatencyTest, ProcessesAfterBypassExactlyAsWithoutIt)
{
    hosting::PluginLoader twinLoader;
    auto twin = twinLoader.loadPreparedCorvanLimit (GetParam().format, GetParam().rate, blockSize);
    ASSERT_NE (twin.instance, nullptr) << twin.error;
    hosting::render (*twin.instance, testsignals::silence (2, blockSize), blockSize);

    // Loud noise, well over the threshold, so the stages work throughout.
    juce::AudioBuffer<float> input (2, numBlocks * blockSize);
    juce::Random random (5);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (channel, i, random.nextFloat() * 3.0f - 1.5f);

    const auto switched = renderSwitching (*instance, input, bypassedBlock);
    const auto uninterrupted = renderSwitching (*twin.instance, input, [] (int) { return false; });
    twin.instance->releaseResources();

    for (int block = 0; block < numBlocks; ++block)
    {
        if (bypassedBlock (block))
            continue;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = block * blockSize; i < (block + 1) * blockSize; ++i)
                ASSERT_EQ (switched.getSample (channel, i), uninterrupted.getSample (channel, i)) << "block " << block << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndRates, BypassLatencyTest,
    testing::Values (BypassCase { hosting::Format::vst3, 44100.0 }, BypassCase { hosting::Format::vst3, 48000.0 },
        BypassCase { hosting::Format::vst3, 96000.0 }, BypassCase { hosting::Format::lv2, 44100.0 },
        BypassCase { hosting::Format::lv2, 48000.0 }, BypassCase { hosting::Format::lv2, 96000.0 }));
