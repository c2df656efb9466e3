#include "dsp/BallisticsCompressor.h"
#include "dsp/LogDomainCompressor.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace
{
    constexpr double oversampledRate = 88200.0;

    // The "Aggressive" stage's gain carries a constant 0.000027 dB above the exact conversion.
    constexpr double aggressiveGainScale = 1.0000031;

    enum class StageType
    {
        aggressive,
        normal
    };

    const char* nameOf (StageType type) { return type == StageType::aggressive ? "Aggressive" : "Normal"; }

    double aggressiveGainFor (double reductionDb) { return std::pow (10.0, -reductionDb / 20.0) * aggressiveGainScale; }

    CompressorSettings firstStageSettings()
    {
        CompressorSettings settings;
        settings.threshold = 0.31622776f;
        settings.ratio = 4.0f;
        settings.attackMs = 2.0f;
        settings.releaseMs = 200.0f;
        settings.mix = 1.0f;
        return settings;
    }

    juce::AudioBuffer<float> constantBuffer (int numChannels, int numSamples, std::initializer_list<float> channelValues)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        auto value = channelValues.begin();

        for (int ch = 0; ch < numChannels; ++ch)
        {
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), *value, numSamples);

            if (value + 1 != channelValues.end())
                ++value;
        }

        return buffer;
    }

    // Runs samples [start, start + length) of the audio in place, detecting on the same span of the key.
    template <typename Stage>
    void processSpan (Stage& stage, juce::AudioBuffer<float>& audio, juce::AudioBuffer<float>& key, int start, int length)
    {
        juce::dsp::AudioBlock<float> audioBlock (audio.getArrayOfWritePointers(), (size_t) audio.getNumChannels(), (size_t) start, (size_t) length);
        juce::dsp::AudioBlock<float> keyBlock (key.getArrayOfWritePointers(), (size_t) key.getNumChannels(), (size_t) start, (size_t) length);
        stage.process (juce::dsp::ProcessContextReplacing<float> (audioBlock), juce::dsp::ProcessContextReplacing<float> (keyBlock));
    }

    template <typename Stage>
    void processAll (Stage& stage, juce::AudioBuffer<float>& audio, juce::AudioBuffer<float>& key)
    {
        processSpan (stage, audio, key, 0, audio.getNumSamples());
    }

    // Gain of each sample of a one-channel, one-per-sample run: the stage processes single-sample blocks.
    template <typename Stage>
    std::vector<float> gainsPerSample (Stage& stage, const std::vector<float>& keyValues)
    {
        std::vector<float> gains;

        for (auto value : keyValues)
        {
            auto audio = constantBuffer (1, 1, { 1.0f });
            auto key = constantBuffer (1, 1, { value });
            processAll (stage, audio, key);
            gains.push_back (stage.currentGain.load());
        }

        return gains;
    }

    void prepare (LogDomainCompressor& stage, double rate) { stage.prepare (rate); }
    void prepare (BallisticsCompressor& stage, double rate) { stage.prepare ({ rate, 4096, 2 }); }
}

//==============================================================================
// The static curve of the "Aggressive" stage, seen through its gain with instant attack.
struct StaticCurveCase
{
    const char* name;
    float keyLeft;
    float keyRight;
    float threshold;
    float ratio;
    float knee;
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

    stage.reset();
    EXPECT_NEAR (stage.currentGain.load(), aggressiveGainFor (7.5), 2.0e-6);

    // With the reduction cleared, a silent key at a 200 ms release starts from no reduction at all.
    EXPECT_NEAR (gainsPerSample (stage, { 0.0f })[0], aggressiveGainFor (0.0), 2.0e-6);
}

