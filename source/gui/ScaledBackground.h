#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture stretched over an area. Stretching a large picture with the software renderer costs milliseconds, so it
// is scaled once for each size in physical pixels and then drawn unscaled; embedded pictures are decoded only when
// they are first drawn, and their scaled copies are shared by every editor of the process.
class ScaledBackground
{
public:
    ScaledBackground() = default;
    explicit ScaledBackground (juce::Image pictureToDraw);
    ScaledBackground (const void* pngData, int pngSize);

    // Stretches the picture over (0, 0, width, height), ignoring its aspect ratio.
    void draw (juce::Graphics& g, int width, int height);

    // The picture as scaled for the last size drawn: null before the first draw.
    const juce::Image& getScaledPicture() const { return scaled; }

private:
    juce::Image decode() const;
    void rescale (int pixelWidth, int pixelHeight);

    juce::Image picture;
    const void* data = nullptr;
    int dataSize = 0;
    juce::Image scaled;
};
