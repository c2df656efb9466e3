#include "dsp/HalfBandOversampler.h"

#include "dsp/FiniteState.h"

#include <xsimd/xsimd.hpp>

namespace
{
    using Lanes = xsimd::make_sized_batch_t<float, 4>;

    // juce::dsp::Oversampling's first 2x stage at maximum quality.
    constexpr float upTransitionWidth = 0.10f * 0.5f;
    constexpr float upStopbandDb = -90.0f;
    constexpr float downTransitionWidth = 0.12f * 0.5f;
    constexpr float downStopbandDb = -75.0f;

    constexpr float snapThreshold = 1.0e-8f;

    inline Lanes makeLanes (float a, float b, float c, float d) noexcept
    {
        alignas (16) const float values[] { a, b, c, d };
        return Lanes::load_aligned (values);
    }

    // Both paths of both channels, one section after another in the scalar cascades' order. With the section
    // counts known at compile time the states stay in registers.
    template <typename CascadeType>
    class LaneCascade
    {
    public:
        explicit LaneCascade (const CascadeType& cascade) noexcept
        {
            for (size_t n = 0; n < numSections; ++n)
            {
                const auto delayedAlpha = n < CascadeType::delayedSections ? cascade.delayed[n] : 0.0f;
                alphas[n] = makeLanes (cascade.direct[n], cascade.direct[n], delayedAlpha, delayedAlpha);
                states[n] = Lanes::load_unaligned (cascade.state[n].data());
            }
        }

        void storeStates (CascadeType& cascade) const noexcept
        {
            for (size_t n = 0; n < numSections; ++n)
                states[n].store_unaligned (cascade.state[n].data());
        }

        Lanes run (Lanes input) noexcept
        {
            for (size_t n = 0; n < CascadeType::delayedSections; ++n)
            {
                const auto output = alphas[n] * input + states[n];
                states[n] = input - alphas[n] * output;
                input = output;
            }

            if constexpr (numSections > CascadeType::delayedSections)
            {
                // The direct path's last section; the delayed lanes pass unchanged, and their state lanes, never
                // read, are left to run along.
                constexpr auto last = numSections - 1;
                const auto directLanes = makeLanes (1.0f, 1.0f, 0.0f, 0.0f) != Lanes (0.0f);
                const auto output = alphas[last] * input + states[last];
                states[last] = input - alphas[last] * output;
                input = xsimd::select (directLanes, output, input);
            }

            return input;
        }

    private:
        static constexpr size_t numSections = CascadeType::directSections;
        std::array<Lanes, numSections> alphas;
        std::array<Lanes, numSections> states;
    };
}

template <typename CascadeType>
void HalfBandOversampler::design (CascadeType& cascade, float normalisedTransitionWidth, float stopbandAmplitudeDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        normalisedTransitionWidth, stopbandAmplitudeDb);

    // The delayed path's first entry is the unit delay itself.
    jassert ((size_t) structure.directPath.size() == cascade.direct.size());
    jassert ((size_t) structure.delayedPath.size() == cascade.delayed.size() + 1);

    for (size_t i = 0; i < cascade.direct.size(); ++i)
        cascade.direct[i] = structure.directPath.getObjectPointer ((int) i)->coefficients[0];

    for (size_t i = 0; i < cascade.delayed.size(); ++i)
        cascade.delayed[i] = structure.delayedPath.getObjectPointer ((int) i + 1)->coefficients[0];
}

template <typename CascadeType>
void HalfBandOversampler::settleStates (CascadeType& cascade) noexcept
{
    for (auto& section : cascade.state)
        for (auto& value : section)
            if (! std::isfinite (value) || ! (value < -snapThreshold || value > snapThreshold))
                value = 0.0f;
}

HalfBandOversampler::HalfBandOversampler()
{
    design (up, upTransitionWidth, upStopbandDb);
    design (down, downTransitionWidth, downStopbandDb);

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
    compensating = fractionalDelay > 0.0f;
    compensationAlpha = (1.0f - fractionalDelay) / (1.0f + fractionalDelay);
    latencyInSamples = juce::roundToInt (latency + fractionalDelay);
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
    delayedPathOutput.fill (0.0f);
    compensationInput.fill (0.0f);
    compensationOutput.fill (0.0f);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numSamples = input.getNumSamples();
    jassert (input.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    if (numSamples == 0)
        return juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, 0);

    LaneCascade cascade (up);
    const auto* left = input.getChannelPointer (0);
    const auto* right = input.getChannelPointer (1);
    auto* leftOut = oversampled.getWritePointer (0);
    auto* rightOut = oversampled.getWritePointer (1);
    alignas (16) std::array<float, numLanes> lanes {};

    for (size_t i = 0; i < numSamples; ++i)
    {
        cascade.run (makeLanes (left[i], right[i], left[i], right[i])).store_aligned (lanes.data());
        leftOut[i << 1] = lanes[0];
        rightOut[i << 1] = lanes[1];
        leftOut[(i << 1) + 1] = lanes[2];
        rightOut[(i << 1) + 1] = lanes[3];
    }

    cascade.storeStates (up);
    settleStates (up);
    return juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, numSamples * factor);
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numSamples = output.getNumSamples();
    jassert (output.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    if (numSamples == 0)
        return;

    LaneCascade cascade (down);
    const auto* left = oversampled.getReadPointer (0);
    const auto* right = oversampled.getReadPointer (1);
    auto* leftOut = output.getChannelPointer (0);
    auto* rightOut = output.getChannelPointer (1);
    alignas (16) std::array<float, numLanes> lanes {};
    auto [delayedLeft, delayedRight] = delayedPathOutput;
    auto [compensationInputLeft, compensationInputRight] = compensationInput;
    auto [compensationOutputLeft, compensationOutputRight] = compensationOutput;

    for (size_t i = 0; i < numSamples; ++i)
    {
        cascade.run (makeLanes (left[i << 1], right[i << 1], left[(i << 1) + 1], right[(i << 1) + 1])).store_aligned (lanes.data());
        const auto decimatedLeft = (delayedLeft + lanes[0]) * 0.5f;
        const auto decimatedRight = (delayedRight + lanes[1]) * 0.5f;
        delayedLeft = lanes[2];
        delayedRight = lanes[3];

        if (compensating)
        {
            compensationOutputLeft = compensationInputLeft + compensationAlpha * (decimatedLeft - compensationOutputLeft);
            compensationOutputRight = compensationInputRight + compensationAlpha * (decimatedRight - compensationOutputRight);
            compensationInputLeft = decimatedLeft;
            compensationInputRight = decimatedRight;
            leftOut[i] = compensationOutputLeft;
            rightOut[i] = compensationOutputRight;
        }
        else
        {
            leftOut[i] = decimatedLeft;
            rightOut[i] = decimatedRight;
        }
    }

    delayedPathOutput = { delayedLeft, delayedRight };
    compensationInput = { compensationInputLeft, compensationInputRight };
    compensationOutput = { compensationOutputLeft, compensationOutputRight };
    cascade.storeStates (down);
    settleStates (down);

    for (auto* states : { &delayedPathOutput, &compensationInput, &compensationOutput })
        for (auto& value : *states)
            FiniteState::restIfNotFinite (value);
}
