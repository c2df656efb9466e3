#pragma once

#include "dsp/kernels/KeyHighPassKernels.h"

#include <cstddef>

// Second-order high-pass (Q 0.5) on a limiter unit's key: the design of
// juce::dsp::IIR::ArrayCoefficients::makeHighPass, computed and kept in double precision. Its two poles coincide
// just inside the unit circle, where single-precision coefficients would scatter them by the square root of their
// rounding: at a 20 Hz cut-off and an oversampled rate above a megahertz, that puts one outside. It runs in double
// precision two samples per step: each step waits on the one before through one product and two sums, half the
// wait of a sample-by-sample biquad, and the result is closer to the exact filter than a single-precision biquad
// gets at these low cut-offs.
class KeyHighPass
{
public:
    // Designs the filter for the frequency at the sample rate; the state carries on.
    void setCutoff (double sampleRate, float frequency) noexcept;

    void reset() noexcept;

    // Filters both channels, each through its own filter, from its input into its output (which may be the input);
    // the two run side by side, in the loop of the given instruction set (the best one this processor offers unless
    // told otherwise). False when a sample that was not finite reached a filter, which leaves that filter at rest
    // for the next block.
    static bool processPair (KeyHighPass& first, const float* firstInput, float* firstOutput, KeyHighPass& second, const float* secondInput,
        float* secondOutput, size_t numSamples, const keyhighpasskernels::Kernels& kernels = keyhighpasskernels::forThisMachine()) noexcept;

    // The transposed direct form II coefficients, normalised to a0 = 1.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

private:
    // The state update s' = A s + B x of the transposed direct form II, once and twice over.
    double stepB1 = 0.0, stepB2 = 0.0;
    double twoStepA11 = 0.0, twoStepA12 = 0.0, twoStepA21 = 0.0, twoStepA22 = 0.0;
    double twoStepFirstInput1 = 0.0, twoStepFirstInput2 = 0.0;

    double state1 = 0.0;
    double state2 = 0.0;

    // What the coefficients were designed for; nothing yet.
    double designedRate = 0.0;
    float designedFrequency = -1.0f;
};
