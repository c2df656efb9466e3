#pragma once

#include "processor/BlockQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Collects single samples into one-channel blocks of the prepared length for the spectrum analyser.
// Producer: the audio thread (pushSample, and prepare). Consumer: the message thread (popBlock).
class SampleBlockFifo
{
public:
    // Producer side; may run while the consumer pops. Sizes every slot, so pushing never allocates; waiting
    // blocks stay waiting, as silent blocks of the new length.
    void prepare (int blockLength);

    // Ignored until the queue is prepared with a length of at least 1.
    void pushSample (float sample) noexcept;

    // pushSample of 0.5 * (left[i] + right[i]) for every i, a stretch at a time.
    void pushStereoMean (const float* left, const float* right, int numSamples) noexcept;

    int getNumCompleteBlocksAvailable() const { return blocks.getNumAvailable(); }

    bool popBlock (juce::AudioBuffer<float>& destination);

private:
    // A preparation sizes every slot, also the one the consumer may be copying at that moment. The slot's
    // access state says who holds its samples besides the queue's own positions; whichever side holds a slot
    // last leaves it at the prepared length, and neither side ever waits for the other.
    enum Access
    {
        unclaimed, // nobody beyond what the queue's positions grant
        reading, // the consumer is copying it
        readingPassedByPreparation, // and a preparation went by: the consumer resizes it before letting go
        preparing // the producer's preparation is resizing and clearing it
    };

    struct Slot
    {
        juce::AudioBuffer<float> samples;
        std::atomic<int> access { unclaimed };
    };

    static void resizeAndClear (juce::AudioBuffer<float>& samples, int blockLength);
    void prepareSlot (Slot& slot, int blockLength);
    void letGoOf (Slot& slot);
    void handOverFullBlock() noexcept;

    int fifoIndex = 0;
    BlockQueue<Slot> blocks;
    juce::AudioBuffer<float> bufferToFill;

    // Stored by prepare before it visits the slots, loaded by the consumer.
    std::atomic<int> preparedLength { 0 };
};
