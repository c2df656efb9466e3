/*
 * Measures loudness by filtering a copy of the audio and summing its squares into short bins kept
 * in one ring per channel. process slices a batch, analyseSegment fills bins across slice borders,
 * and completeBin turns the rings into momentary and short-term values. Every few bins completeBin
 * also feeds two histograms, from which updateIntegrated and updateRange derive the gated results.
 * All of them share the ring position and the per-channel mean squares, so the means have to be
 * refreshed before either update runs. prepare sets the sizes and reset clears the measurement
 * without touching the filters' state.
 */
#include "dsp/LoudnessAnalyzer.h"

#include <cmath>

namespace
{
    constexpr double absoluteGate = -70.0;
    // Has to agree with lowestKey, which is this value in steps of 0.1; a lower floor would let
    // add index below the array.
    constexpr double histogramFloor = -100.0;
    constexpr double loudnessOffset = 0.691;
    constexpr double surroundWeight = 1.41;

    // An energy of 0.1 gives -10.691. Zero gives minus infinity, which fails the gate comparisons
    // of the callers, so silent blocks drop out there.
    double loudnessOfEnergy (double energy) noexcept
    {
        return 10.0 * std::log10 (energy) - loudnessOffset;
    }

    float flooredLoudness (double energy) noexcept
    {
        // The negated comparison also catches NaN, which a plain test for energy <= 0 would let
        // through to the logarithm.
        if (! (energy > 0.0))
            return LoudnessAnalyzer::noMeasurement;

        return std::max (LoudnessAnalyzer::noMeasurement, (float) loudnessOfEnergy (energy));
    }

    // The smallest multiple of 10 from 20 up that divides the rate, else 10.
    int binsPerSecondFor (double sampleRate) noexcept
    {
        // 48000 gives 20 bins per second and 22050 gives 30. For 11025 no candidate divides, so
        // the result is 10. Being a multiple of 10, it makes a 100 ms step and a 400 ms window
        // whole numbers of bins.
        const auto rate = (int) sampleRate;

        for (int candidate = 20; candidate <= rate / 2; candidate += 10)
            if (rate % candidate == 0)
                return candidate;

        return 10;
    }

    // Sums of the squared samples of two channels in double precision. Each channel's samples go to four
    // partial sums in turn, so that no addition waits on the one before; the two channels run side by side.
    std::pair<double, double> sumsOfSquares (const float* a, const float* b, int numSamples) noexcept
    {
        constexpr int lanes = 4;
        double sumsA[lanes] {};
        double sumsB[lanes] {};
        int i = 0;

        for (; i + lanes <= numSamples; i += lanes)
        {
            for (int lane = 0; lane < lanes; ++lane)
            {
                // The square is formed in float and widened afterwards; only the summing is in
                // double precision.
                sumsA[lane] += (double) (a[i + lane] * a[i + lane]);
                sumsB[lane] += (double) (b[i + lane] * b[i + lane]);
            }
        }

        // Up to three samples are left over and go to the first partial sum: of 10 samples,
        // numbers 8 and 9 land here.
        for (; i < numSamples; ++i)
        {
            sumsA[0] += (double) (a[i] * a[i]);
            sumsB[0] += (double) (b[i] * b[i]);
        }

        return { (sumsA[0] + sumsA[1]) + (sumsA[2] + sumsA[3]), (sumsB[0] + sumsB[1]) + (sumsB[2] + sumsB[3]) };
    }
}

//==============================================================================
void LoudnessAnalyzer::LoudnessHistogram::clear() noexcept
{
    counts.fill (0);
    // Smallest above largest marks the histogram as empty, and the first value added then sets
    // both ends.
    smallestKey = highestKey + 1;
    largestKey = lowestKey - 1;
}

void LoudnessAnalyzer::LoudnessHistogram::add (double loudness) noexcept
{
    jassert (loudness > histogramFloor);
    // -23.04 becomes key -230 and slot 770. The precondition above keeps the key from falling
    // under lowestKey, and the minimum is taken before the cast so that a huge value cannot
    // overflow the int.
    const auto key = (int) std::min ((double) highestKey, std::round (10.0 * loudness));
    ++counts[(size_t) (key - lowestKey)];
    smallestKey = std::min (smallestKey, key);
    largestKey = std::max (largestKey, key);
}

