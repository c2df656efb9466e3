#pragma once

#include "dsp/kernels/HalfBandKernels.h"

#include <juce_dsp/juce_dsp.h>

// Stereo 2x oversampling with the half-band polyphase IIR filters of juce::dsp::Oversampling at maximum quality,
// with its integer-latency compensation: the same filters, computed in an order that suits the vector unit. The
// two channels and the two polyphase paths run side by side in one vector, which makes it several times cheaper
// than running them one after another.
class HalfBandOversampler
{
public:
    static constexpr int factor = 2;
    static constexpr int numChannels = 2;

    // Runs the loops of the given instruction set; the default is the best one this processor offers.
    explicit HalfBandOversampler (const halfbandkernels::Kernels& kernels = halfbandkernels::forThisMachine());

    // Sizes the oversampled buffer for host blocks of up to maxHostBlockSize samples and clears the state.
    void prepare (int maxHostBlockSize);
    void reset() noexcept;

    // Upsamples two channels into the internal buffer and returns the view of the 2n samples written.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Downsamples the internal buffer's first 2n samples into the n samples of the output block.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    // Host-rate samples by which the output trails the input, a whole number thanks to the compensation; the
    // same for every sample rate and every instance, prepared or not.
    static int getLatencyInSamples();

private:
    // The fractional delay of the compensating allpass, and the whole latency it rounds the filters' delay up to.
    struct LatencyCompensation
    {
        float fractionalDelay;
        int wholeLatency;
    };
    static const LatencyCompensation& latencyCompensation();

    // JUCE's half-band design in the cascade's first sections.
    template <typename CascadeType>
    static void design (CascadeType& cascade, size_t numDirect, size_t numDelayed, float normalisedTransitionWidth, float stopbandAmplitudeDb);

    // After each block: tiny states to exact zero, as JUCE's filters do, and states that are not finite to rest.
    template <typename CascadeType>
    static void settleStates (CascadeType& cascade) noexcept;

    const halfbandkernels::Kernels& kernels;
    halfbandkernels::UpCascade up;
    halfbandkernels::DownCascade down;
    halfbandkernels::DownState downState;

    juce::AudioBuffer<float> oversampled;
};
