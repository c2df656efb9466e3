/*
 * Builds the plug-in's host parameters and the text shown and typed for gains and times.
 * createParameterLayout drives a LayoutBuilder, whose calls append parameters one after another,
 * so the order of calls is the order of the list. Gains stay linear factors throughout; the
 * converters turn them into decibels only for text, and the attribute helpers attach a converter
 * for both directions.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"

namespace kv
{
    namespace
    {
        // The floor of gain text: a factor of 0.00001 or less shows as "-100.0 dB".
        constexpr float minusInfinityDb = -100.0f;
        constexpr int unitLength = 3; // " dB" and " ms"

        // Typed text loses exactly its last three characters, the length of the unit, unit or not.
        float leadingNumberWithoutUnit (const juce::String& text)
        {
            // For text shorter than the unit, jmax holds the end at 0, and the empty remainder
            // reads as 0. "-6.0 dB" leaves "-6.0".
            return text.substring (0, juce::jmax (0, text.length() - unitLength)).getFloatValue();
        }
    }

    juce::String GainTextConverter::operator() (float value, int) const
    {
        // The logarithm needs a positive factor, so zero and below go straight to the floor. A
        // factor of 0.5 gives 20 * log10 (0.5) = -6.02, shown as "-6.0 dB".
        const auto decibels = value > 0.0f ? juce::jmax (20.0f * std::log10 (value), minusInfinityDb)
                                           : minusInfinityDb;
        return juce::String (decibels, 1) + " dB";
    }

    float GainTextConverter::operator() (const juce::String& text) const
    {
        const auto decibels = leadingNumberWithoutUnit (text);
        // The inverse: -6.0 gives 10^(-0.3), about 0.501. The floor and anything under it give
        // exactly 0 instead of 0.00001, so silence survives the round trip through text.
        return decibels > minusInfinityDb ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }

    juce::String TimeMillisecondsTextConverter::operator() (float value, int) const
    {
        return juce::String (value, 1) + " ms";
    }

    float TimeMillisecondsTextConverter::operator() (const juce::String& text) const
    {
        return leadingNumberWithoutUnit (text);
    }
}

// Order matters: the processor reads the index and takes anything but 0 as the normal type.
const juce::StringArray limiterTypeChoices { "Aggressive", "Normal" };
const juce::StringArray oversamplingChoices { "Off", "2x", "4x", "8x" };

namespace
{
    // JUCE sorts Audio Unit parameters by this hint first, so a parameter added in a later release
    // needs a higher one to leave the existing order intact.
    constexpr int versionHint = 1;

    // The skew of 0.5 puts 4 * 0.5^2 = 1, which is 0 dB, at mid-travel; the top is about +12 dB.
    const juce::NormalisableRange<float> gainRange { 0.0f, 4.0f, 0.01f, 0.5f };
    // The skew puts 50 ms at mid-travel.
    const juce::NormalisableRange<float> timeRange { 0.1f, 1000.0f, 0.1f, 0.2312314f };
    const juce::NormalisableRange<float> widthRange { 0.0f, 1.0f, 0.01f, 1.0f };
    const juce::NormalisableRange<float> thresholdRange { 0.1f, 1.0f, 0.01f, 1.0f };
    // Starts at -30 dB rather than 0, so the ceiling cannot reach silence.
    const juce::NormalisableRange<float> ceilingRange { 0.031622775f, 1.0f, 0.01f, 1.0f };
    const juce::NormalisableRange<float> sideChainFrequencyRange { 20.0f, 400.0f, 0.01f, 1.0f };
    const juce::NormalisableRange<float> mixRange { 0.0f, 1.0f, 0.001f, 1.0f };

    using Attributes = juce::AudioParameterFloatAttributes;

    // One converter type serves both directions: a float with a length selects the formatting
    // overload, a String the parsing one.
    Attributes gainAttributes()
    {
        return Attributes()
            .withStringFromValueFunction (kv::GainTextConverter {})
            .withValueFromStringFunction (kv::GainTextConverter {});
    }

    Attributes timeAttributes()
    {
        return Attributes()
            .withStringFromValueFunction (kv::TimeMillisecondsTextConverter {})
            .withValueFromStringFunction (kv::TimeMillisecondsTextConverter {});
    }

    class LayoutBuilder
    {
    public:
        void addFloat (const juce::String& id, const juce::String& name,
            const juce::NormalisableRange<float>& range, float defaultValue,
            const Attributes& attributes = {})
        {
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint },
                name, range, defaultValue, attributes));
        }

        void addBool (const juce::String& id, const juce::String& name, bool defaultValue)
        {
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint },
                name, defaultValue));
        }

        // The prefix forms the IDs, while the word appears only in the names the host shows.
        // Thresholds and ceilings default to a factor of 1, which is 0 dB.
        void addSection (const char* prefix, const juce::String& word)
        {
            using namespace ParameterIds;
            const auto id = [prefix] (const char* suffix) { return section (prefix, suffix); };

            addFloat (id (attackSuffix), word + " Attack", timeRange, 1.0f, timeAttributes());
            addFloat (id (releaseSuffix), word + " Release", timeRange, 100.0f, timeAttributes());
            addFloat (id (widthSuffix), word + " Width", widthRange, 0.5f);
            addFloat (id (threshSuffix), word + " Threshold", thresholdRange, 1.0f, gainAttributes());
            addFloat (id (ceilingSuffix), word + " Ceiling", ceilingRange, 1.0f, gainAttributes());
            addFloat (id (sideChainFrequencySuffix), word + " Sidechain", sideChainFrequencyRange, 20.0f);
            addBool (id (clippingSuffix), word + " Clipping", false);
            addFloat (id (dryWetSuffix), word + " DryWet", mixRange, 1.0f);
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id (autoGainSuffix), versionHint },
                word + " Auto MakeUp", false, juce::String()));
        }

        juce::AudioProcessorValueTreeState::ParameterLayout layout;
    };
}

// Three single parameters, nine for each of three sections and two more make 3 + 27 + 2 = 32.
// Moving a call shifts the host's index of the parameters after it.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParameterIds;

    LayoutBuilder builder;
    builder.addBool (midSideMode, "Mode", false);
    builder.addBool (midSideProcess, "Process", false);
    builder.addFloat (inGain, "Input Gain", gainRange, 1.0f, gainAttributes());
    builder.addSection (stereoPrefix, "Stereo");
    builder.addSection (midPrefix, "Mid");
    builder.addSection (sidePrefix, "Side");
    builder.layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { limiterType, versionHint },
        "Limiter Type", limiterTypeChoices, 0));
    builder.addFloat (outGain, "Output Gain", gainRange, 1.0f, gainAttributes());
    // The move is required: a member of a local variable is not moved implicitly on return, and
    // the layout owns its parameters through unique_ptr, so it cannot be copied.
    return std::move (builder.layout);
}
