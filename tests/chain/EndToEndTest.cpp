#include "support/PluginHosting.h"

#include <gtest/gtest.h>

// The built VST3 and LV2, loaded by JUCE's hosting as a host application would load them.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    // Threshold and ceiling snap to steps of 0.01 from the bottom of their ranges: -6 dB becomes 0.5 and -1 dB
    // becomes 0.031622775 + 0.86 (-0.9964 dB).
    constexpr float thresholdMinusSixDb = 0.5f;
    constexpr float ceilingMinusOneDb = 0.031622775f + 0.86f;

    juce::AudioBuffer<float> pinkNoise (int numSamples, float peak)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::Random random (11);

        for (int channel = 0; channel < 2; ++channel)
        {
            float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto white = random.nextFloat() * 2.0f - 1.0f;
                b0 = 0.99886f * b0 + white * 0.0555179f;
                b1 = 0.99332f * b1 + white * 0.0750759f;
                b2 = 0.96900f * b2 + white * 0.1538520f;
                b3 = 0.86650f * b3 + white * 0.3104856f;
                b4 = 0.55000f * b4 + white * 0.5329522f;
                b5 = -0.7616f * b5 - white * 0.0168980f;
                buffer.setSample (channel, i, b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f);
                b6 = white * 0.115926f;
            }
        }

        buffer.applyGain (peak / buffer.getMagnitude (0, numSamples));
        return buffer;
    }

    // Sets a parameter by its value in its own range; every range set here is linear.
    void setPlainValue (juce::AudioPluginInstance& instance, const juce::String& name, float minimum, float maximum, float value)
    {
        auto* parameter = hosting::findParameter (instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost ((value - minimum) / (maximum - minimum));
    }

    struct LoadedPlugin
    {
        explicit LoadedPlugin (hosting::Format format)
        {
            auto result = loader.loadCorvanLimit (format, rate, blockSize);
            instance = std::move (result.instance);
            error = result.error;
        }

        hosting::PluginLoader loader;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error;
    };
}

struct LoudCase
{
    hosting::Format format;
    bool midSide;
    bool normalType;
};

class LoudProgrammeTest : public testing::TestWithParam<LoudCase>
{
};

// Pink noise peaking at +6 dBFS, 12 dB over a -6 dB threshold, with the ceiling at -1 dB.
TEST_P (LoudProgrammeTest, NeverLeavesASampleAboveTheCeiling)
{
    const auto& param = GetParam();
    LoadedPlugin plugin (param.format);
    ASSERT_NE (plugin.instance, nullptr) << plugin.error;
    auto& instance = *plugin.instance;

    setPlainValue (instance, "Mode", 0.0f, 1.0f, param.midSide ? 1.0f : 0.0f);
    setPlainValue (instance, "Limiter Type ", 0.0f, 1.0f, param.normalType ? 1.0f : 0.0f);

    for (const auto* threshold : { "Stereo Threshold", "Mid Threshold", "Side Threshold" })
        setPlainValue (instance, threshold, 0.1f, 1.0f, thresholdMinusSixDb);

    setPlainValue (instance, "Stereo Ceiling", 0.031622775f, 1.0f, ceilingMinusOneDb);
    ASSERT_TRUE (hosting::prepareStereo (instance, rate, blockSize));

    const auto output = hosting::render (instance, pinkNoise ((int) rate * 3, 2.0f), blockSize);
    instance.releaseResources();

    const auto peak = output.getMagnitude (0, output.getNumSamples());
    EXPECT_LE (peak, ceilingMinusOneDb);
    EXPECT_GT (peak, 0.5f);
}

INSTANTIATE_TEST_SUITE_P (FormatsModesAndTypes, LoudProgrammeTest,
    testing::Values (LoudCase { hosting::Format::vst3, false, false }, LoudCase { hosting::Format::vst3, false, true },
        LoudCase { hosting::Format::vst3, true, false }, LoudCase { hosting::Format::vst3, true, true },
        LoudCase { hosting::Format::lv2, false, false }, LoudCase { hosting::Format::lv2, false, true },
        LoudCase { hosting::Format::lv2, true, false }, LoudCase { hosting::Format::lv2, true, true }));

class DefaultSettingsTest : public testing::TestWithParam<hosting::Format>
{
};

TEST_P (DefaultSettingsTest, KeepASineAtMinusTwentyDecibelsAtItsLevel)
{
    LoadedPlugin plugin (GetParam());
    ASSERT_NE (plugin.instance, nullptr) << plugin.error;
    ASSERT_TRUE (hosting::prepareStereo (*plugin.instance, rate, blockSize));

    const auto amplitude = juce::Decibels::decibelsToGain (-20.0f);
    juce::AudioBuffer<float> sine (2, (int) rate * 2);

    for (int i = 0; i < sine.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            sine.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * i / rate));

    const auto output = hosting::render (*plugin.instance, sine, blockSize);
    plugin.instance->releaseResources();

    const auto settledFrom = (int) rate / 10;
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto level = output.getRMSLevel (channel, settledFrom, output.getNumSamples() - settledFrom);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (level / (amplitude / std::sqrt (2.0f))), 0.0f, 0.1f) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, DefaultSettingsTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2));
