#include "chain/ProcessorRig.h"
#include "dsp/LatencyDelay.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

// The host's Bypass inside the processor: the delay that keeps the bypassed signal as late as the processed one,
// and what the processor publishes while bypassed.
namespace
{
    constexpr int delayInSamples = 4;

    // Processed and bypassed blocks of every awkward length, longer and shorter than the delay's history.
    const int blockLengths[] = { 1, 3, 0, 63, 64, 65, 200, 2, 129 };
}

// Whatever the lengths of the blocks and whichever path they take, every bypassed sample is the input exactly
// delayInSamples earlier, the samples of processed blocks included.
TEST (LatencyDelay, DelaysExactlyAcrossBlocksOfAnyLengthAndBothPaths)
{
    const auto input = testsignals::pinkNoiseWithPeak (2000, 1.0f, 11);
    LatencyDelay delay;
    int start = 0;

    for (int index = 0; start < input.getNumSamples(); ++index)
    {
        const auto length = juce::jmin (blockLengths[(size_t) index % std::size (blockLengths)], input.getNumSamples() - start);
        auto block = testsignals::slice (input, start, length);
        const auto bypassed = index % 3 != 1;

        if (bypassed)
            delay.delay (block, delayInSamples);
        else
            delay.remember (block);

        for (int channel = 0; bypassed && channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
            {
                const auto source = start + i - delayInSamples;
                ASSERT_EQ (block.getSample (channel, i), source < 0 ? 0.0f : input.getSample (channel, source))
                    << "block " << index << ", sample " << i;
            }

        start += length;
    }
}

TEST (LatencyDelay, HoldsTheLatencyReportedAtEveryRate)
{
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ProcessorRig rig;
        rig.prepare (rate, 512);
        EXPECT_GT (rig.processor.getLatencySamples(), 0) << rate;
        EXPECT_LE (rig.processor.getLatencySamples(), LatencyDelay::maximumDelay) << rate;
    }
}

// The meters, the analyser and the loudness read-out show what is heard, so bypassed blocks leave them as they
// were, although the chain runs on.
TEST (ProcessorBypass, PublishesNothingWhileBypassed)
{
    ProcessorRig rig;
    rig.prepare (48000.0, 512);
    auto& processor = rig.processor;
    const auto programme = testsignals::pinkNoiseWithPeak (512 * 120, 2.0f, 5);
    juce::MidiBuffer midi;

    for (int index = 0; index < 60; ++index)
        rig.process (testsignals::slice (programme, index * 512, 512));

    const float published[] = { processor.inputLevelLeft.load(), processor.inputLevelRight.load(), processor.outputLevelLeft.load(),
        processor.outputLevelRight.load(), processor.gainReduction.load(), processor.currentLoudness.load() };
    const auto blocksWaiting = processor.outputAnalyzerFifo.getNumCompleteBlocksAvailable();
    const auto batchSlot = processor.loudnessBlockCounter;

    for (int index = 60; index < 120; ++index)
    {
        auto block = testsignals::slice (programme, index * 512, 512);
        block.applyGain (0.1f); // other levels than before, which a meter would show
        processor.processBlockBypassed (block, midi);
    }

    const float after[] = { processor.inputLevelLeft.load(), processor.inputLevelRight.load(), processor.outputLevelLeft.load(),
        processor.outputLevelRight.load(), processor.gainReduction.load(), processor.currentLoudness.load() };

    for (size_t i = 0; i < std::size (published); ++i)
        EXPECT_EQ (after[i], published[i]) << "value " << i;

    EXPECT_EQ (processor.outputAnalyzerFifo.getNumCompleteBlocksAvailable(), blocksWaiting);
    EXPECT_EQ (processor.inputAnalyzerFifo.getNumCompleteBlocksAvailable(), blocksWaiting);
    EXPECT_EQ (processor.loudnessBlockCounter, batchSlot);
}
