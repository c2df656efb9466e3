#pragma once

#include "dsp/KeyHighPassKernels.h"

#include <cstddef>

// Second-order high-pass (Q 0.5) on a limiter unit's key, with the coefficients of
// juce::dsp::IIR::ArrayCoefficients::makeHighPass. It runs in double precision two samples per step: each step
// waits on the one before through one product and two sums, half the wait of a sample-by-sample biquad, and the
// result is closer to the exact filter than a single-precision biquad gets at these low cut-offs.
class KeyHighPass
{
public:
    // Designs the filter for the frequency at the sample rate; the state carries on.
    void setCutoff (double sampleRate, float frequency) noexcept;

    void reset() noexcept;

    // Filters both channels in place, each through its own filter; the two run side by side, in the loop of the
    // given instruction set (the best one this processor offers unless told otherwise).
    static void processPair (KeyHighPass& first, float* firstSamples, KeyHighPass& second, float* secondSamples, size_t numSamples,
        const keyhighpasskernels::Kernels& kernels = keyhighpasskernels::forThisMachine()) noexcept;

    // The transposed direct form II coefficients, normalised to a0 = 1.
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

private:
    // The state update s' = A s + B x of the transposed direct form II, once and twice over.
    double stepB1 = 0.0, stepB2 = 0.0;
    double twoStepA11 = 0.0, twoStepA12 = 0.0, twoStepA21 = 0.0, twoStepA22 = 0.0;
    double twoStepFirstInput1 = 0.0, twoStepFirstInput2 = 0.0;

    double state1 = 0.0;
    double state2 = 0.0;
};
