#include <X11/Xlib.h>

namespace presets_test
{
    // Xvfb runs no window manager, so some of the atoms JUCE's windows ask for do not exist; those requests fail
    // with an X error, which Xlib's default handler makes fatal. They are survived and ignored instead.
    void tolerateBareXServer()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }
}
