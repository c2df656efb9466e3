/*
 * Wraps a typeface loaded from memory and copies glyphs out of it on demand, sorting characters
 * into loaded and missing ones. The constructor records what the font yields for a character it
 * cannot hold, and each later lookup is compared with that sample. A false result from the lookup
 * is what lets JUCE turn to the fallback typeface.
 */
#include "gui/EmbeddedTypeface.h"

#include <utility>

namespace
{
    constexpr juce::juce_wchar nonCharacter = 0xffff;

    juce::String text (juce::juce_wchar character)
    {
        return juce::String::charToString (character);
    }
}

juce::Typeface::Ptr EmbeddedTypeface::create (const void* data, size_t size)
{
    auto typefaceFromData = juce::Typeface::createSystemTypefaceFor (data, size);

    // The constructor dereferences the typeface, so data that cannot be loaded has to end here;
    // callers get null.
    if (typefaceFromData == nullptr)
        return nullptr;

    return new EmbeddedTypeface (typefaceFromData);
}

EmbeddedTypeface::EmbeddedTypeface (juce::Typeface::Ptr typefaceFromData)
    : font (std::move (typefaceFromData))
{
    setCharacteristics (font->getName(), font->getStyle(), font->getAscent(), ' ');
    font->getOutlineForGlyph ((int) nonCharacter, missingOutline);
    missingWidth = widthOf (text (nonCharacter));
}

// Glyphs are copied from the font as text first asks for them, with the font's kerning against the ones
// copied before.
bool EmbeddedTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    // A character found missing once is refused at once, without fetching its outline again.
    if (missingCharacters.count (character) != 0)
        return false;

    juce::Path outline;
    font->getOutlineForGlyph ((int) character, outline);
    const auto width = widthOf (text (character));

    if (isMissing (outline, width))
    {
        missingCharacters.insert (character);
        return false;
    }

    addGlyph (character, outline, width);

    for (const auto other : loadedCharacters)
    {
        const auto widths = width + widthOf (text (other));

        // Kerning depends on order, so both are measured. Widths of 0.5 and 0.6 with a pair width
        // of 1.05 give an extra of -0.05.
        for (const auto& [first, second] : { std::pair { character, other }, std::pair { other, character } })
            if (const auto extra = widthOf (text (first) + text (second)) - widths; extra != 0.0f)
                addKerningPair (first, second, extra);
    }

    loadedCharacters.insert (character);
    return true;
}

bool EmbeddedTypeface::isMissing (const juce::Path& outline, float width) const
{
    // Both must match: a space has an empty outline too, so beside a blank missing glyph only its
    // width tells it apart.
    return outline == missingOutline && juce::approximatelyEqual (width, missingWidth);
}

float EmbeddedTypeface::widthOf (const juce::String& characters) const
{
    return font->getStringWidth (characters);
}
