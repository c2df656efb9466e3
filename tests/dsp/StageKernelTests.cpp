#include "dsp/StageKernels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <xsimd/xsimd.hpp>

// Each instruction set's kernels against the formulas evaluated sample by sample with the standard library;
// the stages run whichever set the processor offers, so every set is checked here on its own.
namespace
{
    struct KernelSet
    {
        const char* name;
        const stagekernels::Kernels* kernels;
    };

    std::vector<KernelSet> kernelSetsOfThisMachine()
    {
        std::vector<KernelSet> sets { { "Baseline", &stagekernels::baselineKernels() } };
#if defined(__x86_64__)
        if (xsimd::available_architectures().fma3_avx2)
            sets.push_back ({ "Avx2Fma", &stagekernels::avx2Kernels() });
#endif
        return sets;
    }

    // A signal whose level swings from -40 to +6 dBFS, cut into whole vectors and a ragged end.
    std::vector<float> swingingNoise (size_t numSamples, unsigned seed)
    {
        std::minstd_rand generator (seed);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> samples (numSamples);

        for (size_t i = 0; i < numSamples; ++i)
            samples[i] = (float) std::pow (10.0, (-17.0 + 23.0 * std::sin (0.02 * (double) i)) / 20.0) * noise (generator);

        return samples;
    }

    constexpr size_t numSamples = stagekernels::maxSamples - 3;
    constexpr int rounds = 40;
}

class StageKernels : public testing::TestWithParam<KernelSet>
{
};

TEST_P (StageKernels, AggressiveStageFollowsTheFormulas)
{
    // threshold -10 dB, ratio 4, hard knee; attack 0.1 ms and release 20 ms at 88.2 kHz
    const stagekernels::AggressiveCurve curve { -10.0f, 0.0999f, -10.0f, 0.0f, 4.0f, false, 0.89281f, 0.99435f };
    float smoothed = 0.0f;
    float expectedSmoothed = 0.0f;

    for (int round = 0; round < rounds; ++round)
    {
        // the mean of two key channels; half a unit signal in one audio channel, a quarter in the other
        const auto keyA = swingingNoise (numSamples, (unsigned) round + 1);
        const auto keyB = swingingNoise (numSamples, (unsigned) round + 50);
        std::vector<float> audioA (numSamples, 0.5f);
        std::vector<float> audioB (numSamples, 0.25f);
        alignas (stagekernels::bufferAlignment) float gains[stagekernels::maxSamples];
        const stagekernels::AggressiveBlock block { keyA.data(), keyB.data(), audioA.data(), audioB.data(), audioA.data(), audioB.data(), numSamples, 0.75f };
        smoothed = GetParam().kernels->processAggressive (block, curve, smoothed, gains);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto d = (keyA[i] + keyB[i]) / 2.0f;
            const auto power = d * d;
            const auto level = power > 1.0e-6f ? 10.0f * std::log10 (power) : -60.0f;
            const auto reduction = level < -10.0f ? 0.0f : level - (-10.0f + (level + 10.0f) / 4.0f);
            const auto c = expectedSmoothed < reduction ? curve.attack : curve.release;
            expectedSmoothed = c * expectedSmoothed + (1.0f - c) * reduction;
            const auto expectedGain = std::pow (10.0f, (1.0f - expectedSmoothed) * 0.05f) * 0.8912537f;
            ASSERT_NEAR (gains[i], expectedGain, 2.0e-6f * expectedGain) << "round " << round << " sample " << i;
            ASSERT_NEAR (audioA[i], 0.5f * (expectedGain * 0.75f + 0.25f), 2.0e-6f) << "round " << round << " sample " << i;
            ASSERT_NEAR (audioB[i], 0.25f * (expectedGain * 0.75f + 0.25f), 2.0e-6f) << "round " << round << " sample " << i;
        }
    }

    EXPECT_NEAR (smoothed, expectedSmoothed, 1.0e-4f);
}

TEST_P (StageKernels, NormalStageFollowsTheFormulasOnBothChannels)
{
    // threshold -6 dB, ratio 4; attack 2 ms and release 200 ms at 88.2 kHz
    const stagekernels::NormalCurve curve { 0.5f, 2.0f, -0.75f, 0.96501f, 0.99964f };
    float envelopeA = 0.0f;
    float envelopeB = 0.3f;
    float expectedA = envelopeA;
    float expectedB = envelopeB;

    for (int round = 0; round < rounds; ++round)
    {
        const auto keyA = swingingNoise (numSamples, (unsigned) round + 100);
        const auto keyB = swingingNoise (numSamples, (unsigned) round + 200);
        // unit signals in both channels, so the output is the gain
        std::vector<float> gainsA (numSamples, 1.0f);
        std::vector<float> gainsB (numSamples, 1.0f);
        const stagekernels::NormalBlock block { keyA.data(), keyB.data(), gainsA.data(), gainsB.data(), gainsA.data(), gainsB.data(), numSamples };
        const auto lastGain = GetParam().kernels->processNormal (block, curve, envelopeA, envelopeB);
        EXPECT_EQ (lastGain, gainsB.back());

        for (size_t i = 0; i < numSamples; ++i)
        {
            for (auto [key, envelope, gain] : { std::tuple { keyA[i], &expectedA, gainsA[i] }, std::tuple { keyB[i], &expectedB, gainsB[i] } })
            {
                const auto e = std::abs (key);
                *envelope = e + (e > *envelope ? curve.attack : curve.release) * (*envelope - e);
                const auto expectedGain = *envelope < 0.5f ? 1.0f : std::pow (*envelope * 2.0f, -0.75f);
                ASSERT_NEAR (gain, expectedGain, 2.0e-6f * expectedGain) << "round " << round << " sample " << i;
            }
        }
    }

    EXPECT_NEAR (envelopeA, expectedA, 1.0e-5f);
    EXPECT_NEAR (envelopeB, expectedB, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (LimiterStages, StageKernels, testing::ValuesIn (kernelSetsOfThisMachine()),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
