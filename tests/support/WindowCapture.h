#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads what an X11 window shows on screen, child windows included (a hosted plug-in's own window, say), as a host
// user would see it. Needs the display that $DISPLAY names; the test scripts run under xvfb-run.
namespace windowcapture
{
    // The screen's content under a top-level window, or a null image when there is no such window or display.
    juce::Image captureWindow (unsigned long window);

    // The first mapped window whose name is the given title; 0 when there is none (yet).
    unsigned long findWindowNamed (const juce::String& title);
}
