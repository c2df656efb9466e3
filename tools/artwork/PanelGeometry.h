#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    // Where the editor lays its controls over the main panel, in main-panel pixels. The backgrounds are drawn in
    // these units and scaled up, so every well and caption lands exactly under or beside its control.
    struct PanelGeometry
    {
        static constexpr int width = 1250;
        static constexpr int height = 338;

        static PanelGeometry make();

        // The analyser's x for a frequency and y for a level, as its traces are drawn.
        float analyserX (float hertz) const;
        float analyserY (float decibels) const;

        juce::Rectangle<int> section, analyser;
        juce::Rectangle<int> inputMeter, inGainSlider, inGainText;
        juce::Rectangle<int> outputMeter, outGainSlider, outGainText;
        juce::Rectangle<int> threshKnob, ceilingKnob, attackKnob, releaseKnob, widthKnob, dryWetKnob;
        juce::Rectangle<int> autoGainButton, clippingButton, sideChainField, thresholdLine, levelMeter;
        juce::Rectangle<int> modeToggle, processToggle, gainReductionBar, lufsMeter, limiterTypeBox;

        // Rows and centres of the texts the editor paints itself; the artwork keeps clear of them.
        float readoutRowY = 0.0f, valueRowY = 0.0f, knobValueRowY = 0.0f, gainReductionLabelY = 0.0f, statusRowY = 0.0f;
        float limiterStyleLabelX = 0.0f, clippingLabelX = 0.0f, sideChainLabelX = 0.0f, outLabelX = 0.0f;

    private:
        float plotLeft = 0.0f, plotWidth = 0.0f, zeroDecibelY = 0.0f, floorDecibelY = 0.0f;
    };
} // namespace artwork
