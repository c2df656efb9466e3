/*
 * Runs each set's kernels on noisy keys and constant audio, then replays the same keys through
 * scalar models and compares output, gains and state. A case picks a kernel set and one or two
 * stages; the fixtures derive the stage count and the tolerance from it. Kernel stages and models
 * are built from the same settings, and both carry their state from one round to the next, so the
 * models must see each sample once and in order, just as the kernels did.
 */
#include "dsp/kernels/StageKernels.h"
#include "support/KernelSets.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

// Each instruction set's kernels, one stage and two in series, against the formulas evaluated sample by sample
// with the standard library; the stages run whichever set the processor offers, so every set is checked here.
namespace
{
    struct KernelCase
    {
        std::string name;
        const stagekernels::Kernels* kernels;
        bool inSeries;
    };

    std::vector<KernelCase> kernelCasesOfThisMachine()
    {
        std::vector<KernelCase> cases;

        for (const auto* set : kernelSetsOfThisMachine())
        {
            cases.push_back ({ std::string (set->name) + "OneStage", &set->stage, false });
            cases.push_back ({ std::string (set->name) + "TwoStagesInSeries", &set->stage, true });
        }

        return cases;
    }

    // A signal whose level swings from -40 to +6 dBFS.
    std::vector<float> swingingNoise (size_t numSamples, unsigned seed)
    {
        std::minstd_rand generator (seed);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> samples (numSamples);

        // The sine moves the level between -17 - 23 = -40 dB and -17 + 23 = +6 dB, one cycle in
        // about 314 samples (2 pi / 0.02). Each call starts again at -17 dB, a factor of about
        // 0.14.
        for (size_t i = 0; i < numSamples; ++i)
            samples[i] = (float) std::pow (10.0, (-17.0 + 23.0 * std::sin (0.02 * (double) i)) / 20.0) * noise (generator);

        return samples;
    }

    // One sample at a time, as the formulas read.
    struct AggressiveModel
    {
        // Attack and release are the share of the old state kept per sample, not times; mix is the
        // wet share, 1 for the processed signal alone.
        float thresholdDb, ratio, attack, release, mix;
        float smoothed = 0.0f;

        // Each call advances the smoothing, so it is made once per sample. With a threshold of -10
        // dB and a ratio of 4, a detector of 1 has a level of 0 dB; the curve lets out -7.5 dB, so
        // the reduction heads for 7.5 dB. From rest, an attack of 0.99435 takes it to 0.0424 dB on
        // the first sample.
        float gainFor (float detector)
        {
            const auto power = detector * detector;
            // A power of 1e-6 is -60 dB, so the floor joins the logarithm without a step and
            // silence never asks for log10 (0).
            const auto level = power > 1.0e-6f ? 10.0f * std::log10 (power) : -60.0f;
            const auto reduction = level < thresholdDb ? 0.0f : level - (thresholdDb + (level - thresholdDb) / ratio);
            const auto c = smoothed < reduction ? attack : release;
            smoothed = c * smoothed + (1.0f - c) * reduction;
            // The 1 in the exponent raises the gain by 1 dB and the factor, 10^-0.05, takes it
            // back: no reduction gives 1, a reduction of 6 dB about 0.501.
            return std::pow (10.0f, (1.0f - smoothed) * 0.05f) * 0.8912537f;
        }
    };

    // Works on amplitudes instead of decibels: the envelope follows the key's magnitude, and the
    // gain is a power of its ratio to the threshold. The exponent is 1 / ratio - 1, so 4:1 is
    // -0.75; an envelope at four times the threshold then gets 4^-0.75, about 0.354. An attack of
    // 0 makes the envelope jump straight to a louder key.
    struct NormalModel
    {
        float threshold, exponent, attack, release;
        float envelope = 0.0f;

        float gainFor (float key)
        {
            const auto e = std::abs (key);
            envelope = e + (e > envelope ? attack : release) * (envelope - e);
            return envelope < threshold ? 1.0f : std::pow (envelope / threshold, exponent);
        }
    };

    // Values go in by position and must follow the order of the stage's members. The second is the
    // threshold as a power, a ten-thousandth lower: -10 dB gives 0.09999. A null gains pointer
    // means that the stage's gains are not asked for.
    stagekernels::AggressiveStage aggressiveStage (const AggressiveModel& m, float* gains)
    {
        return { m.thresholdDb, std::pow (10.0f, m.thresholdDb / 10.0f) * 0.9999f, m.thresholdDb, 0.0f, m.ratio, false, m.attack, m.release,
            m.mix, 0.0f, gains };
    }

