/*
 * Exercises LoudnessAnalyzer through its public results: the momentary, short-term and integrated
 * loudness and the two ends of the range. The analyser collects samples into bins and updates its
 * results when a bin completes, so several tests steer the input to bin boundaries or stop inside
 * a bin. feed() cuts a signal into calls, resultsOf() takes a snapshot, and powerRatio() turns
 * level differences back into energy ratios. Until something is measured a result equals
 * noMeasurement, which also serves to detect when a value first appears.
 */
#include "dsp/LoudnessAnalyzer.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    // Hands samples [start, end) of the signal to the analyser in calls of at most chunk samples.
    void feed (LoudnessAnalyzer& analyzer, juce::AudioBuffer<float>& signal, int chunk, int start = 0, int end = -1)
    {
        // A negative end stands for the end of the signal.
        end = end < 0 ? signal.getNumSamples() : end;

        for (auto position = start; position < end; position += chunk)
        {
            const auto length = std::min (chunk, end - position);
            // The view refers to the signal's own memory, so no samples are copied; this
            // constructor takes write pointers, which is why signal is not const.
            const juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), signal.getNumChannels(), position, length);
            analyzer.process (view, length);
        }
    }

    struct Results
    {
        float momentary, shortTerm, integrated, low, high;

        // Compares without any tolerance. Tests also compare unmeasured results this way, so
        // noMeasurement has to equal itself and cannot be NaN.
        bool operator== (const Results& other) const
        {
            return momentary == other.momentary && shortTerm == other.shortTerm && integrated == other.integrated
                   && low == other.low && high == other.high;
        }
    };

    Results resultsOf (const LoudnessAnalyzer& analyzer)
    {
        return { analyzer.momentaryLoudness, analyzer.shortTermLoudness, analyzer.integratedLoudness, analyzer.rangeLow, analyzer.rangeHigh };
    }

    std::ostream& operator<< (std::ostream& stream, const Results& r)
    {
        return stream << "M " << r.momentary << ", S " << r.shortTerm << ", I " << r.integrated << ", range " << r.low << " to " << r.high;
    }

    // Inverse of 10 * log10: a rise of 9.03 dB gives 8.
    double powerRatio (double decibels) { return std::pow (10.0, decibels / 10.0); }
}

//==============================================================================
// How the analyser cuts time at each rate, seen from outside: the first result appears when the first bin
// completes; the first bin's share of the momentary and short-term windows gives their lengths in bins;
// gating blocks and short-term values enter the integrated loudness and the range once their window is
// full; a rising tone moves the integrated loudness at every gating step.
struct BinTableCase
{
    double sampleRate;
    // A whole number of samples: 2400 are 50 ms at 48 kHz, 1102 are just under 100 ms at 11025 Hz.
    int samplesPerBin;
    int momentaryBins;
    int shortTermBins;
    // Distance between gating blocks; 2 bins of 50 ms make 100 ms.
    int binsPerStep;
};

class BinTable : public testing::TestWithParam<BinTableCase>
{
};