//==============================================================================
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
        stage.settings.attackMs = c.attack ? c.timeMs : 0.0f;
        stage.settings.releaseMs = c.timeMs;
        stage.prepare (oversampledRate);

        const auto gains = gainsPerSample (stage, c.attack ? std::vector<float> { 1.0f } : std::vector<float> { 1.0f, 0.0f });
        const auto reduction = -20.0 * std::log10 ((double) gains.back() / aggressiveGainScale);
        coefficient = c.attack ? 1.0 - reduction / 7.5 : reduction / 7.5;
    }
    else
    {
        // Below a -60 dB threshold at 2:1 the gain is (envelope / threshold)^-0.5, which gives the envelope back.
        BallisticsCompressor stage;
        stage.settings = firstStageSettings();
        stage.settings.threshold = 0.001f;
        stage.settings.ratio = 2.0f;
        stage.settings.attackMs = c.attack ? c.timeMs : 0.0f;
        stage.settings.releaseMs = c.timeMs;
        prepare (stage, oversampledRate);

        const auto gains = gainsPerSample (stage, c.attack ? std::vector<float> { 1.0f } : std::vector<float> { 1.0f, 0.0f });
        const auto envelope = 0.001 / ((double) gains.back() * (double) gains.back());
        coefficient = c.attack ? 1.0 - envelope : envelope;
    }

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

//==============================================================================
TEST (BallisticsCompressor, ChannelsAreUnlinkedAndTheLastChannelIsPublished)
{
    BallisticsCompressor stage;
    stage.settings = firstStageSettings();
    prepare (stage, oversampledRate);

    auto audio = constantBuffer (2, 8820, { 0.5f });
    auto key = constantBuffer (2, 8820, { 1.0f, 0.0f }); // loud left, silent right
    processAll (stage, audio, key);

    EXPECT_NEAR (audio.getSample (0, 8819), 0.5 * std::pow (3.1622776, -0.75), 1.0e-6);

    for (int i = 0; i < 8820; ++i)
        ASSERT_EQ (audio.getSample (1, i), 0.5f) << "sample " << i;

    EXPECT_EQ (stage.currentGain.load(), 1.0f);
}

TEST (BallisticsCompressor, ResetClearsEveryEnvelope)
{
    BallisticsCompressor stage;
    stage.settings = firstStageSettings();
    stage.settings.releaseMs = 1000.0f;
    prepare (stage, oversampledRate);

    auto audio = constantBuffer (2, 8820, { 0.5f });
    auto key = constantBuffer (2, 8820, { 1.0f });
    processAll (stage, audio, key);
    stage.reset();

    audio = constantBuffer (2, 1, { 0.5f });
    key = constantBuffer (2, 1, { 0.0f });
    processAll (stage, audio, key);
    EXPECT_EQ (audio.getSample (0, 0), 0.5f);
    EXPECT_EQ (audio.getSample (1, 0), 0.5f);
}

//==============================================================================
// The block-wise computation against a per-sample model of the formulas, on a key whose level moves
// through and far above the threshold, cut into blocks of many sizes.
namespace
{
    struct PerSampleAggressiveModel
    {
        CompressorSettings settings;
        float smoothed = 0.0f;

        float gain (float keyLeft, float keyRight, float samplePeriod)
        {
            const auto coefficient = [samplePeriod] (float ms)
            { return ms * 0.001f == 0.0f ? 0.0f : std::pow (0.36787945f, samplePeriod / (ms * 0.001f)); };
            const auto thresholdDb = 20.0f * std::log10 (settings.threshold);
            const auto ratio = settings.ratio > 30.0f ? 1000.0f : settings.ratio;
            const auto d = (keyLeft + keyRight) / 2.0f;
            const auto level = d * d > 1.0e-6f ? 10.0f * std::log10 (d * d) : -60.0f;
            const auto curve = level < thresholdDb ? level : thresholdDb + (level - thresholdDb) / ratio;
            const auto reduction = level - curve;
            const auto c = smoothed < reduction ? coefficient (settings.attackMs) : coefficient (settings.releaseMs);
            smoothed = c * smoothed + (1.0f - c) * reduction;
            return std::pow (10.0f, (1.0f - smoothed) * 0.05f) * 0.8912537f;
        }
    };

    struct PerSampleNormalModel
    {
        CompressorSettings settings;
        float envelope = 0.0f;

        float gain (float key, double rate)
        {
            const auto coefficient = [rate] (float ms)
            { return ms < 0.001f ? 0.0f : (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / rate / (double) ms); };
            const auto e = std::abs (key);
            envelope = e + (e > envelope ? coefficient (settings.attackMs) : coefficient (settings.releaseMs)) * (envelope - e);
            return envelope < settings.threshold ? 1.0f : std::pow (envelope * (1.0f / settings.threshold), 1.0f / settings.ratio - 1.0f);
        }
    };

