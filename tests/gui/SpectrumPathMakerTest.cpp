#include "gui/SpectrumPathMaker.h"

#include "SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace spectrum_test;

namespace
{
    // The editor's trace area at scale 1, and the bin width at 44.1 kHz.
    const juce::Rectangle<float> traceArea { 45.0f, 16.0f, 161.0f, 164.0f };
    constexpr float binWidth44k1 = (float) (44100.0 / fftSize);

    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;

        for (juce::Path::Iterator it (path); it.next();)
            points.emplace_back (it.x1, it.y1);

        return points;
    }

    std::vector<float> flatFrame (float decibels)
    {
        return std::vector<float> ((size_t) fftSize / 2, decibels);
    }

    // The odd bins' column on the axis: x = floor ((log10 (bin * 21.533 Hz) - log10 20) / 3 * width).
    float columnOf (int bin)
    {
        return std::floor ((std::log10 ((float) bin * binWidth44k1) - std::log10 (20.0f)) / 3.0f * traceArea.getWidth());
    }
} // namespace

TEST (SpectrumPathMaker, MapsLevelsFromTheFloorAtTheAreaHeightToZeroAtItsTop)
{
    struct Case
    {
        float decibels, y;
    };

    for (auto c : { Case { floorDecibels, 164.0f }, Case { 0.0f, 16.0f }, Case { -24.0f, 90.0f }, Case { 6.0f, -2.5f } })
    {
        SCOPED_TRACE (c.decibels);
        juce::Path path;
        SpectrumPathMaker::makePath (path, flatFrame (c.decibels), traceArea, binWidth44k1, floorDecibels);

        for (auto point : pointsOf (path))
            ASSERT_FLOAT_EQ (point.y, c.y);
    }
}

TEST (SpectrumPathMaker, StartsAtBinZeroThenDrawsTheOddBinsOnALogarithmicAxis)
{
    juce::Path path;
    SpectrumPathMaker::makePath (path, flatFrame (-20.0f), traceArea, binWidth44k1, floorDecibels);
    const auto points = pointsOf (path);
    EXPECT_EQ (points.front().x, 0.0f);

    // A flat frame: one point for each column that an odd bin falls in; 20 kHz lies at the full width.
    std::vector<float> columns;

    for (int bin = 1; bin < fftSize / 2; bin += 2)
    {
        const auto column = columnOf (bin);

        if (columns.empty() || column != columns.back())
            columns.push_back (column);
    }

    ASSERT_EQ (points.size(), 1 + columns.size());

    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ (points[i + 1].x, columns[i]);

    for (auto x : { 1.0f, 27.0f, 91.0f, 161.0f, 163.0f })
        EXPECT_NE (std::find (columns.begin(), columns.end(), x), columns.end()) << x;
}

// Where many bins share a column, the line enters at the first bin's level, spans the column's highest and lowest
// levels and leaves from the last bin's, in at most four points: the same picture as one point per bin.
TEST (SpectrumPathMaker, EachColumnKeepsItsFirstHighestLowestAndLastLevel)
{
    auto frame = flatFrame (-20.0f);

    for (size_t bin = 1; bin < frame.size(); bin += 2)
        frame[bin] = -40.0f + (float) ((bin * 7919) % 37);

    juce::Path path;
    SpectrumPathMaker::makePath (path, frame, traceArea, binWidth44k1, floorDecibels);
    const auto points = pointsOf (path);
    const auto toY = [] (float decibels) { return traceArea.getHeight() + (decibels - floorDecibels) * (traceArea.getY() - traceArea.getHeight()) / -floorDecibels; };

    for (int bin = 1; bin < fftSize / 2;)
    {
        const auto x = columnOf (bin);
        std::vector<float> levels;

        for (; bin < fftSize / 2 && columnOf (bin) == x; bin += 2)
            levels.push_back (toY (frame[(size_t) bin]));

        std::vector<float> drawn;

        for (const auto& point : points)
            if (point.x == x && &point != &points.front())
                drawn.push_back (point.y);

        SCOPED_TRACE (testing::Message() << "column " << x);
        ASSERT_FALSE (drawn.empty());
        EXPECT_LE (drawn.size(), 4u);
        EXPECT_FLOAT_EQ (drawn.front(), levels.front());
        EXPECT_FLOAT_EQ (drawn.back(), levels.back());
        EXPECT_FLOAT_EQ (*std::min_element (drawn.begin(), drawn.end()), *std::min_element (levels.begin(), levels.end()));
        EXPECT_FLOAT_EQ (*std::max_element (drawn.begin(), drawn.end()), *std::max_element (levels.begin(), levels.end()));
    }

    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE (points[i].x, points[i - 1].x);
}

TEST (SpectrumPathMaker, LeavesOutPointsWithoutFiniteCoordinates)
{
    auto frame = flatFrame (-20.0f);
    frame[5] = std::numeric_limits<float>::quiet_NaN();
    frame[7] = std::numeric_limits<float>::infinity();

    juce::Path flat, path;
    SpectrumPathMaker::makePath (flat, flatFrame (-20.0f), traceArea, binWidth44k1, floorDecibels);
    SpectrumPathMaker::makePath (path, frame, traceArea, binWidth44k1, floorDecibels);
    const auto points = pointsOf (path);

    // Bins 5 and 7 have columns of their own, which go with them.
    ASSERT_EQ (points.size(), pointsOf (flat).size() - 2);
    EXPECT_EQ (points[2].x, 27.0f) << "bin 3 connects straight to bin 9";
    EXPECT_EQ (points[3].x, 52.0f);

    // Before any preparation the rate is 0: no bin has a place on the axis, only the starting point remains.
    SpectrumPathMaker::makePath (path, frame, traceArea, 0.0f, floorDecibels);
    EXPECT_EQ (pointsOf (path).size(), 1u);
}
