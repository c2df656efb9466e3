#include "dsp/HalfBandOversampler.h"
#include "dsp/KeyHighPass.h"
#include "support/KernelSets.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

// The chain's own oversampler and key filter against the JUCE processors they replace, over blocks of varying
// length, so the signal path sounds as it would with those.
namespace
{
    constexpr int maxBlock = 1024;
    const int blockLengths[] = { 1024, 1, 37, 512, 17, 1000, 64, 3, 24 };

    // The oversampler computes JUCE's filters in another order, so its samples differ by rounding only.
    constexpr float oversamplerTolerance = 1.0e-5f;

    void expectSameSamples (const juce::dsp::AudioBlock<float>& actual, const juce::dsp::AudioBlock<float>& expected, int block)
    {
        ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_NEAR (actual.getSample ((int) channel, (int) i), expected.getSample ((int) channel, (int) i), oversamplerTolerance)
                    << "block " << block << " channel " << channel << " sample " << i;
    }

    using JuceOversampling = juce::dsp::Oversampling<float>;

    std::unique_ptr<JuceOversampling> makeReference()
    {
        auto reference = std::make_unique<JuceOversampling> (2, 1, JuceOversampling::filterHalfBandPolyphaseIIR, true, true);
        reference->initProcessing (maxBlock);
        return reference;
    }

    constexpr int responseOrder = 13;
    constexpr int responseLength = 1 << responseOrder;

    // Magnitudes in dB of the first half of the spectrum of the first responseLength samples of a response.
    std::vector<double> magnitudeResponse (const std::vector<float>& impulseResponse)
    {
        juce::dsp::FFT fft (responseOrder);
        std::vector<float> data (2 * responseLength, 0.0f);
        std::copy_n (impulseResponse.begin(), std::min ((size_t) responseLength, impulseResponse.size()), data.begin());
        fft.performFrequencyOnlyForwardTransform (data.data());
        std::vector<double> decibels;

        for (int bin = 0; bin <= responseLength / 2; ++bin)
            decibels.push_back (20.0 * std::log10 (std::max (1.0e-30, (double) data[(size_t) bin])));

        return decibels;
    }

    // The impulse response of upsampling (channel 0 at the oversampled rate) and of downsampling (at the host rate).
    template <typename Oversampler>
    std::pair<std::vector<float>, std::vector<float>> impulseResponses (Oversampler& oversampler)
    {
        std::vector<float> up, down;
        juce::AudioBuffer<float> input (2, maxBlock / 2), output (2, maxBlock / 2);

        for (int block = 0; block < responseLength / (maxBlock / 2); ++block)
        {
            input.clear();
            input.setSample (0, 0, block == 0 ? 1.0f : 0.0f);
            const auto upsampled = oversampler.processSamplesUp (juce::dsp::AudioBlock<const float> (input));

            for (size_t i = 0; i < upsampled.getNumSamples(); ++i)
                up.push_back (upsampled.getSample (0, (int) i));

            // The oversampled block itself becomes the downsampler's input: an impulse at the oversampled rate.
            upsampled.clear();
            upsampled.setSample (0, 0, block == 0 ? 1.0f : 0.0f);
            juce::dsp::AudioBlock<float> outputBlock (output);
            oversampler.processSamplesDown (outputBlock);

            for (int i = 0; i < output.getNumSamples(); ++i)
                down.push_back (output.getSample (0, i));
        }

        return { up, down };
    }
}

class OversamplerKernels : public testing::TestWithParam<const kernelchoice::KernelSet*>
{
};

