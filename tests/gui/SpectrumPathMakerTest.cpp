#include "gui/SpectrumPathMaker.h"

#include "SpectrumTestSignals.h"

#include <gtest/gtest.h>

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

TEST (SpectrumPathMaker, StartsAtBinZeroThenDrawsEveryOddBinOnALogarithmicAxis)
{
    juce::Path path;
    SpectrumPathMaker::makePath (path, flatFrame (-20.0f), traceArea, binWidth44k1, floorDecibels);
    const auto points = pointsOf (path);

    ASSERT_EQ (points.size(), 1u + (size_t) fftSize / 4);
    EXPECT_EQ (points.front().x, 0.0f);

    struct Case
    {
        int bin;
        float x;
    };

    // x = floor ((log10 (bin * 21.533 Hz) - log10 20) / 3 * width); 20 kHz lies at the full width.
    for (auto c : { Case { 1, 1.0f }, Case { 3, 27.0f }, Case { 47, 91.0f }, Case { 929, 161.0f }, Case { 1023, 163.0f } })
        EXPECT_EQ (points[(size_t) (c.bin + 1) / 2].x, c.x) << "bin " << c.bin;

    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE (points[i].x, points[i - 1].x);
}

TEST (SpectrumPathMaker, LeavesOutPointsWithoutFiniteCoordinates)
{
    auto frame = flatFrame (-20.0f);
    frame[5] = std::numeric_limits<float>::quiet_NaN();
    frame[7] = std::numeric_limits<float>::infinity();

    juce::Path path;
    SpectrumPathMaker::makePath (path, frame, traceArea, binWidth44k1, floorDecibels);
    const auto points = pointsOf (path);

    ASSERT_EQ (points.size(), (size_t) fftSize / 4 - 1);
    EXPECT_EQ (points[2].x, 27.0f) << "bin 3 connects straight to bin 9";
    EXPECT_EQ (points[3].x, 52.0f);

    // Before any preparation the rate is 0: no bin has a place on the axis, only the starting point remains.
    SpectrumPathMaker::makePath (path, frame, traceArea, 0.0f, floorDecibels);
    EXPECT_EQ (pointsOf (path).size(), 1u);
}
