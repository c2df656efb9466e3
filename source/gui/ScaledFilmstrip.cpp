/*
 * Draws single frames of a filmstrip through two levels of reuse. drawFrame works out the size in
 * physical pixels and looks in its own scaledFrames; for a frame not there yet it calls
 * scaleFrame, which asks the process-wide image cache before it scales anything. A change of size
 * empties scaledFrames, so the list never mixes sizes.
 */
#include "gui/ScaledFilmstrip.h"

ScaledFilmstrip::ScaledFilmstrip (const void* pngData, int pngSize)
    : strip (juce::ImageCache::getFromMemory (pngData, pngSize))
    , data (pngData)
    , frameSide (strip.getWidth())
{
}

int ScaledFilmstrip::getNumFrames() const
{
    // A strip 128 wide and 1280 high has 10 frames; an image that failed to load has width 0 and
    // so none.
    return frameSide > 0 ? strip.getHeight() / frameSide : 0;
}

void ScaledFilmstrip::drawFrame (juce::Graphics& g, int frame, int width, int height)
{
    if (! isValid() || frame < 0 || frame >= getNumFrames() || width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = juce::roundToInt ((float) width * scale);
    const auto pixelHeight = juce::roundToInt ((float) height * scale);

    if (pixelWidth != scaledWidth || pixelHeight != scaledHeight)
    {
        scaledWidth = pixelWidth;
        scaledHeight = pixelHeight;
        scaledFrames.assign ((size_t) getNumFrames(), {});
    }

    auto& scaled = scaledFrames[(size_t) frame];

    if (! scaled.isValid())
        scaled = scaleFrame (frame, pixelWidth, pixelHeight);

    // The transform cancels the display scale: at 1.5, an area 60 wide has a copy 90 wide, drawn
    // at 60 / 90, so pixels map one to one.
    if (scaled.isValid())
        g.drawImageTransformed (scaled, juce::AffineTransform::scale ((float) width / (float) pixelWidth,
                                            (float) height / (float) pixelHeight));
}

juce::Image ScaledFilmstrip::scaleFrame (int frame, int pixelWidth, int pixelHeight) const
{
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return {};

    // The data address tells one embedded strip from another.
    const auto cacheKey = (juce::String ("ScaledFilmstrip ") + juce::String::toHexString ((juce::pointer_sized_int) data)
                           + " " + juce::String (frame) + " " + juce::String (pixelWidth) + "x" + juce::String (pixelHeight))
                              .hashCode64();

    if (auto cached = juce::ImageCache::getFromHashCode (cacheKey); cached.isValid())
        return cached;

    // Drawn over transparency as a paint would draw it over the background, so that drawing the scaled copy blends
    // the same pixels.
    juce::Image scaled (juce::Image::ARGB, pixelWidth, pixelHeight, true);
    {
        juce::Graphics g (scaled);
        // Frames lie one below the other: with a side of 128, frame 3 starts at row 384.
        g.drawImage (strip, 0, 0, pixelWidth, pixelHeight, 0, frame * frameSide, frameSide, frameSide);
    }

    juce::ImageCache::addImageToCache (scaled, cacheKey);
    return scaled;
}
