#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    // PNG output: RGB images become colour type 2 and images with alpha colour type 6, compressed the same way
    // on every run, so an unchanged drawing gives unchanged bytes.
    struct PngFile
    {
        static bool write (const juce::Image& image, const juce::File& file);
        static juce::Image read (const juce::File& file);
    };
} // namespace artwork
