/*
 * Looks up windows by title and copies their area of the screen into a JUCE image, over Xlib. Both
 * public functions open a display connection of their own and close it on return, so no state is
 * shared between calls. A title search walks the window tree down from the root, and the ID it
 * finds can be handed to the capture, since X window IDs hold across connections.
 */
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace windowcapture
{
    namespace
    {
        // Lets the unique_ptr close the connection on every return path; it isn't called for a
        // null pointer, so a failed open needs no special case.
        struct DisplayCloser
        {
            void operator() (Display* display) const { XCloseDisplay (display); }
        };

        using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

        DisplayConnection openDisplay()
        {
            return DisplayConnection (XOpenDisplay (nullptr));
        }

        // One colour channel of a pixel, scaled to 8 bits, as the channel's mask places it.
        juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
        {
            // Without this the loop below would find no set bit to stop at.
            if (mask == 0)
                return 0;

            int shift = 0;

            while (((mask >> shift) & 1) == 0)
                ++shift;

            // The mask shifted down is also the channel's largest value, so any mask width scales
            // to 0..255. With mask 0xf800 the shift is 11 and the maximum 31: a channel value of
            // 31 gives 255, and 16 gives 16 * 255 / 31 = 131.
            const auto maximum = mask >> shift;
            return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
        }

        // IsViewable asks for more than a mapped window: its ancestors must be mapped as well.
        bool isViewable (Display* display, Window window)
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        }

        // The window's name as the window manager reads it, whatever text encoding it was set in.
        juce::String nameOf (Display* display, Window window)
        {
            XTextProperty property {};

            if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
                return {};

            juce::String name;
            char** list = nullptr;
            int count = 0;

            // A positive result counts characters that could not be converted; such a name is left
            // empty too.
            if (Xutf8TextPropertyToTextList (display, &property, &list, &count) == Success && count > 0 && list != nullptr)
                name = juce::String::fromUTF8 (list[0]);

            if (list != nullptr)
                XFreeStringList (list);

            // The property's bytes and the converted list are separate allocations, each with its
            // own release call.
            XFree (property.value);
            return name;
        }

        // Depth first, a window before its children; returns 0 when the subtree has no match.
        Window findNamed (Display* display, Window window, const juce::String& title)
        {
            if (nameOf (display, window) == title && isViewable (display, window))
                return window;

            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return 0;

            Window found = 0;

            // Stops at the first match, but still falls through to free the child list.
            for (unsigned int i = 0; i < count && found == 0; ++i)
                found = findNamed (display, children[i], title);

            if (children != nullptr)
                XFree (children);

            return found;
        }
    } // namespace

    juce::Image captureWindow (unsigned long window)
    {
        const auto display = openDisplay();

        if (display == nullptr || window == 0)
            return {};

        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display.get(), (Window) window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
            return {};

        // Read from the root window, so whatever lies on screen over the window's area comes too, children included.
        const auto root = DefaultRootWindow (display.get());
        int x = 0, y = 0;
        Window child = 0;
        // The window's own x and y are relative to its parent, which need not be the root, so its
        // origin is translated to root coordinates.
        XTranslateCoordinates (display.get(), (Window) window, root, 0, 0, &x, &y, &child);

        auto* pixels = XGetImage (display.get(), root, x, y, (unsigned int) attributes.width, (unsigned int) attributes.height, AllPlanes, ZPixmap);

        if (pixels == nullptr)
            return {};

        // Left uncleared, as the loops below write every pixel.
        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);

        for (int row = 0; row < attributes.height; ++row)
            for (int column = 0; column < attributes.width; ++column)
            {
                const auto pixel = XGetPixel (pixels, column, row);
                image.setPixelAt (column, row, juce::Colour (channelOf (pixel, pixels->red_mask), channelOf (pixel, pixels->green_mask), channelOf (pixel, pixels->blue_mask)));
            }

        // Frees the pixel data along with the structure, so it must follow the last read of the
        // pixels and masks.
        XDestroyImage (pixels);
        return image;
    }

    unsigned long findWindowNamed (const juce::String& title)
    {
        const auto display = openDisplay();
        return display == nullptr ? 0 : (unsigned long) findNamed (display.get(), DefaultRootWindow (display.get()), title);
    }
} // namespace windowcapture
