/*
 * Paints two channel bars over their tracks, taking the bar lengths from the same scale that
 * getDecibelScale hands to callers, so that marks placed with it agree with the bars.
 */
#include "gui/HorizontalVUMeter.h"

#include "gui/Palette.h"

namespace
{
    const juce::Colour barColour { 0xffffffff };

    // Share of the height each channel's track takes; the second one starts at 1 - trackShare.
    constexpr float trackShare = 0.4f;
} // namespace

void HorizontalVUMeter::paint (juce::Graphics& g)
{
    updateDisplayValues();

    const auto trackHeight = trackShare * meterHeight;
    // On a height of 20 the tracks cover 0 to 8 and 12 to 20.
    const auto bottomTrackY = (1.0f - trackShare) * meterHeight;

    g.setColour (palette::meterTrack);
    g.fillRect (0.0f, 0.0f, meterWidth, trackHeight);
    g.fillRect (0.0f, bottomTrackY, meterWidth, meterHeight - bottomTrackY);

    const auto scale = getDecibelScale();
    g.setColour (barColour);
    // Display values count decibels downwards: 12 ends the bar at -12 dB, 0 fills the width.
    g.fillRect (0.0f, 0.0f, scale.positionOf (-displayLeft), trackHeight);
    g.fillRect (0.0f, bottomTrackY, scale.positionOf (-displayRight), trackHeight);
}

DecibelScale HorizontalVUMeter::getDecibelScale() const
{
    return DecibelScale::through (floorDecibels, 0.0f, 0.0f, meterWidth);
}
