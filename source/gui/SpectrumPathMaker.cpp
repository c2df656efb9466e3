#include "gui/SpectrumPathMaker.h"

#include <cmath>

namespace
{
constexpr float log10OfLowestFrequency = 1.30103f; // 20 Hz
constexpr float decadesShown = 3.0f; // up to 20 kHz
} // namespace

void SpectrumPathMaker::makePath (juce::Path& path, const std::vector<float>& frameDecibels,
                                  juce::Rectangle<float> area, float binWidth, float floorDecibels)
{
    const auto width = area.getWidth();
    const auto height = area.getHeight();
    const auto toY = [&] (float decibels) { return height + (decibels - floorDecibels) * (area.getY() - height) / -floorDecibels; };

    path.clear();

    if (frameDecibels.empty())
        return;

    path.preallocateSpace (3 * ((int) frameDecibels.size() / 2 + 1));
    path.startNewSubPath (0.0f, toY (frameDecibels[0]));

    for (size_t bin = 1; bin < frameDecibels.size(); bin += 2)
    {
        const auto x = std::floor ((std::log10 ((float) bin * binWidth) - log10OfLowestFrequency) / decadesShown * width);
        const auto y = toY (frameDecibels[bin]);

        if (std::isfinite (x) && std::isfinite (y))
            path.lineTo (x, y);
    }
}
