/*
 * Drives LimiterChain directly, without resampling around it, and checks both the audio it returns
 * and the state it exposes. ChainRig prepares a chain, gives its three units the same settings and
 * passes blocks through processUnits. The tests then read filters, make-up smoothers and stage
 * gains from the chain's fields, or compare two rigs fed the same input. A rig keeps its state
 * from block to block, so the order of process calls matters wherever a test makes more than one.
 */
#include "dsp/LimiterChain.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// The limiter units on their own, at the oversampled rate of a 44.1 kHz host.
namespace
{
    constexpr double oversampledRate = 88200.0;
    constexpr int blockSize = 2048;

    // Fields not set here keep their defaults. The make-up tests rely on autoGain being off until
    // a test turns it on.
    CompressorSettings unitSettings (float threshold, bool normalType)
    {
        CompressorSettings settings;
        settings.threshold = threshold;
        settings.releaseMs = 100.0f;
        settings.mix = 1.0f;
        settings.normalType = normalType;
        return settings;
    }

    class ChainRig
    {
    public:
        ChainRig (bool midSide, bool normalType, float threshold = 0.5f)
        {
            // 2048 samples is the largest block announced to the chain, so no test passes a longer
            // one.
            chain.prepare ({ oversampledRate, (juce::uint32) blockSize, 2 });
            // Equal settings in all units let a test switch between stereo and mid/side without
            // the thresholds differing.
            chain.stereoSettings = chain.midSettings = chain.sideSettings = unitSettings (threshold, normalType);
            chain.midSideModeOn = midSide;
        }

        // Takes the audio by value and returns the processed copy, so the caller's input stays
        // intact for comparison or for a second rig.
        juce::AudioBuffer<float> process (juce::AudioBuffer<float> audio)
        {
            // The key is a separate copy of the unprocessed audio, so writing the output cannot
            // change what the units detect.
            juce::AudioBuffer<float> key (audio);
            juce::dsp::AudioBlock<float> audioBlock (audio), keyBlock (key);
            // Calling processUnits directly means the block length has to be set by hand first,
            // and again for every block, as the tests use different lengths.
            chain.oversampledBlockLength = audio.getNumSamples();
            chain.processUnits (audioBlock, keyBlock);
            return audio;
        }

        LimiterChain chain;
    };
}

TEST (LimiterChainPreparation, SetsTheRateKeyFiltersAndMakeUpRamps)
{
    LimiterChain chain;
    chain.prepare ({ oversampledRate, (juce::uint32) blockSize, 2 });
    EXPECT_EQ (chain.oversampledRate, oversampledRate);

    // 20 Hz at 88.2 kHz: K = 0.00071237941, c = 0.99857676.
    for (const auto* filter : { &chain.stereoSideChainFilter[0], &chain.stereoSideChainFilter[1], &chain.midSideChainFilter,
             &chain.sideSideChainFilter })
    {
        // K is tan(pi * 20 / 88200) and, with Q 0.5, c = 1 / (1 + K)^2. Then b0 = b2 = c, b1 =
        // -2c, a1 = 2c(K^2 - 1) and a2 = c(1 - K)^2.
        EXPECT_FLOAT_EQ (filter->b0, 0.99857676f);
        EXPECT_FLOAT_EQ (filter->b1, -1.9971535f);
        EXPECT_FLOAT_EQ (filter->b2, 0.99857676f);
        EXPECT_FLOAT_EQ (filter->a1, -1.9971524f);
        EXPECT_FLOAT_EQ (filter->a2, 0.99715459f);
    }

    // 1 ms ramps at the oversampled rate: 88 steps.
    auto makeUp = chain.stereoMakeUpGain;
    // The smoother is a copy, so stepping it leaves the chain's own untouched.
    makeUp.setTargetValue (2.0f);
    int steps = 0;

    while (makeUp.isSmoothing())
    {
        makeUp.getNextValue();
        ++steps;
    }

    // 0.001 s * 88200 Hz = 88.2, cut down to 88 whole steps.
    EXPECT_EQ (steps, 88);
}

TEST (LimiterChainKeyFilter, IsRedesignedFromTheUnitFrequencyAtEveryBlock)
{
    ChainRig rig (false, false);
    // Changed after prepare, so the new coefficients can only come from processing the block. At
    // 400 Hz, K = 0.0142486 and c = 1 / (1 + K)^2 = 0.9721.
    rig.chain.stereoSettings.sideChainFrequency = 400.0f;
    rig.process (testsignals::pinkNoiseWithPeak (64, 0.1f));

    EXPECT_FLOAT_EQ (rig.chain.stereoSideChainFilter[0].b0, 0.97210062f);
    EXPECT_FLOAT_EQ (rig.chain.stereoSideChainFilter[1].a1, -1.9438065f);
    EXPECT_FLOAT_EQ (rig.chain.stereoSideChainFilter[1].a2, 0.94459593f);
}

