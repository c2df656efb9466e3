/*
 * Draws the still background of the main panel in layers: a gradient and the section cards first,
 * then each section's wells, scales and captions on top. One PanelPrimitives is built around the
 * graphics context and handed to every section, so they all draw into the same context. Positions
 * come from PanelGeometry, mixed with the card edges fixed below, and the scale marks come from
 * the small decibel conversions. The variant decides nothing but which switch captions are lit.
 */
#include "BackgroundPainter.h"
#include "Palette.h"

namespace artwork
{
    namespace
    {
        // Card rows and columns, in main-panel pixels.
        constexpr float cardTop = 16.0f, cardBottom = 318.0f;
        // The centre column is split in two: its upper card ends at 240 and the status card starts
        // at 250, leaving a 10 pixel gap, while the other cards run down to cardBottom.
        constexpr float centreLeft = 368.0f, centreRight = 974.0f, centreBottom = 240.0f;
        constexpr float statusTop = 250.0f, statusBottom = 312.0f;
        constexpr float dynamicsLeft = 126.0f, dynamicsRight = 354.0f;
        constexpr float switchesLeft = 984.0f, switchesRight = 1124.0f;
        constexpr float levelCardHalfWidth = 33.0f;
        constexpr float titleRowY = 27.0f;
        constexpr float brandRowY = 328.0f;

        constexpr float captionHeight = 9.0f;
        constexpr float titleHeight = 9.5f;
        constexpr float scaleHeight = 7.5f;

        juce::Colour litOrDim (bool lit)
        {
            return lit ? palette::coral : palette::captionDim;
        }

        // The meters map 0 dB to their top (or right) edge and -100 dB to the other end, linearly.
        float meterProportion (float decibels)
        {
            // -20 dB gives 0.8, so a vertical meter marks it a fifth of the way down and a
            // horizontal one four fifths of the way across. Nothing is clamped, so values outside
            // -100 to 0 fall off the meter.
            return 1.0f + decibels / 100.0f;
        }

        float gainFor (float decibels)
        {
            return std::pow (10.0f, decibels / 20.0f);
        }

        // The gain faders use a square-root skew over 0 to 4, which puts 0 dB at mid-travel.
        float faderProportion (float decibels)
        {
            // 12 dB is a gain of about 3.98, and sqrt (3.98 / 4) is about 0.998, just short of the
            // top; -24 dB is a gain of 0.063 and lands near 0.126. Gains above 4 would pass 1, so
            // marks must not go beyond about 12 dB.
            return std::sqrt (gainFor (decibels) / 4.0f);
        }

        juce::String decibelText (int decibels)
        {
            return decibels > 0 ? "+" + juce::String (decibels) : juce::String (decibels);
        }
    } // namespace

    // The fonts are held by reference and must outlive the painter. The geometry is built once
    // here and only read afterwards, since the paint methods are const.
    BackgroundPainter::BackgroundPainter (const ArtworkFonts& artworkFonts, BackgroundVariant backgroundVariant)
        : fonts (artworkFonts)
        , variant (backgroundVariant)
        , geometry (PanelGeometry::make())
    {
    }

    void BackgroundPainter::paint (juce::Graphics& g) const
    {
        PanelPrimitives p (g, fonts);
        // This has to come first: it fills the whole area and lays down the cards the other
        // sections draw on, so run later it would paint over them.
        paintPanel (p);
        paintLevelColumn (p, geometry.inputMeter, geometry.inGainSlider, "INPUT", true);
        paintLevelColumn (p, geometry.outputMeter, geometry.outGainSlider, "OUTPUT", false);
        paintDynamics (p);
        paintMetering (p);
        paintAnalyser (p);
        paintStatusRow (p);
        paintModeSwitches (p);
        paintMix (p);
        paintBrand (p);
    }

