#include "dsp/KeyHighPass.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
    constexpr float keyFilterQ = 0.5f;
    constexpr double snapThreshold = 1.0e-8;

    void snapToZero (double& value) noexcept
    {
        if (! (value < -snapThreshold || value > snapThreshold))
            value = 0.0;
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

    // y = b0 x + s1; s1' = b1 x - a1 y + s2; s2' = b2 x - a2 y, that is s' = A s + B x with
    // A = [-a1 1; -a2 0] and B = [b1 - a1 b0; b2 - a2 b0]. Two steps: s'' = A^2 s + A B x + B x'.
    const double da1 = a1, da2 = a2;
    stepB1 = (double) b1 - da1 * (double) b0;
    stepB2 = (double) b2 - da2 * (double) b0;
    twoStepA11 = da1 * da1 - da2;
    twoStepA12 = -da1;
    twoStepA21 = da1 * da2;
    twoStepA22 = -da2;
    twoStepFirstInput1 = -da1 * stepB1 + stepB2;
    twoStepFirstInput2 = -da2 * stepB1;
}

void KeyHighPass::reset() noexcept
{
    state1 = 0.0;
    state2 = 0.0;
}

void KeyHighPass::processPair (KeyHighPass& first, float* firstSamples, KeyHighPass& second, float* secondSamples,
    size_t numSamples, const keyhighpasskernels::Kernels& kernels) noexcept
{
    const auto kernelFilter = [] (const KeyHighPass& filter) noexcept
    {
        return keyhighpasskernels::Filter { filter.b0, -(double) filter.a1, -(double) filter.a2, filter.stepB1, filter.stepB2,
            filter.twoStepA11, filter.twoStepA12, filter.twoStepA21, filter.twoStepA22, filter.twoStepFirstInput1,
            filter.twoStepFirstInput2, filter.state1, filter.state2 };
    };

    auto firstFilter = kernelFilter (first);
    auto secondFilter = kernelFilter (second);
    kernels.processPair (firstFilter, firstSamples, secondFilter, secondSamples, numSamples);
    first.state1 = firstFilter.state1;
    first.state2 = firstFilter.state2;
    second.state1 = secondFilter.state1;
    second.state2 = secondFilter.state2;

    // As juce::dsp::IIR::Filter does after every block, so that a decaying key settles to exact silence.
    for (auto* filter : { &first, &second })
    {
        snapToZero (filter->state1);
        snapToZero (filter->state2);
    }
}
