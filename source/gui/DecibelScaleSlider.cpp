#include "gui/DecibelScaleSlider.h"

#include <juce_audio_basics/juce_audio_basics.h>

void DecibelScaleSlider::setDecibelScale (DecibelScale scale)
{
    decibelScale = scale;
    repaint();
}

double DecibelScaleSlider::proportionOfLengthToValue (double proportion)
{
    if (! decibelScale)
        return SliderBase::proportionOfLengthToValue (proportion);

    const auto [minimumEnd, maximumEnd] = travelEnds();
    const auto position = minimumEnd + (float) proportion * (maximumEnd - minimumEnd);
    return (double) juce::Decibels::decibelsToGain (decibelScale->decibelsAt (position));
}

double DecibelScaleSlider::valueToProportionOfLength (double value)
{
    if (! decibelScale)
        return SliderBase::valueToProportionOfLength (value);

    const auto [minimumEnd, maximumEnd] = travelEnds();

    // Without travel every value lies at its start.
    if (maximumEnd == minimumEnd)
        return 0.0;

    // Levels beyond the travel's ends stay at them, as the framework keeps its own positions.
    const auto position = decibelScale->positionOf (juce::Decibels::gainToDecibels ((float) value));
    return juce::jlimit (0.0, 1.0, (double) ((position - minimumEnd) / (maximumEnd - minimumEnd)));
}

std::pair<float, float> DecibelScaleSlider::travelEnds()
{
    // The framework runs a vertical travel upwards from the bottom of the slider bounds, a horizontal one
    // rightwards from their left edge.
    const auto bounds = getLookAndFeel().getSliderLayout (*this).sliderBounds.toFloat();

    if (isVertical())
        return { bounds.getBottom(), bounds.getY() };

    return { bounds.getX(), bounds.getRight() };
}