TEST (LimiterChainMakeUp, TargetsHalfTheThresholdsDistanceBelowFullScaleInEveryUnit)
{
    // The target is 1 / sqrt(threshold): 0.25 is about 12 dB below full scale, and half of that, 6
    // dB, is a gain of 2. A threshold of 1 asks for no make-up.
    const std::pair<float, float> cases[] = { { 1.0f, 1.0f }, { 0.1f, 3.1622777f }, { 0.25f, 2.0f }, { 0.5f, 1.4142135f } };

    for (const auto& [threshold, target] : cases)
    {
        ChainRig stereo (false, false, threshold), midSide (true, false, threshold);
        stereo.process (testsignals::pinkNoiseWithPeak (64, 0.1f));
        midSide.process (testsignals::pinkNoiseWithPeak (64, 0.1f));

        // autoGain is not turned on here, so the target has to follow the threshold even while the
        // gain is not applied.
        EXPECT_FLOAT_EQ (stereo.chain.stereoMakeUpGain.getTargetValue(), target) << threshold;
        EXPECT_FLOAT_EQ (midSide.chain.midMakeUpGain.getTargetValue(), target) << threshold;
        EXPECT_FLOAT_EQ (midSide.chain.sideMakeUpGain.getTargetValue(), target) << threshold;
    }
}

TEST (LimiterChainMakeUp, ScalesOnlyWhenAutoGainIsOnAndStartsFromTheSmoothersCurrentValue)
{
    // Quiet enough that no "Normal" stage reduces anything: the output is the input times the make-up gain.
    ChainRig rig (false, true, 0.5f);
    const auto input = testsignals::pinkNoiseWithPeak (512, 0.05f);

    const auto without = rig.process (input);
    EXPECT_EQ (testsignals::peak (without), testsignals::peak (input));

    rig.chain.stereoSettings.autoGain = true;
    const auto ramping = rig.process (input);
    // The ramp takes 88 of the first block's 512 samples, so this second block has the constant
    // gain 1 / sqrt(0.5) = 1.4142135 throughout.
    const auto settled = rig.process (input);

    // The smoother had a current value of 0 (it never ran), so the first block ramps up from silence over 88 samples.
    EXPECT_NEAR (ramping.getSample (0, 0), input.getSample (0, 0) * 1.4142135f / 88.0f, 1.0e-6f);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (settled.getSample (0, i), input.getSample (0, i) * 1.4142135f);
}

// With identical channels the side signal is silent: the side unit reduces nothing and both channels carry the
// processed mid, which is then exactly what the stereo unit makes of the same channels.
TEST (LimiterChainMidSide, IdenticalChannelsComeOutAsTheStereoUnitWouldLimitThem)
{
    for (const auto normalType : { false, true })
    {
        auto input = testsignals::pinkNoiseWithPeak (blockSize, 1.0f);
        input.copyFrom (1, 0, input, 0, 0, blockSize);

        ChainRig midSide (true, normalType), stereo (false, normalType);
        const auto fromMidSide = midSide.process (input);
        const auto fromStereo = stereo.process (input);

        const auto& stages = midSide.chain;
        // Each type has its own stage array with the same indices, so the type under test decides
        // which array holds the live gain.
        const auto sideGain = normalType ? stages.normalStages[LimiterChain::sideSecond].currentGain.load()
                                         : stages.aggressiveStages[LimiterChain::sideSecond].currentGain.load();
        EXPECT_NEAR (sideGain, 1.0f, 1.0e-5f) << "normal " << normalType;
        // Shows that the mid really was limited; otherwise the comparisons below would also hold
        // for a chain that passes audio through.
        EXPECT_LT (testsignals::peak (fromMidSide), 0.9f * testsignals::peak (input)) << "normal " << normalType;

        for (int i = 0; i < blockSize; ++i)
        {
            // Left and right must match exactly, since a silent side adds nothing to either; the
            // match with the stereo unit allows for rounding.
            ASSERT_EQ (fromMidSide.getSample (0, i), fromMidSide.getSample (1, i)) << i;
            ASSERT_NEAR (fromMidSide.getSample (0, i), fromStereo.getSample (0, i), 1.0e-6f) << i;
        }
    }
}

// The published gain is the second stage's of the active unit; a loud mid and a silent side tell the units apart.
struct PublishCase
{
    bool midSide;
    // Matters only in mid/side mode: the case with midSide false and publishSide true still
    // expects the stereo stage.
    bool publishSide;
    bool normalType;
    // Index into normalStages or aggressiveStages, whichever normalType selects.
    size_t publishedStage;
};

