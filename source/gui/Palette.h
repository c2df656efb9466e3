#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours that more than one part of the editor draws with, named once so that each stays one colour wherever
// it shows. A colour only one control uses stays beside its drawing.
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
}
