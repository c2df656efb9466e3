/*
 * Turns layout proportions into pixel positions in the main panel's coordinates. make fills a
 * PanelGeometry from three parents: the panel, the section inside it, and the whole editor shifted
 * up by its top strip. It also derives the analyser's plot edges, which analyserX and analyserY
 * then use to place frequencies and levels, so those two need an object that make has filled.
 */
#include "PanelGeometry.h"

namespace artwork
{
    namespace
    {
        constexpr int editorWidth = 1250;
        constexpr int editorHeight = 375;

        // The analyser's margins around its plot and the floor of its traces.
        constexpr int plotMarginLeft = 45, plotMarginTop = 12, plotMarginRight = 32, plotMarginBottom = 2;
        // The inset applies at both the top and the bottom of the plot; the shift then moves both
        // trace limits up.
        constexpr int traceInset = 4, traceShift = 7;
        constexpr float traceFloorDecibels = -48.0f;
        constexpr float lowestHertz = 20.0f;

        // Position and size are rounded separately, so a right or bottom edge can differ by a
        // pixel from rounding that edge itself.
        juce::Rectangle<int> relativeTo (juce::Rectangle<int> parent, float x, float y, float w, float h)
        {
            auto pw = (float) parent.getWidth();
            auto ph = (float) parent.getHeight();
            return { parent.getX() + juce::roundToInt (x * pw), parent.getY() + juce::roundToInt (y * ph),
                juce::roundToInt (w * pw), juce::roundToInt (h * ph) };
        }

        // The main panel sits below the editor's top strip; editor children are moved into its coordinates.
        const juce::Rectangle<int> editorInPanel { 0, -juce::roundToInt (0.1f * (float) editorHeight), editorWidth,
            editorHeight };

        // Takes fractions of the full editor. The toggle at (0.815, 0.21) starts at y = 79 in the
        // editor and at 41 in the panel, since the strip takes 38 pixels.
        juce::Rectangle<int> inEditor (float x, float y, float w, float h)
        {
            return relativeTo (editorInPanel, x, y, w, h);
        }

        // The 0.005 height rounds to 2 pixels, so the centre is one pixel below the row's top:
        // 0.235 gives 88 - 38 + 1 = 51.
        float editorRowY (float y)
        {
            return (float) inEditor (0.0f, y, 0.0f, 0.005f).toFloat().getCentreY();
        }

        // Converting to float before taking the centre keeps the half pixel of an odd width.
        float editorTextCentreX (float x, float w)
        {
            return inEditor (x, 0.0f, w, 0.0f).toFloat().getCentreX();
        }
    } // namespace

    PanelGeometry PanelGeometry::make()
    {
        PanelGeometry p;
        const juce::Rectangle<int> panel { 0, 0, width, height };

        // The section must be set before the knobs, buttons and other parts placed relative to it.
        p.section = relativeTo (panel, 0.1f, 0.08f, 0.8f, 0.85f);
        p.analyser = relativeTo (panel, 0.585f, 0.11f, 0.19f, 0.55f);
        p.inputMeter = relativeTo (panel, 0.0615f, 0.115f, 0.014f, 0.73f);
        p.inGainSlider = relativeTo (panel, 0.064f, 0.12f, 0.01f, 0.73f);
        p.outputMeter = relativeTo (panel, 0.929f, 0.12f, 0.014f, 0.75f);
        p.outGainSlider = relativeTo (panel, 0.931f, 0.11f, 0.01f, 0.75f);

        p.threshKnob = relativeTo (p.section, 0.0195f, 0.16f, 0.065f, 0.225f);
        p.ceilingKnob = relativeTo (p.section, 0.138f, 0.16f, 0.065f, 0.225f);
        p.attackKnob = relativeTo (p.section, 0.013f, 0.717f, 0.052f, 0.18f);
        p.releaseKnob = relativeTo (p.section, 0.086f, 0.72f, 0.052f, 0.18f);
        p.widthKnob = relativeTo (p.section, 0.159f, 0.717f, 0.052f, 0.18f);
        p.dryWetKnob = relativeTo (p.section, 0.9034f, 0.75f, 0.063f, 0.2f);
        p.clippingButton = relativeTo (p.section, 0.13f, 0.512f, 0.015f, 0.06f);
        p.autoGainButton = relativeTo (p.section, 0.037f, 0.512f, 0.015f, 0.06f);
        p.sideChainField = relativeTo (p.section, 0.771f, 0.8315f, 0.08f, 0.1f);
        p.thresholdLine = relativeTo (p.section, 0.605f, 0.01f, 0.237f, 0.69f);
        p.levelMeter = relativeTo (p.section, 0.282f, 0.18f, 0.3f, 0.05f);

        p.modeToggle = inEditor (0.815f, 0.21f, 0.065f, 0.195f);
        p.processToggle = inEditor (0.815f, 0.475f, 0.065f, 0.195f);
        p.gainReductionBar = inEditor (0.325f, 0.425f, 0.24f, 0.05f);
        p.lufsMeter = inEditor (0.405f, 0.55f, 0.1f, 0.12f);
        p.limiterTypeBox = inEditor (0.38f, 0.819f, 0.09f, 0.06f);
        p.inGainText = inEditor (0.043f, 0.895f, 0.05f, 0.03f);
        p.outGainText = inEditor (0.91f, 0.895f, 0.05f, 0.03f);

        p.readoutRowY = editorRowY (0.235f);
        p.valueRowY = editorRowY (0.27f);
        p.knobValueRowY = editorRowY (0.49f);
        p.gainReductionLabelY = editorRowY (0.52f);
        p.statusRowY = editorRowY (0.845f);
        p.limiterStyleLabelX = editorTextCentreX (0.33f, 0.09f);
        p.clippingLabelX = editorTextCentreX (0.47f, 0.09f);
        p.sideChainLabelX = editorTextCentreX (0.645f, 0.09f);
        p.outLabelX = editorTextCentreX (0.705f, 0.05f);

        auto plot = p.analyser.withTrimmedLeft (plotMarginLeft)
                        .withTrimmedTop (plotMarginTop)
                        .withTrimmedRight (plotMarginRight)
                        .withTrimmedBottom (plotMarginBottom);
        auto traceTop = plotMarginTop + traceInset;
        auto traceHeight = plot.getHeight() - 2 * traceInset;
        p.plotLeft = (float) plot.getX();
        p.plotWidth = (float) plot.getWidth();
        // With these margins the 0 dB line falls 25 pixels below the analyser's top (2 * 16 - 7),
        // and the floor 13 pixels above its bottom.
        p.zeroDecibelY = (float) (p.analyser.getY() + 2 * traceTop - traceShift);
        p.floorDecibelY = (float) (p.analyser.getY() + traceHeight + traceTop - traceShift);
        return p;
    }

    float PanelGeometry::analyserX (float hertz) const
    {
        // The logarithmic axis covers three decades: 20 Hz is at the left edge, 200 Hz a third of
        // the way across and 20 kHz at the right edge. The frequency must be above zero, and
        // values outside the range land outside the plot.
        return plotLeft + (std::log10 (hertz) - std::log10 (lowestHertz)) / 3.0f * plotWidth;
    }

    float PanelGeometry::analyserY (float decibels) const
    {
        // Linear in decibels: 0 gives the zero line, -24 the midpoint and -48 the floor. Nothing
        // is clamped, so positive levels land above the zero line.
        return zeroDecibelY + decibels / traceFloorDecibels * (floorDecibelY - zeroDecibelY);
    }
} // namespace artwork
