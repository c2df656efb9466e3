/*
 * Runs byte strings through isShortestFormUtf8 and expects a yes only for UTF-8 in which each
 * character takes the fewest bytes possible, with no surrogate, nothing past U+10FFFF and no zero
 * byte. Many rows sit on the edge of an allowed range, where a bound off by one would show.
 */
#include "processor/ShortestFormUtf8.h"

#include <gtest/gtest.h>

#include <string>

TEST (ShortestFormUtf8, TakesOnlyWellFormedShortestFormsWithoutZero)
{
    struct Case
    {
        // Keeps its own length, so the row with a zero byte reaches the check with all three
        // bytes.
        std::string bytes;
        bool taken;
        const char* label;
    };

    // An overlong example: c1 b2 carries the bits of 0x72, which the single byte 72 already
    // encodes.
    const Case cases[] {
        { "", true, "nothing" },
        { "CorvanLimit", true, "ASCII" },
        { "\xc2\x80\xdf\xbf", true, "the first and last two-byte characters" },
        { "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf", true, "three-byte characters around the surrogates" },
        { "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true, "the first and last four-byte characters" },
        { std::string ("a\0b", 3), false, "a zero byte" },
        { "\xc0\x80", false, "an overlong zero" },
        { "\xc1\xb2", false, "an overlong r" },
        { "\xe0\x9f\xbf", false, "an overlong three-byte form" },
        { "\xf0\x8f\xbf\xbf", false, "an overlong four-byte form" },
        { "\xed\xa0\x80", false, "the first surrogate" },
        { "\xed\xbf\xbf", false, "the last surrogate" },
        { "\xf4\x90\x80\x80", false, "the first character past U+10FFFF" },
        { "\xf5\x80\x80\x80", false, "a lead byte past U+10FFFF" },
        { "\xf8\x88\x80\x80\x80", false, "a five-byte form" },
        { "\x80", false, "a lone continuation byte" },
        { "\xc3", false, "a sequence cut short at the end" },
        // clang-format off
        { "\xe2\x82" "A", false, "a sequence cut short by another character" },
        // clang-format on
        { "\xff", false, "a byte UTF-8 never holds" },
    };

    for (const auto& [bytes, taken, label] : cases)
        EXPECT_EQ (isShortestFormUtf8 (bytes.data(), bytes.size()), taken) << label;
}
