#pragma once

#include "ArtworkFonts.h"

namespace artwork
{
    // One picture of all the artwork: the backgrounds, the knob filmstrips at their first, middle and last frames,
    // and every other image, each labelled with its file name.
    class ContactSheet
    {
    public:
        explicit ContactSheet (const ArtworkFonts& fonts);

        // Reads the named images from the folder; missing ones are shown as gaps with their names.
        juce::Image render (const juce::File& imageFolder, const juce::StringArray& fileNames) const;

    private:
        const ArtworkFonts& fonts;
    };
} // namespace artwork
