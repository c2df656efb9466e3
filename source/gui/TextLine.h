#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// The box a one-line text is fitted into: the line's box grown evenly above and below until it is as tall as the
// font. The text lands on the same pixels as when centred on the line itself, but drawFittedText, which skips a
// text whose box misses the area being repainted, then skips it only when the glyphs miss it too, so a repainted
// strip never erases half a text.
inline juce::Rectangle<int> textBoxOnLine (juce::Rectangle<int> line, float fontHeight)
{
    return line.expanded (0, juce::jmax (0, (int) std::ceil ((fontHeight - (float) line.getHeight()) * 0.5f)));
}

// Draws a one-line text centred on the line's box, in the current font.
inline void drawTextOnLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> line,
    juce::Justification justification)
{
    g.drawFittedText (text, textBoxOnLine (line, g.getCurrentFont().getHeight()), justification, 1);
}
