#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a component is showing, as juce::Component::isShowing says, cheaply enough for every tick of a timer. The
// visibility of the component and of each parent, and its window, are read at every call; the window's minimised
// state, which on Linux costs a round trip to the X server, is asked only whenever the component has just come to
// lie in a shown window and then every so many calls. Message thread only.
class ShowingCheck
{
public:
    ShowingCheck (const juce::Component& componentToCheck, int callsPerMinimisedQuery);

    bool isShowing();

private:
    // The window the component lies in when it and every parent are visible; otherwise null.
    const juce::ComponentPeer* shownWindow() const;

    const juce::Component& component;
    const int callsPerQuery;
    const juce::ComponentPeer* lastWindow = nullptr;
    int callsSinceQuery = 0;
    bool minimised = false;
};
