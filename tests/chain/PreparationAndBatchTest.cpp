/*
 * Checks what preparing the processor sizes and resets, and how output blocks are gathered into
 * loudness batches. The preparation tests read the processor's members straight after preparing
 * and compare them with values worked out beforehand. The batch tests push pink noise through a
 * rig, collect the output and hand the same samples to a separate analyser when a batch is full.
 * Both analysers carry state from batch to batch, so the reference has to be prepared, reset and
 * fed in step with the processor, or the exact comparisons fail.
 */
#include "chain/ProcessorRig.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    // Finds a ramp's length by running it to the end. The smoother is taken by value, so the
    // processor's own keeps its value and target. Aiming one above the current value gives a
    // settled smoother something to ramp to; one without a ramp length returns 0.
    int rampSteps (juce::LinearSmoothedValue<float> smoother)
    {
        smoother.setTargetValue (smoother.getCurrentValue() + 1.0f);
        int steps = 0;

        while (smoother.isSmoothing())
        {
            smoother.getNextValue();
            ++steps;
        }

        return steps;
    }
}

struct PreparationCase
{
    double hostRate;
    int gainRampSteps;
    int makeUpRampSteps;
    float keyB0; // 20 Hz high-pass at twice the host rate
};

class PreparationTest : public testing::TestWithParam<PreparationCase>
{
};

TEST_P (PreparationTest, SizesEverythingForTwiceTheHostRateAndBlock)
{
    const auto& param = GetParam();
    ProcessorRig rig;
    // Set before preparing, so the input smoother has to start at 0.5 instead of ramping there
    // from 1. The output gain is left at its default, hence the 1 expected of its smoother below.
    rig.set ("inGain", 0.5f);
    rig.prepare (param.hostRate, 1024);
    const auto& processor = rig.processor;

    EXPECT_EQ (processor.limiterChain.oversampledRate, 2.0 * param.hostRate);
    EXPECT_EQ (processor.currentSampleRate.load(), param.hostRate);

    for (const auto* buffer : { &processor.processingBuffer, &processor.dryBuffer })
    {
        EXPECT_EQ (buffer->getNumChannels(), 2);
        EXPECT_EQ (buffer->getNumSamples(), 2048);
    }

    // Loudness is measured at the host rate, so nothing is doubled here: 50 blocks of 1024 samples
    // make 51200.
    EXPECT_EQ (processor.loudnessBatchBuffer.getNumChannels(), 2);
    EXPECT_EQ (processor.loudnessBatchBuffer.getNumSamples(), 51200);

    EXPECT_EQ (rampSteps (processor.inputGainSmoother), param.gainRampSteps);
    EXPECT_EQ (rampSteps (processor.outputGainSmoother), param.gainRampSteps);
    EXPECT_EQ (processor.inputGainSmoother.getCurrentValue(), 0.5f);
    EXPECT_EQ (processor.outputGainSmoother.getCurrentValue(), 1.0f);

    // 88 steps at 88200 Hz and 96 steps at 96000 Hz both last about a millisecond.
    for (const auto* makeUp : { &processor.limiterChain.stereoMakeUpGain, &processor.limiterChain.midMakeUpGain,
             &processor.limiterChain.sideMakeUpGain })
        EXPECT_EQ (rampSteps (*makeUp), param.makeUpRampSteps);

    EXPECT_FLOAT_EQ (processor.limiterChain.stereoSideChainFilter[0].b0, param.keyB0);
    EXPECT_FLOAT_EQ (processor.limiterChain.midSideChainFilter.b0, param.keyB0);

    // The oversampler's whole-sample latency, reported so that the host can line other paths up with ours.
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    // Factor 1 stands for one doubling of the rate, and the last argument asks for a whole-sample
    // latency. The expected figure holds only while these arguments match the processor's own
    // oversampler.
    reference.initProcessing (1024);
    EXPECT_EQ (processor.getLatencySamples(), juce::roundToInt (reference.getLatencyInSamples()));
    EXPECT_GT (processor.getLatencySamples(), 0);
}

// For 44100 Hz the same formula has K = tan (pi 20 / 88200) = 0.00071238, and 1 / 1.00142527 gives
// 0.998577.
INSTANTIATE_TEST_SUITE_P (HostRates, PreparationTest,
    testing::Values (PreparationCase { 44100.0, 8, 88, 0.99857676f },
        // K = tan (pi 20 / 96000), c = 1 / (1 + 2K + K^2)
        PreparationCase { 48000.0, 9, 96, 0.99869229f }));

// The loudness batch: 50 consecutive blocks of any length, analysed exactly as they came out. Each read-out is
// compared with an engine of its own fed the same output samples.
class LoudnessBatchTest : public testing::Test
{
protected:
    static constexpr double rate = 48000.0;

    void SetUp() override
    {
        // Eight seconds are 384000 samples, more than any test here reads; processBlock moves on
        // through them and does not wrap round.
        programme = testsignals::pinkNoiseWithPeak ((int) rate * 8, 0.3f);
    }

    // Prepares the processor, and the engine it is compared with for batches of fifty of its longest blocks.
    void prepare (int maximumBlock)
    {
        rig.prepare (rate, maximumBlock);
        reference.prepare (rate, 2, 50 * maximumBlock);
    }

