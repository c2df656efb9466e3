#include "processor/SampleBlockFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The audio thread may prepare a queue again (before a longer block) while the editor's analyser pops from it.
// Run under ThreadSanitizer, this finds any slot that both sides touch at once; in any build it checks that every
// block popped is whole: either one preparation's samples at that preparation's length, or silence.
namespace
{
    const int blockLengths[] = { 64, 128, 512, 1, 300 };

    int lengthOf (int preparation)
    {
        return blockLengths[(size_t) preparation % std::size (blockLengths)];
    }
}

TEST (SampleBlockFifoConcurrency, PrepareWhilePoppingHandsOutOnlyWholeBlocks)
{
    SampleBlockFifo fifo;
    fifo.prepare (lengthOf (0));

    constexpr int numPreparations = 600;
    std::atomic<bool> producing { true };
    std::atomic<int> popped { 0 };
    std::atomic<int> torn { 0 };

    std::thread analyser ([&] {
        juce::AudioBuffer<float> destination;

        const auto check = [&] {
            const auto length = destination.getNumSamples();
            const auto first = destination.getSample (0, 0);
            bool whole = destination.getNumChannels() == 1 && (first == 0.0f || lengthOf ((int) first) == length);

            for (int i = 1; i < length && whole; ++i)
                whole = destination.getSample (0, i) == first;

            if (! whole)
                torn.fetch_add (1);

            popped.fetch_add (1);
        };

        while (producing.load())
            while (fifo.popBlock (destination))
                check();

        while (fifo.popBlock (destination))
            check();
    });

    // Each preparation's samples carry its number, so a block mixing two preparations shows. Preparing goes on
    // until the analyser has popped more than a full queue, so the two sides overlapped however they were scheduled.
    constexpr int maximumPreparations = 200000;

    for (int preparation = 1; preparation <= maximumPreparations
                              && (preparation <= numPreparations || popped.load() <= 29);
         ++preparation)
    {
        const auto length = lengthOf (preparation);
        fifo.prepare (length);

        for (int i = 0; i < 3 * length + 1; ++i)
            fifo.pushSample ((float) preparation);

        if (preparation % 50 == 0)
            std::this_thread::yield();
    }

    producing.store (false);
    analyser.join();

    EXPECT_EQ (torn.load(), 0);
    // More than a full queue's 29 blocks: the analyser popped while the preparations ran.
    EXPECT_GT (popped.load(), 29);
}
