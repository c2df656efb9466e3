#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    enum class KnobDesign
    {
        large, // threshold and ceiling: a metal knob with a pointer and a value arc
        medium, // attack, release and width: a ring around a dark face the knob prints its value on
        analog // dry/wet: a knurled skirt knob
    };

    // Draws knobs as vertical filmstrips of square frames; frame 0 is the minimum and the last frame the maximum.
    class KnobPainter
    {
    public:
        static juce::Image filmstrip (KnobDesign design, int frameSize, int frames);

        // One knob at a position between 0 and 1, filling a square of the given size at the context's origin.
        static void paintKnob (juce::Graphics& g, KnobDesign design, float size, float proportion, bool pressed = false);

    private:
        static void paintLarge (juce::Graphics& g, float proportion);
        static void paintMedium (juce::Graphics& g, float proportion);
        static void paintAnalog (juce::Graphics& g, float proportion, bool pressed);
    };
} // namespace artwork