    // Besides the threshold the stage takes its reciprocal, so the two have to change together.
    // The zeros at the end start its state at rest, like the model's.
    stagekernels::NormalStage normalStage (const NormalModel& m)
    {
        return { m.threshold, 1.0f / m.threshold, m.exponent, m.attack, m.release, 0.0f, 0.0f, 0.0f };
    }

    constexpr size_t numSamples = stagekernels::maxSamples - 3; // whole vectors and a ragged end
    constexpr int rounds = 40;
    constexpr float tolerancePerStage = 2.0e-6f; // relative; a few float steps

    // One round's two swinging keys and two channels of audio at constant levels, which the kernels process in place.
    struct RoundSignals
    {
        RoundSignals (unsigned seedA, unsigned seedB, float levelA, float levelB)
            : keys { swingingNoise (numSamples, seedA), swingingNoise (numSamples, seedB) }
            , audio { std::vector<float> (numSamples, levelA), std::vector<float> (numSamples, levelB) }
        {
        }

        // Input and output point at the same audio, so a second run would process the first one's
        // result. The pointers hold only as long as this object lives.
        stagekernels::Block block() noexcept
        {
            return { keys[0].data(), keys[1].data(), audio[0].data(), audio[1].data(), audio[0].data(), audio[1].data(), numSamples };
        }

        std::vector<float> keys[2];
        std::vector<float> audio[2];
    };
}

class StageKernels : public testing::TestWithParam<KernelCase>
{
protected:
    size_t numStages() const { return GetParam().inSeries ? 2 : 1; }
    // Rounding errors add up from stage to stage, so two in series get 4e-6.
    float tolerance() const { return tolerancePerStage * (float) numStages(); }
};

class AggressiveStageKernels : public StageKernels
{
protected:
    // Runs the models' stages in rounds of the mean of two swinging keys on a constant stereo signal, against
    // the formulas sample by sample; each stage's gains are checked when the kernel is asked for them.
    void checkAgainstFormulas (std::vector<AggressiveModel> models, bool askForGains)
    {
        // One-stage cases keep only the first model. This comes before the stages are built, since
        // stage, model and gain buffer share an index.
        models.resize (numStages());
        // Declared outside the rounds because the stages keep pointers into it; each round
        // overwrites the gains of the one before.
        alignas (stagekernels::bufferAlignment) float gains[2][stagekernels::maxSamples];
        std::vector<stagekernels::AggressiveStage> stages;

        for (size_t k = 0; k < models.size(); ++k)
            stages.push_back (aggressiveStage (models[k], askForGains ? gains[k] : nullptr));

        for (int round = 0; round < rounds; ++round)
        {
            // half a unit signal in one audio channel, a quarter in the other
            RoundSignals signals ((unsigned) round + 1, (unsigned) round + 50, 0.5f, 0.25f);
            // References, not copies: once the kernel has run, audio shows its output.
            const auto& [keys, audio] = signals;
            (GetParam().inSeries ? GetParam().kernels->processAggressiveInSeries : GetParam().kernels->processAggressive) (signals.block(), stages.data());
            std::vector<float> lastGains (models.size());

            for (size_t i = 0; i < numSamples; ++i)
            {
                auto expectedA = 0.5f;
                auto expectedB = 0.25f;

                for (size_t k = 0; k < models.size(); ++k)
                {
                    // Both stages in series take their level from the keys, not from the audio
                    // that the stage before has turned down. The call stands outside the check
                    // below because the model has to advance even when no gains are asked for.
                    const auto gain = lastGains[k] = models[k].gainFor ((keys[0][i] + keys[1][i]) / 2.0f);

                    if (askForGains)
                    {
                        ASSERT_NEAR (gains[k][i], gain, tolerance() * gain) << "round " << round << " sample " << i << " stage " << k;
                    }

                    // With a gain of 0.5 and a mix of 0.75, an input of 0.5 becomes 0.1875 + 0.125
                    // = 0.3125, which is what the next stage receives.
                    expectedA = gain * expectedA * models[k].mix + (1.0f - models[k].mix) * expectedA;
                    expectedB = gain * expectedB * models[k].mix + (1.0f - models[k].mix) * expectedB;
                }

                ASSERT_NEAR (audio[0][i], expectedA, tolerance() * 0.5f) << "round " << round << " sample " << i;
                ASSERT_NEAR (audio[1][i], expectedB, tolerance() * 0.25f) << "round " << round << " sample " << i;
            }

            for (size_t k = 0; k < models.size(); ++k)
                EXPECT_NEAR (stages[k].lastGain, lastGains[k], tolerance() * lastGains[k]) << "round " << round << " stage " << k;
        }

        // Checked once at the end, so that drift built up over all rounds would show; the
        // tolerance is absolute, in dB.
        for (size_t k = 0; k < models.size(); ++k)
            EXPECT_NEAR (stages[k].smoothedReductionDb, models[k].smoothed, 1.0e-4f) << "stage " << k;
    }
};

