/*
 * Paints the meter at its section size and measures the white bar of each channel along one pixel
 * row. The meter moves a step with every paint, so the tests either paint until the levels have
 * settled or check one step per paint. Values count decibels below full scale from 0 to 100, so a
 * larger value means a shorter bar.
 */
#include "MeterProbes.h"
#include "gui/HorizontalVUMeter.h"

#include <gtest/gtest.h>

using namespace imageprobes;
using namespace meterprobes;

namespace
{
    const juce::Colour track { 0xff2e303c };
    const juce::Colour bar { 0xffffffff };

    // At the section's meter size (300 x 14): the left channel's track covers rows 0 to 5.6, the right
    // channel's rows 8.4 to 14; rows 6 and 7 stay clear.
    constexpr int leftRow = 2;
    constexpr int rightRow = 11;

    class HorizontalVUMeterTest : public ::testing::Test
    {
    protected:
        HorizontalVUMeterTest() { meter.setSize (sectionMeterBounds.getWidth(), sectionMeterBounds.getHeight()); }

        // Must stay ahead of the meter, whose initialiser uses both of its channels.
        Levels levels;
        HorizontalVUMeter meter { levels.left, levels.right };

        // Length of the white bar from the left edge along the row.
        static int barLength (const juce::Image& image, int row)
        {
            // Counting stops at the first pixel that is not white, so the result is also the
            // column where the track begins.
            int x = 0;

            while (x < image.getWidth() && isNear (image.getPixelAt (x, row), bar, 8))
                ++x;

            return x;
        }

        int expectedLength (float meterValue) const
        {
            // At 300 pixels, value 0 gives 300, value 6 gives 282, value 20 gives 240 and value
            // 100 gives 0.
            return juce::roundToInt ((1.0f - meterValue / 100.0f) * (float) meter.getWidth());
        }
    };
} // namespace

TEST_F (HorizontalVUMeterTest, LevelsSettleAtWholeDecibelsBelowFullScale)
{
    for (const auto& c : settledLevelCases)
    {
        SCOPED_TRACE (c.name);
        levels.set (c.level, c.level);
        auto image = paintTimes (meter, settlingPaints);
        EXPECT_EQ (barLength (image, leftRow), expectedLength (c.settledValue));
        EXPECT_EQ (barLength (image, rightRow), expectedLength (c.settledValue));
    }
}

TEST_F (HorizontalVUMeterTest, BarsGrowOverDarkTracksWithTheMiddleClear)
{
    // 0.5 is about 6 dB below full scale and 0.1 is 20 dB below.
    levels.set (0.5f, 0.1f);
    auto image = paintTimes (meter, settlingPaints);

    EXPECT_EQ (barLength (image, leftRow), 282);
    EXPECT_EQ (barLength (image, rightRow), 240);

    for (auto row : { 0, 4, 9, 13 })
    {
        const auto length = row < 7 ? 282 : 240;
        EXPECT_TRUE (isNear (image.getPixelAt (length - 1, row), bar)) << row;
        EXPECT_TRUE (isNear (image.getPixelAt (length, row), track)) << row;
        EXPECT_TRUE (isNear (image.getPixelAt (299, row), track)) << row;
    }

    for (auto row : { 6, 7 })
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, row).getAlpha(), 0) << x << ", " << row;
}

TEST_F (HorizontalVUMeterTest, SilenceShowsOnlyTheTracks)
{
    // A NaN level must look like silence and not disturb the bar.
    levels.set (0.0f, std::numeric_limits<float>::quiet_NaN());
    auto image = paintTimes (meter, settlingPaints);

    for (auto row : { leftRow, rightRow })
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_TRUE (isNear (image.getPixelAt (x, row), track)) << x << ", " << row;
}

TEST_F (HorizontalVUMeterTest, StepsMoveAFifthOfTheWayPerPaint)
{
    // The first paint already shows 20, so the meter starts from a full bar. The steps are equal,
    // a fifth of the whole range each: 240, 180, 120, 60 and 0 pixels.
    levels.set (0.0f, 1.0f);
    for (auto value : { 20.0f, 40.0f, 60.0f, 80.0f, 100.0f })
        EXPECT_EQ (barLength (paint (meter), leftRow), expectedLength (value));

    levels.set (1.0f, 1.0f);
    for (auto value : { 80.0f, 60.0f, 40.0f, 20.0f, 0.0f })
    {
        // One image serves both rows, because a second paint would move the bars another step.
        auto image = paint (meter);
        EXPECT_EQ (barLength (image, leftRow), expectedLength (value));
        EXPECT_EQ (barLength (image, rightRow), 300);
    }
}