int LoudnessAnalyzer::LoudnessHistogram::firstKeyFrom (double gate) const noexcept
{
    // The cast drops the fraction, so a negative gate of -33.27 starts at key -332, the first one
    // above it. The upper clamp lies one past the top key, where the callers' loops find nothing.
    const auto gateKey = (int) std::clamp (10.0 * gate, (double) lowestKey, (double) highestKey + 1.0);
    return std::max (gateKey, smallestKey);
}

double LoudnessAnalyzer::LoudnessHistogram::gatedLoudness (double gate) const noexcept
{
    double energy = 0.0;
    int total = 0;

    for (auto key = firstKeyFrom (gate); key <= largestKey; ++key)
    {
        if (const auto n = count (key); n > 0)
        {
            // Undoes loudnessOfEnergy for the middle of the slot: key -230 stands for an energy of
            // about 0.00588. Averaging has to happen on energies, not on decibel values.
            energy += n * std::pow (10.0, (key * 0.1 + loudnessOffset) / 10.0);
            total += n;
        }
    }

    jassert (total > 0);
    return loudnessOfEnergy (energy / total);
}

std::pair<int, int> LoudnessAnalyzer::LoudnessHistogram::percentileKeys (double gate, double lowShare, double highShare) const noexcept
{
    // Shares are counted from opposite ends. With 20 values past the gate, a lowShare of 0.1 stops
    // at the second lowest and a highShare of 0.05 at the highest, the 95 % point.
    const auto first = firstKeyFrom (gate);
    int total = 0;

    for (auto key = first; key <= largestKey; ++key)
        total += count (key);

    jassert (total > 0);
    auto low = first;

    for (int running = 0; low <= largestKey; ++low)
        if ((running += count (low)) >= lowShare * total)
            break;

    auto high = largestKey;

    for (int running = 0; high >= first; --high)
        if ((running += count (high)) >= highShare * total)
            break;

    return { low, high };
}

//==============================================================================
LoudnessAnalyzer::LoudnessAnalyzer()
    : preFilter (SecondOrderIIRFilter::makeKWeightingPreFilter())
    , rlbFilter (SecondOrderIIRFilter::makeKWeightingHighPass())
{
    // Gives the buffers and rings usable sizes from the start, so process works even before the
    // real format is known.
    prepare (44100.0, 2, 512);
}

void LoudnessAnalyzer::prepare (double sampleRate, int numChannels, int samplesPerBatch)
{
    numChannels = std::max (0, numChannels);
    // At least one sample of capacity, because process advances by the capacity and would
    // otherwise never finish.
    analysisBuffer.setSize (numChannels, std::max (1, samplesPerBatch));
    preFilter.prepare (sampleRate, numChannels);
    rlbFilter.prepare (sampleRate, numChannels);

    const auto binsPerSecond = binsPerSecondFor (sampleRate);
    // At 48 kHz this works out to 60 bins of 2400 samples for 3 s, 8 bins (19200 samples) for the
    // momentary window and a step of 2 bins.
    shortTermBins = 3 * binsPerSecond;
    samplesPerBin = std::max (1, (int) (sampleRate / binsPerSecond)); // at least 1, so a batch always advances
    shortTermSamples = shortTermBins * samplesPerBin;
    binsPerStep = (int) (0.1 * binsPerSecond);
    momentaryBins = (int) (0.4 * binsPerSecond);
    momentarySamples = momentaryBins * samplesPerBin;

    binIndex = 0;
    // Has to be zero before reset is called below, which reads it to decide whether a bin is
    // already under way.
    samplesInBin = 0;
    stepCounter = 1;

    preparedChannels = numChannels;
    analysedChannels = numChannels;
    binEnergy.assign ((size_t) numChannels, std::vector<double> ((size_t) shortTermBins, 0.0));
    shortTermMeanSquare.assign ((size_t) numChannels, 0.0);
    momentaryMeanSquare.assign ((size_t) numChannels, 0.0);
    channelWeights.assign ((size_t) numChannels, 1.0);

    for (size_t ch = 3; ch < channelWeights.size() && ch <= 4; ++ch)
        channelWeights[ch] = surroundWeight;

    reset();
}

