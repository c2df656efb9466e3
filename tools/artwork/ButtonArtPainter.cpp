/*
 * Draws the images for switches, a fader thumb and preset buttons, each into a fresh transparent
 * image that is returned by value. The two switches and the thumb are laid out in on-screen units
 * under a scaling transform, while the arrows, icons and preset buttons are laid out directly in
 * image pixels. State changes colours and highlights or moves the selector's knob. The disk and
 * bin icons come from one routine, shared by the bare icons and the preset buttons.
 */
#include "ButtonArtPainter.h"
#include "Palette.h"

namespace artwork
{
    namespace
    {
        juce::Image transparentImage (int width, int height)
        {
            // Areas that no shape touches must stay transparent, so the last argument has the
            // pixels cleared.
            return { juce::Image::ARGB, width, height, true };
        }

        // Maps on-screen units onto the image, which the button stretches back to its on-screen size.
        void drawInShownUnits (juce::Graphics& g, juce::Image& image, juce::Rectangle<int> shownSize)
        {
            // Width and height scale separately: a 120 by 60 image shown at 60 by 30 is drawn at
            // twice the size on both axes. shownSize must not be empty, as it is the divisor, and
            // needs to start at the origin, since just its size enters the transform while the
            // callers also use its position.
            g.addTransform (juce::AffineTransform::scale ((float) image.getWidth() / (float) shownSize.getWidth(),
                (float) image.getHeight() / (float) shownSize.getHeight()));
        }

        void metalDisc (juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            // The shadow goes down first, slightly larger and lower than the disc, so that a thin
            // dark edge remains once the disc covers the rest.
            g.fillEllipse (area.expanded (0.8f).translated (0.0f, 0.6f));
            g.setGradientFill ({ juce::Colour (0xffc9ced6), 0.0f, area.getY(), juce::Colour (0xff6c727d), 0.0f,
                area.getBottom(), false });
            g.fillEllipse (area);
            g.setGradientFill ({ juce::Colours::white.withAlpha (0.7f), 0.0f, area.getY(), juce::Colours::white.withAlpha (0.0f),
                0.0f, area.getCentreY(), false });
            g.drawEllipse (area.reduced (0.4f), 0.6f);
        }

        juce::Colour textColourFor (ButtonState state)
        {
            switch (state)
            {
                case ButtonState::over:
                    return palette::textOver;
                case ButtonState::down:
                    return palette::textDown;
                case ButtonState::normal:
                    break;
            }

            return juce::Colours::white;
        }

        juce::Colour fillColourFor (ButtonState state)
        {
            switch (state)
            {
                case ButtonState::over:
                    return palette::buttonOver;
                case ButtonState::down:
                    return palette::buttonDown;
                case ButtonState::normal:
                    break;
            }

            return palette::buttonNormal;
        }
    } // namespace

    ButtonArtPainter::ButtonArtPainter (const ArtworkFonts& artworkFonts)
        : fonts (artworkFonts)
    {
    }