    // Processes the next block of the programme and appends the output to the expected batch.
    void processBlock (int length)
    {
        const auto output = rig.process (testsignals::slice (programme, position, length));
        position += length;
        // The resize has to keep its contents, because the batch's earlier blocks lie in front of
        // the new one.
        collected.setSize (2, collectedLength + length, true, true, true);

        for (int channel = 0; channel < 2; ++channel)
            collected.copyFrom (channel, collectedLength, output, channel, 0, length);

        collectedLength += length;
    }

    // Closes the expected batch: call it once for each batch the processor completes. It empties
    // the collection, while the analyser keeps its history for the next batch.
    float referenceLoudness()
    {
        reference.process (collected, collectedLength);
        collectedLength = 0;
        return reference.momentaryLoudness;
    }

    ProcessorRig rig;
    LoudnessAnalyzer reference;
    juce::AudioBuffer<float> programme;
    juce::AudioBuffer<float> collected { 2, 0 };
    int collectedLength = 0;
    int position = 0;
};

TEST_F (LoudnessBatchTest, ShorterBlocksThanPreparedStillMakeBatchesOfFiftyBlocks)
{
    prepare (1024);

    for (int batch = 0; batch < 2; ++batch)
    {
        for (int block = 0; block < 49; ++block)
            processBlock (256);

        // Read after 49 blocks, so that the change seen below can only come from the fiftieth.
        const auto before = rig.processor.currentLoudness.load();
        processBlock (256);
        const auto expected = referenceLoudness();

        // Shows that a real level was measured; two analysers stuck at a floor would agree as
        // well.
        EXPECT_GT (expected, -60.0f);
        EXPECT_NE (rig.processor.currentLoudness.load(), before) << "batch " << batch;
        EXPECT_EQ (rig.processor.currentLoudness.load(), expected) << "batch " << batch;
    }
}

TEST_F (LoudnessBatchTest, BlocksOfVaryingLengthAreAnalysedExactlyAsTheyCameOut)
{
    prepare (1024);
    const int lengths[] = { 256, 1024, 1, 0, 700, 64, 1023 };

    for (int batch = 0; batch < 3; ++batch)
    {
        // 50 leaves a remainder of 1 when divided by the seven lengths, so the batches start at
        // 256, 1024 and 1 samples in turn. The zero-length blocks count towards the fifty although
        // they add no samples.
        for (int block = 0; block < 50; ++block)
            processBlock (lengths[(size_t) (batch * 50 + block) % std::size (lengths)]);

        EXPECT_EQ (rig.processor.currentLoudness.load(), referenceLoudness()) << "batch " << batch;
    }
}

TEST_F (LoudnessBatchTest, PreparingAgainDuringABatchStartsTheBatchAgain)
{
    rig.prepare (rate, 512);

    for (int block = 0; block < 20; ++block)
        processBlock (512);

    // The wrapper prepares again before a longer block; what was collected belongs to the cleared measurement.
    prepare (1024);
    collectedLength = 0;

    for (int block = 0; block < 49; ++block)
    {
        processBlock (1024);
        // Had the 20 earlier blocks still counted, a read-out would show up at block 29, the
        // fiftieth in all.
        ASSERT_EQ (rig.processor.currentLoudness.load(), LoudnessAnalyzer::noMeasurement) << "block " << block;
    }

    processBlock (1024);
    EXPECT_EQ (rig.processor.currentLoudness.load(), referenceLoudness());
}

TEST_F (LoudnessBatchTest, ResetRequestIsServedAtTheEndOfTheBatchInProgress)
{
    prepare (512);

    for (int block = 0; block < 50; ++block)
        processBlock (512);

    // The result is not needed, but the reference must take in the first batch to keep the
    // processor's history, and the collection must be emptied.
    referenceLoudness();

    for (int block = 0; block < 25; ++block)
        processBlock (512);

    rig.processor.loudnessMeter.resetRequested.store (true);

    for (int block = 0; block < 24; ++block)
        processBlock (512);

    EXPECT_TRUE (rig.processor.loudnessMeter.resetRequested.load());
    processBlock (512);
    EXPECT_FALSE (rig.processor.loudnessMeter.resetRequested.load());

    // Resetting before the analysis matches the processor: the 25 blocks collected before the
    // request still belong to the batch measured afresh.
    reference.reset();
    EXPECT_EQ (rig.processor.currentLoudness.load(), referenceLoudness());
}

TEST_F (LoudnessBatchTest, TwoInstancesKeepBatchesOfTheirOwn)
{
    ProcessorRig first, second;
    first.prepare (rate, 256);
    second.prepare (rate, 256);
    const auto block = testsignals::slice (programme, 0, 256);

    for (int i = 0; i < 10; ++i)
        first.process (block);

    // The first instance is ten blocks ahead, so its fiftieth block falls at i = 49 and the
    // second's at i = 59. A shared counter would advance twice per turn and publish too early.
    for (int i = 10; i < 70; ++i)
    {
        first.process (block);
        second.process (block);

        EXPECT_EQ (first.processor.currentLoudness.load() != LoudnessAnalyzer::noMeasurement, i >= 49) << "block " << i;
        EXPECT_EQ (second.processor.currentLoudness.load() != LoudnessAnalyzer::noMeasurement, i >= 59) << "block " << i;
    }
}