void LoudnessAnalyzer::reset() noexcept
{
    for (auto& ring : binEnergy)
        std::fill (ring.begin(), ring.end(), 0.0);

    std::fill (shortTermMeanSquare.begin(), shortTermMeanSquare.end(), 0.0);
    std::fill (momentaryMeanSquare.begin(), momentaryMeanSquare.end(), 0.0);
    stepCounter = 1;

    // A bin in progress holds only what follows the reset, so it does not count as a full one.
    completedBins = samplesInBin > 0 ? -1 : 0;

    integratedCount = 0;
    integratedEnergy = 0.0;
    // Until a block passes the absolute gate there is no mean to be relative to, so that gate
    // stands in.
    relativeGate = absoluteGate;
    integratedHistogram.clear();
    integratedLoudness = noMeasurement;

    rangeCount = 0;
    rangeEnergy = 0.0;
    rangeGate = absoluteGate;
    shortTermHistogram.clear();
    rangeLow = noMeasurement;
    rangeHigh = noMeasurement;
    shortTermLoudness = noMeasurement;
    momentaryLoudness = noMeasurement;
}

void LoudnessAnalyzer::process (const juce::AudioBuffer<float>& batch, int numSamples) noexcept
{
    jassert (numSamples <= batch.getNumSamples());
    const auto total = std::clamp (numSamples, 0, batch.getNumSamples());
    const auto channels = std::min (batch.getNumChannels(), preparedChannels);
    const auto capacity = analysisBuffer.getNumSamples();
    analysedChannels = channels;

    // A batch longer than prepared is analysed in slices; the filters and bins carry on between them.
    for (int start = 0; start < total; start += capacity)
    {
        const auto length = std::min (capacity, total - start);
        // The last argument avoids reallocation, so shrinking keeps the memory from prepare. The
        // filters take their length from this buffer, which is why it is set to the slice.
        analysisBuffer.setSize (channels, length, false, false, true);

        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::copy (analysisBuffer.getWritePointer (ch), batch.getReadPointer (ch, start), length);

        SecondOrderIIRFilter::processInSeries (preFilter, rlbFilter, analysisBuffer);
        analyseSegment (length);
    }

    analysisBuffer.setSize (preparedChannels, capacity, false, false, true);
}

void LoudnessAnalyzer::analyseSegment (int numSamples) noexcept
{
    for (int position = 0;;)
    {
        const auto missing = samplesPerBin - samplesInBin;
        const auto length = std::min (numSamples - position, missing);

        for (int ch = 0; ch < analysedChannels; ch += 2)
        {
            // A last channel without a partner is passed twice and its second sum is thrown away.
            const auto paired = ch + 1 < analysedChannels;
            // Offsets on the channel pointers: position may stand at the end, where a bin closed on the last sample.
            const auto [sum, pairedSum] = sumsOfSquares (analysisBuffer.getReadPointer (ch) + position,
                analysisBuffer.getReadPointer (paired ? ch + 1 : ch) + position, length);
            binEnergy[(size_t) ch][(size_t) binIndex] += sum;

            if (paired)
                binEnergy[(size_t) ch + 1][(size_t) binIndex] += pairedSum;
        }

        samplesInBin += length;

        // With 100 samples missing and 512 at hand, the bin closes and the remaining 412 go round
        // again. An exact fit closes the bin too, followed by one pass of length zero that returns
        // here.
        if (numSamples - position < missing)
            return;

        completeBin();
        position += length;
    }
}

