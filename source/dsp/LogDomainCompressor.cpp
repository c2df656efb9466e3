#include "dsp/LogDomainCompressor.h"

#include <xsimd/xsimd.hpp>

namespace
{
    using FloatBatch = xsimd::batch<float>;
    constexpr size_t batchSize = FloatBatch::size;

    // Samples per pass through the stack buffers; a multiple of the vector width.
    constexpr size_t chunkSize = 256;

    constexpr float floorLevelDb = -60.0f;
    constexpr float floorPower = 1.0e-6f;
    constexpr float thresholdFloorDb = -100.0f;
    constexpr float limitingRatio = 1000.0f;
    constexpr float gainScale = 0.8912537f;

    struct StaticCurve
    {
        float thresholdDb;
        float ratio;
        float kneeHalf;
        float kneeStart;
        bool softKnee;
    };

    StaticCurve makeStaticCurve (const CompressorSettings& settings) noexcept
    {
        StaticCurve curve {};
        curve.thresholdDb = juce::Decibels::gainToDecibels (settings.threshold, thresholdFloorDb);
        curve.ratio = settings.ratio > 30.0f ? limitingRatio : settings.ratio;
        curve.kneeHalf = 0.25f * settings.knee * (curve.thresholdDb + 60.0f);
        curve.kneeStart = curve.thresholdDb - curve.kneeHalf;
        curve.softKnee = settings.knee > 0.0f;
        return curve;
    }

    float smoothingCoefficient (float timeMs, float samplePeriod, float timeConstantBase) noexcept
    {
        const auto tau = timeMs * 0.001f;
        return tau == 0.0f ? 0.0f : std::pow (timeConstantBase, samplePeriod / tau);
    }

    // Signed mean of the detector channels; the tail up to the vector width is zero-padded.
    void computeDetector (const juce::dsp::AudioBlock<const float>& block, size_t start, size_t numSamples, float* detector) noexcept
    {
        const auto numChannels = block.getNumChannels();
        const auto divisor = (float) numChannels;
        const auto* first = numChannels > 0 ? block.getChannelPointer (0) + start : nullptr;
        size_t i = 0;

        for (; i + batchSize <= numSamples; i += batchSize)
        {
            auto sum = first != nullptr ? FloatBatch::load_unaligned (first + i) : FloatBatch (0.0f);

            for (size_t ch = 1; ch < numChannels; ++ch)
                sum += FloatBatch::load_unaligned (block.getChannelPointer (ch) + start + i);

            (sum / divisor).store_aligned (detector + i);
        }

        for (; i < numSamples; ++i)
        {
            auto sum = first != nullptr ? first[i] : 0.0f;

            for (size_t ch = 1; ch < numChannels; ++ch)
                sum += block.getChannelPointer (ch)[start + i];

            detector[i] = sum / divisor;
        }

        for (; i % batchSize != 0; ++i)
            detector[i] = 0.0f;
    }

    // Detector level in dB and the static curve's reduction, in place over a padded chunk.
    void computeReductions (float* values, size_t paddedSamples, const StaticCurve& curve) noexcept
    {
        const FloatBatch kneeStart (curve.kneeStart);
        const FloatBatch ratio (curve.ratio);
        const FloatBatch kneeTop (curve.thresholdDb + curve.kneeHalf / curve.ratio);
        const FloatBatch kneeWidth (curve.kneeHalf / curve.ratio + curve.kneeHalf);

        for (size_t i = 0; i < paddedSamples; i += batchSize)
        {
            const auto d = FloatBatch::load_aligned (values + i);
            const auto power = d * d;
            const auto level = xsimd::select (power > FloatBatch (floorPower), FloatBatch (10.0f) * xsimd::log10 (power), FloatBatch (floorLevelDb));

            FloatBatch compressed;

            if (curve.softKnee)
            {
                const auto clamped = xsimd::min (xsimd::max (level, kneeStart), kneeTop);
                const auto u = (clamped - kneeStart) / kneeWidth;
                const auto effectiveRatio = (FloatBatch (1.0f) - u) * ratio + u;
                compressed = kneeStart + (level - kneeStart) * effectiveRatio / ratio;
            }
            else
            {
                compressed = kneeStart + (level - kneeStart) / ratio;
            }

            const auto output = xsimd::select (level < kneeStart, level, compressed);
            (level - output).store_aligned (values + i);
        }
    }

    // The one recursive step: attack while the reduction rises above the smoothed value, release otherwise.
    float smoothReductions (float* values, size_t numSamples, float smoothed, float attack, float release) noexcept
    {
        const auto attackInput = 1.0f - attack;
        const auto releaseInput = 1.0f - release;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto target = values[i];
            const auto attacked = attack * smoothed + attackInput * target;
            const auto released = release * smoothed + releaseInput * target;
            smoothed = smoothed < target ? attacked : released;
            values[i] = smoothed;
        }

        return smoothed;
    }

    // Gain from the smoothed reduction, in place over a padded chunk.
    void computeGains (float* values, size_t paddedSamples) noexcept
    {
        for (size_t i = 0; i < paddedSamples; i += batchSize)
        {
            const auto smoothed = FloatBatch::load_aligned (values + i);
            const auto gain = xsimd::exp10 ((FloatBatch (1.0f) - smoothed) * FloatBatch (0.05f)) * FloatBatch (gainScale);
            gain.store_aligned (values + i);
        }
    }

    void applyGains (const float* gains, const float* input, float* output, size_t numSamples, float mix) noexcept
    {
        const auto dry = 1.0f - mix;
        const FloatBatch mixBatch (mix);
        const FloatBatch dryBatch (dry);
        size_t i = 0;

        for (; i + batchSize <= numSamples; i += batchSize)
        {
            const auto v = FloatBatch::load_unaligned (input + i);
            const auto g = FloatBatch::load_aligned (gains + i);
            (g * v * mixBatch + dryBatch * v).store_unaligned (output + i);
        }

        for (; i < numSamples; ++i)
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

    const auto curve = makeStaticCurve (settings);
    const auto attack = smoothingCoefficient (settings.attackMs, samplePeriod, timeConstantBase);
    const auto release = smoothingCoefficient (settings.releaseMs, samplePeriod, timeConstantBase);

    alignas (xsimd::default_arch::alignment()) float work[chunkSize];

    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);
        const auto padded = (count + batchSize - 1) / batchSize * batchSize;

        computeDetector (detectorSource, start, count, work);
        computeReductions (work, padded, curve);
        smoothedReductionDb = smoothReductions (work, count, smoothedReductionDb, attack, release);
        computeGains (work, padded);

        for (size_t ch = 0; ch < input.getNumChannels(); ++ch)
            applyGains (work, input.getChannelPointer (ch) + start, output.getChannelPointer (ch) + start, count, settings.mix);

        currentGain.store (work[count - 1]);
    }
}
