/*
 * Draws each knob from simple layers on a 100 x 100 grid, back to front: value arc, shadow, body,
 * rim highlight and finally the pointer or dot. One proportion sets both the arc's end and the
 * pointer's angle, so the two agree. paintKnob scales the grid to the wanted size and picks the
 * design, and filmstrip calls it once per frame with a rising proportion.
 */
#include "KnobPainter.h"
#include "KnobGeometry.h"
#include "Palette.h"

namespace artwork
{
    namespace
    {
        // Knobs are designed on a 100 x 100 grid and scaled to their frame size.
        constexpr float unit = 100.0f;
        constexpr float centre = unit * 0.5f;

        // Angles run clockwise from 12 o'clock, as in addCentredArc, and y grows downwards. Radius
        // 40 gives (50, 10) at angle 0 and (90, 50) at a quarter turn.
        juce::Point<float> polar (float radius, float angle)
        {
            return { centre + radius * std::sin (angle), centre - radius * std::cos (angle) };
        }

        void strokeArc (juce::Graphics& g, float radius, float from, float to, float thickness, juce::Colour colour)
        {
            // At proportion 0 the lit arc has no length, so the minimum frame shows the bare
            // track.
            if (to - from < 0.0001f)
                return;

            juce::Path arc;
            arc.addCentredArc (centre, centre, radius, radius, 0.0f, from, to, true);
            g.setColour (colour);
            g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // The dim full sweep and the lit part up to the value, with a faint glow under the lit part.
        void valueArc (juce::Graphics& g, float radius, float thickness, float proportion)
        {
            // Proportion 0.5 gives angle 0, so the lit part then ends at 12 o'clock. The track
            // goes first and the sharp arc last, or the wider layers would cover it.
            auto angle = knob::angleFor (proportion);
            strokeArc (g, radius, knob::startAngle, knob::endAngle, thickness, palette::knobTrack);
            strokeArc (g, radius, knob::startAngle, angle, thickness * 2.2f, palette::coral.withAlpha (0.16f));
            strokeArc (g, radius, knob::startAngle, angle, thickness, palette::coral);
        }

        // The gradient runs from the disc's own top edge to its bottom edge, so the full colour
        // range shows at any radius.
        void disc (juce::Graphics& g, float radius, juce::Colour top, juce::Colour bottom)
        {
            g.setGradientFill ({ top, 0.0f, centre - radius, bottom, 0.0f, centre + radius, false });
            g.fillEllipse (centre - radius, centre - radius, radius * 2.0f, radius * 2.0f);
        }

        // The stroke is centred on the radius, so half the thickness falls outside it. A ring of
        // radius 36.4 and thickness 1.2 ends at 37, the edge of the large knob's body.
        void ring (juce::Graphics& g, float radius, float thickness, juce::Colour top, juce::Colour bottom)
        {
            g.setGradientFill ({ top, 0.0f, centre - radius, bottom, 0.0f, centre + radius, false });
            g.drawEllipse (centre - radius, centre - radius, radius * 2.0f, radius * 2.0f, thickness);
        }

        void shadow (juce::Graphics& g, float radius)
        {
            // Four overlapping translucent discs make a soft edge. The widest is 3.2 units larger
            // and sits 2 units lower; where all four overlap, the black adds up to about 40
            // percent. The body must be drawn afterwards to cover the middle.
            for (int i = 4; i >= 1; --i)
            {
                auto r = radius + (float) i * 0.8f;
                g.setColour (juce::Colours::black.withAlpha (0.12f));
                g.fillEllipse (centre - r, centre - r + (float) i * 0.5f, r * 2.0f, r * 2.0f);
            }
        }

        // Both radii are measured from the knob's centre. The rounded ends add half the thickness
        // at each end, so a 3.6 wide line to radius 27 reaches 28.8, just inside the large knob's
        // cap.
        void pointerLine (juce::Graphics& g, float from, float to, float thickness, float angle, juce::Colour colour)
        {
            g.setColour (colour);
            juce::Path line;
            line.startNewSubPath (polar (from, angle));
            line.lineTo (polar (to, angle));
            g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    } // namespace

    // Frames are stacked from the top down. At least two are needed, because the proportion is
    // divided by frames - 1 so that the last frame lands exactly on 1.
    juce::Image KnobPainter::filmstrip (KnobDesign design, int frameSize, int frames)
    {
        juce::Image strip (juce::Image::ARGB, frameSize, frameSize * frames, true);
        juce::Graphics g (strip);

        for (int frame = 0; frame < frames; ++frame)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The clip is given in strip coordinates, so it comes before the origin moves. It
            // keeps a frame's soft edges out of its neighbours, and the saved state undoes both
            // before the next frame.
            g.reduceClipRegion (0, frame * frameSize, frameSize, frameSize);
            g.setOrigin (0, frame * frameSize);
            paintKnob (g, design, (float) frameSize, (float) frame / (float) (frames - 1));
        }

        return strip;
    }

