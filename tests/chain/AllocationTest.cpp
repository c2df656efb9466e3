#include "chain/ChainTestSignals.h"
#include "chain/ProcessorRig.h"
#include "processor/ParameterIds.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

// Keeps the compiler from leaving out an allocation whose result is never used.
static void escape (const void* pointer)
{
    asm volatile ("" : : "g"(pointer) : "memory");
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

struct Variant
{
    bool midSide;
    bool normalType;
};

class ProcessBlockAllocationTest : public testing::TestWithParam<Variant>
{
};

// After preparation and a first loudness batch, many blocks of varying length, reset requests and batch analyses
// included, allocate nothing; parameters change between blocks as a host's automation would.
TEST_P (ProcessBlockAllocationTest, AllocatesNothingOncePrepared)
{
    using namespace ParameterIds;
    ProcessorRig rig;
    rig.set (midSideMode, GetParam().midSide ? 1.0f : 0.0f);
    rig.set (limiterType, GetParam().normalType ? 1.0f : 0.0f);
    rig.set (section (stereoPrefix, autoGainSuffix), 1.0f);
    rig.set (section (midPrefix, autoGainSuffix), 1.0f);
    rig.set (section (stereoPrefix, clippingSuffix), 1.0f);
    rig.set (section (stereoPrefix, threshSuffix), 0.5f);
    rig.prepare (48000.0, 512);

    const auto programme = chaintest::pinkNoise (48000 * 4, 1.0f);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const int lengths[] = { 512, 480, 1, 0, 256, 512, 77 };
    int position = 0;
    int allocationsWhileProcessing = 0;

    for (int index = 0; index < 400; ++index)
    {
        const auto length = lengths[(size_t) index % std::size (lengths)];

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

        if (index < 60)
        {
            rig.processor.processBlock (block, midi);
            continue;
        }

        const CountedAllocations counted;
        rig.processor.processBlock (block, midi);
        allocationsWhileProcessing += counted.count();
    }

    EXPECT_EQ (allocationsWhileProcessing, 0);
    EXPECT_NE (rig.processor.currentLoudness.load(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (ModesAndTypes, ProcessBlockAllocationTest,
    testing::Values (Variant { false, false }, Variant { false, true }, Variant { true, false }, Variant { true, true }));
