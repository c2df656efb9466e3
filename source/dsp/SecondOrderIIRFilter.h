#pragma once

#include "dsp/kernels/BiquadKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// A biquad in double precision with one state per channel. Its coefficients are given at 48 kHz and
// re-derived for other rates from the analogue prototype they describe.
class SecondOrderIIRFilter
{
public:
    SecondOrderIIRFilter (double b0, double b1, double b2, double a1, double a2, double q, double k);
    virtual ~SecondOrderIIRFilter() = default;

    // Clears the state of every channel and sets the coefficients for the rate.
    virtual void prepare (double sampleRate, int numChannels);

    // Filters the buffer in place; channels beyond the prepared count are left alone.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // The same as first.process (buffer) followed by second.process (buffer), in one pass over the samples.
    static void processInSeries (SecondOrderIIRFilter& first, SecondOrderIIRFilter& second, juce::AudioBuffer<float>& buffer) noexcept;

    using Coefficients = biquadkernels::Section;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }

    // The two stages of the BS.1770 K-weighting.
    static SecondOrderIIRFilter makeKWeightingPreFilter();
    static SecondOrderIIRFilter makeKWeightingHighPass();

private:
    void storeState (size_t channel, double stateZ1, double stateZ2) noexcept;

    template <size_t numFilters>
    static void filterInSeries (SecondOrderIIRFilter* const (&filters)[numFilters], juce::AudioBuffer<float>& buffer, int numChannels) noexcept;

    Coefficients referenceCoefficients;
    Coefficients coefficients;
    double q;
    double vh;
    double vb;
    double vl;
    double omega;
    int numChannels = 0;
    std::vector<double> z1;
    std::vector<double> z2;
};
