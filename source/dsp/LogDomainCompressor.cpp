/*
 * Runs gain reduction in decibels over a block, leaving the sample loop to a kernel chosen for the
 * machine. The public entry points pick a kernel and hand processStages an array of compressors;
 * it gets a stage description from each through kernelStage, cuts the block into chunks and stores
 * the smoothed reduction back at the end. The design of a stage is cached between blocks, while
 * its mix, reduction and gain buffer are filled in anew. prepare has to come before the first
 * block, because the attack and release coefficients depend on the sample period it sets.
 */
#include "dsp/LogDomainCompressor.h"

#include "dsp/FiniteState.h"
#include "dsp/kernels/StageKernels.h"
#include "dsp/kernels/UnitPairFallback.h"

#include <algorithm>

namespace
{
    constexpr float thresholdFloorDb = -100.0f;
    constexpr float floorLevelDb = -60.0f;
    constexpr float limitingRatio = 1000.0f;
    constexpr size_t chunkSize = stagekernels::maxSamples;

    // Per-sample factor that, multiplied up over timeMs, comes to timeConstantBase. With a base of
    // 0.36787945, 10 ms at 48 kHz gives the exponent 1/480 and a factor of about 0.9979; a time of
    // zero skips the division and gives 0.
    float smoothingCoefficient (float timeMs, float samplePeriod, float timeConstantBase) noexcept
    {
        const auto tau = timeMs * 0.001f;
        return tau == 0.0f ? 0.0f : std::pow (timeConstantBase, samplePeriod / tau);
    }

    stagekernels::AggressiveStage makeStage (const CompressorSettings& settings, float samplePeriod, float timeConstantBase,
        float smoothedReductionDb, float* gains) noexcept
    {
        // The threshold arrives as a linear gain, and 0 maps to -100 dB. For a threshold of 0.1
        // (-20 dB), knee 1 and ratio 4, kneeHalf is 0.25 * 40 = 10 dB and the knee starts at -30
        // dB.
        const auto thresholdDb = juce::Decibels::gainToDecibels (settings.threshold, thresholdFloorDb);
        // A ratio of 30 stays 30; anything above it is treated as limiting and becomes 1000.
        const auto ratio = settings.ratio > 30.0f ? limitingRatio : settings.ratio;
        const auto kneeHalf = 0.25f * settings.knee * (thresholdDb - floorLevelDb);
        const auto kneeOverRatio = kneeHalf / ratio;
        const auto kneeStart = thresholdDb - kneeHalf;

        // A little under the knee's power, so that nothing the logarithm would put above the knee is skipped;
        // with the knee under the -60 dB detector floor even silence is reduced, so nothing is skipped.
        const auto kneeStartPower = kneeStart > floorLevelDb ? std::pow (10.0f, kneeStart / 10.0f) * 0.9999f : 0.0f;

        // The values go in by position, so their order has to match the members of
        // AggressiveStage. In the example above the third is -17.5 dB, the output level at the
        // upper end of the knee, and the fourth is 12.5 dB, the rise of the output across the knee
        // from -30 dB.
        return { kneeStart, kneeStartPower, thresholdDb + kneeOverRatio, kneeOverRatio + kneeHalf, ratio, settings.knee > 0.0f,
            smoothingCoefficient (settings.attackMs, samplePeriod, timeConstantBase),
            smoothingCoefficient (settings.releaseMs, samplePeriod, timeConstantBase), settings.mix, smoothedReductionDb, gains };
    }

    // Signed mean of more than two detector channels.
    void computeDetector (const juce::dsp::AudioBlock<const float>& block, size_t start, size_t numSamples, float* detector) noexcept
    {
        const auto divisor = (float) block.getNumChannels();
        // Channel 0 is copied unconditionally, so the block needs at least one channel. Signs are
        // kept: 0.6, -0.6 and 0.3 average to 0.1.
        juce::FloatVectorOperations::copy (detector, block.getChannelPointer (0) + start, (int) numSamples);

        for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::add (detector, block.getChannelPointer (ch) + start, (int) numSamples);

        for (size_t i = 0; i < numSamples; ++i)
            detector[i] /= divisor;
    }

