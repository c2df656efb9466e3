#include "gui/SpectrumChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// The audio thread feeds the queue, prepares it again with other lengths and stores new rates, while the analyser's
// channel takes blocks on its own thread. Under ThreadSanitizer this finds anything both sides touch at once; in
// any build the path drawn stays finite.
TEST (SpectrumChannelConcurrency, DrawsFinitePathsWhileTheAudioThreadFeedsAndPreparesTheQueue)
{
    SampleBlockFifo fifo;
    std::atomic<double> sampleRate { 44100.0 };
    fifo.prepare (512);

    std::atomic<bool> producing { true };

    std::thread audio ([&] {
        constexpr int hostBlock = 64;
        const int lengths[] = { 512, 32, 4096, 1000 };
        const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
        float left[hostBlock], right[hostBlock];
        int sampleIndex = 0;

        for (int preparation = 0; preparation < 40; ++preparation)
        {
            fifo.prepare (lengths[preparation % 4]);
            sampleRate.store (rates[preparation % 4]);

            for (int block = 0; block < 200; ++block)
            {
                for (int i = 0; i < hostBlock; ++i, ++sampleIndex)
                {
                    left[i] = std::sin (0.05f * (float) sampleIndex);
                    right[i] = 0.5f * left[i];
                }

                fifo.pushStereoMean (left, right, hostBlock);
            }
        }

        producing.store (false);
    });

    SpectrumChannel channel { fifo };
    const juce::Rectangle<float> traceArea { 45.0f, 16.0f, 161.0f, 164.0f };
    int pathsDrawn = 0, nonFinitePaths = 0;

    while (producing.load() || fifo.getNumCompleteBlocksAvailable() > 0)
    {
        if (channel.update (traceArea, sampleRate.load()))
        {
            ++pathsDrawn;
            const auto bounds = channel.getLatestPath().getBounds();

            if (! std::isfinite (bounds.getX() + bounds.getY() + bounds.getRight() + bounds.getBottom()))
                ++nonFinitePaths;
        }

        std::this_thread::yield();
    }

    audio.join();
    EXPECT_GT (pathsDrawn, 0);
    EXPECT_EQ (nonFinitePaths, 0);
}