TEST_P (OversamplerKernels, GiveTheSamplesOfJuceOversamplingAtMaximumQualityWithIntegerLatency)
{
    const auto reference = makeReference();
    HalfBandOversampler oversampler (GetParam()->halfBand);
    oversampler.prepare (maxBlock);

    const auto referenceLatency = reference->getLatencyInSamples();
    EXPECT_NEAR (referenceLatency, std::round (referenceLatency), 1.0e-4f);
    EXPECT_EQ (oversampler.getLatencyInSamples(), juce::roundToInt (referenceLatency));

    juce::Random random (3);
    int blockIndex = 0;

    // Loud noise, then a decay to silence that reaches the states' snap to zero.
    for (const auto scale : { 1.0f, 1.0e-3f, 1.0e-9f, 0.0f })
    {
        for (const auto length : blockLengths)
        {
            juce::AudioBuffer<float> input (2, length);
            testsignals::fillUniformNoise (input, random, scale);

            const auto expectedUp = reference->processSamplesUp (juce::dsp::AudioBlock<const float> (input));
            const auto actualUp = oversampler.processSamplesUp (juce::dsp::AudioBlock<const float> (input));
            expectSameSamples (actualUp, expectedUp, blockIndex);

            // Something else in the oversampled domain, the same on both sides.
            for (size_t channel = 0; channel < 2; ++channel)
                for (size_t i = 0; i < actualUp.getNumSamples(); ++i)
                {
                    const auto shaped = std::tanh (2.0f * expectedUp.getSample ((int) channel, (int) i));
                    expectedUp.setSample ((int) channel, (int) i, shaped);
                    actualUp.setSample ((int) channel, (int) i, shaped);
                }

            juce::AudioBuffer<float> expectedDown (2, length), actualDown (2, length);
            juce::dsp::AudioBlock<float> expectedBlock (expectedDown), actualBlock (actualDown);
            reference->processSamplesDown (expectedBlock);
            oversampler.processSamplesDown (actualBlock);
            expectSameSamples (actualBlock, expectedBlock, blockIndex);
            ++blockIndex;
        }
    }
}