    juce::Image ButtonArtPainter::selectorSwitch (int width, int height, juce::Rectangle<int> shownSize, bool on) const
    {
        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        drawInShownUnits (g, image, shownSize);

        auto shown = shownSize.toFloat();
        // The track is centred at 0.29 of the shown height and is 22 units high however tall the
        // control is. What lies below it stays transparent, so anything behind the image shows
        // through there.
        auto trackArea = juce::Rectangle<float> (shown.getWidth() * 0.74f, 22.0f)
                             .withCentre ({ shown.getCentreX(), shown.getHeight() * 0.29f });
        auto radius = trackArea.getHeight() * 0.5f;

        g.setGradientFill ({ palette::wellDeep, 0.0f, trackArea.getY(), palette::well.brighter (0.1f), 0.0f,
            trackArea.getBottom(), false });
        g.fillRoundedRectangle (trackArea, radius);
        // A dark line fading out from the top and a highlight fading in towards the bottom make
        // the track look sunken; metalDisc's bright upper rim does the opposite for the knob.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.6f), 0.0f, trackArea.getY(), juce::Colours::black.withAlpha (0.0f),
            0.0f, trackArea.getCentreY(), false });
        g.drawRoundedRectangle (trackArea.reduced (0.6f), radius, 1.2f);
        g.setGradientFill ({ palette::highlight.withAlpha (0.0f), 0.0f, trackArea.getCentreY(), palette::highlight, 0.0f,
            trackArea.getBottom(), false });
        g.drawRoundedRectangle (trackArea.expanded (0.3f), radius, 0.6f);

        // A lit strip on the side the switch points to.
        auto litHalf = on ? trackArea.withTrimmedLeft (trackArea.getWidth() * 0.5f) : trackArea.withTrimmedRight (trackArea.getWidth() * 0.5f);
        g.setColour (palette::coral.withAlpha (0.16f));
        // With the track 22 high the strip is 16 high, and its radius of 11 - 3 = 8 is half of
        // that, so the strip's ends are as round as the track's.
        g.fillRoundedRectangle (litHalf.reduced (3.0f), radius - 3.0f);

        // The knob is 18 across and centred one radius, 11, in from the chosen end, which leaves a
        // margin of 2 units between it and the track's edge.
        auto knobArea = juce::Rectangle<float> (trackArea.getHeight() - 4.0f, trackArea.getHeight() - 4.0f)
                            .withCentre ({ on ? trackArea.getRight() - radius : trackArea.getX() + radius, trackArea.getCentreY() });
        metalDisc (g, knobArea);

        auto lamp = juce::Rectangle<float> (4.5f, 4.5f).withCentre (knobArea.getCentre());
        g.setColour (palette::coral.withAlpha (0.35f));
        g.fillEllipse (lamp.expanded (1.5f));
        g.setColour (palette::coral);
        g.fillEllipse (lamp);
        return image;
    }

    juce::Image ButtonArtPainter::lampSwitch (int width, int height, juce::Rectangle<int> shownSize, bool on) const
    {
        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        drawInShownUnits (g, image, shownSize);

        auto shown = shownSize.toFloat();
        // The body is a square fitted to the shorter side, less 2 units to leave room for the
        // shadow around it: a 20 by 16 area gives a body of 14 and a lamp of about 5.9.
        auto side = juce::jmin (shown.getWidth(), shown.getHeight()) - 2.0f;
        auto body = juce::Rectangle<float> (side, side).withCentre (shown.getCentre());

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (body.expanded (0.6f).translated (0.0f, 0.5f), 3.0f);
        g.setGradientFill ({ juce::Colour (0xff474d59), 0.0f, body.getY(), juce::Colour (0xff2a2e36), 0.0f, body.getBottom(), false });
        g.fillRoundedRectangle (body, 2.5f);
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.3f), 0.0f, body.getY(), juce::Colours::white.withAlpha (0.0f), 0.0f,
            body.getCentreY(), false });
        g.drawRoundedRectangle (body.reduced (0.4f), 2.5f, 0.6f);

        auto lamp = juce::Rectangle<float> (side * 0.42f, side * 0.42f).withCentre (body.getCentre());

        // Both branches end by setting the fill for the lamp's ellipse, which is drawn once after
        // them. The lit branch first lays a wider glow, whose middle the lamp then covers.
        if (on)
        {
            g.setColour (palette::coral.withAlpha (0.3f));
            g.fillEllipse (lamp.expanded (1.6f));
            g.setGradientFill ({ palette::coral.brighter (0.5f), lamp.getCentreX(), lamp.getCentreY() - 0.6f, palette::coral,
                lamp.getCentreX(), lamp.getBottom(), true });
        }
        else
        {
            g.setColour (palette::wellDeep);
        }

        g.fillEllipse (lamp);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (lamp, 0.5f);
        return image;
    }

    juce::Image ButtonArtPainter::faderThumb (int width, int height, juce::Rectangle<int> shownSize) const
    {
        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        drawInShownUnits (g, image, shownSize);

        // Half a unit is kept free on each side so that the outline, 0.6 thick and centred on the
        // body's edge, fits within the image.
        auto body = shownSize.toFloat().reduced (0.5f);
        g.setGradientFill ({ juce::Colour (0xffe3e6eb), 0.0f, body.getY(), juce::Colour (0xff868c97), 0.0f, body.getBottom(), false });
        g.fillRoundedRectangle (body, 2.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (body, 2.0f, 0.6f);

        // Grip lines either side of the coral index.
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRect (juce::Rectangle<float> (body.getX() + 2.0f, body.getCentreY() - 2.6f, body.getWidth() - 4.0f, 0.5f));
        g.fillRect (juce::Rectangle<float> (body.getX() + 2.0f, body.getCentreY() + 2.1f, body.getWidth() - 4.0f, 0.5f));
        g.setColour (palette::coral);
        g.fillRect (juce::Rectangle<float> (body.getX() + 1.0f, body.getCentreY() - 0.6f, body.getWidth() - 2.0f, 1.2f));
        return image;
    }

    juce::Image ButtonArtPainter::presetArrow (int width, int height, bool next, bool over) const
    {
        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        auto area = image.getBounds().toFloat();

        if (over)
        {
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillEllipse (juce::Rectangle<float> (30.0f, 30.0f).withCentre (area.getCentre()));
        }

        // The sign mirrors the whole chevron, so one path serves both arrows. For next, the tip is
        // 4 pixels right of the centre and the arms reach back 7, to 3 left of it; for previous
        // the same distances run the other way.
        auto direction = next ? 1.0f : -1.0f;
        auto tip = area.getCentre().translated (direction * 4.0f, 0.0f);
        juce::Path chevron;
        chevron.startNewSubPath (tip.translated (-direction * 7.0f, -8.0f));
        chevron.lineTo (tip);
        chevron.lineTo (tip.translated (-direction * 7.0f, 8.0f));
        g.setColour (over ? palette::coral : juce::Colour (0xffb4bac4));
        g.strokePath (chevron, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return image;
    }

    void ButtonArtPainter::paintIcon (juce::Graphics& g, juce::Rectangle<float> area, PresetAction action, juce::Colour colour)
    {
        g.setColour (colour);
        const juce::PathStrokeType stroke (area.getWidth() * 0.075f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        // Icon coordinates live on a 36 by 36 grid: in an area 24 pixels wide u is 2/3, so grid
        // position 9 falls 6 pixels in. Both axes use the unit taken from the width, so the area
        // should be square, as it is in both callers.
        auto u = area.getWidth() / 36.0f;
        auto at = [&] (float x, float y) { return juce::Point<float> (area.getX() + x * u, area.getY() + y * u); };

        juce::Path path;

        if (action == PresetAction::save)
        {
            // A disk: the body with a clipped corner, the shutter and the label.
            path.startNewSubPath (at (7.0f, 7.0f));
            path.lineTo (at (24.5f, 7.0f));
            path.lineTo (at (29.0f, 11.5f));
            path.lineTo (at (29.0f, 29.0f));
            path.lineTo (at (7.0f, 29.0f));
            path.closeSubPath();
            g.strokePath (path, stroke);

            g.fillRect (juce::Rectangle<float> (at (12.0f, 9.5f), at (22.0f, 14.5f)));
            g.drawRoundedRectangle (juce::Rectangle<float> (at (11.0f, 19.0f), at (25.0f, 29.0f)), 1.0f * u, 2.2f * u);
        }
        else
        {
            // A bin: lid, handle and a ribbed body.
            path.startNewSubPath (at (7.0f, 10.0f));
            path.lineTo (at (29.0f, 10.0f));
            path.startNewSubPath (at (14.0f, 10.0f));
            path.lineTo (at (14.5f, 6.5f));
            path.lineTo (at (21.5f, 6.5f));
            path.lineTo (at (22.0f, 10.0f));
            // The body is left open at the top because the lid's line at 10 already closes it.
            // Lid, handle, body and ribs gather in one path and are stroked together at the end.
            path.startNewSubPath (at (9.5f, 10.0f));
            path.lineTo (at (11.0f, 30.0f));
            path.lineTo (at (25.0f, 30.0f));
            path.lineTo (at (26.5f, 10.0f));

            for (auto x : { 15.0f, 18.0f, 21.0f })
            {
                path.startNewSubPath (at (x, 14.5f));
                path.lineTo (at (x, 25.5f));
            }

            g.strokePath (path, stroke);
        }
    }

    juce::Image ButtonArtPainter::icon (int size, PresetAction action, ButtonState state) const
    {
        auto image = transparentImage (size, size);
        juce::Graphics g (image);
        paintIcon (g, image.getBounds().toFloat(), action, textColourFor (state));
        return image;
    }

    juce::Image ButtonArtPainter::presetButton (int width, int height, PresetAction action, ButtonState state) const
    {
        auto image = transparentImage (width, height);
        juce::Graphics g (image);
        auto area = image.getBounds().toFloat();

        g.setColour (juce::Colours::black);
        // Black fills the whole area and the state's colour then covers all but the outer 2
        // pixels, which is what makes the border.
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (fillColourFor (state));
        g.fillRoundedRectangle (area.reduced (2.0f), 4.0f);

        // The icon spans 8 to 32 from the left, and the text box starts at 36, so 4 pixels
        // separate them.
        auto iconArea = juce::Rectangle<float> (24.0f, 24.0f).withCentre ({ 20.0f, area.getCentreY() });
        paintIcon (g, iconArea, action, textColourFor (state));

        g.setColour (textColourFor (state));
        g.setFont (fonts.button (17.0f));
        g.drawText (action == PresetAction::save ? "Save" : "Delete", area.withTrimmedLeft (36.0f).withTrimmedRight (6.0f),
            juce::Justification::centredLeft, false);
        return image;
    }
} // namespace artwork
