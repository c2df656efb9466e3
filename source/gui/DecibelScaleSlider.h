#pragma once

#include "gui/DecibelScale.h"
#include "gui/SliderBase.h"

#include <optional>

// A slider on a linear gain laid over a meter or a plot drawn in decibels: its owner lays that decibel scale under
// it, in the slider's own coordinates along its axis, and from then on drawing, clicks, drags and the wheel place
// each value at its level on that scale. Until then the travel is the framework's linear one.
class DecibelScaleSlider : public SliderBase
{
public:
    void setDecibelScale (DecibelScale scale);

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

protected:
    DecibelScaleSlider() = default;

private:
    // Where the travel's two ends lie along the axis: the minimum's position and the maximum's.
    std::pair<float, float> travelEnds();

    std::optional<DecibelScale> decibelScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecibelScaleSlider)
};
