#pragma once

#include "dsp/BallisticsCompressor.h"
#include "dsp/CompressorSettings.h"
#include "dsp/KeyHighPass.h"
#include "dsp/LogDomainCompressor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <utility>

// The limiter units: stereo, or mid and side, each two stages in series with a key high-pass and make-up gain.
// Everything here runs at the oversampled rate.
class LimiterChain
{
public:
    // Stage indices: first and second stage of the stereo, mid and side units.
    static constexpr size_t numStages = 6;
    static constexpr size_t stereoFirst = 0, stereoSecond = 1, midFirst = 2, midSecond = 3, sideFirst = 4, sideSecond = 5;

    // Takes the oversampled rate and the longest oversampled block.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Clears the stages' state and brings the make-up gains to their targets.
    void reset() noexcept;

    // Limits the oversampled audio in place, detecting on the key. The key is only read, each span before the
    // audio changes, so it may be the audio block itself.
    void processUnits (juce::dsp::AudioBlock<float>& audio, const juce::dsp::AudioBlock<float>& key) noexcept;

    // What a unit's settings make of its stages: the first a fixed 4:1 compressor, the second, of either type, a
    // limiter at the unit's threshold.
    static CompressorSettings firstStageSettings (const CompressorSettings& unit) noexcept;
    static CompressorSettings secondStageSettings (const CompressorSettings& unit, bool normalType) noexcept;

    std::array<LogDomainCompressor, numStages> aggressiveStages;
    std::array<BallisticsCompressor, numStages> normalStages;

    // Gain of the active unit's second stage at the end of the last block, 1 (none) before the first; written and
    // read on the audio thread.
    std::atomic<float> unitGainReduction { 1.0f };
    int oversampledBlockLength = 0;

    // Key high-pass filters: one per key channel of the stereo unit, one each for the mid and side units.
    std::array<KeyHighPass, 2> stereoSideChainFilter;
    KeyHighPass midSideChainFilter;
    KeyHighPass sideSideChainFilter;

    double oversampledRate = 44100.0;

    CompressorSettings stereoSettings;
    CompressorSettings midSettings;
    CompressorSettings sideSettings;
    bool midSideModeOn = false;
    bool midSideProcessOn = false; // in mid/side mode: publish the side unit's gain instead of the mid unit's

    juce::LinearSmoothedValue<float> stereoMakeUpGain { 0.0f };
    juce::LinearSmoothedValue<float> midMakeUpGain { 0.0f };
    juce::LinearSmoothedValue<float> sideMakeUpGain { 0.0f };

private:
    struct Unit
    {
        const CompressorSettings& settings;
        size_t firstStage;
        juce::LinearSmoothedValue<float>& makeUpGain;
    };

    void configureUnit (const Unit& unit) noexcept;

    // Runs the unit's two stages of its type and returns the second stage's gain.
    float runStages (const Unit& unit, juce::dsp::AudioBlock<float>& audio, juce::dsp::AudioBlock<float>& key) noexcept;

    // Runs unit a on channel 0 of audio and key and unit b on channel 1, side by side when they are of one type, and
    // returns their second stages' gains.
    std::pair<float, float> runUnitPair (const Unit& a, const Unit& b, juce::dsp::AudioBlock<float>& audio,
        juce::dsp::AudioBlock<float>& key) noexcept;
    static void applyMakeUp (const Unit& unit, juce::dsp::AudioBlock<float>& audio) noexcept;

    // After a block whose key held a sample that was not finite, the unit's stages and key filters start afresh:
    // the stages can hold a finite but absurd reduction by then (an infinite level reads as hundreds of decibels),
    // which would take their release time to fade.
    void restStages (const Unit& unit) noexcept;

    // One span of a block, with the units configured for the block.
    void processStereo (const Unit& stereo, juce::dsp::AudioBlock<float>& audio, const juce::dsp::AudioBlock<float>& key) noexcept;
    void processMidSide (const Unit& mid, const Unit& side, juce::dsp::AudioBlock<float>& audio,
        const juce::dsp::AudioBlock<float>& key) noexcept;

    // Mid, side and the filtered keys for one span, sized in preparation so that blocks allocate nothing.
    juce::AudioBuffer<float> workBuffer;
};
