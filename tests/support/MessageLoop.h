#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // The message loop's own step, which the test binaries drive by hand: they run no modal loops.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace message_loop
{
    // Delivers everything already posted to the message thread, as a later turn of the message loop would:
    // clicks, change notifications, text changes.
    inline void dispatchPendingMessages()
    {
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    // Runs the message loop until the condition holds (timers included) or a generous limit has passed;
    // returns the condition, so a test asserts on what happened, never on how long it took.
    inline bool dispatchUntil (const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 5000 && ! condition(); ++attempt)
        {
            dispatchPendingMessages();
            juce::Thread::sleep (1);
        }

        return condition();
    }
}
