/*
 * Checks the gain that a LogDomainCompressor derives from a key signal and applies to the audio.
 * Each test starts from firstStageSettings(), overrides what it needs and only then calls
 * prepare(), after which buffers or single key values run through the stage. The outcome is read
 * from the processed samples or from the published currentGain. An attack of 0 ms puts the gain on
 * the curve at the first sample, so short constant inputs are enough.
 */
#include "LimiterStageSupport.h"

using namespace limiterstagetests;

// The static curve of the "Aggressive" stage, seen through its gain with instant attack.
struct StaticCurveCase
{
    const char* name;
    float keyLeft;
    float keyRight;
    // Linear amplitude, not decibels: 0.31622776 is -10 dB, 0.1 is -20 dB and 0.0031622776 is -50
    // dB.
    float threshold;
    float ratio;
    float knee;
    // A positive number of decibels; 7.5 becomes a gain of 10^(-7.5 / 20) = 0.42170.
    double reductionDb;
};

class AggressiveStaticCurve : public testing::TestWithParam<StaticCurveCase>
{
};

TEST_P (AggressiveStaticCurve, ReducesByTheCurve)
{
    const auto& c = GetParam();
    LogDomainCompressor stage;
    stage.settings = firstStageSettings();
    stage.settings.threshold = c.threshold;
    stage.settings.ratio = c.ratio;
    stage.settings.knee = c.knee;
    stage.settings.attackMs = 0.0f;
    stage.prepare (oversampledRate);

    // The channels differ in sign and size, so the sample checks below show that one common gain
    // scales both.
    auto audio = constantBuffer (2, 64, { 0.5f, -0.25f });
    auto key = constantBuffer (2, 64, { c.keyLeft, c.keyRight });
    processAll (stage, audio, key);

    const auto expectedGain = aggressiveGainFor (c.reductionDb);
    EXPECT_NEAR (stage.currentGain.load(), expectedGain, 2.0e-6 * expectedGain);

    for (int i = 0; i < 64; ++i)
    {
        ASSERT_NEAR (audio.getSample (0, i), 0.5 * expectedGain, 1.0e-6) << "sample " << i;
        ASSERT_NEAR (audio.getSample (1, i), -0.25 * expectedGain, 1.0e-6) << "sample " << i;
    }
}

