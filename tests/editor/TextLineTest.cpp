/*
 * Checks the box that text gets when it is centred on a line thinner than its font, first as plain
 * arithmetic and then by painting. The painting tests compare drawTextOnLine with drawFittedText
 * on the thin line itself: the pixels must agree under a full clip and differ under a clip that
 * misses the line.
 */
#include "gui/TextLine.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

namespace
{
    struct BoxCase
    {
        int lineY, lineHeight;
        float fontHeight;
        int boxY, boxHeight;
    };

    juce::Image paintedText (const std::function<void (juce::Graphics&)>& paint, juce::Rectangle<int> clip)
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        paint (g);
        return image;
    }

    // Any alpha above zero counts, so the faint antialiased edges of glyphs are included.
    int inkedPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return count;
    }

    // Covers rows 19 and 20, so its centre is the middle of the 40-pixel-high image.
    const juce::Rectangle<int> twoPixelLine { 10, 19, 180, 2 };
} // namespace

TEST (TextLine, BoxGrowsEvenlyAboutTheLineToTheFontsHeight)
{
    // Both sides grow by the same whole number of pixels, rounded up. A line at 88 of height 2
    // lacks 13 pixels for a font of 15, so it gains 7 above and 7 below: top 81, height 16. The
    // last line is already tall enough and stays as it is.
    const BoxCase cases[] = {
        { 88, 2, 15.0f, 81, 16 },
        { 184, 2, 13.0f, 178, 14 },
        { 19, 4, 15.0f, 13, 16 },
        { 336, 11, 13.0f, 335, 13 },
        { 336, 11, 15.0f, 334, 15 },
        { 10, 20, 15.0f, 10, 20 },
    };

    for (const auto& c : cases)
    {
        const auto box = textBoxOnLine ({ 5, c.lineY, 60, c.lineHeight }, c.fontHeight);
        EXPECT_EQ (box, juce::Rectangle<int> (5, c.boxY, 60, c.boxHeight)) << c.lineY << " " << c.fontHeight;
        EXPECT_GE ((float) box.getHeight(), c.fontHeight);
    }
}

TEST (TextLine, TextLandsOnTheSamePixelsAsWhenCentredOnTheLine)
{
    const auto everything = juce::Rectangle<int> (200, 40);
    const auto onLine = paintedText ([] (juce::Graphics& g) { g.drawFittedText ("Thresh -6.0 dB", twoPixelLine, juce::Justification::centred, 1); }, everything);
    const auto inBox = paintedText ([] (juce::Graphics& g) { drawTextOnLine (g, "Thresh -6.0 dB", twoPixelLine, juce::Justification::centred); }, everything);

    // Two empty images would also be equal, so there must be ink first.
    EXPECT_GT (inkedPixels (inBox, everything), 0);
    EXPECT_TRUE (imageprobes::samePixels (onLine, inBox));
}

// An expose event repaints an exact strip: one that crosses the glyphs above their centre line must still draw them.
TEST (TextLine, AStripMissingTheLineStillDrawsTheGlyphsInIt)
{
    // Rows 14 to 17 miss the line but cross the grown box, which spans rows 12 to 27 for this font
    // of 15.
    const juce::Rectangle<int> stripAboveLine { 0, 14, 200, 4 };
    const auto full = paintedText ([] (juce::Graphics& g) { drawTextOnLine (g, "Ceiling", twoPixelLine, juce::Justification::centred); }, { 200, 40 });
    const auto strip = paintedText ([] (juce::Graphics& g) { drawTextOnLine (g, "Ceiling", twoPixelLine, juce::Justification::centred); }, stripAboveLine);
    const auto thinBoxStrip = paintedText ([] (juce::Graphics& g) { g.drawFittedText ("Ceiling", twoPixelLine, juce::Justification::centred, 1); }, stripAboveLine);

    ASSERT_GT (inkedPixels (full, stripAboveLine), 0);
    EXPECT_EQ (inkedPixels (strip, stripAboveLine), inkedPixels (full, stripAboveLine));
    EXPECT_EQ (inkedPixels (thinBoxStrip, stripAboveLine), 0) << "the thin box is skipped: the fault this avoids";
}