TEST_P (BinTable, MatchesTheRate)
{
    const auto& c = GetParam();
    LoudnessAnalyzer analyzer;
    analyzer.prepare (c.sampleRate, 2, 8192);
    // Four seconds outlast the 3 s short-term window, so that window fills and a range value can
    // appear.
    auto tone = testsignals::sine (c.sampleRate, 1000.0, -20.0, 4.0);

    int samplesUntilFirstResult = 0;

    // Single-sample calls find the end of the first bin exactly; the length check ends the loop if
    // no result appears.
    while (analyzer.momentaryLoudness == LoudnessAnalyzer::noMeasurement && samplesUntilFirstResult < tone.getNumSamples())
    {
        feed (analyzer, tone, 1, samplesUntilFirstResult, samplesUntilFirstResult + 1);
        ++samplesUntilFirstResult;
    }

    ASSERT_EQ (samplesUntilFirstResult, c.samplesPerBin);
    const auto firstMomentary = analyzer.momentaryLoudness;
    const auto firstShortTerm = analyzer.shortTermLoudness;
    int firstIntegratedBin = 0;
    int firstRangeBin = 0;

    // Counting starts at 2 because the loop above has consumed bin 1. Each call now completes
    // exactly one bin, so the counter tells in which bin a value first appeared.
    for (int bin = 2, position = c.samplesPerBin; position + c.samplesPerBin <= tone.getNumSamples(); ++bin, position += c.samplesPerBin)
    {
        feed (analyzer, tone, c.samplesPerBin, position, position + c.samplesPerBin);

        if (firstIntegratedBin == 0 && analyzer.integratedLoudness != LoudnessAnalyzer::noMeasurement)
            firstIntegratedBin = bin;

        if (firstRangeBin == 0 && analyzer.rangeHigh != LoudnessAnalyzer::noMeasurement)
            firstRangeBin = bin;
    }

    // The energy is divided by the full window length even while the window fills, so after one
    // bin at 48 kHz it holds about 1/8 of the steady energy. Once full it reads 10 * log10 (8) =
    // 9.03 dB higher, which powerRatio() turns back into 8. Rounding absorbs small deviations,
    // such as the filters settling in.
    EXPECT_EQ (std::lround (powerRatio (analyzer.momentaryLoudness - firstMomentary)), c.momentaryBins);
    EXPECT_EQ (std::lround (powerRatio (analyzer.shortTermLoudness - firstShortTerm)), c.shortTermBins);
    EXPECT_EQ (firstIntegratedBin, c.momentaryBins);
    EXPECT_EQ (firstRangeBin, c.shortTermBins);

    // A tone rising by 6 dB per second: every gating step adds a louder block.
    LoudnessAnalyzer rising;
    rising.prepare (c.sampleRate, 2, 8192);
    std::vector<int> binsWithNewIntegrated;
    auto previous = rising.integratedLoudness;

    // Four momentary windows are 32 bins at 48 kHz, so new integrated values are due at bins 8,
    // 10, 12 and so on up to 32.
    for (int bin = 1, position = 0; bin <= 4 * c.momentaryBins; ++bin, position += c.samplesPerBin)
    {
        juce::AudioBuffer<float> slice (2, c.samplesPerBin);

        for (int i = 0; i < c.samplesPerBin; ++i)
        {
            // Time is taken from the absolute position, so neither phase nor level jumps between
            // slices.
            const auto t = (position + i) / c.sampleRate;
            const auto value = testsignals::gainOf (-40.0 + 6.0 * t) * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t);
            slice.setSample (0, i, value);
            slice.setSample (1, i, value);
        }

        rising.process (slice, c.samplesPerBin);

        if (rising.integratedLoudness != previous)
            binsWithNewIntegrated.push_back (bin);

        previous = rising.integratedLoudness;
    }

    ASSERT_GE (binsWithNewIntegrated.size(), 3u);
    EXPECT_EQ (binsWithNewIntegrated[0], c.momentaryBins);

    for (size_t i = 1; i < binsWithNewIntegrated.size(); ++i)
        EXPECT_EQ (binsWithNewIntegrated[i] - binsWithNewIntegrated[i - 1], c.binsPerStep) << "after bin " << binsWithNewIntegrated[i - 1];
}

// The bin length follows the rate so that 100 ms, 400 ms and 3 s are whole numbers of bins. At
// 22050 Hz a bin has 735 samples: 3 bins are 2205 samples or 100 ms, 12 are 400 ms and 90 are 3 s.
// At 11025 Hz, 100 ms would be 1102.5 samples, so the bin is cut to 1102 and the windows come out
// slightly short.
INSTANTIATE_TEST_SUITE_P (LoudnessAnalyzer, BinTable,
    testing::Values (BinTableCase { 8000.0, 400, 8, 60, 2 },
        BinTableCase { 11025.0, 1102, 4, 30, 1 },
        BinTableCase { 22050.0, 735, 12, 90, 3 },
        BinTableCase { 32000.0, 1600, 8, 60, 2 },
        BinTableCase { 44100.0, 2205, 8, 60, 2 },
        BinTableCase { 48000.0, 2400, 8, 60, 2 },
        BinTableCase { 88200.0, 4410, 8, 60, 2 },
        BinTableCase { 96000.0, 4800, 8, 60, 2 },
        BinTableCase { 176400.0, 8820, 8, 60, 2 },
        BinTableCase { 192000.0, 9600, 8, 60, 2 }),
    [] (const auto& testInfo) { return std::to_string ((int) testInfo.param.sampleRate); });

