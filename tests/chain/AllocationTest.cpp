#include "chain/ProcessorRig.h"
#include "processor/ParameterIds.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Keeps the compiler from leaving out an allocation whose result is never used.
static void escape (const void* pointer)
{
    asm volatile(""
                 :
                 : "g"(pointer)
                 : "memory");
}

TEST (AllocationCounter, SeesAllocationsOfTheCountingThread)
{
    const CountedAllocations counted;
    auto* vector = new std::vector<float> (16);
    juce::HeapBlock<float> block (16);
    escape (vector);
    escape (vector->data());
    escape (block.get());
    delete vector;
    EXPECT_EQ (counted.count(), CORVAN_COUNTS_MALLOC ? 3 : 2);
}

// Who empties the analyser queues while the blocks run: nobody (they fill up and drop), the audio thread itself
// between blocks, or another thread at any moment, as the editor's analyser does.
enum class QueueReader
{
    none,
    betweenBlocks,
    otherThread
};

struct Variant
{
    bool midSide;
    bool normalType;
    QueueReader reader;
};

class ProcessBlockAllocationTest : public testing::TestWithParam<Variant>
{
protected:
    void popBothQueues (juce::AudioBuffer<float>& destination)
    {
        for (auto* fifo : { &rig.processor.inputAnalyzerFifo, &rig.processor.outputAnalyzerFifo })
            while (fifo->popBlock (destination))
                ++blocksPopped;
    }

    ProcessorRig rig;
    std::atomic<int> blocksPopped { 0 };
};

// After each preparation, many blocks of varying length, reset requests, batch analyses and bypassed stretches
// included, allocate nothing; parameters change between blocks as a host's automation would, and halfway through
// the host prepares again for longer blocks, as the wrapper does on the audio thread before a block longer than any before.
TEST_P (ProcessBlockAllocationTest, AllocatesNothingOncePrepared)
{
    using namespace ParameterIds;
    const auto& param = GetParam();
    rig.set (midSideMode, param.midSide ? 1.0f : 0.0f);
    rig.set (limiterType, param.normalType ? 1.0f : 0.0f);
    rig.set (section (stereoPrefix, autoGainSuffix), 1.0f);
    rig.set (section (midPrefix, autoGainSuffix), 1.0f);
    rig.set (section (stereoPrefix, clippingSuffix), 1.0f);
    rig.set (section (stereoPrefix, threshSuffix), 0.5f);
    rig.prepare (48000.0, 512);

    std::atomic<bool> reading { true };
    std::thread analyser;

    if (param.reader == QueueReader::otherThread)
        analyser = std::thread ([&] {
            juce::AudioBuffer<float> destination;

            while (reading.load())
            {
                popBothQueues (destination);
                std::this_thread::yield();
            }
        });

    const auto programme = testsignals::pinkNoiseWithPeak (48000 * 4, 1.0f);
    juce::AudioBuffer<float> block (2, 1024);
    juce::AudioBuffer<float> popped;
    juce::MidiBuffer midi;
    const int lengths[] = { 512, 480, 1, 0, 256, 512, 77 };
    constexpr int longerBlock = 1024;
    constexpr int preparedAgainAt = 200;
    int position = 0;
    int allocationsWhileProcessing = 0;

    for (int index = 0; index < 400; ++index)
    {
        if (index == preparedAgainAt)
            rig.prepare (48000.0, longerBlock);

        const auto length = index >= preparedAgainAt && index % 3 == 0 ? longerBlock : lengths[(size_t) index % std::size (lengths)];

        if (position + length > programme.getNumSamples())
            position = 0;

        block.setSize (2, length, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, programme, channel, position, length);

        position += length;

        if (index == 150)
            rig.processor.loudnessMeter.resetRequested.store (true);

        if (index % 40 == 39)
            rig.set (section (stereoPrefix, sideChainFrequencySuffix), 20.0f + (float) index);

        {
            const CountedAllocations counted;

            // Stretches of the host's Bypass, in which the chain runs on a copy of the input.
            if ((index / 7) % 3 == 2)
                rig.processor.processBlockBypassed (block, midi);
            else
                rig.processor.processBlock (block, midi);

            allocationsWhileProcessing += counted.count();
        }

        if (param.reader == QueueReader::betweenBlocks)
            popBothQueues (popped);
        else if (param.reader == QueueReader::otherThread)
            std::this_thread::yield();
    }

    reading.store (false);

    if (analyser.joinable())
        analyser.join();

    EXPECT_EQ (allocationsWhileProcessing, 0);
    EXPECT_NE (rig.processor.currentLoudness.load(), LoudnessAnalyzer::noMeasurement) << "a batch was analysed";

    // The queues went round several times over, so every slot was written after each preparation.
    if (param.reader == QueueReader::betweenBlocks)
    {
        EXPECT_GT (blocksPopped.load(), 4 * 30);
    }
}

INSTANTIATE_TEST_SUITE_P (ModesTypesAndReaders, ProcessBlockAllocationTest,
    testing::ValuesIn ([] {
        std::vector<Variant> variants;

        for (const auto reader : { QueueReader::none, QueueReader::betweenBlocks, QueueReader::otherThread })
            for (const auto midSide : { false, true })
                for (const auto normalType : { false, true })
                    variants.push_back ({ midSide, normalType, reader });

        return variants;
    }()));