// A key of 1 and -1 gives no reduction because the channels are combined with their signs before
// the level is taken. At 20 dB over the threshold a ratio of 30 gives 19.33 dB, while 30.5 and 31
// both count as 1000 and give 19.98 dB. Above the soft knee, 22.5 dB is 30 * (1 - 1 / 4), counted
// from the knee's lower end at -30 dB.
INSTANTIATE_TEST_SUITE_P (LogDomainCompressor, AggressiveStaticCurve,
    testing::Values (
        // L = 0 dB, Y = -10 + 10 / 4 = -7.5: g = 0.42170
        StaticCurveCase { "FullScaleThroughFirstStage", 1.0f, 1.0f, 0.31622776f, 4.0f, 0.0f, 7.5 },
        StaticCurveCase { "CancellingStereoKey", 1.0f, -1.0f, 0.31622776f, 4.0f, 0.0f, 0.0 },
        StaticCurveCase { "SilentKeyAboveTheFloor", 0.0f, 0.0f, 0.0031622776f, 1000.0f, 0.0f, 0.0 },
        StaticCurveCase { "QuietKeyIsHeldAtTheFloor", 0.0005f, 0.0005f, 0.0031622776f, 1000.0f, 0.0f, 0.0 },
        // the -60 dB floor lies 10 dB over a -70 dB threshold, so even silence is reduced there
        StaticCurveCase { "FloorAboveALowThreshold", 0.0f, 0.0f, 0.00031622776f, 2.0f, 0.0f, 5.0 },
        StaticCurveCase { "Ratio30StaysThirty", 1.0f, 1.0f, 0.1f, 30.0f, 0.0f, 20.0 * (1.0 - 1.0 / 30.0) },
        StaticCurveCase { "Ratio30Point5Limits", 1.0f, 1.0f, 0.1f, 30.5f, 0.0f, 20.0 * (1.0 - 1.0 / 1000.0) },
        StaticCurveCase { "Ratio31Limits", 1.0f, 1.0f, 0.1f, 31.0f, 0.0f, 20.0 * (1.0 - 1.0 / 1000.0) },
        StaticCurveCase { "BelowThresholdUntouched", 0.05f, 0.05f, 0.1f, 4.0f, 0.0f, 0.0 },
        // knee 1 at -20 dB: knee from -30 to -17.5 dB; at -20 dB the ratio has eased to 1.6 of 4
        StaticCurveCase { "InsideTheSoftKnee", 0.1f, 0.1f, 0.1f, 4.0f, 1.0f, 6.0 },
        StaticCurveCase { "AboveTheSoftKnee", 1.0f, 1.0f, 0.1f, 4.0f, 1.0f, 22.5 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (LogDomainCompressor, ZeroTimesFollowTheCurveAtOnce)
{
    LogDomainCompressor stage;
    stage.settings = firstStageSettings();
    stage.settings.attackMs = 0.0f;
    stage.settings.releaseMs = 0.0f;
    stage.prepare (oversampledRate);

    // The third value shows the release of 0 ms: the reduction must drop from 7.5 to 0 dB within
    // one sample.
    const auto gains = gainsPerSample (stage, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f });
    const std::vector<double> reductions { 7.5, 7.5, 0.0, 0.0, 7.5 };

    for (size_t i = 0; i < gains.size(); ++i)
        EXPECT_NEAR (gains[i], aggressiveGainFor (reductions[i]), 2.0e-6) << "sample " << i;
}

TEST (LogDomainCompressor, MixBlendsDryAndGainedSignalButAlwaysPublishesTheGain)
{
    for (auto mix : { 0.0f, 0.25f, 1.0f })
    {
        LogDomainCompressor stage;
        stage.settings = firstStageSettings();
        stage.settings.attackMs = 0.0f;
        stage.settings.mix = mix;
        stage.prepare (oversampledRate);

        auto audio = constantBuffer (2, 16, { 0.5f });
        auto key = constantBuffer (2, 16, { 1.0f });
        processAll (stage, audio, key);

        const auto gain = aggressiveGainFor (7.5);
        EXPECT_NEAR (stage.currentGain.load(), gain, 2.0e-6) << "mix " << mix;

        // A fully dry mix must leave the samples bit for bit unchanged; at 0.25 the expected
        // sample is 0.5 * (0.42170 * 0.25 + 0.75) = 0.4277.
        if (mix == 0.0f)
            EXPECT_EQ (audio.getSample (1, 15), 0.5f);
        else
            EXPECT_NEAR (audio.getSample (1, 15), 0.5 * (gain * (double) mix + 1.0 - (double) mix), 1.0e-6) << "mix " << mix;
    }
}

TEST (LogDomainCompressor, DetectsOnItsOwnInputWithoutAKey)
{
    struct Case
    {
        const char* name;
        bool useSideChain;
        int keyChannels;
        bool expectReduction;
    };

    // Only the first case listens to the silent key; the other two fall back to the audio at 0 dB
    // and so show 7.5 dB.
    for (const auto& c : { Case { "key used", true, 2, false }, Case { "key without channels", true, 0, true },
             Case { "side chain off", false, 2, true } })
    {
        LogDomainCompressor stage;
        stage.settings = firstStageSettings();
        stage.settings.attackMs = 0.0f;
        stage.settings.useSideChain = c.useSideChain;
        stage.prepare (oversampledRate);

        auto audio = constantBuffer (2, 8, { 1.0f }); // loud audio
        juce::AudioBuffer<float> key (c.keyChannels, 8); // silent key
        key.clear();
        processAll (stage, audio, key);

        EXPECT_NEAR (stage.currentGain.load(), aggressiveGainFor (c.expectReduction ? 7.5 : 0.0), 2.0e-6) << c.name;
    }
}

TEST (LogDomainCompressor, ResetClearsTheReductionButKeepsTheLastGain)
{
    LogDomainCompressor stage;
    stage.settings = firstStageSettings();
    stage.settings.attackMs = 0.0f;
    stage.prepare (oversampledRate);
    gainsPerSample (stage, { 1.0f });

    // If the 7.5 dB survived the reset, the slow release would still hold nearly all of it on the
    // next sample.
    stage.reset();
    EXPECT_NEAR (stage.currentGain.load(), aggressiveGainFor (7.5), 2.0e-6);

    // With the reduction cleared, a silent key at a 200 ms release starts from no reduction at all.
    EXPECT_NEAR (gainsPerSample (stage, { 0.0f })[0], aggressiveGainFor (0.0), 2.0e-6);
}
