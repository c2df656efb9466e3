#include "dsp/KeyHighPass.h"

#include <juce_core/juce_core.h>
#include <xsimd/xsimd.hpp>

namespace
{
    constexpr double snapThreshold = 1.0e-8;

    // Tiny values go to exact zero, as juce::dsp::IIR::Filter does after every block, so that a decaying key settles
    // to silence; values that are not finite go back to rest. True when the value was finite.
    bool settle (double& value) noexcept
    {
        const auto finite = std::isfinite (value);

        if (! finite || ! (value < -snapThreshold || value > snapThreshold))
            value = 0.0;

        return finite;
    }
}

void KeyHighPass::setCutoff (double sampleRate, float frequency) noexcept
{
    // With Q 0.5 the denominator is (1 + K)^2 - 2 (1 - K^2) z^-1 + (1 - K)^2 z^-2, a double pole at (1 - K) / (1 + K);
    // a1 and a2 are taken from that pole, so the pair stays exactly on it.
    const auto k = std::tan (juce::MathConstants<double>::pi * (double) frequency / sampleRate);
    const auto pole = (1.0 - k) / (1.0 + k);
    const auto gain = 1.0 / ((1.0 + k) * (1.0 + k));
    b0 = gain;
    b1 = -2.0 * gain;
    b2 = gain;
    a1 = -2.0 * pole;
    a2 = pole * pole;

    // y = b0 x + s1; s1' = b1 x - a1 y + s2; s2' = b2 x - a2 y, that is s' = A s + B x with
    // A = [-a1 1; -a2 0] and B = [b1 - a1 b0; b2 - a2 b0]. Two steps: s'' = A^2 s + A B x + B x'.
    stepB1 = b1 - a1 * b0;
    stepB2 = b2 - a2 * b0;
    twoStepA11 = a1 * a1 - a2;
    twoStepA12 = -a1;
    twoStepA21 = a1 * a2;
    twoStepA22 = -a2;
    twoStepFirstInput1 = -a1 * stepB1 + stepB2;
    twoStepFirstInput2 = -a2 * stepB1;
}

void KeyHighPass::reset() noexcept
{
    state1 = 0.0;
    state2 = 0.0;
}

bool KeyHighPass::processPair (KeyHighPass& first, float* firstSamples, KeyHighPass& second, float* secondSamples,
    size_t numSamples) noexcept
{
    // One lane per filter.
    using Pair = xsimd::make_sized_batch_t<double, 2>;

    const auto pair = [] (double a, double b) noexcept
    {
        alignas (16) const double values[] { a, b };
        return Pair::load_aligned (values);
    };

    const auto b0 = pair (first.b0, second.b0);
    const auto minusA1 = pair (-first.a1, -second.a1);
    const auto minusA2 = pair (-first.a2, -second.a2);
    const auto stepB1 = pair (first.stepB1, second.stepB1);
    const auto stepB2 = pair (first.stepB2, second.stepB2);
    const auto a11 = pair (first.twoStepA11, second.twoStepA11);
    const auto a12 = pair (first.twoStepA12, second.twoStepA12);
    const auto a21 = pair (first.twoStepA21, second.twoStepA21);
    const auto a22 = pair (first.twoStepA22, second.twoStepA22);
    const auto firstInput1 = pair (first.twoStepFirstInput1, second.twoStepFirstInput1);
    const auto firstInput2 = pair (first.twoStepFirstInput2, second.twoStepFirstInput2);
    auto state1 = pair (first.state1, second.state1);
    auto state2 = pair (first.state2, second.state2);
    alignas (16) double outputs[2] {};

    const auto write = [&outputs, firstSamples, secondSamples] (Pair output, size_t i) noexcept
    {
        output.store_aligned (outputs);
        firstSamples[i] = (float) outputs[0];
        secondSamples[i] = (float) outputs[1];
    };

    size_t i = 0;

    for (; i + 2 <= numSamples; i += 2)
    {
        const auto x = pair ((double) firstSamples[i], (double) secondSamples[i]);
        const auto nextX = pair ((double) firstSamples[i + 1], (double) secondSamples[i + 1]);

        // The second output needs the state after one step; the state after two comes straight from this one.
        write (b0 * x + state1, i);
        write (b0 * nextX + (minusA1 * state1 + state2 + stepB1 * x), i + 1);
        const auto nextState1 = (a11 * state1 + a12 * state2) + (firstInput1 * x + stepB1 * nextX);
        state2 = (a21 * state1 + a22 * state2) + (firstInput2 * x + stepB2 * nextX);
        state1 = nextState1;
    }

    if (i < numSamples)
    {
        const auto x = pair ((double) firstSamples[i], (double) secondSamples[i]);
        write (b0 * x + state1, i);
        const auto nextState1 = minusA1 * state1 + state2 + stepB1 * x;
        state2 = minusA2 * state1 + stepB2 * x;
        state1 = nextState1;
    }

    alignas (16) double states[2] {};
    state1.store_aligned (states);
    first.state1 = states[0];
    second.state1 = states[1];
    state2.store_aligned (states);
    first.state2 = states[0];
    second.state2 = states[1];

    auto finite = true;

    for (auto* filter : { &first, &second })
    {
        finite = settle (filter->state1) && finite;
        finite = settle (filter->state2) && finite;
    }

    return finite;
}
