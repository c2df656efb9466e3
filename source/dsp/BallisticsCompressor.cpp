#include "dsp/BallisticsCompressor.h"

#include "dsp/FiniteState.h"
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

    // The times rarely change from one block to the next; their coefficients are worked out again only when they do.
    if (settings.attackMs != attackTimeMs || settings.releaseMs != releaseTimeMs || expFactor != coefficientsExpFactor)
    {
        attackTimeMs = settings.attackMs;
        releaseTimeMs = settings.releaseMs;
        coefficientsExpFactor = expFactor;
        attackCoefficient = coefficientFor (settings.attackMs);
        releaseCoefficient = coefficientFor (settings.releaseMs);
    }
}

void BallisticsCompressor::process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    BallisticsCompressor* const stages[] { this };
    processStages (stages, audioContext, keyContext);
}

void BallisticsCompressor::processInSeries (BallisticsCompressor& first, BallisticsCompressor& second,
    const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    if (first.envelope.size() != second.envelope.size())
    {
        first.process (audioContext, keyContext);
        second.process (audioContext, keyContext);
        return;
    }

    BallisticsCompressor* const stages[] { &first, &second };
    processStages (stages, audioContext, keyContext);
}

template <size_t numStages>
void BallisticsCompressor::processStages (BallisticsCompressor* const (&compressors)[numStages],
    const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    for (auto* compressor : compressors)
        compressor->update();

    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    const auto numChannels = std::min (input.getNumChannels(), compressors[0]->envelope.size());
    jassert (key.getNumChannels() >= input.getNumChannels() && key.getNumSamples() >= numSamples);
    jassert (input.getNumChannels() <= compressors[0]->envelope.size());

    const auto& kernels = stagekernels::forThisMachine();
    stagekernels::NormalStage stages[numStages];

    // Two channels at a time, so their independent envelopes run side by side.
    for (size_t ch = 0; ch < numChannels; ch += 2)
    {
        const auto paired = ch + 1 < numChannels;

        for (size_t k = 0; k < numStages; ++k)
        {
            const auto& c = *compressors[k];
            stages[k] = { c.threshold, c.thresholdInverse, c.ratioInverse - 1.0f, c.attackCoefficient, c.releaseCoefficient, c.envelope[ch],
                paired ? c.envelope[ch + 1] : 0.0f, 1.0f };
        }

        for (size_t start = 0; start < numSamples; start += stagekernels::maxSamples)
        {
            stagekernels::Block block {};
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

            if constexpr (numStages == 1)
                kernels.processNormal (block, stages);
            else
                kernels.processNormalInSeries (block, stages);
        }

        for (size_t k = 0; k < numStages; ++k)
        {
            auto& c = *compressors[k];
            c.envelope[ch] = stages[k].envelopeA;
            FiniteState::restIfNotFinite (c.envelope[ch]);

            if (paired)
            {
                c.envelope[ch + 1] = stages[k].envelopeB;
                FiniteState::restIfNotFinite (c.envelope[ch + 1]);
            }

            if (numSamples > 0)
                c.currentGain.store (stages[k].lastGain);
        }
    }
}