    juce::AudioBuffer<float> dynamicNoise (int numSamples, unsigned seed)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        std::minstd_rand generator (seed);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int i = 0; i < numSamples; ++i)
        {
            // the level sweeps from -40 to +6 dB and back three times
            const auto levelDb = -17.0 + 23.0 * std::sin (6.0 * juce::MathConstants<double>::pi * i / numSamples);
            const auto amplitude = (float) std::pow (10.0, levelDb / 20.0);
            buffer.setSample (0, i, amplitude * noise (generator));
            buffer.setSample (1, i, amplitude * noise (generator));
        }

        return buffer;
    }

    struct BlockwiseCase
    {
        StageType type;
        bool secondStage;
    };

    std::string blockwiseName (const testing::TestParamInfo<BlockwiseCase>& info)
    {
        return std::string (nameOf (info.param.type)) + (info.param.secondStage ? "SecondStage" : "FirstStage");
    }
}

class BlockwiseProcessing : public testing::TestWithParam<BlockwiseCase>
{
protected:
    static constexpr int numSamples = 30000;

    CompressorSettings settings() const
    {
        auto s = firstStageSettings();

        if (GetParam().secondStage)
        {
            s.threshold = 0.5f;
            s.ratio = GetParam().type == StageType::aggressive ? 31.0f : 1000.0f;
            s.attackMs = GetParam().type == StageType::aggressive ? 0.1f : 0.001f;
            s.releaseMs = 60.0f;
        }

        return s;
    }

    // Processes a copy of the audio in blocks of the given size and returns the result.
    juce::AudioBuffer<float> processInBlocks (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& key, int blockSize) const
    {
        auto audio = input;
        LogDomainCompressor aggressive;
        BallisticsCompressor normal;
        aggressive.settings = settings();
        normal.settings = settings();
        prepare (aggressive, oversampledRate);
        prepare (normal, oversampledRate);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto length = std::min (blockSize, numSamples - start);

            if (GetParam().type == StageType::aggressive)
                processSpan (aggressive, audio, key, start, length);
            else
                processSpan (normal, audio, key, start, length);
        }

        return audio;
    }
};

