/*
 * When a watched menu window is hidden or deleted, its screen area is marked for redrawing in the
 * other showing desktop windows.
 */
#include "gui/ClosedMenuRepainter.h"

void ClosedMenuRepainter::watch (juce::Component& menuWindow)
{
    // Holds no state, so one listener serves every menu window of the process (all on the message thread).
    static ClosedMenuRepainter repainter;
    menuWindow.addComponentListener (&repainter);
}

void ClosedMenuRepainter::componentVisibilityChanged (juce::Component& menuWindow)
{
    if (! menuWindow.isVisible())
        repaintWindowsBeneath (menuWindow);
}

void ClosedMenuRepainter::componentBeingDeleted (juce::Component& menuWindow)
{
    repaintWindowsBeneath (menuWindow);
    menuWindow.removeComponentListener (this);
}

void ClosedMenuRepainter::repaintWindowsBeneath (const juce::Component& menuWindow)
{
    const auto menuArea = menuWindow.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);

        // With a null source, getLocalArea reads menuArea as screen coordinates: a menu at (150,
        // 120) over an unscaled window at (100, 100) gives a repaint at (50, 20).
        if (window != &menuWindow && window->isShowing())
            window->repaint (window->getLocalArea (nullptr, menuArea));
    }
}
