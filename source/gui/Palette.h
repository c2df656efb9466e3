#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours that more than one part of the editor draws with, or that the artwork generator paints into the
// embedded images too, named once so that each stays one colour wherever it shows. A colour only one control uses
// stays beside its drawing.
namespace palette
{
    // The editor's accent: the threshold line and markers, the value label, the limiter type, the section read-outs
    // and a preset dialog's failure note.
    inline const juce::Colour accent { 0xfff96565 };

    // The track behind a reading: the section level meters, the loudness read-out's box and the gain-reduction bar.
    inline const juce::Colour meterTrack { 0xff2e303c };

    // What the loudness read-out prints and the gain-reduction bar fills with.
    inline const juce::Colour meterReading { 0xfffa9673 };

    // The dark end of the gain faders' and the pop-up slider's gradient bars.
    inline const juce::Colour sliderBarShade { 0xff252525 };

    // The closed preset list and the save dialog's name field.
    inline const juce::Colour fieldBackground { 20, 22, 26 };

    // Soft text on the preset strip: the preset list's items and a preset button's label under the mouse.
    inline const juce::Colour softText { 209, 212, 220 };

    // The top panel behind the preset strip.
    inline const juce::Colour panel { 0xff242832 };

    // The open preset list's face; the frames of the artwork.
    inline const juce::Colour slate { 69, 76, 88 };

    // The analyser's traces of the input and the output.
    inline const juce::Colour inputTrace { 0xff6f737b };
    inline const juce::Colour outputTrace { 0xffe79e79 };

    // The preset buttons' faces by state (normal, under the mouse, pressed), and the label of a pressed one: the
    // save and delete buttons draw them at run time, the arrows have them in their images.
    inline const juce::Colour buttonFace { 56, 60, 71 };
    inline const juce::Colour buttonFaceOver { 83, 89, 106 };
    inline const juce::Colour buttonFaceDown { 86, 208, 255 };
    inline const juce::Colour buttonTextDown { 19, 23, 27 };
}
