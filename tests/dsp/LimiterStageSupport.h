#pragma once

#include "dsp/BallisticsCompressor.h"
#include "dsp/LogDomainCompressor.h"

#include <cmath>
#include <gtest/gtest.h>

// What the limiter stage tests share: the stage types, the first stage's settings, constant buffers and ways to
// run a stage.
namespace limiterstagetests
{
    constexpr double oversampledRate = 88200.0;

    // The "Aggressive" stage's gain carries a constant 0.000027 dB above the exact conversion.
    constexpr double aggressiveGainScale = 1.0000031;

    enum class StageType
    {
        aggressive,
        normal
    };

    inline const char* nameOf (StageType type) { return type == StageType::aggressive ? "Aggressive" : "Normal"; }

    inline double aggressiveGainFor (double reductionDb) { return std::pow (10.0, -reductionDb / 20.0) * aggressiveGainScale; }

    inline CompressorSettings firstStageSettings()
    {
        CompressorSettings settings;
        settings.threshold = 0.31622776f;
        settings.ratio = 4.0f;
        settings.attackMs = 2.0f;
        settings.releaseMs = 200.0f;
        settings.mix = 1.0f;
        return settings;
    }

    inline juce::AudioBuffer<float> constantBuffer (int numChannels, int numSamples, std::initializer_list<float> channelValues)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        auto value = channelValues.begin();

        for (int ch = 0; ch < numChannels; ++ch)
        {
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), *value, numSamples);

            if (value + 1 != channelValues.end())
                ++value;
        }

        return buffer;
    }

    // Runs samples [start, start + length) of the audio in place, detecting on the same span of the key.
    template <typename Stage>
    void processSpan (Stage& stage, juce::AudioBuffer<float>& audio, juce::AudioBuffer<float>& key, int start, int length)
    {
        juce::dsp::AudioBlock<float> audioBlock (audio.getArrayOfWritePointers(), (size_t) audio.getNumChannels(), (size_t) start, (size_t) length);
        juce::dsp::AudioBlock<float> keyBlock (key.getArrayOfWritePointers(), (size_t) key.getNumChannels(), (size_t) start, (size_t) length);
        stage.process (juce::dsp::ProcessContextReplacing<float> (audioBlock), juce::dsp::ProcessContextReplacing<float> (keyBlock));
    }

    template <typename Stage>
    void processAll (Stage& stage, juce::AudioBuffer<float>& audio, juce::AudioBuffer<float>& key)
    {
        processSpan (stage, audio, key, 0, audio.getNumSamples());
    }

    // Gain of each sample of a one-channel, one-per-sample run: the stage processes single-sample blocks.
    template <typename Stage>
    std::vector<float> gainsPerSample (Stage& stage, const std::vector<float>& keyValues)
    {
        std::vector<float> gains;

        for (auto value : keyValues)
        {
            auto audio = constantBuffer (1, 1, { 1.0f });
            auto key = constantBuffer (1, 1, { value });
            processAll (stage, audio, key);
            gains.push_back (stage.currentGain.load());
        }

        return gains;
    }

    inline void prepare (LogDomainCompressor& stage, double rate) { stage.prepare (rate); }
    inline void prepare (BallisticsCompressor& stage, double rate) { stage.prepare ({ rate, 4096, 2 }); }
}
