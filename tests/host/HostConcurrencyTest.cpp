/*
 * Works one HostedPlugin from two threads at once: the audio thread automates a parameter and
 * processes blocks while the test thread edits the input gain, saves and restores until the audio
 * thread is done. Atomics carry the findings across, and the assertions wait until after the join.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int blockSize = 512;
    constexpr int numBlocks = 2000;
    const char* const automatedId = "stereoThresh";
}

// A host saves, restores and edits parameters on its own thread while its audio thread plays and automates.
TEST (HostConcurrencyTest, ChunksAndAutomationWhileTheAudioThreadPlays)
{
    HostedPlugin plugin;
    ASSERT_TRUE (plugin.initialise (48000.0).wasOk());
    std::atomic<bool> finished { false };
    std::atomic<int> nonFiniteBlocks { 0 };

    std::thread audioThread ([&] {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < numBlocks; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int n = 0; n < blockSize; ++n)
                    block.setSample (channel, n, 0.9f * std::sin (0.05f * (float) (n + i * blockSize)));

            // Steps through 0.0 to 0.9 and starts over, so the value changes before each block.
            plugin.setHostValue (automatedId, (float) (i % 10) / 10.0f);
            plugin.process (block);

            if (! std::isfinite (block.getMagnitude (0, blockSize)))
                ++nonFiniteBlocks;
        }

        finished = true;
    });

    int rounds = 0;

    // The second condition guarantees one save and restore even if the audio thread finishes
    // first.
    while (! finished || rounds == 0)
    {
        plugin.setHostValue ("inGain", (float) (rounds % 7) / 7.0f);
        const auto chunk = plugin.saveChunk();
        plugin.restoreChunk (chunk);
        ++rounds;
    }

    audioThread.join();

    EXPECT_EQ (nonFiniteBlocks.load(), 0);
    EXPECT_GT (rounds, 0);

    // What the last save held comes back whole in a fresh instance.
    plugin.setHostValue ("inGain", 0.25f);
    const auto chunk = plugin.saveChunk();
    HostedPlugin second;
    second.restoreChunk (chunk);
    EXPECT_FLOAT_EQ (second.hostValue ("inGain"), plugin.findParameter ("inGain")->getValue());
    // Which automated value survives depends on how the threads interleaved, so the expectation is
    // read from the first instance.
    EXPECT_FLOAT_EQ (second.hostValue (automatedId), plugin.findParameter (automatedId)->getValue());
}
