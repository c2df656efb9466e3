#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// Paints real components into images and reads the pixels back.
namespace imageprobes
{
    // The component painted on its own into a transparent software image of its size, as a window's paint paints
    // it; only the clip's pixels when one is given.
    inline juce::Image paint (juce::Component& component, juce::Rectangle<int> clip = {})
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);

        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        component.paintEntireComponent (g, true);
        return image;
    }

    // Whether two images have the same size and hold the same pixels.
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                    return false;

        return true;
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

    // Whether the red, green and blue of a pixel lie within the tolerance of a colour's.
    inline bool isColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
               && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
               && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
    }

    // Whether the red, green, blue and alpha of a pixel lie within the tolerance of a colour's.
    inline bool isColourAndAlpha (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        return isColour (actual, expected, tolerance) && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
    }

    // The first row of a column, or the first column of a row, with anything drawn in it.
    inline std::optional<int> firstInkedRow (const juce::Image& image, int x)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return y;

        return std::nullopt;
    }

    inline std::optional<int> firstInkedColumn (const juce::Image& image, int y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return x;

        return std::nullopt;
    }

    // The pixels of the area, within the image, that match.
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

    // The pixels of the area whose colour lies within the tolerance of the given one.
    inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        return countPixels (image, area, [colour, tolerance] (juce::Colour c) { return isColour (c, colour, tolerance); });
    }
}