//==============================================================================
TEST (LoudnessAnalyzer, SilenceMeasuresNothing)
{
    LoudnessAnalyzer analyzer;
    analyzer.prepare (48000.0, 2, 48000);
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();

    // Five seconds fill even the 3 s window, so results are missing because of the silence and not
    // because a window is still filling.
    for (int second = 0; second < 5; ++second)
        analyzer.process (silence, 48000);

    const auto none = LoudnessAnalyzer::noMeasurement;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ (resultsOf (analyzer), (Results { none, none, none, none, none }));
}

TEST (LoudnessAnalyzer, WeightedEnergyOfOneHalfIsMinus3Point701)
{
    constexpr double rate = 48000.0;
    auto tone = testsignals::sine (rate, 1000.0, 0.0, 2.0);

    // Scale the tone so that its K-weighted mean square over the last 400 ms is 0.25 in each channel.
    auto weighted = tone;
    auto preFilter = SecondOrderIIRFilter::makeKWeightingPreFilter();
    auto highPass = SecondOrderIIRFilter::makeKWeightingHighPass();
    preFilter.prepare (rate, 2);
    highPass.prepare (rate, 2);
    preFilter.process (weighted);
    highPass.process (weighted);
    // The same 400 ms as the analyser's momentary window; 2 s are exactly 40 bins, so both end on
    // the same sample.
    const auto window = (int) (0.4 * rate);
    const auto meanSquare = std::pow (weighted.getRMSLevel (0, weighted.getNumSamples() - window, window), 2.0f);
    // Energy grows with the square of the gain, hence the root. Two channels of 0.25 add up to
    // 0.5, and -0.691 + 10 * log10 (0.5) = -3.701.
    tone.applyGain (std::sqrt (0.25f / meanSquare));

    LoudnessAnalyzer analyzer;
    analyzer.prepare (rate, 2, 4800);
    feed (analyzer, tone, 4800);

    EXPECT_NEAR (analyzer.momentaryLoudness, -3.701, 0.0005);
    EXPECT_NEAR (analyzer.shortTermLoudness, -3.701 + 10.0 * std::log10 (2.0 / 3.0), 0.001) << "2 s of the 3 s window are filled";
}

TEST (LoudnessAnalyzer, SurroundChannelsThreeAndFourWeighMore)
{
    constexpr double rate = 48000.0;
    auto tone = testsignals::sine (rate, 1000.0, -20.0, 1.0, 1);

    auto loudnessOfToneIn = [&] (int channel) {
        juce::AudioBuffer<float> surround (6, tone.getNumSamples());
        surround.clear();
        surround.copyFrom (channel, 0, tone, 0, 0, tone.getNumSamples());
        // A new analyser for each channel, so no energy from an earlier measurement is left in its
        // windows.
        LoudnessAnalyzer analyzer;
        analyzer.prepare (rate, 6, tone.getNumSamples());
        analyzer.process (surround, surround.getNumSamples());
        return analyzer.momentaryLoudness;
    };

    const auto front = loudnessOfToneIn (0);

    for (int channel : { 1, 2, 5 })
        EXPECT_FLOAT_EQ (loudnessOfToneIn (channel), front) << "channel " << channel;

    // Channel numbers count from 0. A weight of 1.41 raises the loudness by 1.49 dB.
    for (int channel : { 3, 4 })
        EXPECT_NEAR (loudnessOfToneIn (channel) - front, 10.0 * std::log10 (1.41), 1.0e-4) << "channel " << channel;
}

//==============================================================================
TEST (LoudnessAnalyzer, ResultsDoNotDependOnHowTheSignalIsCutIntoBatches)
{
    constexpr double rate = 44100.0;
    // The tone is nominally 12 dB below the noise, which spreads the short-term values; the
    // assertion below makes sure the range has two distinct ends to compare.
    auto signal = testsignals::concatenate ({ testsignals::pinkNoise (rate, -18.0, 6.0, 1),
        testsignals::sine (rate, 440.0, -30.0, 4.0) });

    LoudnessAnalyzer reference;
    reference.prepare (rate, 2, 51200);
    feed (reference, signal, 51200);
    const auto expected = resultsOf (reference);
    ASSERT_GT (expected.high - expected.low, 5.0f);

    // Calls shorter and longer than the prepared batch, and calls that end inside a bin.
    for (auto chunk : { 1, 511, 512, 2205, 4096, 100000 })
    {
        LoudnessAnalyzer analyzer;
        analyzer.prepare (rate, 2, 512);
        feed (analyzer, signal, chunk);
        // Equality is exact, so the cutting of the calls may not change even the rounding of the
        // summed energy.
        EXPECT_EQ (resultsOf (analyzer), expected) << "chunks of " << chunk;
    }
}