    // Only the analog design reacts to pressed; the others look the same either way.
    void KnobPainter::paintKnob (juce::Graphics& g, KnobDesign design, float size, float proportion, bool pressed)
    {
        juce::Graphics::ScopedSaveState state (g);
        // A 64 pixel knob is drawn at 0.64 scale. The transform adds to the context's current one,
        // so the origin set by the caller still holds.
        g.addTransform (juce::AffineTransform::scale (size / unit));

        switch (design)
        {
            case KnobDesign::large:
                paintLarge (g, proportion);
                break;
            case KnobDesign::medium:
                paintMedium (g, proportion);
                break;
            case KnobDesign::analog:
                paintAnalog (g, proportion, pressed);
                break;
        }
    }

    void KnobPainter::paintLarge (juce::Graphics& g, float proportion)
    {
        auto angle = knob::angleFor (proportion);
        valueArc (g, 45.0f, 4.0f, proportion);

        shadow (g, 37.0f);
        disc (g, 37.0f, palette::knobTop, palette::knobBottom);
        ring (g, 36.4f, 1.2f, juce::Colours::white.withAlpha (0.28f), juce::Colours::white.withAlpha (0.0f));

        // A slightly dished cap, lit from below, makes the face read as turned metal.
        disc (g, 29.0f, palette::knobCapTop, palette::knobCapBottom);
        ring (g, 29.0f, 0.8f, juce::Colours::black.withAlpha (0.45f), juce::Colours::white.withAlpha (0.12f));

        pointerLine (g, 13.0f, 27.0f, 6.0f, angle, palette::coral.withAlpha (0.18f));
        pointerLine (g, 13.0f, 27.0f, 3.6f, angle, palette::coral);
    }

    void KnobPainter::paintMedium (juce::Graphics& g, float proportion)
    {
        auto angle = knob::angleFor (proportion);
        valueArc (g, 44.0f, 5.5f, proportion);

        shadow (g, 36.0f);
        disc (g, 36.0f, juce::Colour (0xff2c3039), juce::Colour (0xff1b1e25));
        ring (g, 35.5f, 1.2f, juce::Colours::white.withAlpha (0.22f), juce::Colours::white.withAlpha (0.02f));

        // A dot at the rim leaves the middle free for the value the knob prints.
        auto dot = polar (29.0f, angle);
        g.setColour (palette::coral.withAlpha (0.2f));
        // The halo reaches inwards to radius 24.5, which leaves everything nearer the centre
        // clear.
        g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (dot));
        g.setColour (palette::coral);
        g.fillEllipse (juce::Rectangle<float> (5.5f, 5.5f).withCentre (dot));
    }

    void KnobPainter::paintAnalog (juce::Graphics& g, float proportion, bool pressed)
    {
        auto angle = knob::angleFor (proportion);
        valueArc (g, 46.0f, 3.5f, proportion);

        shadow (g, 40.0f);
        disc (g, 40.0f, juce::Colour (0xff2a2e37), juce::Colour (0xff16181d));

        // Knurling on the skirt turns with the knob.
        constexpr int ridges = 36;
        for (int i = 0; i < ridges; ++i)
        {
            // Ridges sit 10 degrees apart, starting at the pointer.
            auto ridgeAngle = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            // Brightness depends on where a ridge is on screen, so the light stays put as the knob
            // turns. The value is 0 at the top and 1 at the bottom, which gives an alpha of 0.17
            // at 12 o'clock and 0.05 at 6 o'clock.
            auto lit = 0.5f + 0.5f * -std::cos (ridgeAngle);
            pointerLine (g, 35.5f, 39.0f, 1.3f, ridgeAngle, juce::Colours::white.withAlpha (0.05f + 0.12f * (1.0f - lit)));
        }

        auto faceTop = pressed ? palette::knobTop.darker (0.35f) : palette::knobTop.brighter (0.08f);
        disc (g, 32.0f, faceTop, palette::knobBottom);
        ring (g, 31.5f, 1.0f, juce::Colours::white.withAlpha (0.3f), juce::Colours::white.withAlpha (0.0f));

        pointerLine (g, 8.0f, 29.0f, 5.0f, angle, palette::coral.withAlpha (0.18f));
        pointerLine (g, 8.0f, 29.0f, 3.0f, angle, palette::coral);
    }
} // namespace artwork
