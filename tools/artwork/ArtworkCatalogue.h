#pragma once

#include "ArtworkFonts.h"

namespace artwork
{
    // Every image the plug-in embeds, by file name, in the order of the resource table followed by the images that
    // are embedded outside it.
    class ArtworkCatalogue
    {
    public:
        explicit ArtworkCatalogue (const ArtworkFonts& fonts);

        static juce::StringArray fileNames();

        // Renders one image; an unknown name gives a null image.
        juce::Image render (const juce::String& fileName) const;

    private:
        const ArtworkFonts& fonts;
    };
} // namespace artwork