class PublishedGainTest : public testing::TestWithParam<PublishCase>
{
};

TEST_P (PublishedGainTest, IsTheActiveUnitsSecondStageGain)
{
    const auto& param = GetParam();
    ChainRig rig (param.midSide, param.normalType);
    rig.chain.midSideProcessOn = param.publishSide;

    auto input = testsignals::pinkNoiseWithPeak (blockSize, 1.0f);
    input.copyFrom (1, 0, input, 0, 0, blockSize);
    rig.process (input);

    const auto& chain = rig.chain;
    const auto expected = param.normalType ? chain.normalStages[param.publishedStage].currentGain.load()
                                           : chain.aggressiveStages[param.publishedStage].currentGain.load();
    // Compared exactly, because the published figure has to be the stage's own value and not a
    // recalculated one. The checks after it make sure that value belongs to the intended unit.
    EXPECT_EQ (chain.unitGainReduction.load(), expected);

    // Loud mid: reduction; silent side: none.
    if (param.midSide && param.publishSide)
        EXPECT_NEAR (expected, 1.0f, 1.0e-5f);
    else
        EXPECT_LT (expected, 0.99f);
}

INSTANTIATE_TEST_SUITE_P (ModesAndTypes, PublishedGainTest,
    testing::Values (PublishCase { false, false, false, LimiterChain::stereoSecond },
        PublishCase { false, true, false, LimiterChain::stereoSecond },
        PublishCase { true, false, false, LimiterChain::midSecond }, PublishCase { true, true, false, LimiterChain::sideSecond },
        PublishCase { false, false, true, LimiterChain::stereoSecond },
        PublishCase { true, false, true, LimiterChain::midSecond }, PublishCase { true, true, true, LimiterChain::sideSecond }));

TEST (LimiterChainMidSide, KeyIsLeftAsItCameAndStagesOfTheOtherModeAreNotTouched)
{
    auto input = testsignals::pinkNoiseWithPeak (blockSize, 1.0f);
    ChainRig rig (true, false);

    // Set up by hand instead of through ChainRig::process, which discards its key buffer, because
    // the key has to be examined afterwards.
    juce::AudioBuffer<float> audio (input), key (input);
    juce::dsp::AudioBlock<float> audioBlock (audio), keyBlock (key);
    rig.chain.oversampledBlockLength = blockSize;
    rig.chain.processUnits (audioBlock, keyBlock);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (key.getSample (channel, i), input.getSample (channel, i));

    // A gain still at 0 marks a stage that has not run, as a running stage with nothing to reduce
    // shows 1. The first check covers the stereo unit, the second the mid unit's stage of the
    // other type.
    EXPECT_EQ (rig.chain.aggressiveStages[LimiterChain::stereoSecond].currentGain.load(), 0.0f);
    EXPECT_EQ (rig.chain.normalStages[LimiterChain::midSecond].currentGain.load(), 0.0f);
}

// A key sample that is not finite spoils the block it is in; the next block is limited as by a chain just prepared.
struct BadKeyCase
{
    float value;
    bool midSide;
    bool normalType;
};

class BadKeySampleTest : public testing::TestWithParam<BadKeyCase>
{
};

TEST_P (BadKeySampleTest, LeavesTheUnitsAsTheyWereWhenPrepared)
{
    const auto& param = GetParam();
    ChainRig rig (param.midSide, param.normalType), fresh (param.midSide, param.normalType);

    auto spoiled = testsignals::pinkNoiseWithPeak (512, 1.0f);
    // The rig copies audio into the key, so the bad sample reaches both. In a recursive filter
    // such a value would feed back into the state and spoil all later output unless the state is
    // cleared.
    spoiled.setSample (0, 100, param.value);
    rig.process (spoiled);

    const auto next = testsignals::pinkNoiseWithPeak (512, 1.0f, 3);
    // The spoiled block's own output is not checked. Only this block is compared, sample for
    // sample and without tolerance, with a chain that never saw the bad value, so leftover filter
    // or gain state would show.
    const auto output = rig.process (next);
    const auto expected = fresh.process (next);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < next.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << " sample " << i;

    // Rules out a match that comes merely from both chains doing no limiting.
    EXPECT_LT (testsignals::peak (output), testsignals::peak (next));
}

INSTANTIATE_TEST_SUITE_P (ValuesModesAndTypes, BadKeySampleTest,
    testing::ValuesIn ([] {
        // Built by a lambda called on the spot: 3 values * 2 modes * 2 types = 12 cases.
        std::vector<BadKeyCase> cases;

        for (const auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity() })
            for (const auto midSide : { false, true })
                for (const auto normalType : { false, true })
                    cases.push_back ({ value, midSide, normalType });

        return cases;
    }()));
