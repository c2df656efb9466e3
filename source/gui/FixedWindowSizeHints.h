#pragma once

namespace juce
{
    class Component;
}

// Tells an embedding host the editor's window cannot change size: sets the minimum and maximum size hints of the
// native window the editor sits in, when that window is a bare child of a host's window (no title bar). Hosts that
// size their frame from a child window's hints (Qt's X11 embedding in jalv.qt5) would otherwise cap a new window at
// two thirds of the screen and cut the editor off. JUCE's own X11 window writes only a size hint.
struct FixedWindowSizeHints
{
    static void apply (juce::Component& editor);
};
