/*
 * Runs one oversampler up and then down at each iteration, stepping through a noise buffer made
 * before timing starts. The two registrations share upAndDown and differ only in the kernels they
 * pass, so their figures compare directly at equal block sizes.
 */
#include "dsp/HalfBandOversampler.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <xsimd/xsimd.hpp>

// Cost of the stereo 2x oversampler's round trip, upsampling then downsampling, per host-rate stereo frame, for
// each instruction set's loops this processor runs and a few host block sizes.
namespace
{
    constexpr int blocksOfNoise = 16;

    void upAndDown (benchmark::State& state, const halfbandkernels::Kernels& kernels)
    {
        juce::ScopedNoDenormals noDenormals; // as in the processor's audio callback
        const auto blockSize = (int) state.range (0);
        HalfBandOversampler oversampler (kernels);
        oversampler.prepare (blockSize);

        const auto noise = testsignals::uniformNoise (blockSize * blocksOfNoise, 5);

        juce::AudioBuffer<float> output (2, blockSize);
        juce::dsp::AudioBlock<float> outputBlock (output);
        int blockIndex = 0;

        for (auto _ : state)
        {
            // Steps through the noise and wraps after 16 blocks: with blocks of 64, index 17 gives
            // 17 % 16 = 1, so offset 64.
            const auto offset = (size_t) (blockIndex++ % blocksOfNoise) * (size_t) blockSize;
            const juce::dsp::AudioBlock<const float> input (noise.getArrayOfReadPointers(), 2, offset, (size_t) blockSize);
            oversampler.processSamplesUp (input);
            // Takes only a destination: its input is what the upsampling call just before left in
            // the oversampler, so the order matters.
            oversampler.processSamplesDown (outputBlock);
            benchmark::DoNotOptimize (output.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        // Scaling by 1.0e-9 makes the inverted rate read in nanoseconds: 5.12 us for a block of
        // 512 shows as 10.
        state.counters["ns_per_frame"] = benchmark::Counter ((double) blockSize * 1.0e-9,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void baseline (benchmark::State& state)
    {
        upAndDown (state, halfbandkernels::baselineKernels());
    }

    void thisMachine (benchmark::State& state)
    {
        upAndDown (state, halfbandkernels::forThisMachine());
    }
}

BENCHMARK (baseline)->Name ("oversamplerUpAndDown/baseline")->ArgName ("block")->Arg (1)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (thisMachine)->Name ("oversamplerUpAndDown/thisMachine")->ArgName ("block")->Arg (1)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
