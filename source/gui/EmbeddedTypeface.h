#pragma once

#include <juce_graphics/juce_graphics.h>

#include <set>

// A typeface made from embedded font data that leaves every character the font lacks to the process-wide
// fallback typeface (see SystemFallbackFont). JUCE's own typeface from font data draws the font's ".notdef"
// glyph, a blank, for a missing character, so its fallback is never asked and user text loses characters.
class EmbeddedTypeface : public juce::CustomTypeface
{
public:
    static juce::Typeface::Ptr create (const void* data, size_t size);

private:
    explicit EmbeddedTypeface (juce::Typeface::Ptr typefaceFromData);

    bool loadGlyphIfPossible (juce::juce_wchar character) override;
    bool isMissing (const juce::Path& outline, float width) const;
    float widthOf (const juce::String& text) const;

    juce::Typeface::Ptr font;
    // What the font draws for a character it does not hold: U+FFFF is never a character.
    juce::Path missingOutline;
    float missingWidth = 0.0f;
    std::set<juce::juce_wchar> loadedCharacters, missingCharacters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTypeface)
};
