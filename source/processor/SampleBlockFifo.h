#pragma once

#include "processor/BlockQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Collects single samples into one-channel blocks of the prepared length for the spectrum analyser.
// Producer: the audio thread (pushSample, and prepare). Consumer: the message thread (popBlock).
class SampleBlockFifo
{
public:
    // Producer side; may run while the consumer pops. Waiting blocks stay waiting, as silent blocks of the new length.
    void prepare (int blockLength);

    void pushSample (float sample) noexcept;

    // pushSample of 0.5 * (left[i] + right[i]) for every i, a stretch at a time.
    void pushStereoMean (const float* left, const float* right, int numSamples) noexcept;

    int getNumCompleteBlocksAvailable() const { return blocks.getNumAvailable(); }

    bool popBlock (juce::AudioBuffer<float>& destination);

private:
    // Which preparation a slot's samples belong to; a slot of an earlier one reads as silence.
    struct Preparation
    {
        int generation = 0;
        int blockLength = 0;
    };

    struct Slot
    {
        juce::AudioBuffer<float> samples;
        int generation = 0;
    };

    static void resizeAndClear (Slot& slot, Preparation preparation);
    void handOverFullBlock() noexcept;

    int fifoIndex = 0;
    BlockQueue<Slot> blocks;
    juce::AudioBuffer<float> bufferToFill;

    Preparation producerPreparation; // the producer's own copy
    std::atomic<Preparation> publishedPreparation { Preparation {} }; // stored by prepare, loaded by popBlock
    static_assert (std::atomic<Preparation>::is_always_lock_free);
};
