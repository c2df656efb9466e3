#pragma once

#include "ArtworkFonts.h"

namespace artwork
{
    enum class ButtonState
    {
        normal,
        over,
        down
    };

    enum class PresetAction
    {
        save,
        remove
    };

    // Draws the small images of the interface: switches, the fader thumb, the preset arrows, icons and buttons.
    class ButtonArtPainter
    {
    public:
        explicit ButtonArtPainter (const ArtworkFonts& fonts);

        // A two-way selector; the image is stretched to its on-screen size, so it is drawn in on-screen units.
        juce::Image selectorSwitch (int width, int height, juce::Rectangle<int> shownSize, bool on) const;
        // A push switch with a lamp, for the sections' make-up and clipping switches.
        juce::Image lampSwitch (int width, int height, juce::Rectangle<int> shownSize, bool on) const;
        juce::Image faderThumb (int width, int height, juce::Rectangle<int> shownSize) const;
        juce::Image presetArrow (int width, int height, bool next, bool over) const;
        juce::Image icon (int size, PresetAction action, ButtonState state) const;
        juce::Image presetButton (int width, int height, PresetAction action, ButtonState state) const;

    private:
        static void paintIcon (juce::Graphics& g, juce::Rectangle<float> area, PresetAction action, juce::Colour colour);

        const ArtworkFonts& fonts;
    };
} // namespace artwork
