#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    // The faces the artwork's captions and scales are set in, read from font files so no system font lookup can
    // change the output from one machine to the next.
    class ArtworkFonts
    {
    public:
        // Loads Inter's Regular, Medium and SemiBold faces from the folder Debian's fonts-inter installs them to.
        explicit ArtworkFonts (const juce::File& interFolder);

        // Empty when a face is missing or unreadable.
        juce::String getError() const { return error; }

        // Letter-spaced capitals of captions and titles.
        juce::Font caption (float height) const;
        // Numbers on scales and grids.
        juce::Font numeral (float height) const;
        // Text on buttons.
        juce::Font button (float height) const;

    private:
        juce::Typeface::Ptr load (const juce::File& file);

        juce::String error;
        juce::Typeface::Ptr regular, medium, semiBold;
    };
} // namespace artwork