    // Input and output may be the same memory, since each sample is read before it is written. A
    // gain of 0.5 at mix 0.5 turns 0.8 into 0.2 wet plus 0.4 dry, 0.6 in all.
    void applyGains (const float* gains, const float* input, float* output, size_t numSamples, float mix) noexcept
    {
        const auto dry = 1.0f - mix;

        for (size_t i = 0; i < numSamples; ++i)
            output[i] = gains[i] * input[i] * mix + dry * input[i];
    }
}

stagekernels::AggressiveStage LogDomainCompressor::kernelStage (float* gains) noexcept
{
    // The settings rarely change from one block to the next; the logarithms and powers of the design are worked
    // out again only when they do.
    const auto& s = settings;
    const auto& d = designedSettings;

    // Every setting that makeStage turns into a design value is compared here, so a new one has to
    // be added to this list. The mix is left out because it is refreshed on each call below. A new
    // sample rate is noticed through samplePeriod, which is why prepare need not clear the
    // designed flag.
    if (! designed || s.threshold != d.threshold || s.ratio != d.ratio || s.knee != d.knee || s.attackMs != d.attackMs
        || s.releaseMs != d.releaseMs || samplePeriod != designedSamplePeriod || timeConstantBase != designedTimeConstantBase)
    {
        // The zero reduction and null gains are placeholders; the cached stage never holds a
        // pointer to a caller's buffer, and the copy below receives the live values.
        designedStage = makeStage (settings, samplePeriod, timeConstantBase, 0.0f, nullptr);
        designedSettings = settings;
        designedSamplePeriod = samplePeriod;
        designedTimeConstantBase = timeConstantBase;
        designed = true;
    }

    auto stage = designedStage;
    stage.mix = settings.mix;
    stage.smoothedReductionDb = smoothedReductionDb;
    stage.gains = gains;
    return stage;
}

void LogDomainCompressor::prepare (double sampleRate) noexcept
{
    samplePeriod = 1.0f / (float) sampleRate;
    // About 1/e, so that attack and release times are time constants: after that time, 37 % of a
    // step remains.
    timeConstantBase = 0.36787945f;
    smoothedReductionDb = 0.0f;
}

void LogDomainCompressor::reset() noexcept
{
    // Only the running reduction goes back to none; the cached design stays valid because settings
    // and rate are unchanged by a reset.
    smoothedReductionDb = 0.0f;
}

void LogDomainCompressor::process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    LogDomainCompressor* const stages[] { this };
    processStages (stages, stagekernels::forThisMachine().processAggressive, audioContext, keyContext);
}

void LogDomainCompressor::processInSeries (LogDomainCompressor& first, LogDomainCompressor& second,
    const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    // Only a key is the same for both; a stage that detects on its own input sees what the first one wrote.
    const auto bothOnKey = first.settings.useSideChain && second.settings.useSideChain && keyContext.getInputBlock().getNumChannels() > 0;

    // Running them in turn lets the second stage detect on audio the first has already
    // overwritten, which a shared detector could not reproduce.
    if (! bothOnKey)
    {
        first.process (audioContext, keyContext);
        second.process (audioContext, keyContext);
        return;
    }

    LogDomainCompressor* const stages[] { &first, &second };
    processStages (stages, stagekernels::forThisMachine().processAggressiveInSeries, audioContext, keyContext);
}

void LogDomainCompressor::processUnitPair (LogDomainCompressor& firstA, LogDomainCompressor& secondA, LogDomainCompressor& firstB,
    LogDomainCompressor& secondB, const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    // The order is part of the contract with the pair kernel: both stages of unit A, then both of
    // unit B.
    LogDomainCompressor* const stages[] { &firstA, &secondA, &firstB, &secondB };
    const auto allOnKey = std::all_of (std::begin (stages), std::end (stages), [] (auto* stage) { return stage->settings.useSideChain; });

    if (! allOnKey || audioContext.getInputBlock().getNumChannels() != 2 || keyContext.getInputBlock().getNumChannels() != 2)
    {
        processUnitsOneByOne (stages, audioContext, keyContext);
        return;
    }

    processStages (stages, stagekernels::forThisMachine().processAggressiveUnitPair, audioContext, keyContext);
}

