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

    // Runs the message loop for a while as a host application's would: it sleeps until something arrives, so the
    // thread's processor time is the work done, not the waiting.
    inline void runFor (int milliseconds)
    {
        // Wakes the loop at the end even when nothing else happens meanwhile.
        struct Deadline : public juce::Timer
        {
            void timerCallback() override { stopTimer(); }
        } deadline;

        deadline.startTimer (juce::jmax (1, milliseconds));
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    }
}
