/*
 * Checks the hand-over of samples in order: first BlockQueue with plain ints, then
 * SampleBlockFifo, which gathers single samples into blocks of the prepared length. The fixture
 * pushes a rising ramp, so the value of a sample tells its position, and a lost or reordered one
 * shows. prepare has to come before the pushes, and a full block becomes available only when the
 * sample after it arrives.
 */
#include "processor/SampleBlockFifo.h"

#include <gtest/gtest.h>

TEST (BlockQueue, Holds29ItemsInPushOrder)
{
    BlockQueue<int> queue;

    for (int item = 0; item < 29; ++item)
        EXPECT_TRUE (queue.push (item));

    EXPECT_FALSE (queue.push (99)) << "one of the 30 slots always stays free";
    EXPECT_EQ (queue.getNumAvailable(), 29);

    int target = -1;
    ASSERT_TRUE (queue.pop (target));
    EXPECT_EQ (target, 0);
    // The pop freed one slot, so the queue is full again and holds 1 to 29.
    EXPECT_TRUE (queue.push (29));

    for (int expected = 1; expected <= 29; ++expected)
    {
        ASSERT_TRUE (queue.pop (target));
        EXPECT_EQ (target, expected);
    }

    target = -1;
    EXPECT_FALSE (queue.pop (target));
    EXPECT_EQ (target, -1) << "a pop from an empty queue leaves its target alone";
}

class SampleBlockFifoTest : public testing::Test
{
protected:
    // Goes on from nextSample, so successive ramps join without a gap.
    void pushRamp (int count)
    {
        for (int i = 0; i < count; ++i)
            fifo.pushSample ((float) nextSample++);
    }

    SampleBlockFifo fifo;
    int nextSample = 0;
    juce::AudioBuffer<float> block;
};

TEST_F (SampleBlockFifoTest, HandsABlockOverWithTheSampleAfterIt)
{
    fifo.prepare (512);
    pushRamp (512);
    EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 0);

    pushRamp (1);
    ASSERT_EQ (fifo.getNumCompleteBlocksAvailable(), 1);

    // A wrong shape on purpose: popBlock must resize it to one channel of the prepared length.
    block.setSize (2, 7);
    ASSERT_TRUE (fifo.popBlock (block));
    ASSERT_EQ (block.getNumChannels(), 1);
    ASSERT_EQ (block.getNumSamples(), 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (block.getSample (0, i), (float) i);
}

TEST_F (SampleBlockFifoTest, KeepsTheOldest29BlocksWhenNobodyReads)
{
    fifo.prepare (512);
    // The one extra sample completes block 30, but only 29 fit. The newest is dropped, so the last
    // block read starts at 28 * 512 = 14336.
    pushRamp (512 * 30 + 1);
    EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 29);

    for (int expectedBlock = 0; expectedBlock < 29; ++expectedBlock)
    {
        ASSERT_TRUE (fifo.popBlock (block));
        EXPECT_EQ (block.getSample (0, 0), (float) (expectedBlock * 512));
    }
    EXPECT_FALSE (fifo.popBlock (block));
}

TEST_F (SampleBlockFifoTest, PreparingAgainLeavesWaitingBlocksAsSilenceOfTheNewLength)
{
    fifo.prepare (512);
    pushRamp (512 * 2 + 100); // two blocks wait, 100 samples unfinished

    fifo.prepare (256);
    EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 2);

    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (fifo.popBlock (block));
        EXPECT_EQ (block.getNumSamples(), 256);
        EXPECT_EQ (block.getMagnitude (0, 0, 256), 0.0f);
    }

    nextSample = 1000;
    // The first 256 samples, 1000 to 1255, fill the block and the 257th hands it over.
    pushRamp (257);
    ASSERT_TRUE (fifo.popBlock (block));
    EXPECT_EQ (block.getNumSamples(), 256);
    EXPECT_EQ (block.getSample (0, 0), 1000.0f) << "samples of the unfinished block before the preparation are lost";
    EXPECT_EQ (block.getSample (0, 255), 1255.0f);
}

TEST_F (SampleBlockFifoTest, IgnoresSamplesUntilPreparedWithALengthOfAtLeastOne)
{
    pushRamp (10);
    EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 0);

    fifo.prepare (0);
    pushRamp (10);
    EXPECT_EQ (fifo.getNumCompleteBlocksAvailable(), 0);
    EXPECT_FALSE (fifo.popBlock (block));

    fifo.prepare (4);
    nextSample = 0;
    pushRamp (5);
    ASSERT_TRUE (fifo.popBlock (block));
    EXPECT_EQ (block.getNumSamples(), 4);
    EXPECT_EQ (block.getSample (0, 3), 3.0f);
}