// 4:1 above -10 dB with 2 ms and 200 ms, then 1000:1 above -6 dB with 0.1 ms and 100 ms, at 88.2 kHz
TEST_P (AggressiveStageKernels, StagesThatMixFollowTheFormulas)
{
    // A coefficient is exp (-1 / (seconds * sample rate)): 2 ms at 88.2 kHz are 176.4 samples and
    // give 0.99435. The first stage keeps a quarter of its input in the mix, the second none.
    checkAgainstFormulas ({ { -10.0f, 4.0f, 0.99435f, 0.99994f, 0.75f }, { -6.0206f, 1000.0f, 0.89281f, 0.99929f, 1.0f } }, true);
}

// Without mixing and without a caller for each stage's gains, only their product is computed.
TEST_P (AggressiveStageKernels, StagesThatDoNotMixFollowTheFormulasWithOnlyTheirProduct)
{
    checkAgainstFormulas ({ { -10.0f, 4.0f, 0.99435f, 0.99994f, 1.0f }, { -6.0206f, 1000.0f, 0.89281f, 0.99929f, 1.0f } }, false);
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, AggressiveStageKernels, testing::ValuesIn (kernelCasesOfThisMachine()),
    [] (const auto& testInfo) { return testInfo.param.name; });

TEST_P (StageKernels, NormalStagesFollowTheFormulasOnBothChannels)
{
    // 4:1 above -10 dB with 2 ms and 200 ms, then 1000:1 above -6 dB at once and 100 ms, at 88.2 kHz
    const std::vector<NormalModel> models { { 0.31622776f, -0.75f, 0.96501f, 0.99964f }, { 0.5f, -0.999f, 0.0f, 0.99929f } };
    // A stage keeps one envelope for each channel, a model only one, so each channel gets its own
    // copies of the models.
    std::vector<NormalModel> modelsA (models.begin(), models.begin() + (long) numStages());
    auto modelsB = modelsA;
    std::vector<stagekernels::NormalStage> stages;

    for (const auto& m : modelsA)
        stages.push_back (normalStage (m));

    for (int round = 0; round < rounds; ++round)
    {
        RoundSignals signals ((unsigned) round + 100, (unsigned) round + 200, 1.0f, 0.5f);
        const auto& [keys, audio] = signals;
        (GetParam().inSeries ? GetParam().kernels->processNormalInSeries : GetParam().kernels->processNormal) (signals.block(), stages.data());

        std::vector<float> lastGains (stages.size());

        for (size_t i = 0; i < numSamples; ++i)
        {
            auto expectedA = 1.0f;
            auto expectedB = 0.5f;

            for (size_t k = 0; k < modelsA.size(); ++k)
            {
                expectedA *= modelsA[k].gainFor (keys[0][i]);
                lastGains[k] = modelsB[k].gainFor (keys[1][i]);
                expectedB *= lastGains[k];
            }

            ASSERT_NEAR (audio[0][i], expectedA, tolerance() * expectedA) << "round " << round << " sample " << i;
            ASSERT_NEAR (audio[1][i], expectedB, tolerance() * expectedB) << "round " << round << " sample " << i;
        }

        // each stage publishes the gain of the last sample of the second channel
        for (size_t k = 0; k < stages.size(); ++k)
            EXPECT_NEAR (stages[k].lastGain, lastGains[k], tolerance() * lastGains[k]) << "stage " << k;
    }

    for (size_t k = 0; k < stages.size(); ++k)
    {
        EXPECT_NEAR (stages[k].envelopeA, modelsA[k].envelope, 1.0e-5f) << "stage " << k;
        EXPECT_NEAR (stages[k].envelopeB, modelsB[k].envelope, 1.0e-5f) << "stage " << k;
    }
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, StageKernels, testing::ValuesIn (kernelCasesOfThisMachine()),
    [] (const auto& testInfo) { return testInfo.param.name; });

//==============================================================================
// Two one-channel units of two stages side by side, each unit with settings of its own.
class StageKernelUnitPairs : public StageKernels
{
};

