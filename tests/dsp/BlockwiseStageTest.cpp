/*
 * Drives both stage types with seeded noise whose level sweeps, and compares different ways of
 * doing the same processing. The block-wise output must follow two small per-sample models within
 * a tolerance, and must be identical however the signal is cut. Two stages run in one pass must
 * match two calls in a row, and two one-channel units run side by side must match the units run
 * alone. Stages carry smoothing state from block to block, so each run builds new stages and feeds
 * them the signal in order.
 */
#include "LimiterStageSupport.h"

#include <random>

using namespace limiterstagetests;

// The block-wise computation against a per-sample model of the formulas, on a key whose level moves
// through and far above the threshold, cut into blocks of many sizes.
namespace
{
    // One instance serves both channels, as the two keys are averaged into a single level. The
    // state is the smoothed reduction in dB, positive when the gain goes down, so gain() must be
    // called once per sample and in order.
    struct PerSampleAggressiveModel
    {
        CompressorSettings settings;
        float smoothed = 0.0f;

        // With the first stage's settings and both keys at 1.0, the level is 0 dB, the threshold
        // -10 dB and the curve -10 + 10 / 4 = -7.5 dB, so the reduction heads for 7.5 dB.
        float gain (float keyLeft, float keyRight, float samplePeriod)
        {
            // 0.36787945 is 1/e, so 1/e of a step is left after the set time. A time of zero
            // returns 0 instead of dividing by it, and the smoothed value then jumps straight to
            // the new reduction.
            const auto coefficient = [samplePeriod] (float ms) { return ms * 0.001f == 0.0f ? 0.0f : std::pow (0.36787945f, samplePeriod / (ms * 0.001f)); };
            const auto thresholdDb = 20.0f * std::log10 (settings.threshold);
            // The 31 in the second stage's settings therefore acts as 1000:1, while exactly 30
            // stays 30:1.
            const auto ratio = settings.ratio > 30.0f ? 1000.0f : settings.ratio;
            const auto d = (keyLeft + keyRight) / 2.0f;
            // The mean is taken before squaring, so keys of opposite sign cancel: 0.5 and -0.5
            // give d = 0. The -60 dB floor keeps log10 away from zero and meets the other branch
            // without a jump, since 10 * log10 (1.0e-6) is -60.
            const auto level = d * d > 1.0e-6f ? 10.0f * std::log10 (d * d) : -60.0f;
            const auto curve = level < thresholdDb ? level : thresholdDb + (level - thresholdDb) / ratio;
            const auto reduction = level - curve;
            const auto c = smoothed < reduction ? coefficient (settings.attackMs) : coefficient (settings.releaseMs);
            smoothed = c * smoothed + (1.0f - c) * reduction;
            // The exponent adds 1 dB and the factor takes about 1 dB off again. At zero reduction
            // the product is about 1.0000031, the excess that aggressiveGainScale names. Replacing
            // the pair by a plain 1 would use up almost a third of the test's 1.0e-5 tolerance.
            return std::pow (10.0f, (1.0f - smoothed) * 0.05f) * 0.8912537f;
        }
    };

    // Here the state is a linear envelope instead of decibels and belongs to one channel, so
    // stereo needs two instances.
    struct PerSampleNormalModel
    {
        CompressorSettings settings;
        float envelope = 0.0f;

        float gain (float key, double rate)
        {
            // The factor 2 pi makes this faster than the aggressive formula for the same time: at
            // 2 ms and 88200 Hz it gives 0.96501 against 0.99435. The limit is strict, so the
            // second stage's 0.001 ms attack still goes through the exponential, which is then
            // about 1e-31, and the envelope follows a rise practically at once.
            const auto coefficient = [rate] (float ms) { return ms < 0.001f ? 0.0f : (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / rate / (double) ms); };
            const auto e = std::abs (key);
            envelope = e + (e > envelope ? coefficient (settings.attackMs) : coefficient (settings.releaseMs)) * (envelope - e);
            // Both branches give 1 at the threshold, so the gain has no jump there. An envelope of
            // 1.0 over a threshold of 0.31622776 at 4:1 gives 3.1622776 ^ -0.75 = 0.4217, which is
            // 7.5 dB down.
            return envelope < settings.threshold ? 1.0f : std::pow (envelope * (1.0f / settings.threshold), 1.0f / settings.ratio - 1.0f);
        }
    };

