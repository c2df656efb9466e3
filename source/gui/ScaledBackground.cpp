#include "gui/ScaledBackground.h"

namespace
{
    // Rows of physical pixels drawn at a time.
    constexpr int bandHeight = 32;
} // namespace

ScaledBackground::ScaledBackground (juce::Image pictureToDraw)
    : picture (std::move (pictureToDraw))
{
}

ScaledBackground::ScaledBackground (const void* pngData, int pngSize)
    : data (pngData)
    , dataSize (pngSize)
{
}

void ScaledBackground::draw (juce::Graphics& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = juce::roundToInt ((float) width * scale);
    const auto pixelHeight = juce::roundToInt ((float) height * scale);

    if (scaled.getWidth() != pixelWidth || scaled.getHeight() != pixelHeight)
        rescale (pixelWidth, pixelHeight);

    if (! scaled.isValid())
        return;

    // In bands, each drawn only where it is repainted: drawImage builds an edge table over the whole image it draws
    // before cutting it down to the repainted rectangles, which costs more than copying a few small ones.
    const auto toArea = juce::AffineTransform::scale ((float) width / (float) pixelWidth, (float) height / (float) pixelHeight);

    for (int top = 0; top < pixelHeight; top += bandHeight)
    {
        const juce::Rectangle<int> band (0, top, pixelWidth, juce::jmin (bandHeight, pixelHeight - top));

        if (g.clipRegionIntersects (band.toFloat().transformedBy (toArea).getSmallestIntegerContainer()))
            g.drawImageTransformed (scaled.getClippedImage (band),
                juce::AffineTransform::translation (0.0f, (float) top).followedBy (toArea));
    }
}

juce::Image ScaledBackground::decode() const
{
    if (picture.isValid() || data == nullptr)
        return picture;

    // Not kept here: once scaled, only the image cache holds the full-size picture, and only for a while.
    return juce::ImageCache::getFromMemory (data, dataSize);
}

void ScaledBackground::rescale (int pixelWidth, int pixelHeight)
{
    // Embedded pictures are scaled once per size for the whole process: editors opened again, or of other
    // instances, take the scaled copy from the image cache for as long as it keeps it.
    const auto cacheKey = data == nullptr ? 0
                                          : (juce::String ("ScaledBackground ") + juce::String::toHexString ((juce::pointer_sized_int) data)
                                              + " " + juce::String (pixelWidth) + "x" + juce::String (pixelHeight))
                                                .hashCode64();

    if (cacheKey != 0)
        if (auto cached = juce::ImageCache::getFromHashCode (cacheKey); cached.isValid())
        {
            scaled = cached;
            return;
        }

    const auto source = decode();

    if (! source.isValid() || pixelWidth <= 0 || pixelHeight <= 0)
    {
        scaled = {};
        return;
    }

    // Drawn as a paint would draw it, so the picture is the same, only made once.
    scaled = juce::Image (source.getFormat(), pixelWidth, pixelHeight, true);
    {
        juce::Graphics g (scaled);
        g.drawImage (source, juce::Rectangle<float> ((float) pixelWidth, (float) pixelHeight),
            juce::RectanglePlacement::stretchToFit, false);
    }

    if (cacheKey != 0)
        juce::ImageCache::addImageToCache (scaled, cacheKey);
}
