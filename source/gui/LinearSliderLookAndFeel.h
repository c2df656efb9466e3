#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The common ground of the linear sliders' looks: the framework's track and thumb are never drawn, the thumb
// drawing paints the whole slider.
struct LinearSliderLookAndFeel : public juce::LookAndFeel_V4
{
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override
    {
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }
};