    void BackgroundPainter::paintPanel (PanelPrimitives& p) const
    {
        auto& g = p.g;
        const juce::Rectangle<float> panel (0.0f, 0.0f, (float) PanelGeometry::width, (float) PanelGeometry::height);

        g.setGradientFill ({ palette::panel.brighter (0.04f), 0.0f, 0.0f, palette::panel.darker (0.25f), 0.0f,
            panel.getBottom(), false });
        g.fillRect (panel);

        // A soft light from above the middle keeps the large slate areas from looking flat.
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.035f), panel.getCentreX(), -120.0f,
            juce::Colours::white.withAlpha (0.0f), panel.getCentreX(), panel.getBottom() + 80.0f, true });
        g.fillRect (panel);

        // The seam under the editor's top strip.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (panel.withHeight (1.0f));
        g.setColour (palette::frame.withAlpha (0.35f));
        g.fillRect (panel.withY (1.0f).withHeight (0.5f));

        auto inputX = (float) geometry.inputMeter.getCentreX();
        auto outputX = (float) geometry.outputMeter.getCentreX();
        p.card ({ inputX - levelCardHalfWidth, cardTop, 2.0f * levelCardHalfWidth, cardBottom - cardTop });
        p.card ({ outputX - levelCardHalfWidth, cardTop, 2.0f * levelCardHalfWidth, cardBottom - cardTop });
        p.card ({ dynamicsLeft, cardTop, dynamicsRight - dynamicsLeft, cardBottom - cardTop });
        p.card ({ centreLeft, cardTop, centreRight - centreLeft, centreBottom - cardTop });
        p.card ({ centreLeft, statusTop, centreRight - centreLeft, statusBottom - statusTop });
        p.card ({ switchesLeft, cardTop, switchesRight - switchesLeft, cardBottom - cardTop });
    }

    // Draws one level meter together with its fader. Their rectangles are merged so that a single
    // well surrounds both, with the meter's scale on one side and the fader's on the other.
    // scaleOnLeft mirrors ticks and numbers, so one body serves the input column and the output
    // column.
    void BackgroundPainter::paintLevelColumn (PanelPrimitives& p, juce::Rectangle<int> meter, juce::Rectangle<int> slider,
        const juce::String& title, bool scaleOnLeft) const
    {
        auto& g = p.g;
        auto meterArea = meter.toFloat();
        auto wellArea = meterArea.getUnion (slider.toFloat()).expanded (4.0f, 5.0f);
        p.caption (title, { meterArea.getCentreX(), titleRowY }, titleHeight, palette::caption);
        p.well (wellArea, 3.0f);

        // Centre groove the fader runs in.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (juce::Rectangle<float> (2.0f, (float) slider.getHeight() - 6.0f)
                                    .withCentre ({ (float) slider.toFloat().getCentreX(), (float) slider.toFloat().getCentreY() }),
            1.0f);

        // Level scale on the outer side, fader scale on the inner side.
        auto outerEdge = scaleOnLeft ? wellArea.getX() - 1.5f : wellArea.getRight() + 1.5f;
        auto innerEdge = scaleOnLeft ? wellArea.getRight() + 1.5f : wellArea.getX() - 1.5f;
        // Sign of the direction away from the well on the meter's side. Adding outward times a
        // length moves off the outer edge and subtracting it moves off the inner edge, so both
        // scales grow away from the well whichever way the column is mirrored.
        auto outward = scaleOnLeft ? -1.0f : 1.0f;

        for (int decibels = 0; decibels >= -90; decibels -= 10)
        {
            // y runs downwards, so the proportion is turned over: 0 dB lands on the top edge and
            // -90 dB nine tenths of the way down. The -100 dB end gets no mark.
            auto y = meterArea.getY() + (1.0f - meterProportion ((float) decibels)) * meterArea.getHeight();
            // The remainder is 0 for -20, -40, -60 and -80 as well, so negative levels need no
            // special case; -10 leaves -10 and gets a short tick without a number.
            auto labelled = decibels % 20 == 0;
            g.setColour (labelled ? palette::caption : palette::scale);
            g.drawLine (outerEdge, y, outerEdge + outward * (labelled ? 3.0f : 2.0f), y, 0.7f);

            if (labelled)
            {
                // The box is 16 wide and centred 12.5 out, so it starts 4.5 pixels from the edge,
                // clear of the 3 pixel tick. Justifying towards the well keeps numbers of
                // different length lined up beside the ticks.
                auto box = juce::Rectangle<float> (16.0f, 8.0f).withCentre ({ outerEdge + outward * 12.5f, y });
                p.numeralIn (juce::String (decibels), box, scaleHeight, palette::caption,
                    scaleOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
            }
        }

        // The fader's thumb is as tall as the slider is wide; its centre marks the value.
        auto sliderArea = slider.toFloat();
        auto thumb = sliderArea.getWidth();
        auto travel = sliderArea.getHeight() - (float) juce::jmin (slider.getHeight(), juce::roundToInt (sliderArea.getHeight() * 0.05f));

        for (auto decibels : { 12, 6, 0, -6, -12, -24 })
        {
            auto y = sliderArea.getY() + (1.0f - faderProportion ((float) decibels)) * travel + thumb * 0.5f;
            auto unity = decibels == 0;
            g.setColour (unity ? palette::coral : palette::scale);
            g.drawLine (innerEdge, y, innerEdge - outward * (unity ? 3.5f : 2.5f), y, unity ? 1.0f : 0.7f);

            // Of the listed marks 12, 0, -12 and -24 pass and get a number; 6 and -6 keep just the
            // tick.
            if (decibels % 12 == 0)
            {
                auto box = juce::Rectangle<float> (16.0f, 8.0f).withCentre ({ innerEdge - outward * 12.5f, y });
                p.numeralIn (decibelText (decibels), box, scaleHeight - 1.0f, unity ? palette::coral : palette::captionDim,
                    scaleOnLeft ? juce::Justification::centredLeft : juce::Justification::centredRight);
            }
        }
    }

    void BackgroundPainter::paintDynamics (PanelPrimitives& p) const
    {
        auto& g = p.g;
        // The big knobs' titles hang off the same readoutRowY that places the top of the analyser
        // screen and its swatch, so changing that value moves all of them together.
        const auto captionRow = geometry.readoutRowY + 2.0f;

        struct BigKnob
        {
            juce::Rectangle<int> area;
            const char* title;
            const char* low;
            const char* high;
        };

        for (const auto& knob : { BigKnob { geometry.threshKnob, "THRESHOLD", "-20", "0" },
                 BigKnob { geometry.ceilingKnob, "CEILING", "-30", "0" } })
        {
            auto area = knob.area.toFloat();
            p.caption (knob.title, { area.getCentreX(), captionRow }, captionHeight, palette::caption);
            p.roundWell (area, 1.5f);
            p.knobScale (area, 3.5f, 3.5f, 11);
            p.numeralIn (knob.low, juce::Rectangle<float> (18.0f, 8.0f).withCentre (PanelPrimitives::onKnobEllipse (area, 11.0f, 0.0f)),
                scaleHeight, palette::captionDim, juce::Justification::centred);
            p.numeralIn (knob.high, juce::Rectangle<float> (18.0f, 8.0f).withCentre (PanelPrimitives::onKnobEllipse (area, 11.0f, 1.0f)),
                scaleHeight, palette::captionDim, juce::Justification::centred);
        }

        // Hairlines split the card into its three rows: the two big knobs, the switches, the time and width knobs.
        for (auto y : { 163.0f, 214.0f })
        {
            // Each hairline is a dark half pixel with a half pixel of the frame colour right below
            // it, inset 10 pixels from both sides of the card. With the card from 126 to 354 they
            // run from 136 to 344.
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (juce::Rectangle<float> (dynamicsLeft + 10.0f, y, dynamicsRight - dynamicsLeft - 20.0f, 0.5f));
            g.setColour (palette::frame.withAlpha (0.3f));
            g.fillRect (juce::Rectangle<float> (dynamicsLeft + 10.0f, y + 0.5f, dynamicsRight - dynamicsLeft - 20.0f, 0.5f));
        }

        for (const auto& [button, title] : { std::pair { geometry.autoGainButton, "AUTO MAKE-UP" },
                 std::pair { geometry.clippingButton, "CLIP" } })
        {
            auto area = button.toFloat();
            p.well (area.expanded (1.5f), 3.0f);
            p.caption (title, { area.getCentreX(), area.getBottom() + 10.0f }, captionHeight - 0.5f, palette::caption);
        }

        for (const auto& [knob, title] : { std::pair { geometry.attackKnob, "ATTACK" },
                 std::pair { geometry.releaseKnob, "RELEASE" },
                 std::pair { geometry.widthKnob, "WIDTH" } })
        {
            auto area = knob.toFloat();
            p.roundWell (area, 1.0f);
            p.knobScale (area, 3.0f, 3.0f, 9);
            p.caption (title, { area.getCentreX(), area.getBottom() + 10.0f }, captionHeight, palette::caption);
        }
    }

    void BackgroundPainter::paintMetering (PanelPrimitives& p) const
    {
        auto& g = p.g;
        auto meter = geometry.levelMeter.toFloat();
        p.well (meter.expanded (4.0f, 4.0f), 3.0f);
        p.captionIn ("L", { meter.getX() - 16.0f, meter.getY() - 1.0f, 8.0f, meter.getHeight() * 0.5f }, scaleHeight,
            palette::caption, juce::Justification::centred);
        p.captionIn ("R", { meter.getX() - 16.0f, meter.getY() + meter.getHeight() * 0.5f + 1.0f, 8.0f, meter.getHeight() * 0.5f },
            scaleHeight, palette::caption, juce::Justification::centred);

        for (int decibels = 0; decibels >= -100; decibels -= 10)
        {
            auto x = meter.getX() + meterProportion ((float) decibels) * meter.getWidth();
            auto labelled = decibels % 20 == 0 || decibels == -10;
            g.setColour (labelled ? palette::caption : palette::scale);
            g.drawLine (x, meter.getBottom() + 5.5f, x, meter.getBottom() + (labelled ? 8.5f : 7.5f), 0.7f);

            // -100 keeps its long tick but gets no number, because the dBFS unit drawn after the
            // loop takes that spot in the same row of text.
            if (labelled && decibels > -100)
                p.numeralIn (juce::String (decibels), juce::Rectangle<float> (20.0f, 8.0f).withCentre ({ x, meter.getBottom() + 13.5f }),
                    scaleHeight, palette::caption, juce::Justification::centred);
        }

        p.numeralIn ("dBFS", { meter.getX() - 1.0f, meter.getBottom() + 9.5f, 24.0f, 8.0f }, scaleHeight, palette::captionDim,
            juce::Justification::centredLeft);

        // The reduction bar grows from the left in proportion to the gain taken away.
        auto bar = geometry.gainReductionBar.toFloat();
        p.well (bar.expanded (3.0f), 3.0f);

        for (auto decibels : { 0, -1, -3, -6, -12, -20 })
        {
            // The position follows the fraction of gain lost, not the decibels: -6 dB keeps 0.501
            // of the level and so is marked at 0.499 of the width, -12 dB at 0.749 and -20 dB at
            // 0.9. Equal steps in decibels therefore crowd together towards the right.
            auto x = bar.getX() + (1.0f - gainFor ((float) decibels)) * bar.getWidth();
            g.setColour (palette::caption);
            g.drawLine (x, bar.getBottom() + 4.5f, x, bar.getBottom() + 7.0f, 0.7f);

            // The editor writes its own label under the middle of the bar.
            auto labelBox = juce::Rectangle<float> (18.0f, 8.0f).withCentre (juce::Point<float> (x, bar.getBottom() + 12.0f));
            // Within 30 pixels of the middle the number is left out but its tick stays; -6 dB, at
            // 0.499 of the width, is such a mark.
            if (std::abs (x - bar.getCentreX()) > 30.0f)
                p.numeralIn (juce::String (decibels), labelBox, scaleHeight, palette::caption, juce::Justification::centred);
        }

        auto lufs = geometry.lufsMeter.toFloat();
        p.well (lufs.expanded (2.5f), 6.0f);
        p.caption ("MOMENTARY LOUDNESS", { lufs.getCentreX(), lufs.getBottom() + 11.0f }, captionHeight - 1.5f,
            palette::captionDim);
    }

    void BackgroundPainter::paintAnalyser (PanelPrimitives& p) const
    {
        auto& g = p.g;
        auto analyser = geometry.analyser.toFloat();
        auto screen = juce::Rectangle<float>::leftTopRightBottom (analyser.getX() + 4.0f, geometry.readoutRowY + 7.0f,
            analyser.getRight() - 3.0f, analyser.getBottom() + 4.0f);
        p.well (screen, 4.0f);

        // The edges of the plot come from the same analyserX and analyserY that place the grid
        // lines and numbers, so they agree with each other: 20 Hz to 20 kHz across and 0 to -48 dB
        // down.
        auto top = geometry.analyserY (0.0f);
        auto bottom = geometry.analyserY (-48.0f);
        auto left = geometry.analyserX (20.0f);
        auto right = geometry.analyserX (20000.0f);

        for (auto hertz : { 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f })
        {
            auto x = geometry.analyserX (hertz);
            auto decade = hertz == 100.0f || hertz == 1000.0f || hertz == 10000.0f;
            g.setColour (decade ? palette::grid.brighter (0.35f) : palette::grid.brighter (0.1f));
            g.fillRect (juce::Rectangle<float> (x - 0.25f, top, 0.5f, bottom - top));
        }

        for (int decibels = 0; decibels >= -48; decibels -= 12)
        {
            auto y = geometry.analyserY ((float) decibels);
            g.setColour (palette::grid.brighter (decibels == 0 ? 0.45f : 0.25f));
            g.fillRect (juce::Rectangle<float> (left, y - 0.25f, right - left, 0.5f));
            // The box starts 2 pixels inside the screen and its width is worked out so that it
            // ends 4 pixels left of the 20 Hz edge. Right justification then lines the numbers up
            // against the plot whatever their length.
            p.numeralIn (juce::String (decibels), { screen.getX() + 2.0f, y - 4.0f, left - screen.getX() - 6.0f, 8.0f },
                scaleHeight, palette::caption, juce::Justification::centredRight);
        }

        for (const auto& [hertz, text] : { std::pair { 50.0f, "50" }, std::pair { 100.0f, "100" }, std::pair { 500.0f, "500" },
                 std::pair { 1000.0f, "1k" }, std::pair { 5000.0f, "5k" }, std::pair { 10000.0f, "10k" } })
        {
            auto box = juce::Rectangle<float> (18.0f, 8.0f).withCentre ({ geometry.analyserX (hertz), bottom + 8.0f });
            p.numeralIn (text, box, scaleHeight, palette::caption, juce::Justification::centred);
        }

        // A swatch of the output trace's colour after the editor's "Out:" label.
        auto swatchY = geometry.readoutRowY;
        g.setColour (palette::outputTrace);
        g.fillRoundedRectangle ({ geometry.outLabelX + 17.0f, swatchY - 0.75f, 16.0f, 1.5f }, 0.75f);
    }

    void BackgroundPainter::paintStatusRow (PanelPrimitives& p) const
    {
        auto& g = p.g;
        auto row = geometry.statusRowY;

        // The limiter type box draws only its text: the field and its drop-down mark are ours.
        auto box = geometry.limiterTypeBox.toFloat();
        // The field runs from 32 pixels left of the box's middle to 4 past its right edge, so it
        // does not follow the box's left edge. Its height is 21 around the status row, the same as
        // the side-chain well, which keeps the two level.
        auto field = juce::Rectangle<float>::leftTopRightBottom (box.getCentreX() - 32.0f, row - 10.5f, box.getRight() + 4.0f,
            row + 10.5f);
        p.well (field, 4.0f);
        juce::Path chevron;
        auto chevronCentre = juce::Point<float> (field.getRight() - 9.0f, row + 0.5f);
        chevron.startNewSubPath (chevronCentre.translated (-3.0f, -1.5f));
        chevron.lineTo (chevronCentre.translated (0.0f, 1.5f));
        chevron.lineTo (chevronCentre.translated (3.0f, -1.5f));
        g.setColour (palette::coral);
        g.strokePath (chevron, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        auto sideChain = geometry.sideChainField.toFloat();
        // A fixed 60 pixels wide, counted from the field's left edge; the field's own width plays
        // no part, and the Hz unit follows 4 pixels after the well.
        auto sideChainWell = juce::Rectangle<float>::leftTopRightBottom (sideChain.getX() - 2.0f, row - 10.5f,
            sideChain.getX() + 58.0f, row + 10.5f);
        p.well (sideChainWell, 4.0f);
        p.numeralIn ("Hz", { sideChainWell.getRight() + 4.0f, row - 5.0f, 16.0f, 10.0f }, scaleHeight + 1.5f, palette::caption,
            juce::Justification::centredLeft);
    }

    // litSide picks the caption drawn in the accent: 0 the off side, 1 the on side, -1 neither.
    void BackgroundPainter::paintSwitchCaptions (PanelPrimitives& p, juce::Rectangle<int> toggle, const juce::String& title,
        const juce::String& offText, const juce::String& onText, int litSide) const
    {
        auto area = toggle.toFloat();
        p.caption (title, { area.getCentreX(), area.getY() - 9.0f }, titleHeight, palette::caption);
        // Both captions share this height and sit at 0.28 and 0.72 of the width, which is 0.22
        // either side of the centre; on a toggle 100 wide that is 28 and 72 from its left edge.
        auto y = area.getY() + area.getHeight() * 0.66f;
        p.caption (offText, { area.getX() + area.getWidth() * 0.28f, y }, captionHeight, litOrDim (litSide == 0));
        p.caption (onText, { area.getX() + area.getWidth() * 0.72f, y }, captionHeight, litOrDim (litSide == 1));
    }

    void BackgroundPainter::paintModeSwitches (PanelPrimitives& p) const
    {
        // Showing mid or side implies the M / S mode, so both variants light the on side of MODE.
        // midShown gives 1 here and 0 for EDIT, sideShown gives 1 and 1, stereo gives 0 and -1,
        // and neutral gives -1 for both.
        auto modeLit = variant == BackgroundVariant::stereo ? 0 : (variant == BackgroundVariant::neutral ? -1 : 1);
        auto processLit = variant == BackgroundVariant::midShown ? 0 : (variant == BackgroundVariant::sideShown ? 1 : -1);
        paintSwitchCaptions (p, geometry.modeToggle, "MODE", "STEREO", "M / S", modeLit);
        paintSwitchCaptions (p, geometry.processToggle, "EDIT", "MID", "SIDE", processLit);

        auto& g = p.g;
        auto y = (float) geometry.processToggle.getBottom() - 4.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (juce::Rectangle<float> (switchesLeft + 10.0f, y, switchesRight - switchesLeft - 20.0f, 0.5f));
        g.setColour (palette::frame.withAlpha (0.3f));
        g.fillRect (juce::Rectangle<float> (switchesLeft + 10.0f, y + 0.5f, switchesRight - switchesLeft - 20.0f, 0.5f));
    }

    void BackgroundPainter::paintMix (PanelPrimitives& p) const
    {
        auto area = geometry.dryWetKnob.toFloat();
        p.caption ("MIX", { area.getCentreX(), area.getY() - 18.0f }, titleHeight, palette::caption);
        p.roundWell (area, 1.0f);
        p.knobScale (area, 3.0f, 3.0f, 11);
        p.caption ("DRY", PanelPrimitives::onKnobEllipse (area, 10.0f, 0.0f).translated (-2.0f, 3.0f), captionHeight - 1.0f,
            palette::captionDim);
        p.caption ("WET", PanelPrimitives::onKnobEllipse (area, 10.0f, 1.0f).translated (2.0f, 3.0f), captionHeight - 1.0f,
            palette::captionDim);
    }

    void BackgroundPainter::paintBrand (PanelPrimitives& p) const
    {
        auto& g = p.g;
        // This replaces the caption font's own tracking of 0.09 and does not add to it, so the
        // brand is spaced at 0.3, much wider than the captions.
        auto font = fonts.caption (9.5f).withExtraKerningFactor (0.3f);
        // Measured with its trailing space so that LIMIT begins one word gap after CORVAN. The
        // measuring font must be the one used for drawing, tracking included, or the second word
        // would start in the wrong place.
        auto corvanWidth = font.getStringWidthFloat ("CORVAN ");
        g.setFont (font);
        g.setColour (palette::coral);
        g.drawText ("CORVAN", juce::Rectangle<float> (dynamicsLeft + 2.0f, brandRowY - 5.0f, 60.0f, 10.0f),
            juce::Justification::centredLeft, false);
        g.setColour (palette::caption);
        g.drawText ("LIMIT", juce::Rectangle<float> (dynamicsLeft + 2.0f + corvanWidth, brandRowY - 5.0f, 60.0f, 10.0f),
            juce::Justification::centredLeft, false);
    }
} // namespace artwork
