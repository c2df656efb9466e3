/*
 * Walks up from the component to its top-level window at each call, and reuses the last minimised
 * answer while the window stays the same and the call count is below the limit.
 */
#include "gui/ShowingCheck.h"

ShowingCheck::ShowingCheck (const juce::Component& componentToCheck, int callsPerMinimisedQuery)
    : component (componentToCheck)
    , callsPerQuery (juce::jmax (1, callsPerMinimisedQuery))
{
}

bool ShowingCheck::isShowing()
{
    const auto* window = shownWindow();

    if (window == nullptr)
    {
        // Forgotten, so that the window is queried afresh when the component shows again.
        lastWindow = nullptr;
        return false;
    }

    // In an unchanged window with callsPerQuery at 3, calls 1, 4 and 7 query it.
    if (window != lastWindow || ++callsSinceQuery >= callsPerQuery)
    {
        minimised = window->isMinimised();
        callsSinceQuery = 0;
        lastWindow = window;
    }

    return ! minimised;
}

const juce::ComponentPeer* ShowingCheck::shownWindow() const
{
    for (const auto* level = &component;; level = level->getParentComponent())
    {
        if (! level->isVisible())
            return nullptr;

        if (level->getParentComponent() == nullptr)
            return level->getPeer();
    }
}