    // The seed makes the noise repeatable, and different seeds give the key and the audio unlike
    // samples under the same level sweep. Left and right draw in turn from one generator, so an
    // extra draw would change every later sample of both channels.
    juce::AudioBuffer<float> dynamicNoise (int numSamples, unsigned seed)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        std::minstd_rand generator (seed);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int i = 0; i < numSamples; ++i)
        {
            // the level sweeps from -40 to +6 dB and back three times
            const auto levelDb = -17.0 + 23.0 * std::sin (6.0 * juce::MathConstants<double>::pi * i / numSamples);
            // The amplitude runs from 0.01 to about 2.0, from far below the thresholds of 0.316
            // and 0.5 to beyond full scale.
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

    // GoogleTest needs names that are unique within the suite and hold no spaces or punctuation.
    // The type and the stage together tell the four cases apart, as in "AggressiveSecondStage".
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
            // The aggressive formula switches to 1000:1 above 30, while the normal one takes the
            // ratio as it is and needs the full 1000.
            s.ratio = GetParam().type == StageType::aggressive ? 31.0f : 1000.0f;
            s.attackMs = GetParam().type == StageType::aggressive ? 0.1f : 0.001f;
            s.releaseMs = 60.0f;
        }

        return s;
    }

    // Processes a copy of the audio in blocks of the given size and returns the result.
    juce::AudioBuffer<float> processInBlocks (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& key, int blockSize) const
    {
        // The copy leaves the input untouched for the later comparison and for the next block
        // size.
        auto audio = input;
        // New stages on each call keep one block size's smoothing state out of the next run. Both
        // types are prepared, but only the one the case names processes audio.
        LogDomainCompressor aggressive;
        BallisticsCompressor normal;
        aggressive.settings = settings();
        normal.settings = settings();
        prepare (aggressive, oversampledRate);
        prepare (normal, oversampledRate);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            // The last block is shorter when the size does not divide the signal: 256 gives 117
            // full blocks and one of 48 samples.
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
            // One call gives the gain for both channels. A second call for the right channel would
            // advance the smoothing twice per sample.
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

    // The whole signal in a single block is held against the models first and then serves as the
    // exact reference for the smaller blocks.
    const auto reference = processInBlocks (input, key, numSamples);
    int reducedSamples = 0;

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto in = input.getSample (ch, i);
            const auto out = reference.getSample (ch, i);
            // The tolerance scales with the input, so it bounds the error of the gain at 1.0e-5
            // for quiet and loud samples alike.
            ASSERT_NEAR (out, expected.getSample (ch, i), 1.0e-5f * std::abs (in)) << "channel " << ch << " sample " << i;
            reducedSamples += std::abs (out) < 0.9f * std::abs (in) ? 1 : 0;
        }
    }

    // The count covers both channels, so more than 7500 of 60000 samples must leave below 0.9 of
    // their input. Without this check, a key that stayed under the threshold would let the
    // comparison pass at a gain near 1 and say nothing about the curve.
    EXPECT_GT (reducedSamples, numSamples / 4) << "the key must drive the stage well into reduction";

    // The result does not depend on how the host cuts the signal into blocks.
    for (auto blockSize : { 1, 3, 64, 255, 256, 257, 1000, 2048 })
    {
        // Equality is exact here, so state lost or rounded differently at a block boundary shows
        // up. Sizes that do not divide 30000 also end on a short block, such as 165 samples after
        // 117 blocks of 255.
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
    // The lambda below captures these structured bindings, which standard C++ allows from C++20
    // on.
    const auto [type, numChannels] = GetParam();
    constexpr int numSamples = 5000;
    const auto noise = dynamicNoise (numSamples, 11);
    juce::AudioBuffer<float> key (numChannels, numSamples);
    juce::AudioBuffer<float> input (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        key.copyFrom (ch, 0, noise, ch % 2, 0, numSamples);
        input.copyFrom (ch, 0, noise, 1 - ch % 2, 0, numSamples);
        // The noise has two channels, so a third channel reuses the first one's. The gains of 1.0,
        // 1.1 and 1.2 still keep the three keys apart.
        key.applyGain (ch, 0, numSamples, 1.0f + 0.1f * (float) ch);
    }

    auto first = firstStageSettings();
    // The two stages differ in threshold, ratio, both times and mix, so a single pass that applied
    // one stage's settings to the other would give different gains.
    first.mix = 0.7f;
    auto second = firstStageSettings();
    second.threshold = 0.5f;
    second.ratio = type == StageType::aggressive ? 31.0f : 1000.0f;
    second.attackMs = type == StageType::aggressive ? 0.1f : 0.001f;
    second.releaseMs = 50.0f;

    auto runBoth = [&] (bool inSeries) {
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
                // The order matters: the second stage works on audio that the first has already
                // changed in place, while both detect on the same key block.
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

            // Gains are collected after every block, so the comparison covers the state along the
            // way and not just at the end. 5000 samples make four blocks of 1024 and one of 904,
            // hence ten values.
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

    // For the aggressive type the tolerance is zero, which demands equal samples. For the normal
    // type it follows the sample's size: about 2.4e-7 at 0.5.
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

    // Scaling by 0.6 puts the second unit's key about 4.4 dB lower, so the units see different
    // levels as well as different noise.
    key.applyGain (1, 0, numSamples, 0.6f);

    // Unit B limits lower and releases faster; its first stage mixes.
    std::array<CompressorSettings, 4> settings { firstStageSettings(), firstStageSettings(), firstStageSettings(), firstStageSettings() };
    // Even indices are first stages and odd ones second stages: 0 and 1 form the unit on channel
    // 0, 2 and 3 the unit on channel 1. The side-by-side call and the 2 * unit indexing below both
    // rely on this order.
    settings[1].threshold = 0.5f;
    settings[3].threshold = 0.25f;
    settings[1].ratio = settings[3].ratio = type == StageType::aggressive ? 31.0f : 1000.0f;
    settings[1].attackMs = settings[3].attackMs = type == StageType::aggressive ? 0.1f : 0.001f;
    settings[1].releaseMs = 50.0f;
    settings[3].releaseMs = 5.0f;
    settings[2].mix = 0.6f;

    const auto run = [&] (bool sideBySide) {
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

        // The start advances by the old length before the length switches between 700 and 37. Six
        // such pairs cover 4422 samples, and the last block is cut to 578.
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
                // Single-channel views let a unit detect on its own key alone, where a two-channel
                // block would give the aggressive stage both keys to average.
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

    // Both runs take the stages in series, so even the normal type needs no rounding tolerance
    // here, unlike the comparison with two separate calls.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, UnitPair, testing::Values (StageType::aggressive, StageType::normal),
    [] (const auto& testInfo) { return std::string (nameOf (testInfo.param)); });
