#include "dsp/BallisticsCompressor.h"

#include "dsp/StageKernels.h"

namespace
{
    constexpr size_t chunkSize = stagekernels::maxSamples;

    void applyGains (const float* gains, const float* input, float* output, size_t numSamples) noexcept
    {
        for (size_t i = 0; i < numSamples; ++i)
            output[i] = input[i] * gains[i];
    }
}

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
    alignas (stagekernels::bufferAlignment) float gainsA[chunkSize];
    alignas (stagekernels::bufferAlignment) float gainsB[chunkSize];

    // Two channels at a time, so their independent envelopes run side by side.
    for (size_t ch = 0; ch < numChannels; ch += 2)
    {
        const auto paired = ch + 1 < numChannels;
        const auto second = paired ? ch + 1 : ch;
        auto spareEnvelope = envelope[ch];
        auto& envelopeB = paired ? envelope[second] : spareEnvelope;

        for (size_t start = 0; start < numSamples; start += chunkSize)
        {
            const auto count = std::min (chunkSize, numSamples - start);
            kernels.normalGains (key.getChannelPointer (ch) + start, key.getChannelPointer (second) + start, gainsA, gainsB, count, curve,
                envelope[ch], envelopeB);
            applyGains (gainsA, input.getChannelPointer (ch) + start, output.getChannelPointer (ch) + start, count);

            if (paired)
                applyGains (gainsB, input.getChannelPointer (second) + start, output.getChannelPointer (second) + start, count);
        }

        if (numSamples > 0)
            currentGain.store (paired ? gainsB[(numSamples - 1) % chunkSize] : gainsA[(numSamples - 1) % chunkSize]);
    }
}
