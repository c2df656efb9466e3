/*
 * Follows audio through the whole processor and checks what comes out: stereo width, soft clip and
 * ceiling, gain ramps, published levels, and blocks of unusual length. Most tests set parameters
 * on a ProcessorRig, prepare it and stream a test signal through, then compare the output with a
 * formula, a bound or a second rig. Whether a parameter is set before or after preparing matters,
 * since a gain changed afterwards is reached by a ramp. Upper bounds are mostly paired with a
 * lower one, because silence would pass them too.
 */
#include "chain/ProcessorRig.h"
#include "dsp/OutputShaping.h"
#include "processor/ParameterIds.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

using namespace ParameterIds;

namespace
{
    juce::String stereo (const char* suffix) { return section (stereoPrefix, suffix); }

    // 10 to the power of -1.5, which is -30 dB.
    constexpr float lowestCeiling = 0.031622775f;
}

// Width acts on the stereo pair before the limiter, in either mode. Left alone with silence on the right, the
// "Normal" units below every threshold pass the pair through linearly, so the right output is the left one scaled.
struct WidthCase
{
    float width;
    // With a left output of (e + h)L the ratio is (e - h) / (e + h): 1 when h is 0, 0 when h
    // equals e, and -1/3 when h is twice e.
    float rightPerLeft; // R = e(L + R) - h(L - R) with R = 0
    bool midSide;
};

class WidthTest : public testing::TestWithParam<WidthCase>
{
};

TEST_P (WidthTest, ScalesTheRightChannelAsTheWidthTableSays)
{
    const auto& param = GetParam();
    ProcessorRig rig;
    rig.set (limiterType, 1.0f);
    rig.set (midSideMode, param.midSide ? 1.0f : 0.0f);
    rig.set (stereo (widthSuffix), param.width);
    rig.prepare (48000.0, 512);

    auto input = testsignals::sineOfAmplitude (48000.0, 1000.0, 0.1f, 4096);
    // Only an empty right input reduces the width formula to one ratio that holds for every
    // sample.
    input.clear (1, 0, input.getNumSamples());
    const auto output = rig.stream (input, 512);

    // A silent output would meet any ratio, so the signal must be shown to get through first.
    ASSERT_GT (testsignals::peak (output), 0.04f);

    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (1, i), param.rightPerLeft * output.getSample (0, i), 2.0e-7f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (StereoAndMidSide, WidthTest,
    testing::Values (WidthCase { 0.5f, 0.0f, false }, WidthCase { 0.0f, 1.0f, false }, WidthCase { 1.0f, -1.0f / 3.0f, false },
        WidthCase { 0.5f, 0.0f, true }, WidthCase { 0.0f, 1.0f, true }, WidthCase { 1.0f, -1.0f / 3.0f, true }));

// The expected values fit 1.0090408 (1.5x - 0.5x^3). At 0.5 the bracket is 0.75 - 0.0625 = 0.6875,
// which gives 0.693716; at 1 it is 1, and from there on the curve stays flat.
TEST (OutputShaping, SoftClipFollowsTheCubicAndEndsAtPlusZeroPointZeroSevenEightDecibels)
{
    EXPECT_FLOAT_EQ (OutputShaping::softClip (0.5f), 0.69371557f);
    EXPECT_FLOAT_EQ (OutputShaping::softClip (-0.5f), -0.69371557f);
    EXPECT_FLOAT_EQ (OutputShaping::softClip (0.0f), 0.0f);

    for (const auto beyond : { 1.0f, 1.0001f, 4.0f, 1.0e6f })
    {
        EXPECT_FLOAT_EQ (OutputShaping::softClip (beyond), 1.0090408f) << beyond;
        EXPECT_FLOAT_EQ (OutputShaping::softClip (-beyond), -1.0090408f) << beyond;
    }

    // The soft clip alone ends above full scale, at 1.0090408, so a ceiling of 1 still needs the
    // clamp after it.
    EXPECT_EQ (OutputShaping::clampToCeiling (OutputShaping::softClip (2.0f), 1.0f), 1.0f);
    EXPECT_EQ (OutputShaping::clampToCeiling (-0.5f, 0.25f), -0.25f);
    EXPECT_EQ (OutputShaping::clampToCeiling (0.2f, 0.25f), 0.2f);
}

// Loud programme in every mode and type, with and without the soft clip: the lowest ceiling bounds every sample.
struct ChainVariant
{
    bool midSide;
    bool normalType;
};

class EveryVariantTest : public testing::TestWithParam<ChainVariant>
{
};

TEST_P (EveryVariantTest, LowestCeilingBoundsEverySampleWithAndWithoutSoftClip)
{
    for (const auto softClip : { false, true })
    {
        ProcessorRig rig;
        rig.set (midSideMode, GetParam().midSide ? 1.0f : 0.0f);
        rig.set (limiterType, GetParam().normalType ? 1.0f : 0.0f);
        rig.set (stereo (ceilingSuffix), lowestCeiling);
        rig.set (stereo (clippingSuffix), softClip ? 1.0f : 0.0f);
        // Four times a peak of 1 drives the chain some 42 dB over the ceiling.
        rig.set (inGain, 4.0f);
        rig.prepare (44100.0, 512);

        const auto output = rig.stream (testsignals::pinkNoiseWithPeak (44100, 1.0f), 512);
        EXPECT_LE (testsignals::peak (output), lowestCeiling) << "soft clip " << softClip;
        // Without this bound, a chain that mutes or reduces far too much would pass.
        EXPECT_GT (testsignals::peak (output), 0.9f * lowestCeiling) << "soft clip " << softClip;
    }
}

TEST_P (EveryVariantTest, SilenceStaysSilentAndLoudInputStaysFinite)
{
    ProcessorRig rig;
    rig.set (midSideMode, GetParam().midSide ? 1.0f : 0.0f);
    rig.set (limiterType, GetParam().normalType ? 1.0f : 0.0f);
    rig.prepare (48000.0, 256);

    juce::AudioBuffer<float> silence (2, 4096);
    silence.clear();
    EXPECT_EQ (testsignals::peak (rig.stream (silence, 256)), 0.0f);

    // Goes through the same rig that has just run on silence, at a peak of 1000, or +60 dB.
    auto loud = testsignals::pinkNoiseWithPeak (4096, 1.0f);
    loud.applyGain (1000.0f);
    const auto output = rig.stream (loud, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i)));

    EXPECT_LE (testsignals::peak (output), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (ModesAndTypes, EveryVariantTest,
    testing::Values (ChainVariant { false, false }, ChainVariant { false, true }, ChainVariant { true, false },
        ChainVariant { true, true }));

// The smoother moves one step per block, whatever the block's length. From 1 to 0.5 in eight steps
// is 0.0625 a block, so the first level is 0.1 * 0.9375 = 0.09375. The last two entries check that
// the gain then stays put.
TEST (InputGain, ReachesANewValueInEightOneStepBlocksAt44100)
{
    ProcessorRig rig;
    rig.prepare (44100.0, 64);
    // Set after preparing on purpose: set earlier, the smoother would start at 0.5 and there would
    // be no ramp to see.
    rig.set (inGain, 0.5f);

    juce::AudioBuffer<float> dc (2, 64);
    const float expected[] = { 0.9375f, 0.875f, 0.8125f, 0.75f, 0.6875f, 0.625f, 0.5625f, 0.5f, 0.5f, 0.5f };

    for (const auto gain : expected)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (dc.getWritePointer (channel), 0.1f, 64);

        rig.process (dc);
        EXPECT_FLOAT_EQ (rig.processor.inputLevelLeft.load(), 0.1f * gain);
        EXPECT_FLOAT_EQ (rig.processor.inputLevelRight.load(), 0.1f * gain);
    }
}

