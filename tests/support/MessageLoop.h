#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // One step of JUCE's own message loop; the test binaries run the loop themselves, as a host would.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace message_loop
{
    // Runs the message loop until nothing is waiting: posted clicks, change notifications, text changes.
    inline void dispatchPendingMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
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
