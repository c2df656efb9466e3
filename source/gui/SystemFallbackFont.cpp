/*
 * Picks one installed font family by name and registers it with JUCE as the fallback font, in the
 * Regular style.
 */
#include "gui/SystemFallbackFont.h"

namespace SystemFallbackFont
{
    juce::String chooseFamily (const juce::StringArray& installedFamilies)
    {
        // This list's order decides, not the order of the installed names: with FreeSans and Noto
        // Sans both present, Noto Sans wins.
        for (const auto* preferred : { "DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans", "Droid Sans Fallback" })
            if (installedFamilies.contains (preferred))
                return preferred;

        for (const auto& family : installedFamilies)
            if (family.contains ("Sans"))
                return family;

        return {};
    }

    void install()
    {
        const auto family = chooseFamily (juce::Font::findAllTypefaceNames());

        if (family.isEmpty())
            return;

        juce::Font::setFallbackFontName (family);
        juce::Font::setFallbackFontStyle ("Regular");
    }
} // namespace SystemFallbackFont
