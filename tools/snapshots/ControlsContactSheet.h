#pragma once

#include <juce_graphics/juce_graphics.h>

class PluginProcessor;

// Every control of the editor at the size the editor gives it, each at its minimum, middle and maximum (off and on
// for the buttons), and the analyser with a tone: one labelled picture. The analyser only works on screen, so this
// needs a display.
juce::Image renderControlsContactSheet (PluginProcessor& processor);
