#include "gui/SpectrumAnalyzer.h"
#include "gui/EmbeddedTypeface.h"
#include "gui/Palette.h"

#include <BinaryData.h>

namespace
{
    constexpr int refreshRateHz = 60;
    // Ticks between questions to the window system whether the analyser's window is minimised.
    constexpr int ticksPerMinimisedQuery = refreshRateHz / 4;
    constexpr float traceThickness = 1.0f;
    constexpr float cornerRadius = 10.0f;

    // The plot's margins in the analyser, and the trace's inset in the plot, in logical pixels.
    constexpr float plotLeftMargin = 45.0f, plotTopMargin = 12.0f, plotRightMargin = 32.0f, plotBottomMargin = 2.0f;
    constexpr float traceInset = 4.0f;

    // The traces sit this far above the trace area, to line up with the scale in the artwork behind them.
    constexpr float traceRaise = 7.0f;
} // namespace

SpectrumAnalyzer::SpectrumAnalyzer (SampleBlockFifo& inputFifo, SampleBlockFifo& outputFifo,
    const std::atomic<double>& hostSampleRate)
    : sampleRate (hostSampleRate)
    , inputChannel (inputFifo)
    , outputChannel (outputFifo)
    , showingCheck (*this, ticksPerMinimisedQuery)
{
    startTimerHz (refreshRateHz);

    // Set on the framework's default look-and-feel, so every component's default font follows.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
        EmbeddedTypeface::create (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize));
}

float SpectrumAnalyzer::getDisplayScale() const
{
    // The local bounds stand for a screen rectangle here: they pick the display the editor is meant for.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getLocalBounds()))
        return (float) display->scale;

    return 1.0f;
}

juce::Rectangle<int> SpectrumAnalyzer::getPlotArea() const
{
    auto plot = getLocalBounds().toFloat();
    plot.removeFromLeft (plotLeftMargin);
    plot.removeFromTop (plotTopMargin);
    plot.removeFromRight (plotRightMargin);
    plot.removeFromBottom (plotBottomMargin);
    return (plot * getDisplayScale()).getSmallestIntegerContainer();
}

juce::Rectangle<int> SpectrumAnalyzer::getTraceArea() const
{
    const auto scale = getDisplayScale();
    auto trace = (getPlotArea().toFloat() / scale).getSmallestIntegerContainer().toFloat();
    trace.removeFromTop (traceInset);
    trace.removeFromBottom (traceInset);
    return (trace * scale).getSmallestIntegerContainer();
}

DecibelScale SpectrumAnalyzer::getDecibelScale() const
{
    // As paint places the paths, whose levels run from the floor at the trace area's height to 0 dB at its top
    // coordinate, both in physical pixels and counted from the analyser's top.
    const auto scale = getDisplayScale();
    const auto area = getTraceArea().toFloat();
    const auto shift = (float) getLogicalTraceArea().getY() - traceRaise;
    return DecibelScale::through (0.0f, area.getY() / scale + shift, SpectrumChannel::floorDecibels,
        area.getHeight() / scale + shift);
}

juce::Rectangle<int> SpectrumAnalyzer::getLogicalTraceArea() const
{
    return (getTraceArea().toFloat() / getDisplayScale()).getSmallestIntegerContainer();
}

juce::Rectangle<int> SpectrumAnalyzer::getTraceClip() const
{
    const auto scale = getDisplayScale();
    const auto trace = getLogicalTraceArea();

    // The clip keeps the rounded line ends off the plot's left and right edges.
    const auto edge = (int) (traceInset / scale);
    return { trace.getX() + edge, trace.getY(), juce::jmax (0, trace.getWidth() - 2 * edge), juce::jmax (0, trace.getHeight()) };
}

void SpectrumAnalyzer::timerCallback()
{
    if (! showingCheck.isShowing())
        return;

    const auto traceArea = getTraceArea().toFloat();
    const auto rate = sampleRate.load();
    const auto inputChanged = inputChannel.update (traceArea, rate);
    const auto outputChanged = outputChannel.update (traceArea, rate);

    // Nothing is drawn outside the clip, so neither the frame around it nor what lies behind it is redrawn.
    if (inputChanged || outputChanged)
        repaint (getTraceClip());
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    const auto scale = getDisplayScale();
    const auto trace = getLogicalTraceArea();
    const auto toLogical = juce::AffineTransform::scale (1.0f / scale)
                               .translated ((float) trace.getX(), (float) trace.getY() - traceRaise);

    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (getTraceClip());

    for (const auto& [channel, colour] : { std::pair { &inputChannel, palette::inputTrace },
             std::pair { &outputChannel, palette::outputTrace } })
    {
        auto path = channel->getLatestPath().createPathWithRoundedCorners (cornerRadius);
        path.applyTransform (toLogical);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (traceThickness));
    }
}
