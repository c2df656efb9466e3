#include "dsp/KeyHighPass.h"

#include <juce_core/juce_core.h>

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
    // The chain asks again at every block, mostly for the design it already has.
    if (sampleRate == designedRate && frequency == designedFrequency)
        return;

    designedRate = sampleRate;
    designedFrequency = frequency;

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

bool KeyHighPass::processPair (KeyHighPass& first, const float* firstInput, float* firstOutput, KeyHighPass& second, const float* secondInput,
    float* secondOutput, size_t numSamples, const keyhighpasskernels::Kernels& kernels) noexcept
{
    const auto kernelFilter = [] (const KeyHighPass& filter) noexcept {
        return keyhighpasskernels::Filter { filter.b0, -filter.a1, -filter.a2, filter.stepB1, filter.stepB2, filter.twoStepA11,
            filter.twoStepA12, filter.twoStepA21, filter.twoStepA22, filter.twoStepFirstInput1, filter.twoStepFirstInput2,
            filter.state1, filter.state2 };
    };

    auto firstFilter = kernelFilter (first);
    auto secondFilter = kernelFilter (second);
    kernels.processPair (firstFilter, firstInput, firstOutput, secondFilter, secondInput, secondOutput, numSamples);
    first.state1 = firstFilter.state1;
    first.state2 = firstFilter.state2;
    second.state1 = secondFilter.state1;
    second.state2 = secondFilter.state2;

    auto finite = true;

    for (auto* filter : { &first, &second })
    {
        finite = settle (filter->state1) && finite;
        finite = settle (filter->state2) && finite;
    }

    return finite;
}
