#include "gui/MovingBandRepaints.h"

MovingBandRepaints::MovingBandRepaints (juce::Component& component, std::function<juce::Rectangle<int>()> currentBand)
    : owner (component)
    , bandNow (std::move (currentBand))
{
}

void MovingBandRepaints::paint (juce::Graphics& g)
{
    paintedBand = bandNow();
    owner.paintEntireComponent (g, false);
}

bool MovingBandRepaints::invalidateAll()
{
    if (! paintedBand)
        return true;

    // Each passes through invalidate, and on to the parent, as a repaint of part of the component.
    owner.repaint (*paintedBand);
    owner.repaint (bandNow());
    return false;
}
