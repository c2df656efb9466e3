/*
 * Checks SecondOrderIIRFilter in its two K-weighting forms, from the coefficients it derives to
 * the samples it writes. A filter comes from one of two factory functions, gets its rate and
 * channel count through prepare(), and then works on buffers in place while its state carries on
 * from call to call. Tests that compare two ways of processing the same signal, such as whole
 * against sliced buffers or separate calls against processInSeries(), demand identical samples and
 * not just close ones.
 */
#include "dsp/SecondOrderIIRFilter.h"

#include <gtest/gtest.h>

namespace
{
    using Coefficients = SecondOrderIIRFilter::Coefficients;

    enum class Stage
    {
        preFilter,
        highPass
    };

    SecondOrderIIRFilter make (Stage stage)
    {
        return stage == Stage::preFilter ? SecondOrderIIRFilter::makeKWeightingPreFilter() : SecondOrderIIRFilter::makeKWeightingHighPass();
    }

    struct CoefficientCase
    {
        const char* name;
        Stage stage;
        double sampleRate;
        // Listed as b0, b1, b2, a1, a2; the leading feedback coefficient is normalised to 1 and
        // left out.
        Coefficients expected;
    };
}

class KWeightingCoefficients : public testing::TestWithParam<CoefficientCase>
{
};

TEST_P (KWeightingCoefficients, AreDerivedForTheRate)
{
    const auto& c = GetParam();
    auto filter = make (c.stage);
    filter.prepare (c.sampleRate, 2);
    const auto& actual = filter.getCoefficients();

    // At 48 kHz the reference set has to come through without arithmetic that could alter its last
    // bits; at other rates the values are computed and get a tolerance.
    if (c.sampleRate == 48000.0)
    {
        // the reference set itself, bit for bit
        EXPECT_EQ (actual.b0, c.expected.b0);
        EXPECT_EQ (actual.b1, c.expected.b1);
        EXPECT_EQ (actual.b2, c.expected.b2);
        EXPECT_EQ (actual.a1, c.expected.a1);
        EXPECT_EQ (actual.a2, c.expected.a2);
    }
    else
    {
        // the expected values are rounded to 14 decimals
        EXPECT_NEAR (actual.b0, c.expected.b0, 1.0e-13);
        EXPECT_NEAR (actual.b1, c.expected.b1, 1.0e-13);
        EXPECT_NEAR (actual.b2, c.expected.b2, 1.0e-13);
        EXPECT_NEAR (actual.a1, c.expected.a1, 1.0e-13);
        EXPECT_NEAR (actual.a2, c.expected.a2, 1.0e-13);
    }
}

