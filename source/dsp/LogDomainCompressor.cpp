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
        const auto kneeHalf = 0.25f * settings.knee * (thresholdDb + 60.0f);
        const auto kneeOverRatio = kneeHalf / ratio;
        const auto kneeStart = thresholdDb - kneeHalf;

        // A little under the knee's power, so that nothing the logarithm would put above the knee is skipped;
        // with the knee under the -60 dB detector floor even silence is reduced, so nothing is skipped.
        const auto kneeStartPower = kneeStart > floorLevelDb ? std::pow (10.0f, kneeStart / 10.0f) * 0.9999f : 0.0f;

        return { kneeStart, kneeStartPower, thresholdDb + kneeOverRatio, kneeOverRatio + kneeHalf, ratio, settings.knee > 0.0f,
            smoothingCoefficient (settings.attackMs, samplePeriod, timeConstantBase),
            smoothingCoefficient (settings.releaseMs, samplePeriod, timeConstantBase) };
    }

    // Signed mean of the detector channels, zero-padded to the buffer's end.
    void computeDetector (const juce::dsp::AudioBlock<const float>& block, size_t start, size_t numSamples, float* detector) noexcept
    {
        const auto numChannels = block.getNumChannels();
        std::fill (detector + numSamples, detector + chunkSize, 0.0f);

        if (numChannels == 0)
        {
            std::fill (detector, detector + numSamples, 0.0f);
            return;
        }

        juce::FloatVectorOperations::copy (detector, block.getChannelPointer (0) + start, (int) numSamples);

        for (size_t ch = 1; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (detector, block.getChannelPointer (ch) + start, (int) numSamples);

        if (numChannels == 2)
        {
            juce::FloatVectorOperations::multiply (detector, 0.5f, (int) numSamples); // the same as dividing by 2
        }
        else if (numChannels > 2)
        {
            const auto divisor = (float) numChannels;

            for (size_t i = 0; i < numSamples; ++i)
                detector[i] /= divisor;
        }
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
    alignas (stagekernels::bufferAlignment) float gains[chunkSize];

    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);
        computeDetector (detectorSource, start, count, gains);
        smoothedReductionDb = kernels.aggressiveGains (gains, count, curve, smoothedReductionDb);

        for (size_t ch = 0; ch < input.getNumChannels(); ++ch)
            applyGains (gains, input.getChannelPointer (ch) + start, output.getChannelPointer (ch) + start, count, settings.mix);

        currentGain.store (gains[count - 1]);
    }
}