TEST_P (OversamplerKernels, HaveTheFrequencyResponseOfJuceOversampling)
{
    const auto reference = makeReference();
    HalfBandOversampler oversampler (GetParam()->halfBand);
    oversampler.prepare (maxBlock);
    const auto [expectedUp, expectedDown] = impulseResponses (*reference);
    const auto [actualUp, actualDown] = impulseResponses (oversampler);

    // In decibels down to -50 dB; below, deep in the stop band, the rounding of either side decides the digits,
    // so there the magnitudes are compared as they are.
    for (const auto& [expected, actual, name] : { std::tuple { magnitudeResponse (expectedUp), magnitudeResponse (actualUp), "up" },
             std::tuple { magnitudeResponse (expectedDown), magnitudeResponse (actualDown), "down" } })
    {
        for (size_t bin = 0; bin < expected.size(); ++bin)
        {
            if (expected[bin] > -50.0)
                ASSERT_NEAR (actual[bin], expected[bin], 0.001) << name << " bin " << bin;
            else
                ASSERT_NEAR (std::pow (10.0, actual[bin] / 20.0), std::pow (10.0, expected[bin] / 20.0), 1.0e-6) << name << " bin " << bin;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (HalfBandOversampler, OversamplerKernels, testing::ValuesIn (kernelSetsOfThisMachine()), kernelSetName);

// The same high-pass in long double precision, from the same single-precision coefficients.
class ExactHighPass
{
public:
    explicit ExactHighPass (const KeyHighPass& design)
        : b0 (design.b0)
        , b1 (design.b1)
        , b2 (design.b2)
        , a1 (design.a1)
        , a2 (design.a2)
    {
    }

    float process (float input)
    {
        const long double x = input;
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return (float) y;
    }

private:
    long double b0, b1, b2, a1, a2, s1 = 0, s2 = 0;
};

class KeyHighPassKernels : public testing::TestWithParam<const kernelchoice::KernelSet*>
{
};

TEST_P (KeyHighPassKernels, FollowTheExactFilterMoreCloselyThanJucesSinglePrecisionBiquad)
{
    constexpr double rate = 88200.0;
    juce::dsp::IIR::Filter<float> juceFilter;
    juceFilter.prepare ({ rate, maxBlock, 1 });

    for (const auto cutoff : { 20.0f, 137.0f, 400.0f })
    {
        // Both channels the same filter, as in the stereo unit, each on its own noise.
        KeyHighPass left, right;
        left.setCutoff (rate, cutoff);
        right.setCutoff (rate, cutoff);
        *juceFilter.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, cutoff, 0.5f);
        juceFilter.reset();
        ExactHighPass exactLeft (left), exactRight (right);

        EXPECT_FLOAT_EQ (left.b0, juceFilter.coefficients->coefficients[0]);
        EXPECT_FLOAT_EQ (left.a1, juceFilter.coefficients->coefficients[3]);
        EXPECT_FLOAT_EQ (left.a2, juceFilter.coefficients->coefficients[4]);

        juce::Random random (5);
        float ourError = 0.0f, juceError = 0.0f;

        for (int round = 0; round < 20; ++round)
        {
            for (const auto length : blockLengths)
            {
                juce::AudioBuffer<float> input (2, length);
                testsignals::fillUniformNoise (input, random, 1.0f);
                juce::AudioBuffer<float> ours (input), juces (input);

                KeyHighPass::processPair (left, ours.getReadPointer (0), ours.getWritePointer (0),
                    right, ours.getReadPointer (1), ours.getWritePointer (1), (size_t) length, GetParam()->keyHighPass);
                juce::dsp::AudioBlock<float> juceBlock (juces);
                auto juceLeft = juceBlock.getSingleChannelBlock (0);
                juceFilter.process (juce::dsp::ProcessContextReplacing<float> (juceLeft));

                for (int i = 0; i < length; ++i)
                {
                    const auto exact = exactLeft.process (input.getSample (0, i));
                    ourError = std::max (ourError, std::abs (ours.getSample (0, i) - exact));
                    juceError = std::max (juceError, std::abs (juces.getSample (0, i) - exact));
                    ourError = std::max (ourError, std::abs (ours.getSample (1, i) - exactRight.process (input.getSample (1, i))));
                }
            }
        }

        // Within the rounding of the single-precision output; the single-precision biquad strays far more.
        EXPECT_LT (ourError, 1.0e-6f) << cutoff << " Hz";
        EXPECT_LE (ourError, juceError) << cutoff << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (KeyHighPass, KeyHighPassKernels, testing::ValuesIn (kernelSetsOfThisMachine()), kernelSetName);

TEST (KeyHighPass, DecaysToExactSilence)
{
    KeyHighPass left, right;
    left.setCutoff (96000.0, 20.0f);
    right.setCutoff (96000.0, 400.0f);

    juce::AudioBuffer<float> block (2, 1024);
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);

    for (int round = 0; round < 400; ++round)
    {
        KeyHighPass::processPair (left, block.getReadPointer (0), block.getWritePointer (0),
            right, block.getReadPointer (1), block.getWritePointer (1), 1024);
        block.clear();
    }

    KeyHighPass::processPair (left, block.getReadPointer (0), block.getWritePointer (0),
        right, block.getReadPointer (1), block.getWritePointer (1), 1024);
    EXPECT_EQ (block.getMagnitude (0, 1024), 0.0f);
}

// Stable at every rate a host may run at, up to twice the highest (768 kHz), at both ends of the key frequency
// range: an impulse dies away to exact silence, and a tone a decade above the cut-off passes at its level.
TEST (KeyHighPass, StaysStableWithItsCutOffAtEveryRate)
{
    for (const auto rate : { 16000.0, 88200.0, 384000.0, 1200000.0, 1536000.0 })
    {
        for (const auto cutoff : { 20.0f, 400.0f })
        {
            KeyHighPass left, right;
            left.setCutoff (rate, cutoff);
            right.setCutoff (rate, cutoff);

            juce::AudioBuffer<float> block (2, 4096);
            block.clear();
            block.setSample (0, 0, 1.0f);
            const auto numBlocks = (int) (rate / 4096.0) + 1; // a second

            for (int round = 0; round < numBlocks; ++round)
            {
                KeyHighPass::processPair (left, block.getReadPointer (0), block.getWritePointer (0),
                    right, block.getReadPointer (1), block.getWritePointer (1), 4096);
                block.clear();
            }

            KeyHighPass::processPair (left, block.getReadPointer (0), block.getWritePointer (0),
                right, block.getReadPointer (1), block.getWritePointer (1), 4096);
            EXPECT_EQ (block.getMagnitude (0, 4096), 0.0f) << rate << " Hz, cut-off " << cutoff;

            // A tone ten times the cut-off, measured over 20 cycles once 20 have let the filter settle.
            const auto toneFrequency = 10.0 * (double) cutoff;
            const auto cycle = rate / toneFrequency;
            const auto toneLength = (int) (40.0 * cycle);
            auto tone = testsignals::sineOfAmplitude (rate, toneFrequency, 1.0f, toneLength);

            KeyHighPass::processPair (left, tone.getReadPointer (0), tone.getWritePointer (0),
                right, tone.getReadPointer (1), tone.getWritePointer (1), (size_t) toneLength);
            const auto settled = (int) (20.0 * cycle);

            // |H| of the second-order high-pass with Q 0.5 a decade above its cut-off: 100 / 101
            EXPECT_NEAR (tone.getRMSLevel (0, settled, toneLength - settled) * std::sqrt (2.0f), 100.0f / 101.0f, 0.01f)
                << rate << " Hz, cut-off " << cutoff;
        }
    }
}
