#include "chain/ProcessorRig.h"
#include "processor/ParameterIds.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// Non-finite input samples may spoil the blocks they arrive in, never a later one: the chain's recursive state
// goes back to rest at the end of each such block, and what is not finite leaves as silence, never as full scale.
// Each case runs beside a twin that gets the same programme without the bad samples.
namespace
{
    using namespace ParameterIds;

    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 250; // five loudness batches
    constexpr int badBlock = 60; // in the second batch
    constexpr int burstStart = badBlock * blockSize + 100;
    // Inside a burst the output is silent once the last good samples have left the filters.
    constexpr int settleSamples = 64;
    constexpr float silenceLevel = 1.0e-4f; // -80 dBFS
    constexpr int blocksPerBatch = PluginProcessor::blocksPerLoudnessBatch;

    struct BadSampleCase
    {
        int burstLength;
        float value;
        bool normalType;
        bool midSide;
        float dryWet;
        bool clipping;
    };

    std::ostream& operator<< (std::ostream& stream, const BadSampleCase& c)
    {
        return stream << c.burstLength << " x " << c.value << (c.normalType ? " Normal" : " Aggressive") << (c.midSide ? " mid/side" : " stereo")
                      << " DryWet " << c.dryWet << (c.clipping ? " clipping" : "");
    }

    std::vector<BadSampleCase> allCases()
    {
        std::vector<BadSampleCase> cases;

        // One sample, and a burst over three block boundaries.
        for (const auto burstLength : { 1, 3 * blockSize })
            for (const auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity() })
                for (const auto normalType : { false, true })
                    for (const auto midSide : { false, true })
                        for (const auto dryWet : { 1.0f, 0.5f })
                            for (const auto clipping : { false, true })
                                cases.push_back ({ burstLength, value, normalType, midSide, dryWet, clipping });

        return cases;
    }

    void configure (ProcessorRig& rig, const BadSampleCase& c)
    {
        rig.set (limiterType, c.normalType ? 1.0f : 0.0f);
        rig.set (midSideMode, c.midSide ? 1.0f : 0.0f);
        rig.set (section (stereoPrefix, dryWetSuffix), c.dryWet);
        rig.set (section (stereoPrefix, clippingSuffix), c.clipping ? 1.0f : 0.0f);
        rig.set (section (stereoPrefix, ceilingSuffix), 0.8f);

        for (const auto* prefix : { stereoPrefix, midPrefix, sidePrefix })
            rig.set (section (prefix, threshSuffix), 0.5f);

        rig.prepare (rate, blockSize);
    }

    float blockLevel (const juce::AudioBuffer<float>& block)
    {
        return std::hypot (block.getRMSLevel (0, 0, block.getNumSamples()), block.getRMSLevel (1, 0, block.getNumSamples()));
    }
}

class NonFiniteInputTest : public testing::TestWithParam<BadSampleCase>
{
};

TEST_P (NonFiniteInputTest, SpoilsAtMostItsOwnBlock)
{
    const auto& param = GetParam();
    ProcessorRig spoiled, clean;
    configure (spoiled, param);
    configure (clean, param);
    const auto ceiling = spoiled.processor.stereoCeilingParam->get();
    const auto programme = testsignals::pinkNoiseWithPeak (numBlocks * blockSize, 1.0f, 7);
    const auto burstEnd = burstStart + param.burstLength;
    const auto lastBadBlock = (burstEnd - 1) / blockSize;

    for (int index = 0; index < numBlocks; ++index)
    {
        auto input = testsignals::slice (programme, index * blockSize, blockSize);
        const auto expected = clean.process (input);
        const auto blockStart = index * blockSize;

        for (int i = juce::jmax (0, burstStart - blockStart); i < juce::jmin (blockSize, burstEnd - blockStart); ++i)
            for (int channel = 0; channel < 2; ++channel)
                input.setSample (channel, i, param.value);

        const auto output = spoiled.process (input);

        // Never a sample that is not finite or that passes the ceiling, not even in a spoiled block, and silence
        // inside a burst.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = output.getSample (channel, i);
                ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) <= ceiling) << "block " << index << ": " << sample;

                if (blockStart + i >= burstStart + settleSamples && blockStart + i < burstEnd)
                {
                    ASSERT_LE (std::abs (sample), silenceLevel) << "block " << index << ", sample " << i;
                }
            }

        // What is lost in a spoiled block is lost to silence, never made louder.
        if (index >= badBlock && index <= lastBadBlock)
        {
            ASSERT_LE (blockLevel (output), blockLevel (expected) * 1.001f) << "block " << index;
        }

        if (index <= lastBadBlock)
            continue;

        ASSERT_GT (blockLevel (output), 0.25f * blockLevel (expected)) << "block " << index;
        const auto gain = spoiled.processor.gainReduction.load();
        ASSERT_TRUE (std::isfinite (gain) && gain > 0.01f) << "block " << index << ": " << gain;

        if (index % blocksPerBatch == blocksPerBatch - 1)
        {
            const auto loudness = spoiled.processor.currentLoudness.load();
            const auto expectedLoudness = clean.processor.currentLoudness.load();
            ASSERT_TRUE (std::isfinite (loudness)) << "block " << index;

            // Once the 400 ms window has left the spoiled block behind, the read-out is the twin's.
            const auto tolerance = index - badBlock > 2 * blocksPerBatch ? 0.1f : 3.0f;
            EXPECT_NEAR (loudness, expectedLoudness, tolerance) << "block " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ValuesTypesModesMixesAndClipping, NonFiniteInputTest, testing::ValuesIn (allCases()));
