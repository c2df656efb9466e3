/*
 * Drives the sample kernels for one stage, two stages in series or two one-channel units side by
 * side. On each block, update() turns the settings into coefficients, kernelStage() packs them
 * with the stored envelopes, runKernel() lets the kernel advance that copy, and keepKernelState()
 * writes the envelopes back. prepare() has to come first, because it sizes the envelopes and fixes
 * the sample rate; the processing calls never resize them.
 */
#include "dsp/BallisticsCompressor.h"

#include "dsp/FiniteState.h"
#include "dsp/kernels/UnitPairFallback.h"

#include <algorithm>

void BallisticsCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Divided by a time in ms, this gives the exponent of that time's coefficient; at 48 kHz it is
    // about -0.131. It must be set before update(), which compares it to notice a new sample rate.
    expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / spec.sampleRate;
    envelope.assign (spec.numChannels, 0.0f);
    update();
    reset();
}

void BallisticsCompressor::reset() noexcept
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
}

// The coefficient is the share of the old envelope kept per sample: at 48 kHz, 1 ms gives exp
// (-0.131), about 0.877, and 100 ms about 0.9987. The early 0 also keeps a time of 0 out of the
// division.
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
        // These three values record what the coefficients belong to, so they must change together
        // with them; a stale one would leave old coefficients in use.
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
    // One pass takes its channel count from the first stage alone, so a second stage with fewer
    // envelopes would be indexed past its end. Running them in turn gives each its own count.
    if (first.envelope.size() != second.envelope.size())
    {
        first.process (audioContext, keyContext);
        second.process (audioContext, keyContext);
        return;
    }

    BallisticsCompressor* const stages[] { &first, &second };
    processStages (stages, audioContext, keyContext);
}

void BallisticsCompressor::processUnitPair (BallisticsCompressor& firstA, BallisticsCompressor& secondA, BallisticsCompressor& firstB,
    BallisticsCompressor& secondB, const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    BallisticsCompressor* const compressors[] { &firstA, &secondA, &firstB, &secondB };
    // Each compressor is read at envelope[0] below, so one that has no envelope rules out the
    // joint pass.
    const auto allPrepared = std::all_of (std::begin (compressors), std::end (compressors), [] (auto* c) { return ! c->envelope.empty(); });
    const auto numSamples = audioContext.getInputBlock().getNumSamples();

    if (! allPrepared || audioContext.getInputBlock().getNumChannels() != 2 || keyContext.getInputBlock().getNumChannels() != 2)
    {
        processUnitsOneByOne (compressors, audioContext, keyContext);
        return;
    }

    // The order is firstA, secondA, firstB, secondB. Each unit handles a single channel and keeps
    // its state in envelope[0], unit B too, although it works on audio channel 1; hence
    // kernelStage (0, false) for all four.
    stagekernels::NormalStage stages[4];

    for (size_t k = 0; k < 4; ++k)
    {
        compressors[k]->update();
        stages[k] = compressors[k]->kernelStage (0, false);
    }

    // Paired here refers to the audio: the block must carry the pointers of both channels, even
    // though each stage describes only one.
    runKernel (stagekernels::forThisMachine().processNormalUnitPair, stages, audioContext, keyContext, 0, true);

    for (size_t k = 0; k < 4; ++k)
        compressors[k]->keepKernelState (stages[k], 0, false, numSamples > 0);
}

// Returns a copy, so the kernel's changes reach this object only through keepKernelState(). The
// channel, and the next one when paired, must lie within the envelope vector. A ratio of 4 is
// passed as 0.25 - 1 = -0.75, and a ratio of 1 as 0.
stagekernels::NormalStage BallisticsCompressor::kernelStage (size_t channel, bool paired) const noexcept
{
    return { threshold, thresholdInverse, ratioInverse - 1.0f, attackCoefficient, releaseCoefficient, envelope[channel],
        paired ? envelope[channel + 1] : 0.0f, 1.0f };
}

void BallisticsCompressor::keepKernelState (const stagekernels::NormalStage& stage, size_t channel, bool paired, bool processed) noexcept
{
    envelope[channel] = stage.envelopeA;
    FiniteState::restIfNotFinite (envelope[channel]);

    if (paired)
    {
        envelope[channel + 1] = stage.envelopeB;
        FiniteState::restIfNotFinite (envelope[channel + 1]);
    }

    // An empty block leaves the previous gain standing. With several channels each later group
    // overwrites the value, so the last one remains.
    if (processed)
        currentGain.store (stage.lastGain);
}

template <size_t numStages>
void BallisticsCompressor::runKernel (stagekernels::NormalProcess process, stagekernels::NormalStage (&stages)[numStages],
    const juce::dsp::ProcessContextReplacing<float>& audioContext, const juce::dsp::ProcessContextReplacing<float>& keyContext,
    size_t channel, bool paired) noexcept
{
    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();

    // The stages are held by reference, so envelopes carry over from one chunk to the next. If
    // maxSamples were 256, 600 samples would run as 256, 256 and 88; with no samples the kernel is
    // not called.
    for (size_t start = 0; start < numSamples; start += stagekernels::maxSamples)
    {
        // Value-initialised, so the B pointers stay null when only one channel runs.
        stagekernels::Block block {};
        block.numSamples = std::min (stagekernels::maxSamples, numSamples - start);
        block.keyA = key.getChannelPointer (channel) + start;
        block.inputA = input.getChannelPointer (channel) + start;
        block.outputA = output.getChannelPointer (channel) + start;

        if (paired)
        {
            block.keyB = key.getChannelPointer (channel + 1) + start;
            block.inputB = input.getChannelPointer (channel + 1) + start;
            block.outputB = output.getChannelPointer (channel + 1) + start;
        }

        process (block, stages);
    }
}

template <size_t numStages>
void BallisticsCompressor::processStages (BallisticsCompressor* const (&compressors)[numStages],
    const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    // Must precede kernelStage(), which copies the coefficients; otherwise the block would run
    // with the previous settings.
    for (auto* compressor : compressors)
        compressor->update();

    const auto& input = audioContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    // Limits the loop to channels that have an envelope; any further ones pass through unchanged.
    const auto numChannels = std::min (input.getNumChannels(), compressors[0]->envelope.size());
    jassert (keyContext.getInputBlock().getNumChannels() >= input.getNumChannels() && keyContext.getInputBlock().getNumSamples() >= numSamples);
    jassert (input.getNumChannels() <= compressors[0]->envelope.size());

    const auto& kernels = stagekernels::forThisMachine();
    const auto process = numStages == 1 ? kernels.processNormal : kernels.processNormalInSeries;
    stagekernels::NormalStage stages[numStages];

    // Two channels at a time, so their independent envelopes run side by side.
    for (size_t ch = 0; ch < numChannels; ch += 2)
    {
        // With three channels, 0 and 1 run together and 2 runs alone.
        const auto paired = ch + 1 < numChannels;

        for (size_t k = 0; k < numStages; ++k)
            stages[k] = compressors[k]->kernelStage (ch, paired);

        runKernel (process, stages, audioContext, keyContext, ch, paired);

        for (size_t k = 0; k < numStages; ++k)
            compressors[k]->keepKernelState (stages[k], ch, paired, numSamples > 0);
    }
}
