#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Stereo 2x oversampling with the half-band polyphase IIR filters of juce::dsp::Oversampling at maximum quality,
// with its integer-latency compensation, giving the same samples. The two channels and the two polyphase paths
// run side by side in one vector, which makes it several times cheaper than running them one after another.
class HalfBandOversampler
{
public:
    static constexpr int factor = 2;
    static constexpr int numChannels = 2;

    HalfBandOversampler();

    // Sizes the oversampled buffer for host blocks of up to maxHostBlockSize samples and clears the state.
    void prepare (int maxHostBlockSize);
    void reset() noexcept;

    // Upsamples two channels into the internal buffer and returns the view of the 2n samples written.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Downsamples the internal buffer's first 2n samples into the n samples of the output block.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    // Host-rate samples by which the output trails the input, a whole number thanks to the compensation; the
    // same for every sample rate.
    int getLatencyInSamples() const noexcept { return latencyInSamples; }

private:
    static constexpr size_t numLanes = 4; // left direct, right direct, left delayed, right delayed path

    // Allpass coefficients and states of both paths; JUCE's design gives the upsampler's direct path one
    // section more than its delayed path.
    template <size_t DirectSections, size_t DelayedSections>
    struct Cascade
    {
        static constexpr size_t directSections = DirectSections;
        static constexpr size_t delayedSections = DelayedSections;

        std::array<float, DirectSections> direct {};
        std::array<float, DelayedSections> delayed {};
        std::array<std::array<float, numLanes>, DirectSections> state {};
    };

    template <typename CascadeType>
    static void design (CascadeType& cascade, float normalisedTransitionWidth, float stopbandAmplitudeDb);

    // After each block: tiny states to exact zero, as JUCE's filters do, and states that are not finite to rest.
    template <typename CascadeType>
    static void settleStates (CascadeType& cascade) noexcept;

    Cascade<4, 3> up;
    Cascade<3, 3> down;
    std::array<float, numChannels> delayedPathOutput {};

    // First-order Thiran allpass that rounds the latency up to whole samples.
    float compensationAlpha = 0.0f;
    bool compensating = false;
    std::array<float, numChannels> compensationInput {};
    std::array<float, numChannels> compensationOutput {};
    int latencyInSamples = 0;

    juce::AudioBuffer<float> oversampled;
};