// In both high-pass rows b0 + b1 + b2 is 0 up to rounding, for example 2 * 0.99956006454251 -
// 1.99912012908503 at 44.1 kHz, so direct current is blocked at either rate.
INSTANTIATE_TEST_SUITE_P (SecondOrderIIRFilter, KWeightingCoefficients,
    testing::Values (
        CoefficientCase { "PreFilterAt48k", Stage::preFilter, 48000.0,
            { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 } },
        CoefficientCase { "HighPassAt48k", Stage::highPass, 48000.0,
            { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 } },
        CoefficientCase { "PreFilterAt44k1", Stage::preFilter, 44100.0,
            { 1.53084123005035, -2.65097999515473, 1.16907907992159, -1.66365511325602, 0.71259542807323 } },
        CoefficientCase { "HighPassAt44k1", Stage::highPass, 44100.0,
            { 0.99956006454251, -1.99912012908503, 0.99956006454251, -1.98916967362980, 0.98919903578704 } },
        CoefficientCase { "PreFilterAt96k", Stage::preFilter, 96000.0,
            { 1.55971422897580, -2.92674157825108, 1.37826120231582, -1.84460946989011, 0.85584332293064 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (SecondOrderIIRFilter, PreparingAgainAtTheReferenceRateRestoresTheReferenceSet)
{
    auto filter = SecondOrderIIRFilter::makeKWeightingPreFilter();
    // The detour through 44.1 kHz replaces the coefficients; the second call must go back to the
    // reference set and not build on the values last derived.
    filter.prepare (44100.0, 1);
    filter.prepare (48000.0, 1);
    EXPECT_EQ (filter.getCoefficients().b0, 1.53512485958697);
    EXPECT_EQ (filter.getCoefficients().a2, 0.73248077421585);
}

TEST (SecondOrderIIRFilter, DirectCurrentThroughTheHighPassDecaysToExactZero)
{
    auto filter = SecondOrderIIRFilter::makeKWeightingHighPass();
    filter.prepare (48000.0, 1);

    juce::AudioBuffer<float> buffer (1, 48000);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, buffer.getNumSamples());
    filter.process (buffer);

    // From a cleared state the first output is b0 * 1 = 1; later samples fall because the
    // feedforward coefficients 1, -2, 1 cancel a constant input.
    EXPECT_GT (buffer.getSample (0, 0), 0.99f);
    const auto* samples = buffer.getReadPointer (0);
    // The pointer difference is the index of the first zero, or 48000 if there is none, which
    // fails the next assertion.
    const auto firstZero = std::find (samples, samples + buffer.getNumSamples(), 0.0f) - samples;
    ASSERT_LT (firstZero, buffer.getNumSamples()) << "the output must reach exactly 0";

    for (auto i = firstZero; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (samples[i], 0.0f) << "sample " << i;

    // The snapped output is only what is written: the state goes on decaying underneath, so the next
    // block continues the same signal.
    filter.process (buffer);
    // A filter that had lost its state would answer with 1 again here, as at the start of the
    // first buffer.
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
}

TEST (SecondOrderIIRFilter, StateCarriesAcrossBuffers)
{
    auto whole = SecondOrderIIRFilter::makeKWeightingPreFilter();
    auto slices = SecondOrderIIRFilter::makeKWeightingPreFilter();
    whole.prepare (44100.0, 2);
    slices.prepare (44100.0, 2);

    juce::AudioBuffer<float> signal (2, 1000);

    for (int i = 0; i < 1000; ++i)
    {
        signal.setSample (0, i, std::sin (0.3f * (float) i));
        // The channels carry different signals, so state mixed up between them would show as a
        // mismatch.
        signal.setSample (1, i, i % 7 == 0 ? 0.5f : -0.1f);
    }

    // The copy has to be taken before the slices run, because they refer to signal's memory and
    // overwrite it.
    auto expected = signal;
    whole.process (expected);

    // Gives slices of 300, 300, 300 and 100 samples.
    for (int start = 0; start < 1000; start += 300)
    {
        const auto length = std::min (300, 1000 - start);
        juce::AudioBuffer<float> slice (signal.getArrayOfWritePointers(), 2, start, length);
        slices.process (slice);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (signal.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST (SecondOrderIIRFilter, FiltersInSeriesMatchOneAfterTheOtherBitForBit)
{
    for (int numChannels : { 1, 2, 3 })
    {
        auto firstAlone = SecondOrderIIRFilter::makeKWeightingPreFilter();
        auto secondAlone = SecondOrderIIRFilter::makeKWeightingHighPass();
        auto first = SecondOrderIIRFilter::makeKWeightingPreFilter();
        auto second = SecondOrderIIRFilter::makeKWeightingHighPass();

        // All four are prepared once per channel count and not between lengths, so each buffer
        // also tests the state left by the one before it, the empty one included.
        for (auto* filter : { &firstAlone, &secondAlone, &first, &second })
            filter->prepare (44100.0, numChannels);

        // buffers shorter and longer than the distance the second filter runs behind the first, one after another
        for (int length : { 0, 1, 7, 8, 9, 1000 })
        {
            juce::AudioBuffer<float> expected (numChannels, length);

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    expected.setSample (ch, i, std::sin (0.01f * (float) ((i + 1) * (ch + 3))) + (i % 13 == 0 ? 0.3f : 0.0f));

            auto actual = expected;
            firstAlone.process (expected);
            secondAlone.process (expected);
            // One call runs both filters, the second trailing the first through the same memory.
            // It has to leave both states as two separate calls would, or the buffers that follow
            // would differ.
            SecondOrderIIRFilter::processInSeries (first, second, actual);

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << numChannels << " channels, length " << length << ", channel " << ch << ", sample " << i;
        }
    }
}

TEST (SecondOrderIIRFilter, ChannelsBeyondThePreparedCountAreUntouched)
{
    // With 0 prepared channels the whole buffer must stay as it is.
    for (int prepared : { 0, 1, 2 })
    {
        auto filter = SecondOrderIIRFilter::makeKWeightingPreFilter();
        filter.prepare (48000.0, prepared);

        juce::AudioBuffer<float> buffer (3, 64);

        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, (float) ((i * 7 + ch) % 11) * 0.1f - 0.5f);

        const auto original = buffer;
        filter.process (buffer);

        for (int ch = 0; ch < 3; ++ch)
        {
            bool unchanged = true;

            for (int i = 0; i < 64; ++i)
                unchanged = unchanged && buffer.getSample (ch, i) == original.getSample (ch, i);

            // Checks both directions: channels below prepared must have changed, the others must
            // be identical. With 1 prepared, channel 0 changes while channels 1 and 2 do not.
            EXPECT_EQ (unchanged, ch >= prepared) << "prepared " << prepared << ", channel " << ch;
        }
    }
}
