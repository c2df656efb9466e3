#pragma once

#include "ArtworkFonts.h"

namespace artwork
{
    // The few shapes the whole interface is built from: raised cards, recessed wells, captions and knob scales.
    class PanelPrimitives
    {
    public:
        PanelPrimitives (juce::Graphics& graphics, const ArtworkFonts& fonts);

        void card (juce::Rectangle<float> area, float cornerSize = 6.0f);
        void well (juce::Rectangle<float> area, float cornerSize = 4.0f);
        void roundWell (juce::Rectangle<float> knobArea, float margin);

        // Text centred on a point, or placed against an edge of a box.
        void caption (const juce::String& text, juce::Point<float> centre, float height, juce::Colour colour);
        void captionIn (const juce::String& text, juce::Rectangle<float> box, float height, juce::Colour colour,
            juce::Justification justification);
        void numeralIn (const juce::String& text, juce::Rectangle<float> box, float height, juce::Colour colour,
            juce::Justification justification);

        // Tick marks around a knob's 270 degree sweep; the ellipse follows knobs that are not square.
        void knobScale (juce::Rectangle<float> knobArea, float innerGap, float tickLength, int ticks);
        static juce::Point<float> onKnobEllipse (juce::Rectangle<float> knobArea, float margin, float proportion);

        juce::Graphics& g;
        const ArtworkFonts& fonts;
    };
} // namespace artwork