void LoudnessAnalyzer::completeBin() noexcept
{
    for (size_t ch = 0; ch < (size_t) analysedChannels; ++ch)
    {
        const auto& ring = binEnergy[ch];
        double shortTermSum = 0.0;

        // The whole ring is summed afresh each time, so no rounding error builds up as it would in
        // a running sum.
        for (auto energy : ring)
            shortTermSum += energy;

        double momentarySum = 0.0;

        // Walks back from the bin just filled and wraps at the start: from index 2, eight bins of
        // a ring of 60 are 2, 1, 0, 59, 58, 57, 56 and 55.
        for (int i = 0, index = binIndex; i < momentaryBins; ++i, index = index == 0 ? shortTermBins - 1 : index - 1)
            momentarySum += ring[(size_t) index];

        // Divided by the full window even when part of it is still empty, so the displayed values
        // climb after a reset.
        shortTermMeanSquare[ch] = shortTermSum / shortTermSamples;
        momentaryMeanSquare[ch] = momentarySum / momentarySamples;
    }

    shortTermLoudness = flooredLoudness (weightedSum (shortTermMeanSquare));
    momentaryLoudness = flooredLoudness (weightedSum (momentaryMeanSquare));

    // Starts at -1 after a reset in mid-bin, so the partial bin brings it only to 0 and eight full
    // ones must follow for a momentary window.
    completedBins = std::min (completedBins + 1, shortTermBins);

    // With two bins to a step the counter goes 1, 2, 1, so a 400 ms block is taken every 100 ms
    // and overlaps the one before by three quarters.
    if (stepCounter != binsPerStep)
    {
        ++stepCounter;
    }
    else
    {
        // Gating blocks and short-term values count only once their window holds no bins from before the reset.
        stepCounter = 1;

        if (completedBins >= momentaryBins)
            updateIntegrated();

        if (completedBins >= shortTermBins)
            updateRange();
    }

    binIndex = (binIndex + 1) % shortTermBins;

    // The slot now current holds the oldest bin, and analyseSegment only adds to it. All rings are
    // cleared, including those of channels the present batch lacks, which therefore fade out of
    // the windows.
    for (auto& ring : binEnergy)
        ring[(size_t) binIndex] = 0.0;

    samplesInBin = 0;
}

void LoudnessAnalyzer::updateIntegrated() noexcept
{
    const auto energy = weightedSum (momentaryMeanSquare);
    const auto blockLoudness = loudnessOfEnergy (energy);

    if (blockLoudness > absoluteGate)
    {
        ++integratedCount;
        integratedEnergy += energy;
        // 10.691 is loudnessOffset plus 10, so the gate lies 10 LU under the mean: a mean energy
        // of 0.01 puts it at -30.691.
        relativeGate = 10.0 * std::log10 (integratedEnergy / integratedCount) - 10.691;
    }

    if (blockLoudness > histogramFloor)
        integratedHistogram.add (blockLoudness);

    // gatedLoudness needs a value past the gate, or it would divide by zero. While there is none,
    // the previous result stands.
    if (! integratedHistogram.isEmpty() && integratedHistogram.getLargestKey() * 0.1 > relativeGate)
        integratedLoudness = (float) integratedHistogram.gatedLoudness (relativeGate);
}

void LoudnessAnalyzer::updateRange() noexcept
{
    const auto energy = weightedSum (shortTermMeanSquare);
    const auto shortTerm = loudnessOfEnergy (energy);

    if (shortTerm > absoluteGate)
    {
        ++rangeCount;
        rangeEnergy += energy;
        // As for the integrated gate, but 20 LU under the mean: 20.691 contains loudnessOffset.
        rangeGate = 10.0 * std::log10 (rangeEnergy / rangeCount) - 20.691;
    }

    if (shortTerm > histogramFloor)
        shortTermHistogram.add (shortTerm);

    if (! shortTermHistogram.isEmpty() && shortTermHistogram.getLargestKey() * 0.1 > rangeGate)
    {
        // The range runs from the lowest 10 % to the highest 5 % of the gated values; keys are
        // tenths, so -230 becomes -23.0.
        const auto [low, high] = shortTermHistogram.percentileKeys (rangeGate, 0.1, 0.05);
        rangeLow = (float) (low * 0.1);
        rangeHigh = (float) (high * 0.1);
    }
}

double LoudnessAnalyzer::weightedSum (const std::vector<double>& meanSquares) const noexcept
{
    double sum = 0.0;

    // Channels beyond the current batch are left out, as completeBin has not refreshed their
    // means. Without channels the sum is 0, which the callers treat as silence.
    for (size_t ch = 0; ch < (size_t) analysedChannels; ++ch)
        sum += channelWeights[ch] * meanSquares[ch];

    return sum;
}
