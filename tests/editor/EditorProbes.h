#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Reads the editor's painted text back from images.
namespace editorprobes
{
    // The rows between the first and the last one that hold a pixel brighter than the threshold, inside an area.
    inline juce::Range<int> inkedRows (const juce::Image& image, juce::Rectangle<int> area, int brightness = 128)
    {
        juce::Range<int> rows;
        bool found = false;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto c = image.getPixelAt (x, y); juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) > brightness)
                {
                    rows = found ? rows.getUnionWith (juce::Range<int> (y, y + 1)) : juce::Range<int> (y, y + 1);
                    found = true;
                }

        return rows;
    }
}
