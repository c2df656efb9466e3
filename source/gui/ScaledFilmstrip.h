#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A vertical filmstrip of square frames whose frames are drawn stretched over an area. Stretching a frame in the
// software renderer costs far more than drawing it unscaled, and a control that follows automation draws a new
// frame at every tick: each frame is scaled once for each size in physical pixels, as drawing it stretched would
// draw it, and then drawn unscaled. Embedded strips share their scaled frames between the controls of the process.
class ScaledFilmstrip
{
public:
    ScaledFilmstrip() = default;
    ScaledFilmstrip (const void* pngData, int pngSize);

    bool isValid() const { return strip.isValid(); }
    int getNumFrames() const;

    // Draws the frame stretched over (0, 0, width, height).
    void drawFrame (juce::Graphics& g, int frame, int width, int height);

private:
    juce::Image scaleFrame (int frame, int pixelWidth, int pixelHeight) const;

    juce::Image strip;
    const void* data = nullptr;
    int frameSide = 0;
    int scaledWidth = 0, scaledHeight = 0;
    // The frames scaled so far, at the size above; invalid until drawn.
    std::vector<juce::Image> scaledFrames;
};
