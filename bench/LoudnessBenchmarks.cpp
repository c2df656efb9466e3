/*
 * Times LoudnessAnalyzer on one batch of seeded noise, filled before the loop and processed again
 * at each iteration by the same analyzer.
 */
#include "dsp/LoudnessAnalyzer.h"

#include <benchmark/benchmark.h>
#include <random>

// Cost of the loudness analysis per second of 48 kHz stereo audio, in the processor's batches of 50 blocks.
namespace
{
    constexpr double sampleRate = 48000.0;
    // 51200 samples, about 1.067 s at 48 kHz.
    constexpr int batchLength = 50 * 1024;

    void loudnessAnalysis (benchmark::State& state)
    {
        juce::ScopedNoDenormals noDenormals;
        LoudnessAnalyzer analyzer;
        analyzer.prepare (sampleRate, 2, batchLength);

        juce::AudioBuffer<float> batch (2, batchLength);
        std::minstd_rand generator (11);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

        for (int ch = 0; ch < batch.getNumChannels(); ++ch)
            for (int i = 0; i < batch.getNumSamples(); ++i)
                batch.setSample (ch, i, distribution (generator));

        for (auto _ : state)
        {
            analyzer.process (batch, batchLength);
            benchmark::DoNotOptimize (analyzer.momentaryLoudness);
        }

        // The inverted rate divides the time per batch by the batch's length in seconds: a batch
        // that takes 2 ms gives 2 / 1.067, about 1.9 ms per second of audio.
        state.counters["per_audio_second"] = benchmark::Counter (batchLength / sampleRate,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

BENCHMARK (loudnessAnalysis)->Unit (benchmark::kMicrosecond);
