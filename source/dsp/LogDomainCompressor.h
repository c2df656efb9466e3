#pragma once

#include "dsp/CompressorSettings.h"
#include "dsp/kernels/StageKernels.h"

#include <atomic>
#include <juce_dsp/juce_dsp.h>

// The "Aggressive" stage: a feed-forward compressor with one linked detector, working on levels in decibels.
class LogDomainCompressor
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Processes the audio context in place, detecting on the key context (or on the audio when the key has no channels).
    void process (const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    // The same as first.process (audio, key) followed by second.process (audio, key), in one pass that computes
    // the detector once when both detect on the key.
    static void processInSeries (LogDomainCompressor& first, LogDomainCompressor& second,
        const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    // Two one-channel units of two stages in series side by side: unit A (firstA, then secondA) on channel 0 of the
    // audio, detecting on channel 0 of the key, and unit B on channel 1. The same as processInSeries for each unit
    // on its channel alone.
    static void processUnitPair (LogDomainCompressor& firstA, LogDomainCompressor& secondA, LogDomainCompressor& firstB,
        LogDomainCompressor& secondB, const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    CompressorSettings settings;

    // Gain of the last processed sample; written and read on the audio thread.
    std::atomic<float> currentGain { 0.0f };

private:
    // The kernel's description of this stage, taking its gains into the given buffer.
    stagekernels::AggressiveStage kernelStage (float* gains) noexcept;

    template <size_t numStages>
    static void processStages (LogDomainCompressor* const (&compressors)[numStages], stagekernels::AggressiveProcess process,
        const juce::dsp::ProcessContextReplacing<float>& audioContext,
        const juce::dsp::ProcessContextReplacing<float>& keyContext) noexcept;

    float smoothedReductionDb = 0.0f;
    float samplePeriod = 0.0f;
    float timeConstantBase = 0.0f;

    // The kernel's stage as last worked out, and the settings and rate it was worked out for.
    stagekernels::AggressiveStage designedStage {};
    CompressorSettings designedSettings;
    float designedSamplePeriod = 0.0f;
    float designedTimeConstantBase = 0.0f;
    bool designed = false;
};
