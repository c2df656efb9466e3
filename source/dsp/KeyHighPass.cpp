#include "dsp/KeyHighPass.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
    constexpr float keyFilterQ = 0.5f;

    struct Step
    {
        float output;
        float state1;
        float state2;
    };

    inline Step step (const KeyHighPass& filter, float input, float state1, float state2) noexcept
    {
        const auto output = (input * filter.b0) + state1;
        return { output, (input * filter.b1) - (output * filter.a1) + state2, (input * filter.b2) - (output * filter.a2) };
    }
}

void KeyHighPass::setCutoff (double sampleRate, float frequency) noexcept
{
    const auto coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (sampleRate, frequency, keyFilterQ);
    const auto a0Inverse = 1.0f / coefficients[3];
    b0 = coefficients[0] * a0Inverse;
    b1 = coefficients[1] * a0Inverse;
    b2 = coefficients[2] * a0Inverse;
    a1 = coefficients[4] * a0Inverse;
    a2 = coefficients[5] * a0Inverse;
}

void KeyHighPass::reset() noexcept
{
    state1 = 0.0f;
    state2 = 0.0f;
}

void KeyHighPass::processPair (KeyHighPass& first, float* firstSamples, KeyHighPass& second, float* secondSamples,
    size_t numSamples) noexcept
{
    auto firstState1 = first.state1, firstState2 = first.state2;
    auto secondState1 = second.state1, secondState2 = second.state2;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto a = step (first, firstSamples[i], firstState1, firstState2);
        const auto b = step (second, secondSamples[i], secondState1, secondState2);
        firstSamples[i] = a.output;
        secondSamples[i] = b.output;
        firstState1 = a.state1;
        firstState2 = a.state2;
        secondState1 = b.state1;
        secondState2 = b.state2;
    }

    // As juce::dsp::IIR::Filter does after every block, so that a decaying key never runs on denormal-sized states.
    for (auto* value : { &firstState1, &firstState2, &secondState1, &secondState2 })
        juce::dsp::util::snapToZero (*value);

    first.state1 = firstState1;
    first.state2 = firstState2;
    second.state1 = secondState1;
    second.state2 = secondState2;
}
