/*
 * Loads three Inter faces from files at construction and hands out fonts built on them at a
 * requested height; a failed load leaves a null face and a line in the error text.
 */
#include "ArtworkFonts.h"

namespace artwork
{
    namespace
    {
        constexpr float captionTracking = 0.09f;
    }

    // The loads append to error while the members are being initialised, so error must stay
    // declared before the faces; otherwise it would be written to before it exists.
    ArtworkFonts::ArtworkFonts (const juce::File& interFolder)
        : regular (load (interFolder.getChildFile ("Inter-Regular.otf")))
        , medium (load (interFolder.getChildFile ("Inter-Medium.otf")))
        , semiBold (load (interFolder.getChildFile ("Inter-SemiBold.otf")))
    {
    }

    juce::Typeface::Ptr ArtworkFonts::load (const juce::File& file)
    {
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data) || data.isEmpty())
        {
            error << "cannot read " << file.getFullPathName() << "\n";
            return {};
        }

        auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

        if (typeface == nullptr)
            error << "cannot load the font in " << file.getFullPathName() << "\n";

        return typeface;
    }

    juce::Font ArtworkFonts::caption (float height) const
    {
        return juce::Font (semiBold).withHeight (height).withExtraKerningFactor (captionTracking);
    }

    juce::Font ArtworkFonts::numeral (float height) const
    {
        return juce::Font (regular).withHeight (height);
    }

    juce::Font ArtworkFonts::button (float height) const
    {
        return juce::Font (medium).withHeight (height);
    }
} // namespace artwork