// The output gain scales what the units give, also after the host handed a block marked silent.
TEST (OutputGain, ScalesTheOutputOnceItsRampHasRun)
{
    ProcessorRig unity;
    ProcessorRig halved;
    halved.set (outGain, 0.5f);

    for (auto* rig : { &unity, &halved })
        rig->prepare (44100.0, 64);

    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    const auto signal = testsignals::sineOfAmplitude (44100.0, 997.0, 0.25f, 64 * 20);

    // Both rigs take the silent block, so they stay in step and differ in output gain alone. It
    // also counts as a block of the ramp.
    unity.process (silence);
    halved.process (silence);
    const auto reference = unity.stream (signal, 64);
    const auto output = halved.stream (signal, 64);

    // Eight one-step blocks of ramp at 44.1 kHz; compare from the tenth block on.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 64 * 9; i < signal.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (output.getSample (channel, i), 0.5f * reference.getSample (channel, i)) << "sample " << i;

    EXPECT_GT (testsignals::peak (reference), 0.2f);
}

TEST (ZeroSampleBlock, PublishesSilentLevelsPushesNothingAndTakesOneBatchSlot)
{
    ProcessorRig rig;
    rig.prepare (48000.0, 128);
    rig.stream (testsignals::pinkNoiseWithPeak (128 * 3, 0.5f), 128);

    // The levels must be above zero beforehand, or the zeros below would not show that the empty
    // block replaced them.
    ASSERT_GT (rig.processor.outputLevelLeft.load(), 0.0f);
    const auto waiting = rig.processor.inputAnalyzerFifo.getNumCompleteBlocksAvailable();
    const auto slot = rig.processor.loudnessBlockCounter;

    rig.process (juce::AudioBuffer<float> (2, 0));

    EXPECT_EQ (rig.processor.inputLevelLeft.load(), 0.0f);
    EXPECT_EQ (rig.processor.inputLevelRight.load(), 0.0f);
    EXPECT_EQ (rig.processor.outputLevelLeft.load(), 0.0f);
    EXPECT_EQ (rig.processor.outputLevelRight.load(), 0.0f);
    EXPECT_EQ (rig.processor.inputAnalyzerFifo.getNumCompleteBlocksAvailable(), waiting);
    // Batches count blocks and not samples, so an empty block moves the counter on, here from 3 to
    // 4.
    EXPECT_EQ (rig.processor.loudnessBlockCounter, slot + 1);
}

