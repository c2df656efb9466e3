#pragma once

#include <BinaryData.h>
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

// The looks of the gain fader and the pop-up slider, which draw the same embedded thumb image.
struct ThumbSliderLookAndFeel : public LinearSliderLookAndFeel
{
    juce::Image thumb = juce::ImageCache::getFromMemory (BinaryData::SliderThumb_png, BinaryData::SliderThumb_pngSize);
};
