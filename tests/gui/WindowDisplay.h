#pragma once

// Readies the display for windows as a host application does: Xlib's default error handler would end the process
// on the first X error, such as a window property that a bare X server without a window manager lacks. False when
// there is no display.
bool openDisplayForWindows();
