#include "support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace
{
    // A window manager makes the atom of its window state; a bare test display has none, and JUCE, which looks the atom
    // up once, would then never read a window's minimised state. Made before JUCE first connects, and held by a
    // connection left open (and reachable, so no leak), as the server forgets its atoms when its last client leaves.
    [[maybe_unused]] Display* const windowStateAtomHolder = [] {
        auto* display = XOpenDisplay (nullptr);

        if (display != nullptr)
            XInternAtom (display, "WM_STATE", False);

        return display;
    }();
} // namespace

bool openTestDisplay()
{
    // A bare X server without a window manager lacks atoms that JUCE sets on new windows; survive those errors.
    static const auto handlerInstalled = [] {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        return true;
    }();

    return handlerInstalled && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

bool setWindowMinimised (void* nativeWindowHandle, bool minimised)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    // The ICCCM's WM_STATE: its state and icon window.
    const long iconicState = 3, normalState = 1;
    const long state[] = { minimised ? iconicState : normalState, None };
    const auto atom = XInternAtom (display, "WM_STATE", False);
    XChangeProperty (display, (Window) nativeWindowHandle, atom, atom, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*> (state), 2);
    XSync (display, False);
    XCloseDisplay (display);
    return true;
}
