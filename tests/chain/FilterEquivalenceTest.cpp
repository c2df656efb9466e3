#include "dsp/HalfBandOversampler.h"
#include "dsp/KeyHighPass.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

// The chain's own oversampler and key filter must give exactly the samples of the JUCE processors they replace,
// over blocks of varying length, so the signal path sounds as it would with those.
namespace
{
    constexpr int maxBlock = 1024;
    const int blockLengths[] = { 1024, 1, 37, 512, 1000, 64, 3 };

    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float scale)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * scale);
    }

    void expectSameSamples (const juce::dsp::AudioBlock<float>& actual, const juce::dsp::AudioBlock<float>& expected, int block)
    {
        ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

        for (size_t channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample ((int) channel, (int) i), expected.getSample ((int) channel, (int) i))
                    << "block " << block << " channel " << channel << " sample " << i;
    }
}

TEST (HalfBandOversampler, GivesTheSamplesOfJuceOversamplingAtMaximumQualityWithIntegerLatency)
{
    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    reference.initProcessing (maxBlock);
    HalfBandOversampler oversampler;
    oversampler.prepare (maxBlock);

    juce::Random random (3);
    int blockIndex = 0;

    // Loud noise, then a decay to silence that reaches the states' snap to zero.
    for (const auto scale : { 1.0f, 1.0e-3f, 1.0e-9f, 0.0f })
    {
        for (const auto length : blockLengths)
        {
            juce::AudioBuffer<float> input (2, length);
            fillNoise (input, random, scale);

            const auto expectedUp = reference.processSamplesUp (juce::dsp::AudioBlock<const float> (input));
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
            reference.processSamplesDown (expectedBlock);
            oversampler.processSamplesDown (actualBlock);
            expectSameSamples (actualBlock, expectedBlock, blockIndex);
            ++blockIndex;
        }
    }
}

TEST (KeyHighPass, GivesTheSamplesOfJuceIirHighPassAtEveryCutoff)
{
    constexpr double rate = 96000.0;
    juce::dsp::IIR::Filter<float> referenceLeft, referenceRight;
    referenceLeft.prepare ({ rate, maxBlock, 1 });
    referenceRight.prepare ({ rate, maxBlock, 1 });
    KeyHighPass left, right;

    juce::Random random (5);
    int blockIndex = 0;

    for (const auto scale : { 1.0f, 1.0e-9f })
    {
        for (const auto length : blockLengths)
        {
            // Each channel its own cutoff, redesigned at every block as the chain does.
            const auto leftCutoff = 20.0f + 380.0f * random.nextFloat();
            const auto rightCutoff = 20.0f + 380.0f * random.nextFloat();
            *referenceLeft.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, leftCutoff, 0.5f);
            *referenceRight.coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (rate, rightCutoff, 0.5f);
            left.setCutoff (rate, leftCutoff);
            right.setCutoff (rate, rightCutoff);

            juce::AudioBuffer<float> input (2, length);
            fillNoise (input, random, scale);
            juce::AudioBuffer<float> expected (input), actual (input);

            juce::dsp::AudioBlock<float> expectedBlock (expected);
            auto expectedLeft = expectedBlock.getSingleChannelBlock (0);
            auto expectedRight = expectedBlock.getSingleChannelBlock (1);
            referenceLeft.process (juce::dsp::ProcessContextReplacing<float> (expectedLeft));
            referenceRight.process (juce::dsp::ProcessContextReplacing<float> (expectedRight));
            KeyHighPass::processPair (left, actual.getWritePointer (0), right, actual.getWritePointer (1), (size_t) length);

            expectSameSamples (juce::dsp::AudioBlock<float> (actual), expectedBlock, blockIndex);
            ++blockIndex;
        }
    }
}
