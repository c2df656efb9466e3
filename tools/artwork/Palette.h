#pragma once

#include <juce_graphics/juce_graphics.h>

// The one palette every generated image draws from, so backgrounds, knobs and buttons read as one product.
namespace artwork::palette
{
// The editor's own colours: panel slate, track slate, frame slate and the accents.
inline const juce::Colour panel { 0xff242832 };
inline const juce::Colour track { 0xff2e303c };
inline const juce::Colour frame { juce::uint8 (69), juce::uint8 (76), juce::uint8 (88) };
inline const juce::Colour coral { 0xfff96565 };
inline const juce::Colour salmon { 0xfffa9673 };
inline const juce::Colour mint { 0xff78c896 };
inline const juce::Colour inputTrace { 0xff6f737b };
inline const juce::Colour outputTrace { 0xffe79e79 };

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
inline const juce::Colour buttonNormal { juce::uint8 (56), juce::uint8 (60), juce::uint8 (71) };
inline const juce::Colour buttonOver { juce::uint8 (83), juce::uint8 (89), juce::uint8 (106) };
inline const juce::Colour buttonDown { juce::uint8 (86), juce::uint8 (208), juce::uint8 (255) };
inline const juce::Colour textOver { juce::uint8 (209), juce::uint8 (212), juce::uint8 (220) };
inline const juce::Colour textDown { juce::uint8 (19), juce::uint8 (23), juce::uint8 (27) };
} // namespace artwork::palette
