#include "dsp/HalfBandOversampler.h"

#include <xsimd/xsimd.hpp>

namespace
{
    // Lanes: left direct path, right direct path, left delayed path, right delayed path.
    using Lanes = xsimd::make_sized_batch_t<float, 4>;
    constexpr size_t numLanes = 4;

    // juce::dsp::Oversampling's first 2x stage at maximum quality.
    constexpr float upTransitionWidth = 0.10f * 0.5f;
    constexpr float upStopbandDb = -90.0f;
    constexpr float downTransitionWidth = 0.12f * 0.5f;
    constexpr float downStopbandDb = -75.0f;

    constexpr float snapThreshold = 1.0e-8f;

    inline Lanes makeLanes (float a, float b, float c, float d) noexcept
    {
        alignas (16) const float values[numLanes] { a, b, c, d };
        return Lanes::load_aligned (values);
    }

    // Runs one vector of the four lanes through every allpass section, in the order of the scalar cascades.
    inline Lanes runCascade (Lanes input, const Lanes* alphas, Lanes* states, size_t sharedSections, bool directOnlySection,
        Lanes directOnlyMask) noexcept
    {
        for (size_t n = 0; n < sharedSections; ++n)
        {
            const auto output = alphas[n] * input + states[n];
            states[n] = input - alphas[n] * output;
            input = output;
        }

        if (directOnlySection)
        {
            const auto& alpha = alphas[sharedSections];
            auto& state = states[sharedSections];
            const auto output = alpha * input + state;
            const auto active = directOnlyMask != Lanes (0.0f);
            state = xsimd::select (active, input - alpha * output, state);
            input = xsimd::select (active, output, input);
        }

        return input;
    }

    struct CascadeView
    {
        std::array<Lanes, 16> alphas;
        std::array<Lanes, 16> states;
        size_t sharedSections;
        bool directOnlySection;
    };
}

HalfBandOversampler::PathCoefficients HalfBandOversampler::design (float normalisedTransitionWidth, float stopbandAmplitudeDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        normalisedTransitionWidth, stopbandAmplitudeDb);
    PathCoefficients coefficients;

    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.direct.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);

    // The delayed path's first entry is the unit delay itself.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.delayed.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    return coefficients;
}

HalfBandOversampler::HalfBandOversampler()
{
    up.coefficients = design (upTransitionWidth, upStopbandDb);
    down.coefficients = design (downTransitionWidth, downStopbandDb);

    for (auto* cascade : { &up, &down })
    {
        jassert (cascade->coefficients.direct.size() == cascade->coefficients.delayed.size()
                 || cascade->coefficients.direct.size() == cascade->coefficients.delayed.size() + 1);
        cascade->state.assign (cascade->coefficients.direct.size() * numLanes, 0.0f);
    }

    // The fractional delay that juce::dsp::Oversampling adds to round its latency up to whole samples.
    const juce::dsp::Oversampling<float> reference ((size_t) numChannels, 1,
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    const auto latency = reference.getLatencyInSamples();
    auto fractionalDelay = 1.0f - (latency - std::floor (latency));

    if (fractionalDelay == 1.0f)
        fractionalDelay = 0.0f;
    else if (fractionalDelay < 0.618f)
        fractionalDelay += 1.0f;

    // The Thiran allpass keeps its fraction at 0.618 or more, taking whole samples from the delay when needed;
    // here the fraction stays below 1.618, so no whole sample is left.
    compensating = fractionalDelay > 0.0f;
    compensationAlpha = (1.0f - fractionalDelay) / (1.0f + fractionalDelay);
}

void HalfBandOversampler::prepare (int maxHostBlockSize)
{
    oversampled.setSize (numChannels, maxHostBlockSize * factor);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    std::fill (up.state.begin(), up.state.end(), 0.0f);
    std::fill (down.state.begin(), down.state.end(), 0.0f);
    delayedPathOutput.fill (0.0f);
    compensationInput.fill (0.0f);
    compensationOutput.fill (0.0f);
}

void HalfBandOversampler::snapStatesToZero (Cascade& cascade) noexcept
{
    for (auto& value : cascade.state)
        if (! (value < -snapThreshold || value > snapThreshold))
            value = 0.0f;
}

namespace
{
    CascadeView loadCascade (const std::vector<float>& direct, const std::vector<float>& delayed, const std::vector<float>& state)
    {
        CascadeView view {};
        jassert (direct.size() <= view.alphas.size());
        view.sharedSections = delayed.size();
        view.directOnlySection = direct.size() > delayed.size();

        for (size_t n = 0; n < direct.size(); ++n)
        {
            const auto delayedAlpha = n < delayed.size() ? delayed[n] : 0.0f;
            view.alphas[n] = makeLanes (direct[n], direct[n], delayedAlpha, delayedAlpha);
            view.states[n] = Lanes::load_unaligned (state.data() + n * numLanes);
        }

        return view;
    }

    void storeStates (const CascadeView& view, size_t numSections, std::vector<float>& state)
    {
        for (size_t n = 0; n < numSections; ++n)
            view.states[n].store_unaligned (state.data() + n * numLanes);
    }

    const Lanes directOnlyMask = makeLanes (1.0f, 1.0f, 0.0f, 0.0f);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numSamples = input.getNumSamples();
    jassert (input.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    auto view = loadCascade (up.coefficients.direct, up.coefficients.delayed, up.state);
    const auto* left = input.getChannelPointer (0);
    const auto* right = input.getChannelPointer (1);
    auto* leftOut = oversampled.getWritePointer (0);
    auto* rightOut = oversampled.getWritePointer (1);
    alignas (16) std::array<float, numLanes> lanes {};

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto output = runCascade (makeLanes (left[i], right[i], left[i], right[i]), view.alphas.data(), view.states.data(),
            view.sharedSections, view.directOnlySection, directOnlyMask);
        output.store_aligned (lanes.data());
        leftOut[i << 1] = lanes[0];
        rightOut[i << 1] = lanes[1];
        leftOut[(i << 1) + 1] = lanes[2];
        rightOut[(i << 1) + 1] = lanes[3];
    }

    storeStates (view, up.coefficients.direct.size(), up.state);
    snapStatesToZero (up);
    return juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, numSamples * factor);
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numSamples = output.getNumSamples();
    jassert (output.getNumChannels() == (size_t) numChannels && numSamples * factor <= (size_t) oversampled.getNumSamples());

    auto view = loadCascade (down.coefficients.direct, down.coefficients.delayed, down.state);
    const auto* left = oversampled.getReadPointer (0);
    const auto* right = oversampled.getReadPointer (1);
    auto* leftOut = output.getChannelPointer (0);
    auto* rightOut = output.getChannelPointer (1);
    alignas (16) std::array<float, numLanes> lanes {};
    auto delayedLeft = delayedPathOutput[0];
    auto delayedRight = delayedPathOutput[1];
    auto compensationInputLeft = compensationInput[0], compensationInputRight = compensationInput[1];
    auto compensationOutputLeft = compensationOutput[0], compensationOutputRight = compensationOutput[1];

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto result = runCascade (makeLanes (left[i << 1], right[i << 1], left[(i << 1) + 1], right[(i << 1) + 1]),
            view.alphas.data(), view.states.data(), view.sharedSections, view.directOnlySection, directOnlyMask);
        result.store_aligned (lanes.data());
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
    storeStates (view, down.coefficients.direct.size(), down.state);
    snapStatesToZero (down);
}
