#include "HorizontalVUMeter.h"

namespace
{
const juce::Colour trackColour { 0xff2e303c };
const juce::Colour barColour { 0xffffffff };

// Share of the height each channel's track takes; the second one starts at 1 - trackShare.
constexpr float trackShare = 0.4f;
} // namespace

void HorizontalVUMeter::paint (juce::Graphics& g)
{
    updateDisplayValues();

    const auto trackHeight = trackShare * meterHeight;
    const auto bottomTrackY = (1.0f - trackShare) * meterHeight;

    g.setColour (trackColour);
    g.fillRect (0.0f, 0.0f, meterWidth, trackHeight);
    g.fillRect (0.0f, bottomTrackY, meterWidth, meterHeight - bottomTrackY);

    g.setColour (barColour);
    g.fillRect (0.0f, 0.0f, meterWidth * (1.0f - displayLeft / 100.0f), trackHeight);
    g.fillRect (0.0f, bottomTrackY, meterWidth * (1.0f - displayRight / 100.0f), trackHeight);
}
