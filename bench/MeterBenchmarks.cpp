#include "gui/HorizontalVUMeter.h"
#include "gui/LufsMeter.h"
#include "gui/VUMeter.h"

#include <benchmark/benchmark.h>

// Time of one paint of each meter at the size the 1250 x 375 editor gives it, in JUCE's software renderer,
// as the editor's 16 ms timer repaints it: the meter and its children into a transparent image.
namespace
{
    // Levels that keep the bars moving, so every paint restarts a ramp as live programme does.
    constexpr float levelCycle[] { 0.0f, 0.05f, 0.3f, 0.7f, 1.0f, 1.4f, 0.2f };

    template <typename Meter>
    void paintLevelMeter (benchmark::State& state, int width, int height)
    {
        std::atomic<float> left { 0.0f }, right { 0.0f };
        Meter meter (left, right);
        meter.setSize (width, height);

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        size_t step = 0;

        for (auto _ : state)
        {
            left.store (levelCycle[step % std::size (levelCycle)]);
            right.store (levelCycle[(step + 3) % std::size (levelCycle)]);
            ++step;

            image.clear (image.getBounds());
            juce::Graphics g (image);
            meter.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
    }

    // The main panel's input and output meters, a limiter section's meter and the loudness read-out at 1250 x 375.
    void paintInputMeter (benchmark::State& state) { paintLevelMeter<VUMeter> (state, 18, 247); }
    void paintOutputMeter (benchmark::State& state) { paintLevelMeter<VUMeter> (state, 18, 254); }
    void paintSectionMeter (benchmark::State& state) { paintLevelMeter<HorizontalVUMeter> (state, 300, 14); }

    void paintLoudnessReadOut (benchmark::State& state)
    {
        std::atomic<float> loudness { -23.456f };
        std::atomic<bool> resetRequested { false };
        LufsMeter meter (loudness, resetRequested);
        meter.setSize (125, 45);

        juce::Image image (juce::Image::ARGB, 125, 45, true, juce::SoftwareImageType());
        float value = -23.456f;

        for (auto _ : state)
        {
            // A new read-out each paint, so the text is laid out afresh as after every batch.
            value = value < -40.0f ? -10.0f : value - 0.7f;
            loudness.store (value);

            image.clear (image.getBounds());
            juce::Graphics g (image);
            meter.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK (paintInputMeter)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintOutputMeter)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintSectionMeter)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintLoudnessReadOut)->Unit (benchmark::kMicrosecond);
