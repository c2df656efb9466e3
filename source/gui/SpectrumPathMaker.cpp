/*
 * Thins a frame of decibels to a line with at most four points added per pixel column. makePath
 * maps bins to whole-pixel x values, gathers neighbours with the same x in a ColumnPoints and
 * appends it when x changes. This relies on x never decreasing as the bins rise.
 */
#include "gui/SpectrumPathMaker.h"

#include <cmath>

namespace
{
    constexpr float log10OfLowestFrequency = 1.30103f; // 20 Hz
    constexpr float decadesShown = 3.0f; // up to 20 kHz

    // The points of one pixel column, in the order the bins give them: the line enters at the first, reaches the
    // column's highest and lowest and leaves from the last, so these four draw what all of them draw.
    class ColumnPoints
    {
    public:
        bool isEmpty() const noexcept { return count == 0; }
        float getX() const noexcept { return first.x; }

        void add (juce::Point<float> point, int order) noexcept
        {
            if (count++ == 0)
            {
                first = highest = lowest = last = point;
                highestOrder = lowestOrder = order;
                return;
            }

            // y grows downwards, so the highest point has the smallest y; on a tie the earlier bin
            // stays.
            if (point.y < highest.y)
            {
                highest = point;
                highestOrder = order;
            }

            if (point.y > lowest.y)
            {
                lowest = point;
                lowestOrder = order;
            }

            last = point;
        }

        void appendTo (juce::Path& path) const
        {
            const auto& [between1, between2] = highestOrder < lowestOrder ? std::pair { highest, lowest } : std::pair { lowest, highest };

            for (const auto& point : { first, between1, between2, last })
                if (point != path.getCurrentPosition())
                    path.lineTo (point);
        }

    private:
        juce::Point<float> first, highest, lowest, last;
        int highestOrder = 0, lowestOrder = 0, count = 0;
    };
} // namespace

void SpectrumPathMaker::makePath (juce::Path& path, const std::vector<float>& frameDecibels,
    juce::Rectangle<float> area, float binWidth, float floorDecibels)
{
    const auto width = area.getWidth();
    const auto height = area.getHeight();
    // With the area's top at 10, its height 300 and a floor of -48 dB, -48 dB gives 300, -24 dB
    // gives 155 and 0 dB gives 10.
    const auto toY = [&] (float decibels) { return height + (decibels - floorDecibels) * (area.getY() - height) / -floorDecibels; };

    path.clear();

    if (frameDecibels.empty())
        return;

    path.preallocateSpace (3 * 4 * ((int) std::ceil (width) + 2));
    path.startNewSubPath (0.0f, toY (frameDecibels[0]));
    ColumnPoints column;

    for (size_t bin = 1; bin < frameDecibels.size(); bin += 2)
    {
        // At 23.44 Hz per bin and a width of 600, bin 1 falls at about 13.8 and goes to column 13.
        const auto x = std::floor ((std::log10 ((float) bin * binWidth) - log10OfLowestFrequency) / decadesShown * width);
        const auto y = toY (frameDecibels[bin]);

        // A bin width of zero, for one, sends the logarithm to minus infinity, which must not
        // reach the path.
        if (! (std::isfinite (x) && std::isfinite (y)))
            continue;

        if (! column.isEmpty() && column.getX() != x)
        {
            column.appendTo (path);
            column = {};
        }

        column.add ({ x, y }, (int) bin);
    }

    // The loop appends a column only when the next one begins, so the last is still pending here.
    if (! column.isEmpty())
        column.appendTo (path);
}
