/*
 * Pins both stage types to calculated numbers, first for where the gain settles and then for how
 * fast it moves. The settling test runs a constant key and compares the last gain and the last
 * samples with the static curve. The coefficient test feeds one or two single-sample blocks, reads
 * the gain after a step and inverts the gain formula to get the smoothing coefficient back.
 */
#include "LimiterStageSupport.h"

using namespace limiterstagetests;

// Each stage type settles at the gain its curve gives for a constant key.
struct SettledGainCase
{
    const char* name;
    StageType type;
    float threshold;
    float ratio;
    float attackMs;
    double expectedGain;
};

class SettledGain : public testing::TestWithParam<SettledGainCase>
{
};

TEST_P (SettledGain, ForAConstantFullScaleKey)
{
    const auto& c = GetParam();
    auto settings = firstStageSettings();
    settings.threshold = c.threshold;
    settings.ratio = c.ratio;
    settings.attackMs = c.attackMs;

    // 22050 samples are a quarter of a second at 88200 Hz, or 125 times the longest attack of 2
    // ms. The audio is at 0.5 and the key at 1.0, so a stage that detected on the audio would
    // settle at another gain.
    auto audio = constantBuffer (2, 22050, { 0.5f });
    auto key = constantBuffer (2, 22050, { 1.0f });
    float gain = 0.0f;

    if (c.type == StageType::aggressive)
    {
        LogDomainCompressor stage;
        stage.settings = settings;
        stage.prepare (oversampledRate);
        processAll (stage, audio, key);
        gain = stage.currentGain.load();
    }
    else
    {
        BallisticsCompressor stage;
        stage.settings = settings;
        stage.prepare ({ oversampledRate, 4096, 2 });
        processAll (stage, audio, key);
        gain = stage.currentGain.load();
    }

    // A single-precision smoothing step stalls once it moves less than half a float step, up to 1e-4 dB short.
    EXPECT_NEAR (gain, c.expectedGain, 1.5e-5 * c.expectedGain);
    EXPECT_NEAR (audio.getSample (0, 22049), 0.5 * c.expectedGain, 1.0e-5);
    EXPECT_NEAR (audio.getSample (1, 22049), 0.5 * c.expectedGain, 1.0e-5);
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, SettledGain,
    testing::Values (
        SettledGainCase { "AggressiveFirstStage", StageType::aggressive, 0.31622776f, 4.0f, 2.0f, aggressiveGainFor (7.5) },
        // -6.02 dB threshold at 1000:1: 6.0146 dB of reduction
        SettledGainCase { "AggressiveSecondStage", StageType::aggressive, 0.5f, 31.0f, 0.1f, aggressiveGainFor (20.0 * std::log10 (2.0) * 0.999) },
        SettledGainCase { "NormalFirstStage", StageType::normal, 0.31622776f, 4.0f, 2.0f, std::pow (3.1622776, -0.75) },
        SettledGainCase { "NormalSecondStage", StageType::normal, 0.5f, 1000.0f, 0.001f, std::pow (2.0, -0.999) }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// Smoothing coefficients at the oversampled rate of a 44.1 kHz host, read back from the gains of a step.
struct CoefficientCase
{
    const char* name;
    StageType type;
    // Chooses which coefficient is measured: true reads the step up from silence, false the step
    // down after it.
    bool attack;
    float timeMs;
    double expected;
};

class SmoothingCoefficient : public testing::TestWithParam<CoefficientCase>
{
};

TEST_P (SmoothingCoefficient, At88200Hz)
{
    const auto& c = GetParam();
    double coefficient = 0.0;

    if (c.type == StageType::aggressive)
    {
        // 7.5 dB of reduction at full scale; the first sample after a step moves (1 - c) of the way.
        LogDomainCompressor stage;
        stage.settings = firstStageSettings();
        // A release case needs a zero attack, so that the first sample reaches the full 7.5 dB and
        // the second shows the release alone.
        stage.settings.attackMs = c.attack ? c.timeMs : 0.0f;
        stage.settings.releaseMs = c.timeMs;
        stage.prepare (oversampledRate);

        const auto gains = gainsPerSample (stage, c.attack ? std::vector<float> { 1.0f } : std::vector<float> { 1.0f, 0.0f });
        // The constant excess is divided out first. Left in, it would shift the coefficient by
        // about 3.6e-6, more than half of the tolerance.
        const auto reduction = -20.0 * std::log10 ((double) gains.back() / aggressiveGainScale);
        coefficient = c.attack ? 1.0 - reduction / 7.5 : reduction / 7.5;
    }
    else
    {
        // Below a -60 dB threshold at 2:1 the gain is (envelope / threshold)^-0.5, which gives the envelope back.
        BallisticsCompressor stage;
        stage.settings = firstStageSettings();
        // The gain reveals the envelope only above the threshold, so the threshold lies far below
        // the smallest envelope measured, about 0.035 after one sample of a 2 ms attack.
        stage.settings.threshold = 0.001f;
        stage.settings.ratio = 2.0f;
        stage.settings.attackMs = c.attack ? c.timeMs : 0.0f;
        stage.settings.releaseMs = c.timeMs;
        prepare (stage, oversampledRate);

        // From silence, one full-scale sample leaves an envelope of 1 - c. With a zero attack the
        // envelope is 1 after the first sample, and the silent second one leaves c.
        const auto gains = gainsPerSample (stage, c.attack ? std::vector<float> { 1.0f } : std::vector<float> { 1.0f, 0.0f });
        const auto envelope = 0.001 / ((double) gains.back() * (double) gains.back());
        coefficient = c.attack ? 1.0 - envelope : envelope;
    }

    // The expected values are rounded to five decimals, which alone can put them 5.0e-6 off.
    EXPECT_NEAR (coefficient, c.expected, 6.0e-6);
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, SmoothingCoefficient,
    testing::Values (
        CoefficientCase { "AggressiveAttack0_1ms", StageType::aggressive, true, 0.1f, 0.89281 },
        CoefficientCase { "AggressiveAttack2ms", StageType::aggressive, true, 2.0f, 0.99435 },
        CoefficientCase { "AggressiveRelease200ms", StageType::aggressive, false, 200.0f, 0.99994 },
        CoefficientCase { "AggressiveAttack0ms", StageType::aggressive, true, 0.0f, 0.0 },
        CoefficientCase { "NormalAttack2ms", StageType::normal, true, 2.0f, 0.96501 },
        CoefficientCase { "NormalRelease200ms", StageType::normal, false, 200.0f, 0.99964 },
        CoefficientCase { "NormalRelease100ms", StageType::normal, false, 100.0f, 0.99929 },
        CoefficientCase { "NormalAttackBelowTheLimit", StageType::normal, true, 0.0009f, 0.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
