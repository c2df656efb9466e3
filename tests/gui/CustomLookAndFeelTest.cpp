/*
 * Calls the drawing and font methods of the look-and-feel directly on transparent images, then
 * reads pixels back to check shape, colour and what must stay undrawn. The combo box is the
 * exception: it is also painted as a whole component, so that its label is covered. The last test
 * concerns state shared by the whole process, the default sans-serif typeface, which constructing
 * a CustomLookAndFeel replaces; it therefore sets that default itself before checking it.
 */
#include "gui/CustomLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    const juce::Colour accent { 0xfff96565 };

    // The final argument clears the image, so alpha 0 later means that nothing was drawn at that
    // pixel.
    juce::Image transparentImage (int width, int height)
    {
        return { juce::Image::ARGB, width, height, true };
    }

    // Colours read back from a premultiplied image are off by rounding, the more so the more transparent they are.
    void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    }

    // Alpha alone decides, since a fully transparent pixel in a premultiplied image carries no
    // colour.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    juce::Typeface::Ptr embeddedTypeface (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    // A font made from a height alone names no typeface, so resolving it reveals the current
    // process-wide default.
    juce::String defaultSansSerifName()
    {
        return juce::Font (15.0f).getTypefacePtr()->getName();
    }

    // Building the fixture also changes the default typeface for the whole process, and that
    // change outlasts the test.
    class CustomLookAndFeelTest : public ::testing::Test
    {
    protected:
        CustomLookAndFeel lookAndFeel;
    };
} // namespace

TEST_F (CustomLookAndFeelTest, TextButtonFillChangesOnlyWhenPressed)
{
    struct Case
    {
        bool highlighted, down;
        // Expected ARGB fill. A press keeps the colour and lowers the alpha from 255 to 0xb2, or
        // 178, about 70 %.
        juce::uint32 fill;
    };

    juce::TextButton button ("Reset");
    button.setBounds (0, 0, 60, 20);

    for (auto c : { Case { false, false, 0xff424450 }, Case { true, false, 0xff424450 }, Case { false, true, 0xb2424450 },
             Case { true, true, 0xb2424450 } })
    {
        SCOPED_TRACE (testing::Message() << "highlighted " << c.highlighted << ", down " << c.down);
        auto image = transparentImage (60, 20);
        juce::Graphics g (image);
        // Red is passed as the button's background colour to show that it is ignored.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down);

        expectColourNear (image.getPixelAt (30, 10), juce::Colour (c.fill));
        // No outline: the edge row has the body's colour; the corners are rounded off.
        expectColourNear (image.getPixelAt (30, 0), juce::Colour (c.fill));
        // Half is 127 for the solid fill and 89 for the pressed one; a square corner would have
        // the full alpha.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), juce::Colour (c.fill).getAlpha() / 2);
    }
}

TEST_F (CustomLookAndFeelTest, TextButtonFontIsFourFifthsOfTheHeightUpToSixteen)
{
    juce::TextButton button;

    // Four fifths of 20 is exactly 16; for 40 it would be 32, which the upper limit cuts to 16.
    for (auto [buttonHeight, fontHeight] : { std::pair { 10, 8.0f }, std::pair { 15, 12.0f }, std::pair { 20, 16.0f },
             std::pair { 40, 16.0f } })
        EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, buttonHeight).getHeight(), fontHeight) << buttonHeight;
}

TEST_F (CustomLookAndFeelTest, PopupMenuBackgroundIsACentredRoundedPanel)
{
    auto image = transparentImage (200, 100);
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuBackground (g, 200, 100);

    // The panel is 130 pixels wide in a 200-pixel menu, which leaves 35 on either side: columns 35
    // to 164 are filled, 34 and 165 are clear.
    const auto panel = juce::Colours::black.withAlpha ((juce::uint8) 0xd9);
    EXPECT_EQ (image.getPixelAt (34, 50).getAlpha(), 0);
    expectColourNear (image.getPixelAt (35, 50), panel);
    expectColourNear (image.getPixelAt (100, 50), panel);
    expectColourNear (image.getPixelAt (164, 50), panel);
    EXPECT_EQ (image.getPixelAt (165, 50).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (35, 0).getAlpha(), panel.getAlpha() / 2);
}

