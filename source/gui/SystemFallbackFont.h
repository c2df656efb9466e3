#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typefaces hold the characters of the interface's own texts; user text such as preset names can
// hold any character, so the glyphs they lack are drawn from an installed typeface.
namespace SystemFallbackFont
{
    // The first installed family of a short list of faces that cover many scripts, else the first installed
    // family with "Sans" in its name, else none.
    juce::String chooseFamily (const juce::StringArray& installedFamilies);

    // Makes that family the process-wide fallback of every typeface; with none installed, nothing changes.
    void install();
}