// The kernel passed in has to expect exactly numStages entries, as it receives only a pointer to
// the array.
template <size_t numStages>
void LogDomainCompressor::processStages (LogDomainCompressor* const (&compressors)[numStages], stagekernels::AggressiveProcess process,
    const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    const auto numChannels = input.getNumChannels();
    const auto& first = *compressors[0];
    // Only the first compressor is asked for its detector source. This holds because the callers
    // pass several stages only when all of them use the side chain and the key has channels.
    const auto& detectorSource = first.settings.useSideChain && key.getNumChannels() > 0 ? key : input;
    const auto detectorChannels = detectorSource.getNumChannels();
    // Key and audio pointers advance by the same start, so a shorter key would be read past its
    // end.
    jassert (detectorSource.getNumSamples() >= numSamples);

    alignas (stagekernels::bufferAlignment) float gains[numStages][chunkSize];
    alignas (stagekernels::bufferAlignment) float detector[chunkSize];
    stagekernels::AggressiveStage stages[numStages];

    // Gains one by one only for the channels the kernel does not process.
    for (size_t k = 0; k < numStages; ++k)
        stages[k] = compressors[k]->kernelStage (numChannels > 2 ? gains[k] : nullptr);

    // The stages array outlives this loop, so the reduction a kernel leaves in it is where the
    // next chunk begins and chunk borders do not show in the gain.
    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);
        // Value initialisation leaves keyB null, which the branch for more than two detector
        // channels relies on.
        stagekernels::Block block {};
        block.numSamples = count;

        if (detectorChannels <= 2)
        {
            block.keyA = detectorChannels > 0 ? detectorSource.getChannelPointer (0) + start : detector;
            block.keyB = detectorChannels > 1 ? detectorSource.getChannelPointer (1) + start : nullptr;

            // No detector channels means silence. The fill is repeated for each chunk because the
            // kernel may also be given this buffer as its output.
            if (detectorChannels == 0)
                std::fill (detector, detector + count, 0.0f);
        }
        else
        {
            // The mean has to be taken before the kernel runs: the context works in place, so
            // channels 0 and 1 are about to be overwritten.
            computeDetector (detectorSource, start, count, detector);
            block.keyA = detector;
        }

        // The kernel writes the first one or two channels, or into the spare buffer when there are none.
        block.inputA = numChannels > 0 ? input.getChannelPointer (0) + start : detector;
        block.outputA = numChannels > 0 ? output.getChannelPointer (0) + start : detector;
        block.inputB = numChannels > 1 ? input.getChannelPointer (1) + start : nullptr;
        block.outputB = numChannels > 1 ? output.getChannelPointer (1) + start : nullptr;

        process (block, stages);

        // Further channels one stage after the other, each stage taking what the one before wrote (a unit pair has none).
        for (size_t ch = 2; ch < numChannels; ++ch)
            for (size_t k = 0; k < numStages; ++k)
                applyGains (gains[k], (k == 0 ? input.getChannelPointer (ch) : output.getChannelPointer (ch)) + start,
                    output.getChannelPointer (ch) + start, count, stages[k].mix);

        // Each chunk replaces the value of the one before, so the gain of the block's last sample
        // remains; an empty block leaves the old gain.
        for (size_t k = 0; k < numStages; ++k)
            compressors[k]->currentGain.store (stages[k].lastGain);
    }

    for (size_t k = 0; k < numStages; ++k)
    {
        compressors[k]->smoothedReductionDb = stages[k].smoothedReductionDb;
        // The stored reduction is the starting point of the next block, so a value that is not
        // finite must not be carried over.
        FiniteState::restIfNotFinite (compressors[k]->smoothedReductionDb);
    }
}
