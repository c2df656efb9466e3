#include "MeterProbes.h"
#include "gui/VUMeter.h"

#include <gtest/gtest.h>

using namespace imageprobes;
using namespace meterprobes;

namespace
{
    class VUMeterTest : public ::testing::Test
    {
    protected:
        Levels levels;
        VUMeter meter { levels.left, levels.right };

        void setSize (int width, int height) { meter.setSize (width, height); }

        // Middle columns of the two bars, which take 14 % of the width at each edge.
        int leftBarX() const { return (int) (0.07f * (float) meter.getWidth()); }
        int rightBarX() const { return (int) (0.93f * (float) meter.getWidth()); }

        // Where the bar's middle column begins, from its inked length: antialiasing spreads the top edge over a
        // row, so the edge is measured by coverage, to a fraction of a pixel.
        static float barTop (const juce::Image& image, int x)
        {
            float length = 0.0f;

            for (int y = 0; y < image.getHeight(); ++y)
                length += image.getPixelAt (x, y).getFloatAlpha();

            return (float) image.getHeight() - length;
        }

        // The bar's top, for a meter value given in decibels below full scale.
        float expectedTop (float meterValue) const { return meterValue / 100.0f * (float) meter.getHeight(); }

        void expectTops (const juce::Image& image, float left, float right)
        {
            EXPECT_NEAR (barTop (image, leftBarX()), left, 0.5f) << "left";
            EXPECT_NEAR (barTop (image, rightBarX()), right, 0.5f) << "right";
        }
    };
} // namespace

TEST_F (VUMeterTest, LevelsSettleAtWholeDecibelsBelowFullScale)
{
    setSize (inputMeterBounds.getWidth(), inputMeterBounds.getHeight());

    for (const auto& c : settledLevelCases)
    {
        SCOPED_TRACE (c.name);
        levels.set (c.level, c.level);
        auto image = paintTimes (meter, settlingPaints);
        expectTops (image, expectedTop (c.settledValue), expectedTop (c.settledValue));
    }
}

TEST_F (VUMeterTest, SilenceLeavesNothingDrawn)
{
    setSize (outputMeterBounds.getWidth(), outputMeterBounds.getHeight());
    levels.set (0.0f, std::numeric_limits<float>::quiet_NaN());
    auto image = paintTimes (meter, settlingPaints);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_F (VUMeterTest, ChannelsAreMeteredApart)
{
    setSize (outputMeterBounds.getWidth(), outputMeterBounds.getHeight());
    levels.set (1.0f, 0.1f);
    auto image = paintTimes (meter, settlingPaints);
    expectTops (image, 0.0f, expectedTop (20.0f));

    // Between the bars the meter draws nothing, so the slider and background behind it show.
    for (int y = 0; y < image.getHeight(); ++y)
        ASSERT_EQ (image.getPixelAt (meter.getWidth() / 2, y).getAlpha(), 0) << y;
}

TEST_F (VUMeterTest, HalfScaleSettlesWithTheBarTopAt18Of300)
{
    setSize (100, 300);
    levels.set (0.5f, 0.5f);

    // From the fresh meter's full scale towards -6 dB in five even steps of 1.2 dB.
    for (auto top : { 3.6f, 7.2f, 10.8f, 14.4f })
        expectTops (paint (meter), top, top);

    // Settled on a whole row: nothing above row 18, all of it from there down.
    for (int i = 0; i < 2; ++i)
    {
        auto settled = paint (meter);

        for (auto x : { leftBarX(), rightBarX() })
        {
            EXPECT_EQ (settled.getPixelAt (x, 17).getAlpha(), 0) << x;
            EXPECT_EQ (settled.getPixelAt (x, 18).getAlpha(), 255) << x;
            EXPECT_FLOAT_EQ (barTop (settled, x), 18.0f) << x;
        }
    }
}

TEST_F (VUMeterTest, StepsMoveAFifthOfTheWayPerPaint)
{
    setSize (100, 300);

    // A fresh meter shows full scale and falls to silence over five paints.
    levels.set (0.0f, 0.0f);
    for (auto value : { 20.0f, 40.0f, 60.0f, 80.0f, 100.0f })
        expectTops (paint (meter), expectedTop (value), expectedTop (value));

    levels.set (1.0f, 1.0f);
    for (auto value : { 80.0f, 60.0f, 40.0f, 20.0f, 0.0f })
        expectTops (paint (meter), expectedTop (value), expectedTop (value));

    // A target that changes at every paint restarts the ramp from where the bar stands.
    levels.set (0.0f, 0.0f);
    expectTops (paint (meter), expectedTop (20.0f), expectedTop (20.0f));
    levels.set (juce::Decibels::decibelsToGain (-50.0f), 1.0f);
    expectTops (paint (meter), expectedTop (26.0f), expectedTop (16.0f));
}

TEST_F (VUMeterTest, AboveFullScaleFallsBackFromItsOwnValue)
{
    setSize (100, 300);
    levels.set (2.0f, 2.0f); // +6 dB: the meter value goes to -6, drawn as full scale
    expectTops (paintTimes (meter, settlingPaints), 0.0f, 0.0f);

    levels.set (0.5f, 0.5f); // -6 dB: the ramp runs from -6 to 6, visible only once it passes 0
    for (auto value : { 0.0f, 0.0f, 1.2f, 3.6f, 6.0f })
        expectTops (paint (meter), expectedTop (value), expectedTop (value));
}

TEST_F (VUMeterTest, FullBarsRunGreenToYellowToRed)
{
    setSize (100, 100);
    levels.set (1.0f, 1.0f);
    auto image = paintTimes (meter, settlingPaints);

    const juce::Colour green { 0xff008000 }, yellow { 0xffffff00 }, red { 0xffff0000 };

    // Green at the bottom edge to yellow at y = 25, yellow to red at y = 12.5, red above.
    auto colourAtRow = [&] (int y) {
        const auto centre = (float) y + 0.5f;

        if (centre >= 25.0f)
            return green.interpolatedWith (yellow, (100.0f - centre) / 75.0f);

        return yellow.interpolatedWith (red, juce::jlimit (0.0f, 1.0f, (25.0f - centre) / 12.5f));
    };

    // The software renderer samples gradients a little off the pixel centre, hence the tolerance.
    for (auto y : { 99, 90, 62, 40, 26, 25, 24, 20, 18, 13, 12, 8, 3 })
    {
        EXPECT_TRUE (isNear (image.getPixelAt (leftBarX(), y), colourAtRow (y), 6))
            << "left, row " << y << ": " << image.getPixelAt (leftBarX(), y).toDisplayString (true);
        EXPECT_TRUE (isNear (image.getPixelAt (rightBarX(), y), colourAtRow (y), 6))
            << "right, row " << y << ": " << image.getPixelAt (rightBarX(), y).toDisplayString (true);
    }
}

TEST_F (VUMeterTest, ColourZonesStayAtTheirHeightsWhateverTheLevel)
{
    setSize (100, 100);
    levels.set (0.5f, 0.1f); // tops at 6 and 20: the left bar reaches into the red, the right one only yellow
    auto image = paintTimes (meter, settlingPaints);

    EXPECT_TRUE (isNear (image.getPixelAt (leftBarX(), 8), juce::Colour (0xffff0000)))
        << image.getPixelAt (leftBarX(), 8).toDisplayString (true);
    EXPECT_TRUE (isNear (image.getPixelAt (rightBarX(), 25), juce::Colour (0xffffff00)))
        << image.getPixelAt (rightBarX(), 25).toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (rightBarX(), 19).getAlpha(), 0);
}
