/*
 * Pins the parameter list a host sees: hostOrder builds a table that is walked index by index
 * beside the processor's own parameters, so order, ids, names, ranges, defaults and texts must all
 * agree. The other tests probe what the ranges do in use: where the middle of a skewed range lies,
 * how a value snaps to steps counted from the range start, and which names the choices show. Each
 * test builds its own processor, so none depends on values another one set.
 */
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    enum class Kind
    {
        floating,
        boolean,
        choice
    };

    struct Range
    {
        float start, end, interval, skew;
    };

    struct ExpectedParameter
    {
        juce::String id;
        juce::String name;
        Kind kind;
        Range range; // floats only
        float defaultValue; // in the parameter's own range
        juce::String defaultText;
    };

    // A skew below 1 gives the low end more travel: position p maps to start + (end - start) *
    // p^(1 / skew), so gain at 0.5 gives 4 * 0.25 = 1, which is 0 dB.
    constexpr Range gain { 0.0f, 4.0f, 0.01f, 0.5f };
    constexpr Range time { 0.1f, 1000.0f, 0.1f, 0.2312314f };
    constexpr Range width { 0.0f, 1.0f, 0.01f, 1.0f };
    constexpr Range threshold { 0.1f, 1.0f, 0.01f, 1.0f };
    // The start is the gain of -30 dB, 10^(-30 / 20), so the steps above it are 0.0316 + n * 0.01
    // and not round hundredths.
    constexpr Range ceiling { 0.031622775f, 1.0f, 0.01f, 1.0f };
    constexpr Range sideChain { 20.0f, 400.0f, 0.01f, 1.0f };
    constexpr Range mix { 0.0f, 1.0f, 0.001f, 1.0f };
    // All zeros, and not compared with anything: the switch in the test checks ranges for floating
    // rows only.
    constexpr Range none {};

    // Appends the nine rows of one section. Three sections, the three rows before them and the two
    // after them give 3 + 27 + 2 = 32.
    void addSection (std::vector<ExpectedParameter>& table, const juce::String& prefix, const juce::String& word)
    {
        const std::vector<ExpectedParameter> section {
            { prefix + "Attack", word + " Attack", Kind::floating, time, 1.0f, "1.0 ms" },
            { prefix + "Release", word + " Release", Kind::floating, time, 100.0f, "100.0 ms" },
            { prefix + "Width", word + " Width", Kind::floating, width, 0.5f, "0.50" },
            { prefix + "Thresh", word + " Threshold", Kind::floating, threshold, 1.0f, "0.0 dB" },
            { prefix + "Ceiling", word + " Ceiling", Kind::floating, ceiling, 1.0f, "0.0 dB" },
            { prefix + "SideChainFrequency", word + " Sidechain", Kind::floating, sideChain, 20.0f, "20.00" },
            { prefix + "Clipping", word + " Clipping", Kind::boolean, none, 0.0f, "Off" },
            { prefix + "DryWet", word + " DryWet", Kind::floating, mix, 1.0f, "1.000" },
            { prefix + "AutoGain", word + " Auto MakeUp", Kind::boolean, none, 0.0f, "Off" },
        };
        table.insert (table.end(), section.begin(), section.end());
    }

    std::vector<ExpectedParameter> hostOrder()
    {
        std::vector<ExpectedParameter> table {
            { "midSideMode", "Mode", Kind::boolean, none, 0.0f, "Off" },
            { "midSideProcess", "Process", Kind::boolean, none, 0.0f, "Off" },
            { "inGain", "Input Gain", Kind::floating, gain, 1.0f, "0.0 dB" },
        };
        addSection (table, "stereo", "Stereo");
        addSection (table, "mid", "Mid");
        addSection (table, "side", "Side");
        // This id holds a space and equals the name, unlike the other ids. Saved states find a
        // parameter by its id, so the spelling must stay.
        table.push_back ({ "Limiter Type", "Limiter Type", Kind::choice, none, 0.0f, "Aggressive" });
        table.push_back ({ "outGain", "Output Gain", Kind::floating, gain, 1.0f, "0.0 dB" });
        return table;
    }
}

TEST (ParameterLayout, HostListsThe32ParametersInOrderWithTheirRangesDefaultsAndTexts)
{
    PluginProcessor processor;
    const auto& parameters = processor.getParameters();
    const auto expectedOrder = hostOrder();
    // Fatal, since the loop runs to the processor's count and would read past the end of a shorter
    // table.
    ASSERT_EQ ((size_t) parameters.size(), expectedOrder.size());

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& expected = expectedOrder[(size_t) index];
        SCOPED_TRACE (expected.id.toStdString());

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        // Nothing has changed a value on this new processor, so its current text is the text of
        // the default.
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);

        // The tolerance below grows with the default: 1e-4 for a release of 100, and never less
        // than 1e-6.
        const auto& range = parameter->getNormalisableRange();
        // The default travels through the normalised form, which a skewed range does not map back exactly.
        EXPECT_NEAR (range.convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue, 1.0e-6f * juce::jmax (1.0f, expected.defaultValue));

        switch (expected.kind)
        {
            case Kind::floating:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                EXPECT_EQ (range.start, expected.range.start);
                EXPECT_EQ (range.end, expected.range.end);
                EXPECT_EQ (range.interval, expected.range.interval);
                EXPECT_EQ (range.skew, expected.range.skew);
                EXPECT_FALSE (range.symmetricSkew);
                break;
            case Kind::boolean:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
                break;
            case Kind::choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter), nullptr);
                break;
        }
    }
}

TEST (ParameterLayout, TimeSkewPutsFiftyMillisecondsAtMidTravel)
{
    PluginProcessor processor;
    // 0.5^(1 / 0.2312314) is about 0.0499, and 0.1 + 999.9 * 0.0499 is about 50.
    EXPECT_NEAR (processor.stereoReleaseParam->getNormalisableRange().convertFrom0to1 (0.5f), 50.0f, 0.05f);
    EXPECT_NEAR (processor.inGainParam->getNormalisableRange().convertFrom0to1 (0.5f), 1.0f, 1.0e-6f);
}

TEST (ParameterLayout, CeilingSnapsToStartPlusWholeIntervals)
{
    PluginProcessor processor;
    const auto& range = processor.stereoCeilingParam->getNormalisableRange();

    // 0.5 lies 46.84 steps above the start, so it snaps to 47 steps, about 0.5016, and not to
    // itself.
    for (auto value : { 0.04f, 0.5f, 0.995f })
    {
        const auto snapped = range.snapToLegalValue (value);
        const auto steps = (snapped - range.start) / range.interval;
        EXPECT_NEAR (steps, std::round (steps), 1.0e-3f) << value;
    }
    // The end is legal although it lies 96.84 steps up, because the snapped value is clamped into
    // the range last.
    EXPECT_EQ (range.snapToLegalValue (2.0f), 1.0f);
}

TEST (ParameterLayout, LimiterTypeChoicesAndOversamplingNames)
{
    EXPECT_EQ (limiterTypeChoices, juce::StringArray ({ "Aggressive", "Normal" }));
    EXPECT_EQ (oversamplingChoices, juce::StringArray ({ "Off", "2x", "4x", "8x" }));

    PluginProcessor processor;
    // Called through the base class, where getText is public. Position 1.0 is the last of the two
    // choices.
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (processor.limiterTypeParam)->getText (1.0f, 100), "Normal");
}
