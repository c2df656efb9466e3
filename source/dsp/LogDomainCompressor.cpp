#include "dsp/LogDomainCompressor.h"

#include "dsp/StageKernels.h"

namespace
{
    constexpr float thresholdFloorDb = -100.0f;
    constexpr float floorLevelDb = -60.0f;
    constexpr float limitingRatio = 1000.0f;
    constexpr size_t chunkSize = stagekernels::maxSamples;

    float smoothingCoefficient (float timeMs, float samplePeriod, float timeConstantBase) noexcept
    {
        const auto tau = timeMs * 0.001f;
        return tau == 0.0f ? 0.0f : std::pow (timeConstantBase, samplePeriod / tau);
    }

    stagekernels::AggressiveCurve makeCurve (const CompressorSettings& settings, float samplePeriod, float timeConstantBase) noexcept
    {
        const auto thresholdDb = juce::Decibels::gainToDecibels (settings.threshold, thresholdFloorDb);
        const auto ratio = settings.ratio > 30.0f ? limitingRatio : settings.ratio;
        const auto kneeHalf = 0.25f * settings.knee * (thresholdDb - floorLevelDb);
        const auto kneeOverRatio = kneeHalf / ratio;
        const auto kneeStart = thresholdDb - kneeHalf;

        // A little under the knee's power, so that nothing the logarithm would put above the knee is skipped;
        // with the knee under the -60 dB detector floor even silence is reduced, so nothing is skipped.
        const auto kneeStartPower = kneeStart > floorLevelDb ? std::pow (10.0f, kneeStart / 10.0f) * 0.9999f : 0.0f;

        return { kneeStart, kneeStartPower, thresholdDb + kneeOverRatio, kneeOverRatio + kneeHalf, ratio, settings.knee > 0.0f,
            smoothingCoefficient (settings.attackMs, samplePeriod, timeConstantBase),
            smoothingCoefficient (settings.releaseMs, samplePeriod, timeConstantBase) };
    }

    // Signed mean of more than two detector channels.
    void computeDetector (const juce::dsp::AudioBlock<const float>& block, size_t start, size_t numSamples, float* detector) noexcept
    {
        const auto divisor = (float) block.getNumChannels();
        juce::FloatVectorOperations::copy (detector, block.getChannelPointer (0) + start, (int) numSamples);

        for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::add (detector, block.getChannelPointer (ch) + start, (int) numSamples);

        for (size_t i = 0; i < numSamples; ++i)
            detector[i] /= divisor;
    }

    void applyGains (const float* gains, const float* input, float* output, size_t numSamples, float mix) noexcept
    {
        const auto dry = 1.0f - mix;

        for (size_t i = 0; i < numSamples; ++i)
            output[i] = gains[i] * input[i] * mix + dry * input[i];
    }
}

void LogDomainCompressor::prepare (double sampleRate) noexcept
{
    samplePeriod = 1.0f / (float) sampleRate;
    timeConstantBase = 0.36787945f;
    smoothedReductionDb = 0.0f;
}

void LogDomainCompressor::reset() noexcept
{
    smoothedReductionDb = 0.0f;
}

void LogDomainCompressor::process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    const auto& detectorSource = settings.useSideChain && key.getNumChannels() > 0 ? key : input;
    jassert (detectorSource.getNumSamples() >= numSamples);

    const auto curve = makeCurve (settings, samplePeriod, timeConstantBase);
    const auto& kernels = stagekernels::forThisMachine();
    const auto numChannels = input.getNumChannels();
    const auto detectorChannels = detectorSource.getNumChannels();
    alignas (stagekernels::bufferAlignment) float gains[chunkSize];
    alignas (stagekernels::bufferAlignment) float detector[chunkSize];

    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);
        stagekernels::AggressiveBlock block {};
        block.numSamples = count;
        block.mix = settings.mix;

        if (detectorChannels <= 2)
        {
            block.keyA = detectorChannels > 0 ? detectorSource.getChannelPointer (0) + start : detector;
            block.keyB = detectorChannels > 1 ? detectorSource.getChannelPointer (1) + start : nullptr;

            if (detectorChannels == 0)
                std::fill (detector, detector + count, 0.0f);
        }
        else
        {
            computeDetector (detectorSource, start, count, detector);
            block.keyA = detector;
        }

        // The kernel writes the first one or two channels, or into the spare buffer when there are none.
        block.inputA = numChannels > 0 ? input.getChannelPointer (0) + start : detector;
        block.outputA = numChannels > 0 ? output.getChannelPointer (0) + start : detector;
        block.inputB = numChannels > 1 ? input.getChannelPointer (1) + start : nullptr;
        block.outputB = numChannels > 1 ? output.getChannelPointer (1) + start : nullptr;
        smoothedReductionDb = kernels.processAggressive (block, curve, smoothedReductionDb, gains);

        for (size_t ch = 2; ch < numChannels; ++ch)
            applyGains (gains, input.getChannelPointer (ch) + start, output.getChannelPointer (ch) + start, count, settings.mix);

        currentGain.store (gains[count - 1]);
    }
}
