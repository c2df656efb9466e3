#pragma once

#include "gui/DecibelScale.h"
#include "gui/VUMeter.h"

// The level meter laid on its side: a white bar per channel growing from the left over a dark track,
// left channel on top, right channel below, the middle fifth of the height left clear.
class HorizontalVUMeter : public VUMeter
{
public:
    using VUMeter::VUMeter;

    void paint (juce::Graphics& g) override;

    // Where each level ends its bar, in x: linear in decibels from the floor at the left edge to 0 dB at the right.
    DecibelScale getDecibelScale() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalVUMeter)
};