TEST (DefaultSettings, KeepASineAtMinusTwentyDecibelsAtItsLevel)
{
    for (const auto normalType : { false, true })
    {
        ProcessorRig rig;
        rig.set (limiterType, normalType ? 1.0f : 0.0f);
        rig.prepare (48000.0, 512);

        const auto amplitude = juce::Decibels::decibelsToGain (-20.0f);
        const auto output = rig.stream (testsignals::sineOfAmplitude (48000.0, 997.0, amplitude, 48000), 512);
        // Leaves out the first 4800 samples, 100 ms, in which filters and envelopes settle.
        const auto settled = output.getRMSLevel (0, 4800, 48000 - 4800);
        // A sine's RMS level is its amplitude over the square root of 2: 0.1 gives 0.0707. The
        // tolerance of 0.1 dB is a little over 1 percent.
        const auto expected = amplitude / std::sqrt (2.0f);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (settled / expected), 0.0f, 0.1f) << "normal " << normalType;
    }
}

TEST (LongerBlockThanPrepared, IsProcessedInPartsInsteadOfOverrunningTheBuffers)
{
    ProcessorRig split, whole;
    split.prepare (48000.0, 256);
    whole.prepare (48000.0, 256);

    const auto input = testsignals::pinkNoiseWithPeak (1024, 0.9f);
    const auto fromLongBlock = split.process (input);
    const auto fromPreparedBlocks = whole.stream (input, 256);

    // Exact equality asks for the 1024 samples to be cut into four parts of 256. Other part
    // lengths would move whatever advances once per block, such as the gain ramps.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (fromLongBlock.getSample (channel, i), fromPreparedBlocks.getSample (channel, i));
}

// Whatever the host does, no sample leaves above the ceiling: a host that processes before preparing gets silence,
// and one that prepared for empty blocks and then sends full ones still gets them limited.
TEST (UnpreparedProcessor, OutputsSilence)
{
    ProcessorRig rig;
    const auto output = rig.process (testsignals::pinkNoiseWithPeak (512, 4.0f));
    EXPECT_EQ (testsignals::peak (output), 0.0f);
}

TEST (LongerBlockThanPrepared, IsStillLimitedAfterAPreparationForEmptyBlocks)
{
    ProcessorRig rig;
    rig.set (stereo (ceilingSuffix), 0.5f);
    rig.set (stereo (threshSuffix), 0.5f);
    // Prepared for blocks of zero samples, so no length can be taken from here for splitting the
    // 512-sample blocks that follow.
    rig.prepare (48000.0, 0);
    const auto ceiling = rig.processor.stereoCeilingParam->get(); // 0.5 on the parameter's steps

    const auto input = testsignals::pinkNoiseWithPeak (48000, 4.0f);
    const auto output = rig.stream (input, 512);

    EXPECT_LE (testsignals::peak (output), ceiling);
    // Tells limiting apart from the silence an unprepared processor gives, which would also stay
    // under the ceiling.
    EXPECT_GT (output.getRMSLevel (0, 4800, 48000 - 4800), 0.1f);
}

// The 20 Hz key high-pass at twice the host rate must stay stable at the highest rates hosts run at; an unstable
// one swamps the detector, and the limiter then reduces everything to silence.
class HighSampleRateTest : public testing::TestWithParam<double>
{
};

// At a host rate of 768000 Hz the key filter runs at 1536000 Hz, where K is about 0.000041 and b0
// about 0.99992. Poles that close to 1 leave very little room for rounding errors.
TEST_P (HighSampleRateTest, KeepsLimitingWithoutFallingSilent)
{
    const auto rate = GetParam();
    const auto numSamples = (int) rate / 2;
    ProcessorRig rig;
    rig.set (stereo (threshSuffix), 0.5f);
    rig.prepare (rate, 1024);

    const auto input = testsignals::pinkNoiseWithPeak (numSamples, 1.0f);
    const auto output = rig.stream (input, 1024);
    // The signal lasts half a second and its last 50 ms are judged, since an instability needs
    // time to build up.
    const auto lastTenth = numSamples / 10;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto inputLevel = input.getRMSLevel (channel, numSamples - lastTenth, lastTenth);
        const auto outputLevel = output.getRMSLevel (channel, numSamples - lastTenth, lastTenth);
        EXPECT_TRUE (std::isfinite (outputLevel)) << "channel " << channel;
        // Allows about 6 dB of reduction, which leaves room for normal limiting but not for a
        // swamped detector.
        EXPECT_GT (outputLevel, 0.5f * inputLevel) << "channel " << channel;
    }

    EXPECT_LE (testsignals::peak (output), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (HostRates, HighSampleRateTest, testing::Values (192000.0, 384000.0, 600000.0, 768000.0));
