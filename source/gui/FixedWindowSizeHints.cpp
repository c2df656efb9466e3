/*
 * Writes the window's present size as both its minimum and maximum through Xlib; on other
 * platforms it does nothing. The hints are a snapshot, so the editor must already have its native
 * window and final size when this is called.
 */
#include "gui/FixedWindowSizeHints.h"

// JUCE's platform macros are not defined yet here.
#if defined(__linux__) || defined(__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

void FixedWindowSizeHints::apply (juce::Component& editor)
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();

    if (peer == nullptr || (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0)
        return;

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = reinterpret_cast<::Window> (peer->getNativeHandle());

    if (display == nullptr || window == 0)
        return;

    // The native window is measured in physical pixels.
    const auto size = (peer->getBounds().toDouble() * peer->getPlatformScaleFactor()).toNearestInt();
    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    if (auto* hints = x11->xAllocSizeHints())
    {
        // The flags tell the reader which fields are filled in; fields without their flag are
        // ignored.
        hints->flags = PSize | PMinSize | PMaxSize;
        hints->width = hints->min_width = hints->max_width = size.getWidth();
        hints->height = hints->min_height = hints->max_height = size.getHeight();
        x11->xSetWMNormalHints (display, window, hints);
        // Xlib has copied the hints into a window property by now, so the structure can go.
        x11->xFree (hints);
    }
#else
    juce::ignoreUnused (editor);
#endif
}
