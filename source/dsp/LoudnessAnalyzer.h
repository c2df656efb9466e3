#pragma once

#include "dsp/SecondOrderIIRFilter.h"

#include <array>
#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// BS.1770 loudness of batches of audio: K-weighting, energy bins of about 50 ms, momentary (400 ms) and
// short-term (3 s) loudness, the gated integrated loudness and the ends of the loudness range.
class LoudnessAnalyzer
{
public:
    LoudnessAnalyzer();

    // Allocates everything the analysis needs; process() then allocates nothing.
    void prepare (double sampleRate, int numChannels, int samplesPerBatch);

    // Clears the measurement; the bin in progress keeps its position.
    void reset() noexcept;

    // Analyses the first numSamples samples of every channel; bins and windows continue across calls.
    void process (const juce::AudioBuffer<float>& batch, int numSamples) noexcept;

    // Set by the editor's Reset button, served and cleared by the audio thread before the next batch.
    std::atomic<bool> resetRequested { false };

    // Results in LUFS (-300 before anything is measured); written by process() on the audio thread.
    float integratedLoudness = noMeasurement;
    float shortTermLoudness = noMeasurement;
    float momentaryLoudness = noMeasurement;
    float rangeLow = noMeasurement;
    float rangeHigh = noMeasurement;

    static constexpr float noMeasurement = -300.0f;

private:
    // Counts of loudness values in steps of 0.1 LU, one slot for every key that can occur, so counting
    // never allocates. Values above the top key are counted in it.
    class LoudnessHistogram
    {
    public:
        static constexpr int lowestKey = -1000; // -100 LUFS; quieter values are not counted
        static constexpr int highestKey = 1000; // +100 LUFS

        void clear() noexcept;
        void add (double loudness) noexcept;
        bool isEmpty() const noexcept { return largestKey < smallestKey; }
        int getLargestKey() const noexcept { return largestKey; }

        // Mean energy of the values from the gate up, as loudness; the histogram must hold a key at or above the gate.
        double gatedLoudness (double gate) const noexcept;

        // The lowest and highest keys at which the counts from the gate up reach the given shares, walking up and down.
        std::pair<int, int> percentileKeys (double gate, double lowShare, double highShare) const noexcept;

    private:
        int firstKeyFrom (double gate) const noexcept;
        int count (int key) const noexcept { return counts[(size_t) (key - lowestKey)]; }

        std::array<int, highestKey - lowestKey + 1> counts {};
        int smallestKey = highestKey + 1;
        int largestKey = lowestKey - 1;
    };

    void analyseSegment (int numSamples) noexcept;
    void completeBin() noexcept;
    void updateIntegrated() noexcept;
    void updateRange() noexcept;
    double weightedSum (const std::vector<double>& meanSquares) const noexcept;

    juce::AudioBuffer<float> analysisBuffer;
    SecondOrderIIRFilter preFilter;
    SecondOrderIIRFilter rlbFilter;
    int shortTermBins = 0;
    int samplesPerBin = 0;
    int shortTermSamples = 0;
    int momentaryBins = 0;
    int momentarySamples = 0;
    int binsPerStep = 0;
    int stepCounter = 1;
    std::vector<std::vector<double>> binEnergy;
    int binIndex = 0;
    int samplesInBin = 0;
    int completedBins = 0; // since the last reset, counted up to shortTermBins
    std::vector<double> shortTermMeanSquare;
    std::vector<double> momentaryMeanSquare;
    std::vector<double> channelWeights;
    int preparedChannels = 0;
    int analysedChannels = 0; // channels of the batch in progress
    int integratedCount = 0;
    double integratedEnergy = 0.0;
    double relativeGate = -70.0;
    int rangeCount = 0;
    double rangeEnergy = 0.0;
    double rangeGate = -70.0;
    LoudnessHistogram integratedHistogram;
    LoudnessHistogram shortTermHistogram;
};