TEST (LoudnessAnalyzer, ReadOutAfterABatchEndsWithTheLastCompletedBin)
{
    // One batch of 50 blocks of 1024 at 44.1 kHz completes 23 bins of 2205 samples; the rest waits in the 24th.
    constexpr double rate = 44100.0;
    auto noise = testsignals::whiteNoise (rate, -20.0, 51200.0 / rate, 2);

    LoudnessAnalyzer whole;
    whole.prepare (rate, 2, 51200);
    whole.process (noise, 51200);

    LoudnessAnalyzer completedBins;
    completedBins.prepare (rate, 2, 51200);
    // 23 bins are 50715 samples, so 485 of the 51200 stay in the open bin and must not show in
    // either window yet.
    completedBins.process (noise, 23 * 2205);

    EXPECT_EQ (whole.momentaryLoudness, completedBins.momentaryLoudness);
    EXPECT_EQ (whole.shortTermLoudness, completedBins.shortTermLoudness);
}

TEST (LoudnessAnalyzer, SteadyToneHasNoRangeAndItsOwnLevelAsIntegratedLoudness)
{
    // Only full windows are counted, so the zeroed bins after a reset do not spread a steady tone's values.
    constexpr double rate = 48000.0;
    auto tone = testsignals::sine (rate, 1000.0, -20.0, 10.0);
    LoudnessAnalyzer analyzer;
    analyzer.prepare (rate, 2, 51200);

    for (int pass = 0; pass < 2; ++pass)
    {
        feed (analyzer, tone, 51200);
        EXPECT_EQ (analyzer.rangeHigh - analyzer.rangeLow, 0.0f) << "pass " << pass;
        // The 0.05 is half of a 0.1 LU histogram step, the furthest a value can lie from the
        // middle of its step.
        EXPECT_NEAR (analyzer.integratedLoudness, analyzer.momentaryLoudness, 0.05) << "pass " << pass;
        analyzer.reset();
    }
}

TEST (LoudnessAnalyzer, ResetTakesEffectInsideTheBinInProgress)
{
    constexpr double rate = 48000.0;
    constexpr int bin = 2400;
    auto tone = testsignals::sine (rate, 1000.0, -20.0, 3.0);

    LoudnessAnalyzer analyzer;
    analyzer.prepare (rate, 2, 8192);
    // 40 bins are 2 s, more than the 8-bin momentary window needs, so steadyMomentary is the level
    // of a full window.
    feed (analyzer, tone, 4096, 0, 40 * bin);
    const auto steadyMomentary = analyzer.momentaryLoudness;
    ASSERT_GT (analyzer.integratedLoudness, -30.0f);

    // Half a bin, then the reset: the measurement is cleared at once, the bin position is kept.
    feed (analyzer, tone, 4096, 40 * bin, 40 * bin + bin / 2);
    analyzer.reset();
    const auto none = LoudnessAnalyzer::noMeasurement;
    EXPECT_EQ (resultsOf (analyzer), (Results { none, none, none, none, none }));

    feed (analyzer, tone, 4096, 40 * bin + bin / 2, 41 * bin - 1);
    EXPECT_EQ (analyzer.momentaryLoudness, none) << "the bin is not complete yet";

    // The bin completes on schedule holding only the half bin after the reset: 1/16 of the 8-bin window.
    feed (analyzer, tone, 4096, 41 * bin - 1, 41 * bin);
    // Only 1200 of the window's 19200 samples carry energy, which puts the level 12.04 dB below
    // that of the full window.
    EXPECT_NEAR (analyzer.momentaryLoudness, (double) steadyMomentary + 10.0 * std::log10 (1.0 / 16.0), 0.01);
}
