#include "dsp/BallisticsCompressor.h"

#include "dsp/StageKernels.h"

void BallisticsCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / spec.sampleRate;
    envelope.assign (spec.numChannels, 0.0f);
    update();
    reset();
}

void BallisticsCompressor::reset() noexcept
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
}

float BallisticsCompressor::coefficientFor (float timeMs) const noexcept
{
    // times below a microsecond follow at once
    return timeMs < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / (double) timeMs);
}

void BallisticsCompressor::update() noexcept
{
    threshold = settings.threshold;
    thresholdInverse = 1.0f / threshold;
    ratioInverse = 1.0f / settings.ratio;
    attackCoefficient = coefficientFor (settings.attackMs);
    releaseCoefficient = coefficientFor (settings.releaseMs);
}

void BallisticsCompressor::process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    update();

    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    const auto numChannels = std::min (input.getNumChannels(), envelope.size());
    jassert (key.getNumChannels() >= input.getNumChannels() && key.getNumSamples() >= numSamples);
    jassert (input.getNumChannels() <= envelope.size());

    const stagekernels::NormalCurve curve { threshold, thresholdInverse, ratioInverse - 1.0f, attackCoefficient, releaseCoefficient };
    const auto& kernels = stagekernels::forThisMachine();

    // Two channels at a time, so their independent envelopes run side by side.
    for (size_t ch = 0; ch < numChannels; ch += 2)
    {
        const auto paired = ch + 1 < numChannels;
        auto spareEnvelope = 0.0f;
        auto& envelopeB = paired ? envelope[ch + 1] : spareEnvelope;

        for (size_t start = 0; start < numSamples; start += stagekernels::maxSamples)
        {
            stagekernels::NormalBlock block {};
            block.numSamples = std::min (stagekernels::maxSamples, numSamples - start);
            block.keyA = key.getChannelPointer (ch) + start;
            block.inputA = input.getChannelPointer (ch) + start;
            block.outputA = output.getChannelPointer (ch) + start;

            if (paired)
            {
                block.keyB = key.getChannelPointer (ch + 1) + start;
                block.inputB = input.getChannelPointer (ch + 1) + start;
                block.outputB = output.getChannelPointer (ch + 1) + start;
            }

            currentGain.store (kernels.processNormal (block, curve, envelope[ch], envelopeB));
        }
    }
}
