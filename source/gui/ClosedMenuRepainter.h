#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints the windows beneath a pop-up menu window when it closes. Where the host forwards the keys from its own
// window (jalv's GTK front end), a menu closed with Escape otherwise stays painted over the plug-in's window: the
// window system's request to redraw the area waits, unserved, for the next mouse event.
class ClosedMenuRepainter : private juce::ComponentListener
{
public:
    // Watches a menu window from the look-and-feel's preparePopupMenuWindow; the watch ends with the window.
    static void watch (juce::Component& menuWindow);

private:
    void componentVisibilityChanged (juce::Component& menuWindow) override;
    void componentBeingDeleted (juce::Component& menuWindow) override;

    static void repaintWindowsBeneath (const juce::Component& menuWindow);
};
