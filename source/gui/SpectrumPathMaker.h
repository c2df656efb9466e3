#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Draws a spectrum frame as a line over a logarithmic frequency axis from 20 Hz to 20 kHz.
class SpectrumPathMaker
{
public:
    // Rebuilds the path, reusing its storage, from a frame of decibels (one per bin), in physical pixels: x from
    // the area's left edge, y from the top of the analyser, with the floor at the area's height and 0 dB at the
    // area's top. Bin 0 starts the line, then every second bin from bin 1; points without a finite coordinate are
    // left out. Of the bins that fall in one pixel column only the first, the highest, the lowest and the last are
    // kept, in their order: they draw what all of them would, with a few hundred points instead of 513.
    static void makePath (juce::Path& path, const std::vector<float>& frameDecibels, juce::Rectangle<float> area,
        float binWidth, float floorDecibels);
};
