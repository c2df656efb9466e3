#include "processor/PluginProcessor.h"
#include "processor/RestoredValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

TEST (RestoredValues, ValueTextsAreReadAsTheirLeadingFiniteNumber)
{
    struct Case
    {
        const char* text;
        std::optional<double> number;
    };

    const Case cases[] {
        { "0.5", 0.5 },
        { "100.0", 100.0 },
        { "-3.25", -3.25 },
        { "+2", 2.0 },
        { " \t2", 2.0 },
        { ".5", 0.5 },
        { "1e3", 1000.0 },
        { "1.000000000000000e-06", 1.0e-6 },
        { "2 dB", 2.0 },
        { "7abc", 7.0 },
        // Exponents past an int, on which JUCE's own parser overflows (UndefinedBehaviorSanitizer sees it).
        { "1e9999999999", std::nullopt },
        { "-1e99999999999999999999", std::nullopt },
        { "1e999", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-Infinity", std::nullopt },
        { "", std::nullopt },
        { "fast", std::nullopt },
        { "+-1", std::nullopt },
        { "+", std::nullopt },
    };

    for (const auto& [text, number] : cases)
        EXPECT_EQ (RestoredValues::finiteNumberIn (text), number) << text;
}

// What a restore puts in the tree is what the parameter holds and what the parameter state writes back after it, so
// a saved state does not depend on what the parameters held before the restore.
TEST (RestoredValues, UsableValuesAreTheParametersOwnValues)
{
    PluginProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        const auto& range = ranged.getNormalisableRange();
        SCOPED_TRACE (ranged.paramID);

        for (int i = -10; i <= 1010; ++i)
        {
            const auto value = (double) range.start + (double) (range.end - range.start) * i / 1000.0 + 0.000123;
            const auto usable = RestoredValues::usable (ranged, value);
            ASSERT_TRUE (usable.has_value());
            ASSERT_EQ (RestoredValues::usable (ranged, *usable), usable) << value;

            ranged.setValueNotifyingHost (ranged.convertTo0to1 ((float) *usable));
            ASSERT_EQ ((double) ranged.convertFrom0to1 (ranged.getValue()), *usable) << value;
        }

        EXPECT_FALSE (RestoredValues::usable (ranged, std::nan ("")).has_value());
        EXPECT_FALSE (RestoredValues::usableStored (ranged, juce::String ("nan")).has_value());
    }
}
