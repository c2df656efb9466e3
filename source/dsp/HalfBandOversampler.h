#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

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

private:
    // One allpass section of each path; the delayed path has one section fewer when the count is odd.
    struct PathCoefficients
    {
        std::vector<float> direct;
        std::vector<float> delayed;
    };

    struct Cascade
    {
        PathCoefficients coefficients;
        std::vector<float> state; // per section, lanes: left direct, right direct, left delayed, right delayed
    };

    static PathCoefficients design (float normalisedTransitionWidth, float stopbandAmplitudeDb);
    static void snapStatesToZero (Cascade& cascade) noexcept;

    Cascade up;
    Cascade down;
    std::array<float, numChannels> delayedPathOutput {};

    // First-order Thiran allpass that rounds the latency up to whole samples.
    float compensationAlpha = 0.0f;
    bool compensating = false;
    std::array<float, numChannels> compensationInput {};
    std::array<float, numChannels> compensationOutput {};

    juce::AudioBuffer<float> oversampled;
};
