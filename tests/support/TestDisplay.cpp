#include "support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

bool openTestDisplay()
{
    // A bare X server without a window manager lacks atoms that JUCE sets on new windows; survive those errors.
    static const auto handlerInstalled = []
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        return true;
    }();

    return handlerInstalled && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
