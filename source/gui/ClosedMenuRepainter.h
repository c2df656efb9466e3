#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints the windows beneath a pop-up menu window when it closes. Without a compositor, a menu window that is not
// opaque leaves its pixels on the plug-in's window when it closes without a mouse event (Escape, say): jalv's GTK
// front end brings no repaint for the area until the mouse moves.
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
