#include "support/PluginHosting.h"
#include "support/TestSignals.h"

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
    setPlainValue (instance, "Limiter Type", 0.0f, 1.0f, param.normalType ? 1.0f : 0.0f);

    for (const auto* threshold : { "Stereo Threshold", "Mid Threshold", "Side Threshold" })
        setPlainValue (instance, threshold, 0.1f, 1.0f, thresholdMinusSixDb);

    setPlainValue (instance, "Stereo Ceiling", 0.031622775f, 1.0f, ceilingMinusOneDb);
    ASSERT_TRUE (hosting::prepareStereo (instance, rate, blockSize));

    const auto output = hosting::render (instance, testsignals::pinkNoiseWithPeak ((int) rate * 3, 2.0f, 11), blockSize);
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
    hosting::PluginLoader loader;
    auto loaded = loader.loadPreparedCorvanLimit (GetParam(), rate, blockSize);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;

    const auto amplitude = juce::Decibels::decibelsToGain (-20.0f);
    const auto sine = testsignals::sineOfAmplitude (rate, 997.0, amplitude, (int) rate * 2);

    const auto output = hosting::render (*loaded.instance, sine, blockSize);
    loaded.instance->releaseResources();

    const auto settledFrom = (int) rate / 10;
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto level = output.getRMSLevel (channel, settledFrom, output.getNumSamples() - settledFrom);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (level / (amplitude / std::sqrt (2.0f))), 0.0f, 0.1f) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, DefaultSettingsTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2));

struct LatencyCase
{
    hosting::Format format;
    double rate;
};

class ReportedLatencyTest : public testing::TestWithParam<LatencyCase>
{
};

// A host compensates what the plug-in reports: an impulse must come out exactly that many samples late, measured
// by the centre of its response (its group delay at low frequencies), so a parallel dry path lines up. The host
// reads it at once, without a message loop to deliver later changes: the VST3 host when it prepares (JUCE's reads
// it after setupProcessing, before the plug-in's own preparation), the LV2 host from the latency port after a run.
TEST_P (ReportedLatencyTest, IsTheDelayOfAnImpulseThroughThePlugInFromTheStart)
{
    const auto& param = GetParam();
    hosting::PluginLoader loader;
    auto loaded = loader.loadPreparedCorvanLimit (param.format, param.rate, blockSize);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& instance = *loaded.instance;
    const auto reportedWhenPrepared = instance.getLatencySamples();

    // Well below the first stage's -10 dB threshold in the oversampled key, so nothing is limited.
    constexpr int impulseAt = 1000;
    constexpr float impulse = 0.1f;
    juce::AudioBuffer<float> input (2, 16384);
    input.clear();

    for (int channel = 0; channel < 2; ++channel)
        input.setSample (channel, impulseAt, impulse);

    const auto output = hosting::render (instance, input, blockSize);
    const auto reported = param.format == hosting::Format::vst3 ? reportedWhenPrepared : instance.getLatencySamples();

    // Once the host has heard of every change, the figure is still the same.
    hosting::runMessageLoopFor (50);
    EXPECT_EQ (instance.getLatencySamples(), reported);
    instance.releaseResources();

    for (int channel = 0; channel < 2; ++channel)
    {
        double sum = 0.0, moment = 0.0;

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto sample = (double) output.getSample (channel, i);
            sum += sample;
            moment += (i - impulseAt) * sample;
        }

        EXPECT_NEAR (sum, (double) impulse, 1.0e-4) << "channel " << channel;
        EXPECT_NEAR (moment / sum, reported, 0.01) << "channel " << channel;
    }

    EXPECT_GT (reported, 0);
}

INSTANTIATE_TEST_SUITE_P (FormatsAndRates, ReportedLatencyTest,
    testing::Values (LatencyCase { hosting::Format::vst3, 44100.0 }, LatencyCase { hosting::Format::vst3, 48000.0 },
        LatencyCase { hosting::Format::vst3, 96000.0 }, LatencyCase { hosting::Format::lv2, 44100.0 },
        LatencyCase { hosting::Format::lv2, 48000.0 }, LatencyCase { hosting::Format::lv2, 96000.0 }));
