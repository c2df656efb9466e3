#include "gui/SpectrumAnalyzer.h"
#include "support/TestDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

// The spectrum analyser's cost on the message thread: its timer ticks per second of 48 kHz audio arriving in host
// blocks of a given size, and one paint at the editor's size in the software renderer. Needs a display (xvfb-run).
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int ticksPerSecond = 60;
    constexpr int samplesPerTick = (int) sampleRate / ticksPerSecond;
    constexpr int analyserWidth = 238, analyserHeight = 186;

    // An analyser in a window of its own, fed by its two queues as the processor feeds them.
    class ShownAnalyser
    {
    public:
        explicit ShownAnalyser (int hostBlockSize)
        {
            inputFifo.prepare (hostBlockSize);
            outputFifo.prepare (hostBlockSize);
            analyser.setSize (analyserWidth, analyserHeight);
            analyser.addToDesktop (0);
            analyser.setVisible (true);

            left.resize ((size_t) samplesPerTick);
            right.resize ((size_t) samplesPerTick);
        }

        // What the audio thread hands over between two ticks: music-like noise, louder at the input.
        void pushOneTickOfAudio()
        {
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = noise (random);
                right[i] = noise (random);
            }

            inputFifo.pushStereoMean (left.data(), right.data(), samplesPerTick);
            juce::FloatVectorOperations::multiply (left.data(), 0.5f, samplesPerTick);
            juce::FloatVectorOperations::multiply (right.data(), 0.5f, samplesPerTick);
            outputFifo.pushStereoMean (left.data(), right.data(), samplesPerTick);
        }

        SampleBlockFifo inputFifo, outputFifo;
        std::atomic<double> rate { sampleRate };
        SpectrumAnalyzer analyser { inputFifo, outputFifo, rate };

    private:
        std::vector<float> left, right;
        std::minstd_rand random { 5 };
        std::uniform_real_distribution<float> noise { -0.7f, 0.7f };
    };

    bool displayReady (benchmark::State& state)
    {
        if (openTestDisplay())
            return true;

        state.SkipWithError ("needs a display: run under xvfb-run");
        return false;
    }

    // Manual time: only the ticks count, not the audio thread's pushes between them.
    void analyserTicksPerAudioSecond (benchmark::State& state)
    {
        if (! displayReady (state))
            return;

        const auto hostBlockSize = (int) state.range (0);
        ShownAnalyser shown (hostBlockSize);

        for (auto _ : state)
        {
            std::chrono::duration<double> ticking {};

            for (int tick = 0; tick < ticksPerSecond; ++tick)
            {
                shown.pushOneTickOfAudio();
                const auto start = std::chrono::steady_clock::now();
                shown.analyser.timerCallback();
                ticking += std::chrono::steady_clock::now() - start;
            }

            state.SetIterationTime (ticking.count());
        }

        state.counters["blocks_per_second"] = sampleRate / hostBlockSize;
    }

    void analyserPaint (benchmark::State& state)
    {
        if (! displayReady (state))
            return;

        ShownAnalyser shown (512);

        for (int tick = 0; tick < ticksPerSecond; ++tick)
        {
            shown.pushOneTickOfAudio();
            shown.analyser.timerCallback();
        }

        juce::Image image (juce::Image::ARGB, analyserWidth, analyserHeight, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            shown.analyser.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK (analyserTicksPerAudioSecond)->Arg (32)->Arg (64)->Arg (512)->Arg (1024)->Arg (4096)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (analyserPaint)->Unit (benchmark::kMicrosecond);
