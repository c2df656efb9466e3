#pragma once

#include "gui/DecibelScale.h"
#include "gui/ShowingCheck.h"
#include "gui/SpectrumChannel.h"
#include "processor/SampleBlockFifo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Two spectrum traces, the input's and the output's, drawn over whatever lies behind the analyser. Reads its two
// queues on a 60 Hz timer, and only while it is showing: a hidden analyser, or one in a closed window, leaves the
// blocks waiting from its next tick on, one in a minimised window within a quarter of a second.
// Building one makes the embedded interface typeface the process-wide default sans-serif face.
class SpectrumAnalyzer : public juce::Component
    , public juce::Timer
{
public:
    // The queues and the host sample rate (stored by whichever thread prepares) must outlive the analyser.
    SpectrumAnalyzer (SampleBlockFifo& inputFifo, SampleBlockFifo& outputFifo, const std::atomic<double>& sampleRate);

    // Where the plot and, inside it, the traces lie: in physical pixels, at the scale of the analyser's display.
    juce::Rectangle<int> getPlotArea() const;
    juce::Rectangle<int> getTraceArea() const;

    // Where the traces put each level, in y and logical pixels: the decibel grid of the artwork behind them.
    DecibelScale getDecibelScale() const;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    float getDisplayScale() const;
    // The trace area in logical pixels, as paint places the paths.
    juce::Rectangle<int> getLogicalTraceArea() const;
    // Where the traces are drawn, in logical pixels.
    juce::Rectangle<int> getTraceClip() const;

    const std::atomic<double>& sampleRate;
    SpectrumChannel inputChannel;
    SpectrumChannel outputChannel;
    ShowingCheck showingCheck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
