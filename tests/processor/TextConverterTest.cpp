/*
 * Pins how gain and time values turn into the text a host shows and how text turns back. One
 * converter object does both: called with a float and a length it formats, called with a
 * juce::String it parses. Parsing drops the last three characters, the room " dB" or " ms" takes,
 * and reads the number left, so a text without its unit loses digits.
 */
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
    struct ValueToText
    {
        float value;
        const char* text;
    };

    struct TextToValue
    {
        const char* text;
        float value;
    };
}

TEST (GainTextConverter, ShowsDecibelsWithOneDecimalAndAFloorOfMinus100)
{
    const kv::GainTextConverter converter;
    // 20 * log10 (0.5) is -6.02 and shows as -6.0; 0.000001 would be -120 but stops at the floor.
    const ValueToText cases[] = {
        { 1.0f, "0.0 dB" },
        { 0.5f, "-6.0 dB" },
        { 4.0f, "12.0 dB" },
        { 0.1f, "-20.0 dB" },
        { 0.031622775f, "-30.0 dB" },
        { 0.0f, "-100.0 dB" },
        { 0.000001f, "-100.0 dB" },
        { -1.0f, "-100.0 dB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (converter (c.value, 100), c.text) << c.value;

    EXPECT_EQ (converter (1.0f, 3), "0.0 dB") << "the maximum length is ignored";
}

TEST (GainTextConverter, ReadsDecibelsAfterDroppingExactlyThreeCharacters)
{
    const kv::GainTextConverter converter;
    // Text at or below the floor reads as a gain of 0, not as 10^(-100 / 20) = 0.00001.
    const TextToValue cases[] = {
        { "-6.0 dB", 0.5011872f },
        { "0.0 dB", 1.0f },
        { "-12 dB", 0.25118864f },
        { "12.0 dB", 3.9810717f },
        { "-100.0 dB", 0.0f },
        { "-120.0 dB", 0.0f },
        { "-6", 1.0f }, // every character dropped: nothing reads as 0 dB
        { "abc dB", 1.0f },
        { "", 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (converter (juce::String (c.text)), c.value) << c.text;
}

TEST (TimeMillisecondsTextConverter, ShowsAndReadsMilliseconds)
{
    const kv::TimeMillisecondsTextConverter converter;
    const ValueToText toText[] = { { 1.0f, "1.0 ms" }, { 100.0f, "100.0 ms" }, { 0.1f, "0.1 ms" }, { 1000.0f, "1000.0 ms" } };

    for (const auto& c : toText)
        EXPECT_EQ (converter (c.value, 2), c.text) << c.value;

    // "12345" loses "345" and reads as 12, while "250" loses everything and reads as 0.
    const TextToValue toValue[] = {
        { "250.0 ms", 250.0f },
        { "250 ms", 250.0f },
        { "250", 0.0f },
        { "12345", 12.0f },
        { "2500.0 ms", 2500.0f },
        { "ms", 0.0f },
    };

    for (const auto& c : toValue)
        EXPECT_FLOAT_EQ (converter (juce::String (c.text)), c.value) << c.text;
}

TEST (TextConverters, CountCharactersNotBytes)
{
    // "75µs" is four characters in five bytes: a character count keeps "7", a byte count would keep "75".
    EXPECT_FLOAT_EQ (kv::TimeMillisecondsTextConverter {}(juce::String (juce::CharPointer_UTF8 ("75\xc2\xb5s"))), 7.0f);
}