TEST_P (BlockwiseProcessing, MatchesThePerSampleFormulasForEveryBlockSize)
{
    const auto input = dynamicNoise (numSamples, 3);
    auto key = dynamicNoise (numSamples, 5);

    auto expected = input;
    PerSampleAggressiveModel aggressive { settings() };
    PerSampleNormalModel left { settings() };
    PerSampleNormalModel right { settings() };

    for (int i = 0; i < numSamples; ++i)
    {
        if (GetParam().type == StageType::aggressive)
        {
            const auto g = aggressive.gain (key.getSample (0, i), key.getSample (1, i), 1.0f / (float) oversampledRate);
            expected.setSample (0, i, g * input.getSample (0, i));
            expected.setSample (1, i, g * input.getSample (1, i));
        }
        else
        {
            expected.setSample (0, i, left.gain (key.getSample (0, i), oversampledRate) * input.getSample (0, i));
            expected.setSample (1, i, right.gain (key.getSample (1, i), oversampledRate) * input.getSample (1, i));
        }
    }

    const auto reference = processInBlocks (input, key, numSamples);
    int reducedSamples = 0;

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto in = input.getSample (ch, i);
            const auto out = reference.getSample (ch, i);
            ASSERT_NEAR (out, expected.getSample (ch, i), 1.0e-5f * std::abs (in)) << "channel " << ch << " sample " << i;
            reducedSamples += std::abs (out) < 0.9f * std::abs (in) ? 1 : 0;
        }
    }

    EXPECT_GT (reducedSamples, numSamples / 4) << "the key must drive the stage well into reduction";

    // The result does not depend on how the host cuts the signal into blocks.
    for (auto blockSize : { 1, 3, 64, 255, 256, 257, 1000, 2048 })
    {
        const auto result = processInBlocks (input, key, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (result.getSample (ch, i), reference.getSample (ch, i)) << "block size " << blockSize << " channel " << ch << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, BlockwiseProcessing,
    testing::Values (BlockwiseCase { StageType::aggressive, false }, BlockwiseCase { StageType::aggressive, true },
        BlockwiseCase { StageType::normal, false }, BlockwiseCase { StageType::normal, true }),
    blockwiseName);

//==============================================================================
// Two stages in one pass give what the two calls one after the other give, for any channel count.
struct SeriesCase
{
    StageType type;
    int numChannels;
};

class StagesInSeries : public testing::TestWithParam<SeriesCase>
{
};

TEST_P (StagesInSeries, MatchTwoCalls)
{
    const auto [type, numChannels] = GetParam();
    constexpr int numSamples = 5000;
    const auto noise = dynamicNoise (numSamples, 11);
    juce::AudioBuffer<float> key (numChannels, numSamples);
    juce::AudioBuffer<float> input (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        key.copyFrom (ch, 0, noise, ch % 2, 0, numSamples);
        input.copyFrom (ch, 0, noise, 1 - ch % 2, 0, numSamples);
        key.applyGain (ch, 0, numSamples, 1.0f + 0.1f * (float) ch);
    }

    auto first = firstStageSettings();
    first.mix = 0.7f;
    auto second = firstStageSettings();
    second.threshold = 0.5f;
    second.ratio = type == StageType::aggressive ? 31.0f : 1000.0f;
    second.attackMs = type == StageType::aggressive ? 0.1f : 0.001f;
    second.releaseMs = 50.0f;

    auto runBoth = [&] (bool inSeries)
    {
        auto audio = input;
        auto keyCopy = key;
        LogDomainCompressor aggressive[2];
        BallisticsCompressor normal[2];

        for (int k = 0; k < 2; ++k)
        {
            aggressive[k].settings = normal[k].settings = k == 0 ? first : second;
            aggressive[k].prepare (oversampledRate);
            normal[k].prepare ({ oversampledRate, 4096, (juce::uint32) numChannels });
        }

        std::vector<float> gains;

        for (int start = 0; start < numSamples; start += 1024)
        {
            const auto length = std::min (1024, numSamples - start);
            juce::dsp::AudioBlock<float> audioBlock (audio.getArrayOfWritePointers(), (size_t) numChannels, (size_t) start, (size_t) length);
            juce::dsp::AudioBlock<float> keyBlock (keyCopy.getArrayOfWritePointers(), (size_t) numChannels, (size_t) start, (size_t) length);
            const juce::dsp::ProcessContextReplacing<float> audioContext (audioBlock);
            const juce::dsp::ProcessContextReplacing<float> keyContext (keyBlock);

            if (type == StageType::aggressive && inSeries)
            {
                LogDomainCompressor::processInSeries (aggressive[0], aggressive[1], audioContext, keyContext);
            }
            else if (type == StageType::aggressive)
            {
                aggressive[0].process (audioContext, keyContext);
                aggressive[1].process (audioContext, keyContext);
            }
            else if (inSeries)
            {
                BallisticsCompressor::processInSeries (normal[0], normal[1], audioContext, keyContext);
            }
            else
            {
                normal[0].process (audioContext, keyContext);
                normal[1].process (audioContext, keyContext);
            }

            for (int k = 0; k < 2; ++k)
                gains.push_back (type == StageType::aggressive ? aggressive[k].currentGain.load() : normal[k].currentGain.load());
        }

        return std::pair { audio, gains };
    };

    const auto [expected, expectedGains] = runBoth (false);
    const auto [actual, actualGains] = runBoth (true);
    EXPECT_EQ (actualGains, expectedGains);

    // "Normal" stages in series take one exponential of their gains' summed logarithms, which rounds apart from
    // the product of two exponentials by a few units in the last place.
    const auto ulps = type == StageType::aggressive ? 0.0f : 4.0f;

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_NEAR (actual.getSample (ch, i), expected.getSample (ch, i),
                ulps * std::numeric_limits<float>::epsilon() * std::abs (expected.getSample (ch, i)))
                << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, StagesInSeries,
    testing::Values (SeriesCase { StageType::aggressive, 1 }, SeriesCase { StageType::aggressive, 2 }, SeriesCase { StageType::aggressive, 3 },
        SeriesCase { StageType::normal, 1 }, SeriesCase { StageType::normal, 2 }, SeriesCase { StageType::normal, 3 }),
    [] (const auto& testInfo) { return std::string (nameOf (testInfo.param.type)) + std::to_string (testInfo.param.numChannels) + "Channels"; });

//==============================================================================
// Two one-channel units side by side give exactly what each unit's stages in series give on its channel alone,
// each unit with settings of its own, over blocks longer and shorter than the kernels' chunks.
class UnitPair : public testing::TestWithParam<StageType>
{
};

TEST_P (UnitPair, MatchesEachUnitAloneBitForBit)
{
    const auto type = GetParam();
    constexpr int numSamples = 5000;
    const auto noise = dynamicNoise (numSamples, 23);
    juce::AudioBuffer<float> key (2, numSamples);
    juce::AudioBuffer<float> input (2, numSamples);

    for (int ch = 0; ch < 2; ++ch)
    {
        key.copyFrom (ch, 0, noise, ch, 0, numSamples);
        input.copyFrom (ch, 0, noise, 1 - ch, 0, numSamples);
    }

    key.applyGain (1, 0, numSamples, 0.6f);

    // Unit B limits lower and releases faster; its first stage mixes.
    std::array<CompressorSettings, 4> settings { firstStageSettings(), firstStageSettings(), firstStageSettings(), firstStageSettings() };
    settings[1].threshold = 0.5f;
    settings[3].threshold = 0.25f;
    settings[1].ratio = settings[3].ratio = type == StageType::aggressive ? 31.0f : 1000.0f;
    settings[1].attackMs = settings[3].attackMs = type == StageType::aggressive ? 0.1f : 0.001f;
    settings[1].releaseMs = 50.0f;
    settings[3].releaseMs = 5.0f;
    settings[2].mix = 0.6f;

    const auto run = [&] (bool sideBySide)
    {
        auto audio = input;
        auto keyCopy = key;
        LogDomainCompressor aggressive[4];
        BallisticsCompressor normal[4];

        for (size_t k = 0; k < 4; ++k)
        {
            aggressive[k].settings = normal[k].settings = settings[k];
            aggressive[k].prepare (oversampledRate);
            normal[k].prepare ({ oversampledRate, 4096, 2 });
        }

        std::vector<float> gains;

        for (int start = 0, length = 700; start < numSamples; start += length, length = length == 700 ? 37 : 700)
        {
            const auto count = std::min (length, numSamples - start);
            juce::dsp::AudioBlock<float> audioBlock (audio.getArrayOfWritePointers(), 2, (size_t) start, (size_t) count);
            juce::dsp::AudioBlock<float> keyBlock (keyCopy.getArrayOfWritePointers(), 2, (size_t) start, (size_t) count);

            if (sideBySide && type == StageType::aggressive)
            {
                LogDomainCompressor::processUnitPair (aggressive[0], aggressive[1], aggressive[2], aggressive[3],
                    juce::dsp::ProcessContextReplacing<float> (audioBlock), juce::dsp::ProcessContextReplacing<float> (keyBlock));
            }
            else if (sideBySide)
            {
                BallisticsCompressor::processUnitPair (normal[0], normal[1], normal[2], normal[3],
                    juce::dsp::ProcessContextReplacing<float> (audioBlock), juce::dsp::ProcessContextReplacing<float> (keyBlock));
            }
            else
            {
                for (size_t unit = 0; unit < 2; ++unit)
                {
                    auto unitAudio = audioBlock.getSingleChannelBlock (unit);
                    auto unitKey = keyBlock.getSingleChannelBlock (unit);
                    const juce::dsp::ProcessContextReplacing<float> audioContext (unitAudio);
                    const juce::dsp::ProcessContextReplacing<float> keyContext (unitKey);

                    if (type == StageType::aggressive)
                        LogDomainCompressor::processInSeries (aggressive[2 * unit], aggressive[2 * unit + 1], audioContext, keyContext);
                    else
                        BallisticsCompressor::processInSeries (normal[2 * unit], normal[2 * unit + 1], audioContext, keyContext);
                }
            }

            for (size_t k = 0; k < 4; ++k)
                gains.push_back (type == StageType::aggressive ? aggressive[k].currentGain.load() : normal[k].currentGain.load());
        }

        return std::pair { audio, gains };
    };

    const auto [expected, expectedGains] = run (false);
    const auto [actual, actualGains] = run (true);
    EXPECT_EQ (actualGains, expectedGains);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, UnitPair, testing::Values (StageType::aggressive, StageType::normal),
    [] (const auto& testInfo) { return std::string (nameOf (testInfo.param)); });
