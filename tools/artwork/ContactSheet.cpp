/*
 * Lays out and paints the sheet in two passes. The first reads the named images, groups them into
 * backgrounds, filmstrips and the rest, and reserves an area for each tile while a cursor moves
 * right and down. The sheet's height is known only after that, so the image is created between the
 * passes. The second paints each tile's picture, or an outline when its image is invalid, with the
 * label underneath.
 */
#include "ContactSheet.h"
#include "Palette.h"
#include "PngFile.h"

namespace artwork
{
    namespace
    {
        constexpr int sheetWidth = 2040;
        constexpr int margin = 20;
        constexpr int labelHeight = 22;
        constexpr int cell = 180;
        // Margins at the left, middle and right leave (2040 - 60) / 2 = 990 pixels, so two
        // backgrounds fill a row exactly.
        constexpr int backgroundShownWidth = (sheetWidth - 3 * margin) / 2;
        constexpr float largestUpscale = 4.0f;

        // The source is the part of the image to show and the area is the slot reserved for it.
        // Copies of a juce::Image share their pixels, so several tiles can hold one strip cheaply.
        struct Tile
        {
            juce::String label;
            juce::Image image;
            juce::Rectangle<int> source;
            juce::Rectangle<int> area;
        };

        // Stacked square frames make the height a whole multiple of the width; a single square
        // image fails the first test. The width must not be zero, so isKnob checks isValid first.
        bool isFilmstrip (const juce::Image& image)
        {
            return image.getHeight() > image.getWidth() && image.getHeight() % image.getWidth() == 0;
        }

        void paintChecker (juce::Graphics& g, juce::Rectangle<int> area)
        {
            constexpr int square = 10;
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);

            // Squares in the last row and column may run past the area; the clip set above cuts
            // them off.
            for (int y = area.getY(); y < area.getBottom(); y += square)
                for (int x = area.getX(); x < area.getRight(); x += square)
                {
                    g.setColour (((x - area.getX()) / square + (y - area.getY()) / square) % 2 == 0 ? juce::Colour (0xff3a3d44)
                                                                                                    : juce::Colour (0xff30333a));
                    g.fillRect (x, y, square, square);
                }
        }

        // Keeps the proportions and limits enlargement: a 20 x 40 image in a 180 cell could grow
        // 4.5 times, but is held to 4 and becomes 80 x 160, centred.
        juce::Rectangle<int> fitted (juce::Rectangle<int> source, juce::Rectangle<int> cellArea)
        {
            auto scale = juce::jmin ((float) cellArea.getWidth() / (float) source.getWidth(),
                (float) cellArea.getHeight() / (float) source.getHeight(), largestUpscale);
            auto w = juce::roundToInt ((float) source.getWidth() * scale);
            auto h = juce::roundToInt ((float) source.getHeight() * scale);
            return juce::Rectangle<int> (w, h).withCentre (cellArea.getCentre());
        }
    } // namespace

    ContactSheet::ContactSheet (const ArtworkFonts& artworkFonts)
        : fonts (artworkFonts)
    {
    }

    juce::Image ContactSheet::render (const juce::File& imageFolder, const juce::StringArray& fileNames) const
    {
        std::vector<Tile> tiles;
        int x = margin, y = margin + 30, rowHeight = 0;

        // Does nothing when the row is still empty, so an image group with no members leaves no
        // blank row.
        auto startRow = [&] {
            if (x == margin)
                return;

            x = margin;
            y += rowHeight + labelHeight + margin;
            rowHeight = 0;
        };

        auto place = [&] (int w, int h) {
            // Ten cells of 180 fit in a row: the tenth ends at 2000, and an eleventh would pass
            // the limit of 2020.
            if (x + w > sheetWidth - margin)
                startRow();

            juce::Rectangle<int> area (x, y, w, h);
            x += w + margin;
            rowHeight = juce::jmax (rowHeight, h);
            return area;
        };

        struct Loaded
        {
            juce::String name;
            juce::Image image;
        };

        std::vector<Loaded> loaded;

        for (const auto& name : fileNames)
            loaded.push_back ({ name, PngFile::read (imageFolder.getChildFile (name)) });

        auto isBackground = [] (const juce::Image& image) { return image.isValid() && image.getWidth() > 1000; };
        auto isKnob = [] (const juce::Image& image) { return image.isValid() && isFilmstrip (image); };

        // Backgrounds first, two to a row, then the knobs' frames, then everything else.
        for (const auto& [name, image] : loaded)
            if (isBackground (image))
                tiles.push_back ({ name, image, image.getBounds(),
                    place (backgroundShownWidth, backgroundShownWidth * image.getHeight() / image.getWidth()) });

        startRow();

        for (const auto& [name, image] : loaded)
        {
            if (! isKnob (image))
                continue;

            auto side = image.getWidth();
            auto frames = image.getHeight() / side;

            // A strip of 101 frames shows frames 0, 50 and 100. A strip has at least two frames
            // here, and with exactly two the last is shown twice.
            for (auto frame : { 0, frames / 2, frames - 1 })
                tiles.push_back ({ name + " [" + juce::String (frame) + "/" + juce::String (frames - 1) + "]", image,
                    { 0, frame * side, side, side }, place (cell, cell) });
        }

        startRow();

        // Invalid images fail both tests and end up here. Their cell-sized source is only a
        // filler, as painting reads the source of valid images alone.
        for (const auto& [name, image] : loaded)
            if (! isBackground (image) && ! isKnob (image))
                tiles.push_back ({ name, image, image.isValid() ? image.getBounds() : juce::Rectangle<int> (cell, cell),
                    place (cell, cell) });

        juce::Image sheet (juce::Image::RGB, sheetWidth, y + rowHeight + labelHeight + margin, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff15171c));
        g.setColour (palette::bright);
        g.setFont (fonts.caption (18.0f));
        g.drawText ("CORVAN LIMIT ARTWORK", juce::Rectangle<int> (margin, margin - 6, 600, 30), juce::Justification::centredLeft);

        for (const auto& tile : tiles)
        {
            if (tile.image.isValid())
            {
                // Only background slots are this wide, and they already have their image's
                // proportions, so they need no fitting.
                auto target = tile.area.getWidth() >= backgroundShownWidth ? tile.area : fitted (tile.source, tile.area);
                paintChecker (g, target);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (tile.image, target.getX(), target.getY(), target.getWidth(), target.getHeight(), tile.source.getX(),
                    tile.source.getY(), tile.source.getWidth(), tile.source.getHeight());
            }
            else
            {
                g.setColour (palette::coral);
                g.drawRect (tile.area, 2);
            }

            g.setColour (palette::caption);
            g.setFont (fonts.numeral (13.0f));
            g.drawText (tile.label, tile.area.withY (tile.area.getBottom() + 3).withHeight (labelHeight - 4).withWidth (juce::jmax (tile.area.getWidth(), cell)),
                juce::Justification::centredLeft, true);
        }

        return sheet;
    }
} // namespace artwork
