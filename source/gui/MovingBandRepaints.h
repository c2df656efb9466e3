#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// For a component whose whole picture lies in one band that moves, as a slider that draws only its thumb: narrows
// each repaint of the whole component to the band where it was last painted and the band where it lies now, so
// that a thumb moving at every tick redraws a few rows instead of everything behind the component. Installed as
// the component's cached image, the hook through which the framework passes each whole repaint; it paints the
// component just as the component paints itself, and keeps no image.
class MovingBandRepaints : public juce::CachedComponentImage
{
public:
    // The band, in the component's coordinates, as the component would paint itself now.
    MovingBandRepaints (juce::Component& component, std::function<juce::Rectangle<int>()> currentBand);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& owner;
    std::function<juce::Rectangle<int>()> bandNow;
    // Unknown until the first paint, when a whole repaint stays whole.
    std::optional<juce::Rectangle<int>> paintedBand;
};
