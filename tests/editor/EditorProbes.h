#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Paints real components into images and reads them back, for the editor's tests.
namespace editorprobes
{
    // The whole component painted as a window's paint would paint it; only the clip's pixels when one is given.
    inline juce::Image paint (juce::Component& component, juce::Rectangle<int> clip = {})
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);

        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        component.paintEntireComponent (g, true);
        return image;
    }

    inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                            const std::function<bool (juce::Colour)>& matches)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += matches (image.getPixelAt (x, y)) ? 1 : 0;

        return count;
    }

    inline bool isColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
               && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
               && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
    }

    // Whether two images hold the same pixels inside an area.
    inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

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
