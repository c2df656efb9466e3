#pragma once

#include "gui/SpectrumFrameMaker.h"
#include "processor/SampleBlockFifo.h"

#include <juce_graphics/juce_graphics.h>

// One trace of the spectrum analyser: slides a window of the newest samples over the blocks of its queue, makes
// one frame per block (the rise and fall limits count blocks, not ticks) and draws only the newest frame.
// Message thread only; the queue's producer is the audio thread.
class SpectrumChannel
{
public:
    static constexpr int fftOrder = 11;
    static constexpr float floorDecibels = -48.0f;

    explicit SpectrumChannel (SampleBlockFifo& fifo);

    // Takes every waiting block; when there was one, redraws the path for the trace area (physical pixels) and
    // returns true.
    bool update (juce::Rectangle<float> traceArea, double sampleRate);

    const juce::Path& getLatestPath() const noexcept { return latestPath; }

private:
    void appendToWindow (const juce::AudioBuffer<float>& block);

    SampleBlockFifo& sampleFifo;
    SpectrumFrameMaker frameMaker { fftOrder, floorDecibels };
    juce::AudioBuffer<float> sampleWindow { 1, frameMaker.getFftSize() }; // oldest sample first
    juce::AudioBuffer<float> block; // the block just taken; keeps its storage from tick to tick
    juce::Path latestPath;
};
