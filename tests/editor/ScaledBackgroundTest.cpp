/*
 * Compares what ScaledBackground paints with a reference that stretches the whole embedded picture
 * on each paint. The helpers paint into off-screen images that start transparent, so a pixel with
 * zero alpha is one that nothing touched. The tests cover display scales of 1 and 2, a clip of
 * separate small areas, reuse of the scaled copy, told by the address of its pixels, and a
 * background that has no picture.
 */
#include "gui/ScaledBackground.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    constexpr int panelWidth = 1250;
    constexpr int panelHeight = 338;

    // The loops cover the size of a, so b must be at least as large. Alpha is left out: equal
    // colours give 0 whatever their opacity.
    int largestChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                    std::abs (p.getBlue() - q.getBlue()));
            }

        return largest;
    }

    // Paints in logical coordinates onto physical pixels: 1250 by 338 at scale 2 gives an image of
    // 2500 by 676, while the paint function still works in 1250 by 338.
    juce::Image paintedWith (const std::function<void (juce::Graphics&)>& paint, int width, int height, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    const juce::Image& embeddedPicture()
    {
        static const auto picture = juce::ImageCache::getFromMemory (BinaryData::CorvanLimitBackground_switch_off_png,
            BinaryData::CorvanLimitBackground_switch_off_pngSize);
        return picture;
    }

    // What a paint that stretches the whole picture every time draws.
    juce::Image stretchedEveryPaint (int width, int height, float scale = 1.0f)
    {
        return paintedWith ([&] (juce::Graphics& g) { g.drawImage (embeddedPicture(), juce::Rectangle<float> ((float) width, (float) height),
                                                          juce::RectanglePlacement::stretchToFit, false); },
            width, height, scale);
    }
} // namespace

TEST (ScaledBackground, DrawsTheSamePictureAsStretchingItOnEveryPaint)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        ScaledBackground background (BinaryData::CorvanLimitBackground_switch_off_png,
            BinaryData::CorvanLimitBackground_switch_off_pngSize);
        const auto drawn = paintedWith ([&] (juce::Graphics& g) { background.draw (g, panelWidth, panelHeight); },
            panelWidth, panelHeight, scale);

        // The copy is held in physical pixels, so at scale 2 it must be 2500 by 676; one of 1250
        // by 338 would be enlarged again when drawn.
        EXPECT_EQ (background.getScaledPicture().getWidth(), juce::roundToInt (panelWidth * scale));
        EXPECT_EQ (background.getScaledPicture().getHeight(), juce::roundToInt (panelHeight * scale));
        // One step per channel is allowed for rounding between the two ways of drawing.
        EXPECT_LE (largestChannelDifference (drawn, stretchedEveryPaint (panelWidth, panelHeight, scale)), 1) << scale;
    }
}

// A repaint of a few small areas draws the picture only there, with the same pixels.
TEST (ScaledBackground, RepaintsOfSmallAreasDrawTheSamePixelsThere)
{
    ScaledBackground background (BinaryData::CorvanLimitBackground_switch_off_png,
        BinaryData::CorvanLimitBackground_switch_off_pngSize);
    juce::RectangleList<int> areas;
    areas.add ({ 77, 39, 18, 247 });
    areas.add ({ 506, 168, 125, 45 });
    areas.add ({ 1161, 300, 60, 38 });

    juce::Image drawn (juce::Image::ARGB, panelWidth, panelHeight, true);
    {
        // The region list becomes the context's initial clip, as in a repaint of several separate
        // areas at once. The block ends both contexts before the image is read.
        juce::LowLevelGraphicsSoftwareRenderer context (drawn, {}, areas);
        juce::Graphics g (context);
        background.draw (g, panelWidth, panelHeight);
    }

    const auto reference = stretchedEveryPaint (panelWidth, panelHeight);
    // Counting gives one message per kind of failure instead of up to 422,500, one for each pixel.
    int outside = 0, differing = 0;

    for (int y = 0; y < panelHeight; ++y)
        for (int x = 0; x < panelWidth; ++x)
        {
            if (! areas.containsPoint ({ x, y }))
                outside += drawn.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
            else if (largestChannelDifference (drawn.getClippedImage ({ x, y, 1, 1 }), reference.getClippedImage ({ x, y, 1, 1 })) > 1)
                ++differing;
        }

    EXPECT_EQ (outside, 0);
    EXPECT_EQ (differing, 0);
}

TEST (ScaledBackground, DecodesWhenFirstDrawnAndScalesOncePerSize)
{
    ScaledBackground background (BinaryData::CorvanLimitBackground_no_switch_png,
        BinaryData::CorvanLimitBackground_no_switch_pngSize);
    EXPECT_FALSE (background.getScaledPicture().isValid());

    // Returns the address of the scaled copy's pixels as its identity: the same address after a
    // second draw shows that the copy was reused.
    const auto draw = [&] (int width, int height) {
        paintedWith ([&] (juce::Graphics& g) { background.draw (g, width, height); }, width, height);
        return juce::Image::BitmapData (background.getScaledPicture(), juce::Image::BitmapData::readOnly).data;
    };

    const auto* first = draw (panelWidth, panelHeight);
    EXPECT_EQ (draw (panelWidth, panelHeight), first) << "scaled again for the same size";

    draw (600, 200);
    EXPECT_EQ (background.getScaledPicture().getBounds(), juce::Rectangle<int> (600, 200));

    // Another editor's background of the same picture and size shares the scaled copy.
    ScaledBackground other (BinaryData::CorvanLimitBackground_no_switch_png, BinaryData::CorvanLimitBackground_no_switch_pngSize);
    paintedWith ([&] (juce::Graphics& g) { other.draw (g, panelWidth, panelHeight); }, panelWidth, panelHeight);
    // By now the first background has moved on to its 600 by 200 copy, so the match relies on the
    // panel-sized one outliving that change. The pointer is compared, not read through.
    EXPECT_EQ (juce::Image::BitmapData (other.getScaledPicture(), juce::Image::BitmapData::readOnly).data, first);
}

TEST (ScaledBackground, WithoutAPictureDrawsNothing)
{
    for (auto* background : { new ScaledBackground(), new ScaledBackground (juce::Image()) })
    {
        // Elements of an initialiser list can't be moved from, so it holds raw pointers and each
        // is taken over at the start of its turn.
        const std::unique_ptr<ScaledBackground> owned (background);
        const auto drawn = paintedWith ([&] (juce::Graphics& g) { background->draw (g, 40, 20); }, 40, 20);
        EXPECT_EQ (drawn.getPixelAt (10, 10).getAlpha(), 0);
        EXPECT_FALSE (background->getScaledPicture().isValid());
    }
}
