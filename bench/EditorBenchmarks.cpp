#include "gui/PluginEditor.h"
#include "gui/ScaledBackground.h"
#include "gui/SpectrumAnalyzer.h"
#include "processor/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "support/TestSignals.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

// The editor's cost on the message thread: one full paint at its fixed size in the software renderer, the main
// panel's background drawn as scaled once against stretched on every paint, and the message thread's time per
// second while the editor is open in a window and audio plays (timers, partial repaints, analyser), with and
// without the host automating every parameter.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int editorWidth = 1250, editorHeight = 375, panelHeight = 338;

    std::unique_ptr<PluginEditor> openEditor (PluginProcessor& processor)
    {
        return std::unique_ptr<PluginEditor> (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
    }

    void paintAll (juce::Component& component, juce::Image& image)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    void fullEditorPaint (benchmark::State& state)
    {
        PluginProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        auto editor = openEditor (processor);
        juce::Image image (juce::Image::ARGB, editorWidth, editorHeight, true);
        paintAll (*editor, image); // the first paint decodes and scales the background

        for (auto _ : state)
            paintAll (*editor, image);

        processor.editorBeingDeleted (editor.get());
    }
    BENCHMARK (fullEditorPaint)->Unit (benchmark::kMillisecond);

    // The stereo background over the main panel, as every repaint of it draws it.
    void backgroundScaledOnce (benchmark::State& state)
    {
        ScaledBackground background (BinaryData::CorvanLimitBackground_no_switch_png,
            BinaryData::CorvanLimitBackground_no_switch_pngSize);
        juce::Image image (juce::Image::ARGB, editorWidth, panelHeight, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            background.draw (g, editorWidth, panelHeight);
        }
    }
    BENCHMARK (backgroundScaledOnce)->Unit (benchmark::kMillisecond);

    // What the timer repaints of the main panel at every tick, in the panel's coordinates: the two level meters, the
    // loudness read-out, the section's meter, the gain-reduction bar and the gain texts.
    juce::RectangleList<int> timerRepaints()
    {
        juce::RectangleList<int> areas;

        for (const auto& area : { juce::Rectangle<int> (77, 39, 18, 247), juce::Rectangle<int> (1161, 41, 18, 254),
                 juce::Rectangle<int> (506, 168, 125, 45), juce::Rectangle<int> (407, 79, 300, 14),
                 juce::Rectangle<int> (406, 121, 300, 19), juce::Rectangle<int> (54, 296, 62, 15),
                 juce::Rectangle<int> (1138, 296, 62, 15) })
            areas.add (area);

        return areas;
    }

    void backgroundUnderTheTimersRepaints (benchmark::State& state)
    {
        ScaledBackground background (BinaryData::CorvanLimitBackground_no_switch_png,
            BinaryData::CorvanLimitBackground_no_switch_pngSize);
        juce::Image image (juce::Image::ARGB, editorWidth, panelHeight, true);
        {
            juce::Graphics g (image);
            background.draw (g, editorWidth, panelHeight);
        }

        for (auto _ : state)
        {
            juce::LowLevelGraphicsSoftwareRenderer context (image, {}, timerRepaints());
            juce::Graphics g (context);
            background.draw (g, editorWidth, panelHeight);
        }
    }
    BENCHMARK (backgroundUnderTheTimersRepaints)->Unit (benchmark::kMicrosecond);

    void backgroundStretchedEveryPaint (benchmark::State& state)
    {
        const auto picture = juce::ImageCache::getFromMemory (BinaryData::CorvanLimitBackground_no_switch_png,
            BinaryData::CorvanLimitBackground_no_switch_pngSize);
        juce::Image image (juce::Image::ARGB, editorWidth, panelHeight, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.drawImage (picture, juce::Rectangle<float> ((float) editorWidth, (float) panelHeight),
                juce::RectanglePlacement::stretchToFit, false);
        }
    }
    BENCHMARK (backgroundStretchedEveryPaint)->Unit (benchmark::kMillisecond);

    // A host's audio thread playing in real time: one block per block duration, and, when asked, before each block a new
    // value for every parameter as JUCE's VST3 and LV2 wrappers apply a host's automation (the value, then the
    // parameter's listeners, on the audio thread), each parameter on a slow triangle of its own.
    class RealTimeAudio
    {
    public:
        RealTimeAudio (PluginProcessor& processorToPlay, bool automateEveryParameter)
            : processor (processorToPlay)
        {
            if (automateEveryParameter)
                automated = processor.getParameters();

            thread = std::thread ([this] { run(); });
        }

        ~RealTimeAudio()
        {
            stopRequested = true;
            thread.join();
        }

    private:
        void automate (int blockIndex)
        {
            for (int p = 0; p < automated.size(); ++p)
            {
                auto* parameter = automated[p];
                const auto phase = (float) ((blockIndex + 17 * p) % 200) / 100.0f;
                const auto ramp = phase < 1.0f ? phase : 2.0f - phase;
                const auto value = parameter->isBoolean() ? (ramp < 0.5f ? 0.0f : 1.0f) : ramp;
                parameter->setValue (value);
                parameter->sendValueChangedMessageToListeners (value);
            }
        }

        void run()
        {
            const auto programme = testsignals::whiteNoise (sampleRate, -12.0, 2.0, 3);
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            const auto period = std::chrono::duration<double> (blockSize / sampleRate);
            auto next = std::chrono::steady_clock::now();

            for (int index = 0; ! stopRequested; ++index)
            {
                automate (index);
                const auto start = (index * blockSize) % (programme.getNumSamples() - blockSize);

                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, programme, channel, start, blockSize);

                processor.processBlock (block, midi);
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
                std::this_thread::sleep_until (next);
            }
        }

        PluginProcessor& processor;
        juce::Array<juce::AudioProcessorParameter*> automated;
        std::atomic<bool> stopRequested { false };
        std::thread thread;
    };

    double threadSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    }

    // Manual time: the message thread's processor time for each second of wall time, shown as a share of one core.
    // The arguments hide the analyser and stop the editor's timer, to tell their shares apart (with both off, what is
    // left is JUCE's message loop with the window open), and let the host automate every parameter at every block.
    void messageThreadWithEditorOpen (benchmark::State& state)
    {
        if (! openTestDisplay())
        {
            state.SkipWithError ("needs a display: run under xvfb-run");
            return;
        }

        PluginProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        auto editor = openEditor (processor);
        editor->mainPanel.analyzer->setVisible (state.range (0) != 0);

        if (state.range (1) == 0)
            editor->stopTimer();

        editor->addToDesktop (0);
        editor->setVisible (true);
        RealTimeAudio audio (processor, state.range (2) != 0);
        // The first paints decode and scale; by then automation has also shown each section, and scaled its background.
        message_loop::runFor (3000);

        double busy = 0.0;

        for (auto _ : state)
        {
            const auto started = threadSeconds();
            message_loop::runFor (1000);
            const auto used = threadSeconds() - started;
            busy += used;
            state.SetIterationTime (used);
        }

        state.counters["core_percent"] = 100.0 * busy / (double) state.iterations();
        processor.editorBeingDeleted (editor.get());
    }
    BENCHMARK (messageThreadWithEditorOpen)
        ->ArgNames ({ "analyser", "timer", "automation" })
        ->Args ({ 1, 1, 0 })
        ->Args ({ 1, 1, 1 })
        ->Args ({ 0, 1, 0 })
        ->Args ({ 0, 1, 1 })
        ->Args ({ 0, 0, 0 })
        ->UseManualTime()
        ->Iterations (5)
        ->Unit (benchmark::kMillisecond);
} // namespace