TEST_P (StageKernelUnitPairs, AggressiveUnitsFollowTheFormulasOnTheirOwnChannels)
{
    // The first two models are unit 0 on the first channel, the last two unit 1 on the second.
    std::vector<AggressiveModel> models { { -10.0f, 4.0f, 0.99435f, 0.99994f, 0.75f }, { -6.0206f, 1000.0f, 0.89281f, 0.99929f, 1.0f },
        { -12.0f, 4.0f, 0.99435f, 0.99f, 1.0f }, { -3.0f, 1000.0f, 0.9f, 0.999f, 1.0f } };
    alignas (stagekernels::bufferAlignment) float gains[4][stagekernels::maxSamples];
    std::vector<stagekernels::AggressiveStage> stages;

    for (size_t k = 0; k < models.size(); ++k)
        stages.push_back (aggressiveStage (models[k], gains[k]));

    for (int round = 0; round < rounds; ++round)
    {
        RoundSignals signals ((unsigned) round + 1, (unsigned) round + 70, 0.5f, 0.25f);
        const auto& [keys, audio] = signals;
        GetParam().kernels->processAggressiveUnitPair (signals.block(), stages.data());

        // The units share no state, so one can be replayed in full before the other.
        for (size_t unit = 0; unit < 2; ++unit)
        {
            for (size_t i = 0; i < numSamples; ++i)
            {
                auto expected = unit == 0 ? 0.5f : 0.25f;

                for (size_t k = 2 * unit; k < 2 * unit + 2; ++k)
                {
                    // Each unit listens to its own key, not to the mean of both.
                    const auto gain = models[k].gainFor (keys[unit][i]);
                    ASSERT_NEAR (gains[k][i], gain, tolerance() * gain) << "round " << round << " sample " << i << " stage " << k;
                    expected = gain * expected * models[k].mix + (1.0f - models[k].mix) * expected;
                }

                ASSERT_NEAR (audio[unit][i], expected, tolerance() * expected) << "round " << round << " unit " << unit << " sample " << i;
            }
        }
    }

    for (size_t k = 0; k < models.size(); ++k)
        EXPECT_NEAR (stages[k].smoothedReductionDb, models[k].smoothed, 1.0e-4f) << "stage " << k;
}

TEST_P (StageKernelUnitPairs, NormalUnitsFollowTheFormulasOnTheirOwnChannels)
{
    std::vector<NormalModel> models { { 0.31622776f, -0.75f, 0.96501f, 0.99964f }, { 0.5f, -0.999f, 0.0f, 0.99929f },
        { 0.25f, -0.75f, 0.96501f, 0.999f }, { 0.2f, -0.999f, 0.0f, 0.99f } };
    std::vector<stagekernels::NormalStage> stages;

    for (const auto& m : models)
        stages.push_back (normalStage (m));

    for (int round = 0; round < rounds; ++round)
    {
        RoundSignals signals ((unsigned) round + 100, (unsigned) round + 300, 1.0f, 0.5f);
        const auto& [keys, audio] = signals;
        GetParam().kernels->processNormalUnitPair (signals.block(), stages.data());
        std::vector<float> lastGains (stages.size());

        for (size_t unit = 0; unit < 2; ++unit)
        {
            for (size_t i = 0; i < numSamples; ++i)
            {
                auto expected = unit == 0 ? 1.0f : 0.5f;

                for (size_t k = 2 * unit; k < 2 * unit + 2; ++k)
                {
                    lastGains[k] = models[k].gainFor (keys[unit][i]);
                    expected *= lastGains[k];
                }

                ASSERT_NEAR (audio[unit][i], expected, tolerance() * expected) << "round " << round << " unit " << unit << " sample " << i;
            }
        }

        // every stage publishes the gain of the last sample of its unit's channel
        for (size_t k = 0; k < stages.size(); ++k)
            EXPECT_NEAR (stages[k].lastGain, lastGains[k], tolerance() * lastGains[k]) << "stage " << k;
    }

    for (size_t k = 0; k < stages.size(); ++k)
    {
        EXPECT_NEAR (stages[k].envelopeA, models[k].envelope, 1.0e-5f) << "stage " << k;
        // A unit has one channel, so its stages must end with both envelopes identical.
        EXPECT_EQ (stages[k].envelopeB, stages[k].envelopeA) << "stage " << k;
    }
}

// The pair kernels run two stages per unit whatever the case says, so the one-stage cases are
// dropped: they would repeat the same run with half the tolerance.
INSTANTIATE_TEST_SUITE_P (LimiterStages, StageKernelUnitPairs,
    testing::ValuesIn ([] {
        auto cases = kernelCasesOfThisMachine();
        cases.erase (std::remove_if (cases.begin(), cases.end(), [] (const auto& c) { return ! c.inSeries; }), cases.end());
        return cases;
    }()),
    [] (const auto& testInfo) { return testInfo.param.name; });
