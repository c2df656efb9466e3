#pragma once

#include "support/ImageProbes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <limits>

// What the meter tests share: the sizes the editor gives the meters, the published values they read,
// and the pictures they settle at.
namespace meterprobes
{
    // Bounds from the parent's size and the fractions the editor lays the meter out with, rounded as
    // juce::Component::setBoundsRelative rounds them.
    inline juce::Rectangle<int> placed (int parentWidth, int parentHeight, juce::Rectangle<float> relative)
    {
        return (relative * juce::Point<float> ((float) parentWidth, (float) parentHeight)).toNearestInt();
    }

    // The main panel is 1250 x 338 below the top strip; a limiter section is 1000 x 287; the editor 1250 x 375.
    inline const auto inputMeterBounds = placed (1250, 338, { 0.0615f, 0.115f, 0.014f, 0.73f });
    inline const auto outputMeterBounds = placed (1250, 338, { 0.929f, 0.12f, 0.014f, 0.75f });
    inline const auto sectionMeterBounds = placed (1000, 287, { 0.282f, 0.18f, 0.3f, 0.05f });
    inline const auto lufsMeterBounds = placed (1250, 375, { 0.405f, 0.55f, 0.1f, 0.12f });

    struct Levels
    {
        std::atomic<float> left { 0.0f };
        std::atomic<float> right { 0.0f };

        void set (float newLeft, float newRight)
        {
            left.store (newLeft);
            right.store (newRight);
        }
    };

    // Paints the component the given number of times and returns the last picture.
    inline juce::Image paintTimes (juce::Component& component, int paints)
    {
        juce::Image image;

        for (int i = 0; i < paints; ++i)
            image = imageprobes::paint (component);

        return image;
    }

    // Colours read back from a premultiplied image are off by rounding.
    inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        return imageprobes::isColourAndAlpha (actual, expected, tolerance);
    }

    // A level, and the meter value it settles at: whole decibels below full scale, 0 at or above full scale,
    // 100 at or below -100 dB.
    struct LevelCase
    {
        const char* name;
        float level;
        float settledValue;
    };

    inline const LevelCase settledLevelCases[] {
        { "silence", 0.0f, 100.0f },
        { "negative", -0.5f, 100.0f },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), 100.0f },
        { "below the floor", 1.0e-6f, 100.0f },
        { "minus 20 dB", 0.1f, 20.0f },
        { "half scale", 0.5f, 6.0f },
        { "full scale", 1.0f, 0.0f },
        { "above full scale", 2.0f, 0.0f },
        { "infinite", std::numeric_limits<float>::infinity(), 0.0f },
    };

    // Enough paints for any ramp to arrive.
    constexpr int settlingPaints = 5;
} // namespace meterprobes
