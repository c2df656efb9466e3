/*
 * Draws the shapes and lettering of the panel onto one borrowed graphics context and works out
 * where points lie around a knob. Each shape is layered from back to front, a filled body first
 * and thin gradient strokes over it, so the order of calls inside a method decides what stays
 * visible. The drawing methods set their own colour, gradient or font before painting and leave it
 * set, so a caller has to choose its own again. Centred captions pass through the boxed variant,
 * and scale ticks take both their ends from the shared ellipse calculation.
 */
#include "PanelPrimitives.h"
#include "KnobGeometry.h"
#include "Palette.h"

namespace artwork
{
    // Both arguments are kept as references, so the graphics context and the fonts must outlive
    // this object.
    PanelPrimitives::PanelPrimitives (juce::Graphics& graphics, const ArtworkFonts& artworkFonts)
        : g (graphics)
        , fonts (artworkFonts)
    {
    }

    void PanelPrimitives::card (juce::Rectangle<float> area, float cornerSize)
    {
        // A soft dark halo first, so the card lifts off the panel.
        for (int i = 3; i >= 1; --i)
        {
            g.setColour (juce::Colours::black.withAlpha (0.07f));
            // The radius grows by as much as the outline, which keeps the rims parallel. The
            // widest pass reaches 1.8 units out and sits 1.5 lower; where all three overlap the
            // black adds up to 1 - 0.93^3, about 0.2.
            g.fillRoundedRectangle (area.expanded ((float) i * 0.6f).translated (0.0f, (float) i * 0.5f),
                cornerSize + (float) i * 0.6f);
        }

        g.setGradientFill ({ palette::cardTop, 0.0f, area.getY(), palette::cardBottom, 0.0f, area.getBottom(), false });
        g.fillRoundedRectangle (area, cornerSize);

        g.setColour (palette::frame.withAlpha (0.55f));
        g.drawRoundedRectangle (area.reduced (0.25f), cornerSize, 0.5f);

        // A lit top edge.
        g.setGradientFill ({ palette::highlight.withAlpha (0.5f), 0.0f, area.getY(), palette::highlight.withAlpha (0.0f),
            0.0f, area.getY() + 14.0f, false });
        // The frame covers the outermost half unit, so this inset puts the light on the half unit
        // just inside it.
        g.drawRoundedRectangle (area.reduced (0.75f), cornerSize - 0.5f, 0.5f);
    }

    void PanelPrimitives::well (juce::Rectangle<float> area, float cornerSize)
    {
        g.setGradientFill ({ palette::wellDeep, 0.0f, area.getY(), palette::well, 0.0f, area.getBottom(), false });
        g.fillRoundedRectangle (area, cornerSize);

        // Shade along the top inside edge, light along the bottom outside edge: a recess.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.45f), 0.0f, area.getY(), juce::Colours::black.withAlpha (0.0f),
            0.0f, area.getY() + 5.0f, false });
        g.drawRoundedRectangle (area.reduced (0.5f), cornerSize, 1.0f);
        g.setGradientFill ({ palette::highlight.withAlpha (0.0f), 0.0f, area.getBottom() - 6.0f,
            palette::highlight.withAlpha (0.6f), 0.0f, area.getBottom(), false });
        // Covers the half unit just outside the area, so neighbours need to leave that much room.
        g.drawRoundedRectangle (area.expanded (0.25f), cornerSize, 0.5f);
    }

    void PanelPrimitives::roundWell (juce::Rectangle<float> knobArea, float margin)
    {
        auto area = knobArea.expanded (margin);
        g.setGradientFill ({ palette::wellDeep, 0.0f, area.getY(), palette::well, 0.0f, area.getBottom(), false });
        g.fillEllipse (area);

        g.setGradientFill ({ juce::Colours::black.withAlpha (0.5f), 0.0f, area.getY(), juce::Colours::black.withAlpha (0.0f),
            0.0f, area.getCentreY(), false });
        g.drawEllipse (area.reduced (0.6f), 1.2f);
        g.setGradientFill ({ palette::highlight.withAlpha (0.0f), 0.0f, area.getCentreY(), palette::highlight.withAlpha (0.7f),
            0.0f, area.getBottom(), false });
        g.drawEllipse (area.expanded (0.3f), 0.6f);
    }

    void PanelPrimitives::caption (const juce::String& text, juce::Point<float> centre, float height, juce::Colour colour)
    {
        auto font = fonts.caption (height);
        // The extra height in width gives the letters room at both sides: a 40 wide text at height
        // 10 gets a 50 by 15 box.
        auto width = font.getStringWidthFloat (text) + height;
        captionIn (text, juce::Rectangle<float> (width, height * 1.5f).withCentre (centre), height, colour,
            juce::Justification::centred);
    }

    void PanelPrimitives::captionIn (const juce::String& text, juce::Rectangle<float> box, float height,
        juce::Colour colour, juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (fonts.caption (height));
        // The final false means that text too long for its box is not shortened with an ellipsis.
        g.drawText (text, box, justification, false);
    }

    void PanelPrimitives::numeralIn (const juce::String& text, juce::Rectangle<float> box, float height,
        juce::Colour colour, juce::Justification justification)
    {
        g.setColour (colour);
        g.setFont (fonts.numeral (height));
        g.drawText (text, box, justification, false);
    }

    juce::Point<float> PanelPrimitives::onKnobEllipse (juce::Rectangle<float> knobArea, float margin, float proportion)
    {
        auto angle = knob::angleFor (proportion);
        auto rx = knobArea.getWidth() * 0.5f + margin;
        auto ry = knobArea.getHeight() * 0.5f + margin;
        // Angles run clockwise from twelve o'clock: 0 lands straight above the centre and a
        // quarter turn to its right, because y grows downwards.
        return { knobArea.getCentreX() + rx * std::sin (angle), knobArea.getCentreY() - ry * std::cos (angle) };
    }

    void PanelPrimitives::knobScale (juce::Rectangle<float> knobArea, float innerGap, float tickLength, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            // Needs at least two ticks, since the divisor is one less than their number.
            auto proportion = (float) i / (float) (ticks - 1);
            // Both ends are major, and so is the middle when the number is odd: of 11 ticks number
            // 5 qualifies (5 * 2 == 10), while 10 ticks have no middle one.
            auto major = i == 0 || i == ticks - 1 || i * 2 == ticks - 1;
            auto length = major ? tickLength : tickLength * 0.6f;
            g.setColour (major ? palette::caption : palette::scale);
            g.drawLine ({ onKnobEllipse (knobArea, innerGap, proportion),
                            onKnobEllipse (knobArea, innerGap + length, proportion) },
                major ? 1.0f : 0.8f);
        }
    }
} // namespace artwork
