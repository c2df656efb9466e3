#include "dsp/KeyHighPass.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

// Cost of the key high-pass per stereo sample at the oversampled rate of a 48 kHz host, for each instruction set's
// loop this processor runs.
namespace
{
    constexpr int blockSize = 1024; // a 512-sample host block, oversampled

    void keyHighPass (benchmark::State& state, const keyhighpasskernels::Kernels& kernels)
    {
        juce::ScopedNoDenormals noDenormals; // as in the processor's audio callback
        KeyHighPass left, right;

        for (auto* filter : { &left, &right })
            filter->setCutoff (96000.0, 20.0f);

        const auto noise = testsignals::uniformNoise (blockSize, 9);

        juce::AudioBuffer<float> key (2, blockSize);

        for (auto _ : state)
        {
            KeyHighPass::processPair (left, noise.getReadPointer (0), key.getWritePointer (0), right, noise.getReadPointer (1),
                key.getWritePointer (1), (size_t) blockSize, kernels);
            benchmark::DoNotOptimize (key.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.counters["ns_per_stereo_sample"] = benchmark::Counter ((double) blockSize * 1.0e-9,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void baseline (benchmark::State& state)
    {
        keyHighPass (state, keyhighpasskernels::baselineKernels());
    }

    void thisMachine (benchmark::State& state)
    {
        keyHighPass (state, keyhighpasskernels::forThisMachine());
    }
}

BENCHMARK (baseline)->Name ("keyHighPass/baseline");
BENCHMARK (thisMachine)->Name ("keyHighPass/thisMachine");
