#include "dsp/BallisticsCompressor.h"

#include <xsimd/xsimd.hpp>

namespace
{
    using FloatBatch = xsimd::batch<float>;
    constexpr size_t batchSize = FloatBatch::size;

    // Samples per pass through the stack buffer; a multiple of the vector width.
    constexpr size_t chunkSize = 256;

    // Gain of each envelope value, in place; the tail up to the vector width is read but not used.
    void computeGains (float* values, size_t numSamples, float threshold, float thresholdInverse, float exponent) noexcept
    {
        const FloatBatch thresholdBatch (threshold);
        const FloatBatch inverseBatch (thresholdInverse);
        const FloatBatch exponentBatch (exponent);

        for (size_t i = 0; i < numSamples; i += batchSize)
        {
            const auto env = FloatBatch::load_aligned (values + i);
            const auto gain = xsimd::select (env < thresholdBatch, FloatBatch (1.0f), xsimd::pow (env * inverseBatch, exponentBatch));
            gain.store_aligned (values + i);
        }
    }

    void applyGains (const float* gains, const float* input, float* output, size_t numSamples) noexcept
    {
        size_t i = 0;

        for (; i + batchSize <= numSamples; i += batchSize)
            (FloatBatch::load_unaligned (input + i) * FloatBatch::load_aligned (gains + i)).store_unaligned (output + i);

        for (; i < numSamples; ++i)
            output[i] = input[i] * gains[i];
    }
}

void BallisticsCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelope.prepare (spec);
    update();
    reset();
}

void BallisticsCompressor::reset() noexcept
{
    envelope.reset();
}

void BallisticsCompressor::update() noexcept
{
    threshold = settings.threshold;
    thresholdInverse = 1.0f / threshold;
    ratioInverse = 1.0f / settings.ratio;
    envelope.setAttackTime (settings.attackMs);
    envelope.setReleaseTime (settings.releaseMs);
}

void BallisticsCompressor::process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
    const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept
{
    update();

    const auto& input = audioContext.getInputBlock();
    auto& output = audioContext.getOutputBlock();
    const auto& key = keyContext.getInputBlock();
    const auto numSamples = input.getNumSamples();
    jassert (key.getNumChannels() >= input.getNumChannels() && key.getNumSamples() >= numSamples);

    alignas (xsimd::default_arch::alignment()) float work[chunkSize];
    const auto exponent = ratioInverse - 1.0f;

    for (size_t ch = 0; ch < input.getNumChannels(); ++ch)
    {
        const auto* keySamples = key.getChannelPointer (ch);

        for (size_t start = 0; start < numSamples; start += chunkSize)
        {
            const auto count = std::min (chunkSize, numSamples - start);

            for (size_t i = 0; i < count; ++i)
                work[i] = envelope.processSample ((int) ch, keySamples[start + i]);

            for (auto i = count; i % batchSize != 0; ++i)
                work[i] = 0.0f;

            computeGains (work, count, threshold, thresholdInverse, exponent);
            applyGains (work, input.getChannelPointer (ch) + start, output.getChannelPointer (ch) + start, count);
            currentGain.store (work[count - 1]);
        }
    }
}
