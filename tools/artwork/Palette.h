#pragma once

#include "gui/Palette.h"

#include <juce_graphics/juce_graphics.h>

// The one palette every generated image draws from, so backgrounds, knobs and buttons read as one product.
namespace artwork::palette
{
    // The editor's own colours, from the palette its controls draw with: panel slate, frame slate and the accents.
    inline const juce::Colour& panel = ::palette::panel;
    inline const juce::Colour& frame = ::palette::slate;
    inline const juce::Colour& coral = ::palette::accent;
    inline const juce::Colour& outputTrace = ::palette::outputTrace;

    // Derived shades: cards sit a step above the panel, wells a step below it.
    inline const juce::Colour cardTop { 0xff2b2f3a };
    inline const juce::Colour cardBottom { 0xff262a34 };
    inline const juce::Colour well { 0xff191c23 };
    inline const juce::Colour wellDeep { 0xff121419 };
    inline const juce::Colour highlight { 0xff59606d };
    inline const juce::Colour caption { 0xffa3aab6 };
    inline const juce::Colour captionDim { 0xff5f6673 };
    inline const juce::Colour scale { 0xff5a616e };
    inline const juce::Colour grid { 0xff272b34 };
    inline const juce::Colour bright { 0xffe4e7ec };

    // Knob bodies: brushed dark metal, lit from above.
    inline const juce::Colour knobTop { 0xff4d5360 };
    inline const juce::Colour knobBottom { 0xff23262e };
    inline const juce::Colour knobCapTop { 0xff333844 };
    inline const juce::Colour knobCapBottom { 0xff3e4350 };
    inline const juce::Colour knobTrack { 0xff323843 };

    // The preset buttons' faces, shared with the save and delete buttons the preset box draws at run time.
    inline const juce::Colour& buttonNormal = ::palette::buttonFace;
    inline const juce::Colour& buttonOver = ::palette::buttonFaceOver;
    inline const juce::Colour& buttonDown = ::palette::buttonFaceDown;
    inline const juce::Colour& textOver = ::palette::softText;
    inline const juce::Colour& textDown = ::palette::buttonTextDown;
} // namespace artwork::palette
