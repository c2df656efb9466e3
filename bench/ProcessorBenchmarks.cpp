/*
 * Each call builds and prepares one processor, then times processBlock on successive stereo blocks
 * cut from noise generated beforehand. Setup stays outside the timed loop, while refilling the
 * block is part of the measurement. The frames counted in the loop feed both reported counters.
 */
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

// Real-time factor of the whole per-block chain: seconds of audio per second of CPU, on loud stereo noise
// (peaks near full scale, so every stage reduces gain), over a rate, a host block size, a mode and a limiter type.
namespace
{
    constexpr double secondsOfSignal = 2.0;

    // Takes the value in the parameter's own units; the id must name an existing parameter,
    // because the lookup result is dereferenced straight away.
    void setParameter (PluginProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processBlockRealTimeFactor (benchmark::State& state)
    {
        const auto sampleRate = (double) state.range (0);
        const auto blockSize = (int) state.range (1);
        const auto midSide = state.range (2) != 0;
        const auto normalType = state.range (3) != 0;

        PluginProcessor processor;
        setParameter (processor, ParameterIds::midSideMode, midSide ? 1.0f : 0.0f);
        setParameter (processor, ParameterIds::limiterType, normalType ? 1.0f : 0.0f);
        processor.prepareToPlay (sampleRate, blockSize);

        const auto signal = testsignals::uniformNoise ((int) (sampleRate * secondsOfSignal), 17);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;
        int64_t processedSamples = 0;

        for (auto _ : state)
        {
            // Starts over when a whole block no longer fits: at 44100 Hz, 21 blocks of 4096 end at
            // 86016 of 88200 samples, so the next begins at 0.
            if (position + blockSize > signal.getNumSamples())
                position = 0;

            // Processing is in place, so without a fresh copy each pass would feed on the previous
            // output.
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, signal, channel, position, blockSize);

            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
            position += blockSize;
            processedSamples += blockSize;
        }

        state.counters["realtime_x"] = benchmark::Counter ((double) processedSamples / sampleRate, benchmark::Counter::kIsRate);
        // The rate is inverted to get time per frame: 1,000,000 frames in 0.5 s give 0.001 / 0.5 =
        // 0.002, reported as 500 ns.
        state.counters["ns_per_frame"] = benchmark::Counter ((double) processedSamples * 1.0e-9,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetLabel (std::string (midSide ? "mid/side " : "stereo ") + (normalType ? "Normal" : "Aggressive"));
    }
}

BENCHMARK (processBlockRealTimeFactor)
    ->ArgNames ({ "rate", "block", "midSide", "normal" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 64, 512, 1024, 4096 }, { 0, 1 }, { 0, 1 } })
    ->MinTime (0.2);
