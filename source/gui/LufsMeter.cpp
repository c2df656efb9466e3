/*
 * Prints the current loudness over a rounded box and passes on a request to reset it. Both cross
 * threads through atomics held by reference: paint loads the value, and a click stores true in the
 * flag.
 */
#include "gui/LufsMeter.h"

#include "gui/Palette.h"

namespace
{
    constexpr float boxCornerSize = 5.0f;
} // namespace

LufsMeter::LufsMeter (const std::atomic<float>& loudness, std::atomic<bool>& resetRequest)
    : loudnessValue (loudness)
    , resetFlag (resetRequest)
{
    resetButton.setLookAndFeel (&customLookAndFeel);
    addAndMakeVisible (resetButton);
    // Several clicks before the flag is cleared count as one request.
    resetButton.onClick = [this] { resetFlag.store (true); };
}

LufsMeter::~LufsMeter()
{
    resetButton.setLookAndFeel (nullptr);
}

void LufsMeter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palette::meterTrack);
    g.fillRoundedRectangle (bounds, boxCornerSize);

    // Nothing else is published with the read-out, so a relaxed load is enough.
    const auto text = juce::String (loudnessValue.load (std::memory_order_relaxed), 1) + " LUFS";
    g.setColour (palette::meterReading);
    g.setFont (customLookAndFeel.getPopupMenuFont());
    // Bottom-aligned in the upper half, the text sits just above the button, which starts at 0.6
    // of the height.
    g.drawText (text, juce::Rectangle<int> (0, 0, getWidth(), getHeight() / 2).toFloat(),
        juce::Justification::centredBottom, true);
}

void LufsMeter::resized()
{
    resetButton.setBoundsRelative (0.25f, 0.6f, 0.5f, 0.3f);
}