TEST_F (CustomLookAndFeelTest, HighlightedMenuItemGetsABarAsWideAsTheBackground)
{
    const juce::Rectangle<int> item (0, 0, 200, 20);
    // At alpha 0x4c, or 76, one step of a premultiplied channel is worth about 3.4 steps of the
    // colour read back, hence the tolerance of 4 below.
    const auto bar = juce::Colour (0xff808080).withAlpha ((juce::uint8) 0x4c);

    auto highlighted = transparentImage (200, 20);
    {
        juce::Graphics g (highlighted);
        lookAndFeel.drawPopupMenuItem (g, item, false, true, true, false, false, {}, {}, nullptr, nullptr);
    }
    EXPECT_EQ (highlighted.getPixelAt (34, 10).getAlpha(), 0);
    expectColourNear (highlighted.getPixelAt (35, 10), bar, 4);
    expectColourNear (highlighted.getPixelAt (164, 10), bar, 4);
    EXPECT_EQ (highlighted.getPixelAt (165, 10).getAlpha(), 0);

    auto plain = transparentImage (200, 20);
    {
        juce::Graphics g (plain);
        lookAndFeel.drawPopupMenuItem (g, item, false, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    // Without the highlight and with empty text, an item must leave the background untouched.
    EXPECT_TRUE (isBlank (plain));
}

TEST_F (CustomLookAndFeelTest, MenuItemTextIsWhiteAndCentred)
{
    auto image = transparentImage (200, 20);
    juce::Graphics g (image);
    // The flags are separator, active, highlighted, ticked and sub-menu, in that order.
    lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 20 }, true, false, false, true, true, "Normal", "Ctrl+N", nullptr,
        &accent);

    int inked = 0, inkedOutsideMiddle = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() == 0)
                continue;

            ++inked;
            // The middle runs from x 60 to 139. A tick on the left, or a shortcut or arrow on the
            // right, would put ink outside it.
            inkedOutsideMiddle += (x < 60 || x >= 140) ? 1 : 0;

            // Only mostly opaque pixels are judged, as the faint edges of letters lose too much
            // colour precision. Alpha is then set to full so that the comparison is about the
            // colour alone.
            if (pixel.getAlpha() > 128)
                expectColourNear (pixel.withAlpha (1.0f), juce::Colours::white, 4);
        }

    // Separator, tick, sub-menu arrow, shortcut and text colour are all ignored.
    EXPECT_GT (inked, 20);
    EXPECT_EQ (inkedOutsideMiddle, 0);
}

TEST_F (CustomLookAndFeelTest, MenuFontIsFifteenHighAndTheMenuWindowSeeThrough)
{
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 15.0f);

    juce::Component window;
    // Made opaque first, so that the later check can pass only if the call changed it.
    window.setOpaque (true);
    lookAndFeel.preparePopupMenuWindow (window);
    EXPECT_FALSE (window.isOpaque());
}

TEST_F (CustomLookAndFeelTest, ComboBoxShowsOnlyItsTextCentredInTheAccent)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.addItem ("Aggressive", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 113, 22);

    auto frameOnly = transparentImage (113, 22);
    {
        juce::Graphics g (frameOnly);
        lookAndFeel.drawComboBox (g, 113, 22, false, 0, 0, 113, 22, box);
    }
    // Frame, background and arrow would all be drawn by this call, so a blank result shows there
    // are none.
    EXPECT_TRUE (isBlank (frameOnly));

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The label takes the full width, with no room kept for an arrow; otherwise the text would be
    // off centre.
    EXPECT_EQ (label->getBounds(), box.getLocalBounds());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 15.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), accent);

    auto image = transparentImage (113, 22);
    {
        juce::Graphics g (image);
        box.paintEntireComponent (g, false);
    }
    // The box is destroyed before the fixture's look-and-feel in any case, even if the assertion
    // above ends the test early.
    box.setLookAndFeel (nullptr);

    int inked = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto pixel = image.getPixelAt (x, y);
            auto onEdge = x == 0 || y == 0 || x == image.getWidth() - 1 || y == image.getHeight() - 1;

            if (onEdge)
            {
                EXPECT_EQ (pixel.getAlpha(), 0) << "frame at " << x << ", " << y;
            }

            if (pixel.getAlpha() > 128)
            {
                ++inked;
                expectColourNear (pixel.withAlpha (1.0f), accent, 4);
            }
        }

    // Guards against an empty picture, for which the colour and edge checks in the loop would pass
    // as well.
    EXPECT_GT (inked, 20);
}

TEST (CustomLookAndFeelTypeface, EveryConstructionMakesTheEmbeddedLightFaceTheProcessDefault)
{
    auto& processDefault = juce::LookAndFeel::getDefaultLookAndFeel();
    auto light = embeddedTypeface (BinaryData::Myriad_Pro_Light_ttf, BinaryData::Myriad_Pro_Light_ttfSize);
    auto other = embeddedTypeface (BinaryData::Segoe_UI_ttf, BinaryData::Segoe_UI_ttfSize);
    // If both faces had the same name, none of the comparisons below could tell them apart.
    ASSERT_NE (light->getName(), other->getName());

    // An earlier test may already have installed the light face, so another one is put in place to
    // make the change visible.
    processDefault.setDefaultSansSerifTypeface (other);
    ASSERT_EQ (defaultSansSerifName(), other->getName());

    CustomLookAndFeel first;
    EXPECT_EQ (defaultSansSerifName(), light->getName());
    // Set on the process-wide default only, never on the new look-and-feel itself.
    EXPECT_NE (first.getTypefaceForFont (juce::Font (15.0f))->getName(), light->getName());

    // Another face set in between, as the spectrum analyser does, is replaced by the next construction.
    processDefault.setDefaultSansSerifTypeface (other);
    // The first instance is still alive here, so the default must be set by each construction and
    // not just once.
    CustomLookAndFeel second;
    EXPECT_EQ (defaultSansSerifName(), light->getName());
}
