#include "dsp/HalfBandOversampler.h"

#include "dsp/FiniteState.h"

#include <limits>

namespace
{
    // juce::dsp::Oversampling's first 2x stage at maximum quality.
    constexpr float upTransitionWidth = 0.10f * 0.5f;
    constexpr float upStopbandDb = -90.0f;
    constexpr float downTransitionWidth = 0.12f * 0.5f;
    constexpr float downStopbandDb = -75.0f;

    constexpr float snapThreshold = 1.0e-8f;
}

template <typename CascadeType>
void HalfBandOversampler::design (CascadeType& cascade, size_t numDirect, size_t numDelayed, float normalisedTransitionWidth,
    float stopbandAmplitudeDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        normalisedTransitionWidth, stopbandAmplitudeDb);

    // The delayed path's first entry is the unit delay itself.
    jassert ((size_t) structure.directPath.size() == numDirect && numDirect <= cascade.direct.size());
    jassert ((size_t) structure.delayedPath.size() == numDelayed + 1 && numDelayed <= cascade.delayed.size());

    for (size_t i = 0; i < numDirect; ++i)
        cascade.direct[i] = structure.directPath.getObjectPointer ((int) i)->coefficients[0];

    for (size_t i = 0; i < numDelayed; ++i)
        cascade.delayed[i] = structure.delayedPath.getObjectPointer ((int) i + 1)->coefficients[0];
}

template <typename CascadeType>
void HalfBandOversampler::settleStates (CascadeType& cascade) noexcept
{
    // Without branches, so the compiler runs it on vectors; NaN fails both comparisons.
    for (auto& section : cascade.state)
        for (auto& value : section)
        {
            const auto magnitude = std::abs (value);
            value = magnitude > snapThreshold && magnitude <= std::numeric_limits<float>::max() ? value : 0.0f;
        }
}

HalfBandOversampler::HalfBandOversampler (const halfbandkernels::Kernels& kernelsToUse)
    : kernels (kernelsToUse)
{
    design (up, up.directSections, up.delayedSections, upTransitionWidth, upStopbandDb);
    design (down, halfbandkernels::compensationSection, halfbandkernels::compensationSection, downTransitionWidth, downStopbandDb);

    // Without a fraction the allpass coefficient is 1, and at rest it then passes its input unchanged.
    const auto fractionalDelay = latencyCompensation().fractionalDelay;
    const auto alpha = (1.0f - fractionalDelay) / (1.0f + fractionalDelay);
    down.direct[halfbandkernels::compensationSection] = alpha;
    down.delayed[halfbandkernels::compensationSection] = alpha;
}

int HalfBandOversampler::getLatencyInSamples()
{
    return latencyCompensation().wholeLatency;
}

const HalfBandOversampler::LatencyCompensation& HalfBandOversampler::latencyCompensation()
{
    // A property of the filter design alone: worked out once, so it is known before any instance is prepared.
    static const auto compensation = [] {
        // The fractional delay that juce::dsp::Oversampling adds to round its latency up to whole samples.
        const juce::dsp::Oversampling<float> reference ((size_t) numChannels, 1,
            juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        const auto latency = reference.getLatencyInSamples(); // before initProcessing: without the compensation
        auto fractionalDelay = 1.0f - (latency - std::floor (latency));

        if (fractionalDelay == 1.0f)
            fractionalDelay = 0.0f;
        else if (fractionalDelay < 0.618f)
            fractionalDelay += 1.0f;

        // The Thiran allpass keeps its fraction at 0.618 or more, taking whole samples from the delay when needed;
        // here the fraction stays below 1.618, so no whole sample is left.
        return LatencyCompensation { fractionalDelay, juce::roundToInt (latency + fractionalDelay) };
    }();

    return compensation;
}

void HalfBandOversampler::prepare (int maxHostBlockSize)
{
    oversampled.setSize (numChannels, maxHostBlockSize * factor);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    up.state = {};
    down.state = {};
    downState = {};
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numSamples = input.getNumSamples();
    jassert (input.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    if (numSamples == 0)
        return juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, 0);

    kernels.upsample (up, input.getChannelPointer (0), input.getChannelPointer (1),
        oversampled.getWritePointer (0), oversampled.getWritePointer (1), numSamples);
    settleStates (up);
    return juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, numSamples * factor);
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numSamples = output.getNumSamples();
    jassert (output.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    if (numSamples == 0)
        return;

    kernels.downsample (down, downState, oversampled.getReadPointer (0), oversampled.getReadPointer (1),
        output.getChannelPointer (0), output.getChannelPointer (1), numSamples);
    settleStates (down);

    for (auto& value : downState.delayedPathOutput)
        FiniteState::restIfNotFinite (value);
}
