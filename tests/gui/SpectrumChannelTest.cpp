/*
 * Feeds known samples through a SampleBlockFifo into a SpectrumChannel and checks the path it
 * draws. The first test uses a steady tone and reads the level back from the path, which shows how
 * many frames were made from the queued blocks. The second sends noise in blocks of many lengths
 * and demands the same path as a sliding window kept by hand. In both, the queue must be prepared
 * before samples go in, and a block becomes available only once the sample after it arrives.
 */
#include "gui/SpectrumChannel.h"
#include "gui/SpectrumPathMaker.h"

#include "SpectrumTestSupport.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

using namespace spectrum_test;

namespace
{
    const juce::Rectangle<float> traceArea { 45.0f, 16.0f, 161.0f, 164.0f };
    constexpr double sampleRate = 48000.0;
    // Must be odd, as levelShownAt can read only odd bins.
    constexpr int toneBin = 43;

    // The level a path shows at an odd bin, read back from the point's height.
    float levelShownAt (const juce::Path& path, int oddBin)
    {
        // Point 0 is the path's start and each later point stands for the next odd bin: bin 1 is
        // point 1, bin 43 is point 22. An even bin would silently read the odd bin below it.
        juce::Path::Iterator it (path);
        for (int point = 0; point <= (oddBin + 1) / 2; ++point)
            it.next();

        const auto height = traceArea.getHeight();
        // Linear between 0 dB at y 16 and the floor at y 164, which is the area's height and not
        // its bottom edge; y 90 reads as half the floor.
        return floorDecibels + (it.y1 - height) * -floorDecibels / (traceArea.getY() - height);
    }

    class SpectrumChannelTest : public testing::Test
    {
    protected:
        // Pushes blocks of the prepared length; the queue hands a block over when the sample after it arrives.
        template <typename Signal>
        void pushBlocks (int count, Signal&& signal)
        {
            // samplesPushed runs on across calls, so a tone continues without a jump in phase.
            for (int i = 0; i < count * blockLength; ++i, ++samplesPushed)
                fifo.pushSample (signal (samplesPushed));
        }

        void pushToneBlocks (int count)
        {
            pushBlocks (count, [] (int i) { return testsignals::binCentredSine (fftSize, toneBin, 1.0f, i); });
        }

        int blockLength = fftSize;
        int samplesPushed = 0;
        // Declared before the channel, which is built on it; each test prepares it afterwards.
        SampleBlockFifo fifo;
        SpectrumChannel channel { fifo };
    };
} // namespace

TEST_F (SpectrumChannelTest, MakesOneFramePerQueuedBlockAndDrawsTheNewest)
{
    fifo.prepare (blockLength);
    // A block is handed over with the sample after it: one sample ahead, every pushed block is handed over.
    fifo.pushSample (testsignals::binCentredSine (fftSize, toneBin, 1.0f, samplesPushed++));

    EXPECT_FALSE (channel.update (traceArea, sampleRate));
    EXPECT_TRUE (channel.getLatestPath().isEmpty());

    int blocksSeen = 0;

    for (int blocksThisTick : { 1, 4, 6, 5 })
    {
        SCOPED_TRACE (testing::Message() << blocksThisTick << " blocks in one tick");
        pushToneBlocks (blocksThisTick);
        ASSERT_EQ (fifo.getNumCompleteBlocksAvailable(), blocksThisTick);

        EXPECT_TRUE (channel.update (traceArea, sampleRate));
        blocksSeen += blocksThisTick;

        EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 0);
        // The tone climbs 3.5 dB per block, not per update: after 1, 5 and 11 blocks it stands
        // 3.5, 17.5 and 38.5 dB above the floor, and it stops at 0 dB. A skipped block would leave
        // it too low.
        EXPECT_NEAR (levelShownAt (channel.getLatestPath(), toneBin),
            juce::jmin (floorDecibels + 3.5f * (float) blocksSeen, 0.0f), 0.01f);
    }

    const auto drawn = channel.getLatestPath();
    EXPECT_FALSE (channel.update (traceArea, sampleRate)) << "nothing waited";
    EXPECT_EQ (channel.getLatestPath(), drawn);
}

TEST_F (SpectrumChannelTest, WindowHoldsTheNewestSamplesOfAnyBlockLength)
{
    for (int length : { 1, 100, 512, 2047, 2048, 3000, 8192 })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << length);
        SampleBlockFifo queue;
        SpectrumChannel fresh { queue };
        queue.prepare (length);

        // The same blocks go through a window kept by hand and a frame maker of its own.
        SpectrumFrameMaker reference { fftOrder, floorDecibels };
        // Starts as silence, so blocks shorter than the window are checked while it is still
        // partly filled.
        std::deque<float> window ((size_t) fftSize, 0.0f);
        juce::AudioBuffer<float> windowBuffer (1, fftSize);
        // Seeded with the length, so each run repeats the same noise.
        std::minstd_rand random ((unsigned) length);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        // Enough to fill the window about three times, within limits: with an fftSize of 2048,
        // blocks of 512 give 12, blocks of 8192 give 3 and blocks of 1 give 28, few enough to wait
        // in the queue together.
        const auto blocks = juce::jlimit (3, 28, 3 * fftSize / length);
        // The extra sample only hands over the last block; the reference window never takes it.
        std::vector<float> samples ((size_t) (blocks * length + 1));

        for (auto& sample : samples)
            sample = noise (random);

        for (auto sample : samples)
            queue.pushSample (sample);

        for (int block = 0; block < blocks; ++block)
        {
            for (int i = 0; i < length; ++i)
            {
                window.pop_front();
                window.push_back (samples[(size_t) (block * length + i)]);
            }

            std::copy (window.begin(), window.end(), windowBuffer.getWritePointer (0));
            // One frame per block, even though only the last is compared, because levels carry
            // over from frame to frame.
            reference.makeFrame (windowBuffer);
        }

        juce::Path expected;
        SpectrumPathMaker::makePath (expected, reference.getFrameDecibels(), traceArea, (float) (sampleRate / fftSize), floorDecibels);

        ASSERT_TRUE (fresh.update (traceArea, sampleRate));
        // Compared exactly, with no tolerance: one sample out of place in the window would change
        // the path.
        EXPECT_EQ (fresh.getLatestPath(), expected);
    }
}
