/*
 * Turns queued sample blocks into one drawable path: update passes each block through
 * appendToWindow into the sliding window, then has the frame maker analyse it, whose levels carry
 * over from block to block, and rebuilds the path once at the end.
 */
#include "gui/SpectrumChannel.h"

#include "gui/SpectrumPathMaker.h"

#include <algorithm>

SpectrumChannel::SpectrumChannel (SampleBlockFifo& fifo)
    : sampleFifo (fifo)
{
    sampleWindow.clear();
}

void SpectrumChannel::appendToWindow (const juce::AudioBuffer<float>& newBlock)
{
    const auto windowLength = sampleWindow.getNumSamples();
    const auto blockLength = newBlock.getNumSamples();
    auto* window = sampleWindow.getWritePointer (0);
    const auto* samples = newBlock.getReadPointer (0);

    if (blockLength >= windowLength)
    {
        std::copy_n (samples + blockLength - windowLength, windowLength, window);
        return;
    }

    // Shifts the kept samples front to back, so none is overwritten before it is read: with 512
    // new in 2048, samples 512 to 2047 land on 0 to 1535.
    std::copy (window + blockLength, window + windowLength, window);
    std::copy_n (samples, blockLength, window + windowLength - blockLength);
}

bool SpectrumChannel::update (juce::Rectangle<float> traceArea, double sampleRate)
{
    bool madeFrame = false;

    // Only the blocks waiting now: blocks arriving meanwhile wait for the next tick, so a tick always ends.
    for (auto waiting = sampleFifo.getNumCompleteBlocksAvailable(); waiting > 0 && sampleFifo.popBlock (block); --waiting)
    {
        appendToWindow (block);
        frameMaker.makeFrame (sampleWindow);
        madeFrame = true;
    }

    // Without a new block the old path stays, even if the trace area has changed.
    if (madeFrame)
        SpectrumPathMaker::makePath (latestPath, frameMaker.getFrameDecibels(), traceArea,
            (float) (sampleRate / frameMaker.getFftSize()), floorDecibels);

    return madeFrame;
}
