#include "gui/VUMeter.h"

#include <cmath>

namespace
{
    constexpr int rampSteps = 5;
    constexpr float barCornerSize = 2.0f;

    const juce::Colour green { 0xff008000 };
    const juce::Colour yellow { 0xffffff00 };
    const juce::Colour red { 0xffff0000 };

    // Whole decibels below full scale; silence, negative and NaN levels all read as the floor.
    float decibelsBelowFullScale (float level)
    {
        const auto decibels = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), VUMeter::floorDecibels) : VUMeter::floorDecibels;
        return (float) juce::roundToInt (-decibels);
    }

    float nextDisplayValue (const std::atomic<float>& level, juce::LinearSmoothedValue<float>& smoother)
    {
        smoother.setTargetValue (decibelsBelowFullScale (level.load()));
        // The smoother keeps values above full scale, so the bar falls back from them at the ramp's pace.
        return juce::jmax (0.0f, smoother.getNextValue());
    }
} // namespace

VUMeter::VUMeter (const std::atomic<float>& leftLevel, const std::atomic<float>& rightLevel)
    : levelLeft (leftLevel)
    , levelRight (rightLevel)
{
    smoothedLeft.reset (rampSteps);
    smoothedRight.reset (rampSteps);
}

void VUMeter::updateDisplayValues()
{
    displayLeft = nextDisplayValue (levelLeft, smoothedLeft);
    displayRight = nextDisplayValue (levelRight, smoothedRight);
}

void VUMeter::paint (juce::Graphics& g)
{
    updateDisplayValues();

    // Each bar reaches past the bottom edge, so only its top corners show rounded.
    auto fillBars = [&] {
        g.fillRoundedRectangle (0.0f, displayLeft / 100.0f * meterHeight, barWidth, meterHeight, barCornerSize);
        g.fillRoundedRectangle (rightBarX, displayRight / 100.0f * meterHeight, barWidth, meterHeight, barCornerSize);
    };

    g.setGradientFill ({ green, halfWidth, meterHeight, yellow, halfWidth, quarterHeight, false });
    fillBars();

    juce::Graphics::ScopedSaveState topZone (g);
    g.reduceClipRegion (0, 0, getWidth(), juce::jmin (getHeight(), (int) quarterHeight));
    g.setGradientFill ({ yellow, halfWidth, quarterHeight, red, halfWidth, eighthHeight, false });
    fillBars();
}

void VUMeter::resized()
{
    meterWidth = (float) getWidth();
    halfWidth = 0.5f * meterWidth;
    barWidth = 0.14f * meterWidth;
    rightBarX = 0.86f * meterWidth;
    meterHeight = (float) getHeight();
    quarterHeight = 0.25f * meterHeight;
    eighthHeight = 0.125f * meterHeight;
}
