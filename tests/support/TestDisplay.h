#pragma once

// Gets the display ready for components that tests and benchmarks put in real windows; false when there is none
// (run them under xvfb-run).
bool openTestDisplay();

// Marks a window minimised or restored as a window manager would, through the window state JUCE reads (the bare
// test display has no window manager to do it); false when the display cannot be reached.
bool setWindowMinimised (void* nativeWindowHandle, bool minimised);
