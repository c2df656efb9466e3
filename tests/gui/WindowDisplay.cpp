/*
 * Installs a do-nothing X error handler once, as Xlib's default one exits, then reports whether a
 * primary display exists.
 */
#include "WindowDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

bool openDisplayForWindows()
{
    static const auto handlerInstalled = [] {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        return true;
    }();

    return handlerInstalled && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
