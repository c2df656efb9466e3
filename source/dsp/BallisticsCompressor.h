#pragma once

#include "dsp/CompressorSettings.h"
#include "dsp/kernels/StageKernels.h"

#include <atomic>
#include <juce_dsp/juce_dsp.h>
#include <vector>

// The "Normal" stage: a peak compressor with one unlinked envelope per channel, following a separate key.
// The envelope has the coefficients and attack/release rule of juce::dsp::BallisticsFilter with peak detection;
// it is computed here a block at a time, as c * envelope + (1 - c) * |key| (the filter's own formula rearranged,
// equal within float rounding), since the filter's per-sample calls would cost more than the whole stage.
class BallisticsCompressor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // Takes threshold, ratio and times from the settings; runs at every block.
    void update() noexcept;

    // Processes the audio context in place, each channel detecting on the key channel of the same index.
    void process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    // The same as first.process (audio, key) followed by second.process (audio, key), in one pass that runs the
    // envelopes of both side by side.
    static void processInSeries (BallisticsCompressor& first, BallisticsCompressor& second,
        const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    // Two one-channel units of two stages in series side by side: unit A (firstA, then secondA) on channel 0 of the
    // audio, detecting on channel 0 of the key, and unit B on channel 1. The same as processInSeries for each unit
    // on its channel alone.
    static void processUnitPair (BallisticsCompressor& firstA, BallisticsCompressor& secondA, BallisticsCompressor& firstB,
        BallisticsCompressor& secondB, const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    CompressorSettings settings;

    // Gain of the last processed sample of the last channel; written and read on the audio thread.
    std::atomic<float> currentGain { 0.0f };

private:
    float coefficientFor (float timeMs) const noexcept;

    // The kernel's description of this stage on one channel, or on two from that channel on.
    stagekernels::NormalStage kernelStage (size_t channel, bool paired) const noexcept;

    // Takes back the envelopes the kernel carried, and its last gain when it processed any sample.
    void keepKernelState (const stagekernels::NormalStage& stage, size_t channel, bool paired, bool processed) noexcept;

    // The kernel over the whole block, a chunk at a time, on one channel or two from that channel on.
    template <size_t numStages>
    static void runKernel (stagekernels::NormalProcess process, stagekernels::NormalStage (&stages)[numStages],
        const juce::dsp::ProcessContextReplacing<float>& audioContext, const juce::dsp::ProcessContextReplacing<float>& keyContext,
        size_t channel, bool paired) noexcept;

    template <size_t numStages>
    static void processStages (BallisticsCompressor* const (&compressors)[numStages],
        const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    std::vector<float> envelope; // one state per prepared channel
    double expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / 44100.0;
    float attackCoefficient = 0.0f;

    // The times and rate the two coefficients were worked out for; none yet.
    float attackTimeMs = -1.0f;
    float releaseTimeMs = -1.0f;
    double coefficientsExpFactor = 0.0;
    float releaseCoefficient = 0.0f;
    float threshold = 0.0f;
    float thresholdInverse = 0.0f;
    float ratioInverse = 0.0f;
};
