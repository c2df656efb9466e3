/*
 * Paints the editor's buttons, menus and combo boxes from the colours and sizes below, and changes
 * the process-wide default fonts when constructed. A combo box is split over two callbacks: its
 * drawing callback leaves the frame empty, and the text comes from the box's label, laid out
 * separately. Menu background and highlight share one width ratio, so the bar fills the panel
 * exactly from side to side.
 */
#include "gui/CustomLookAndFeel.h"
#include "gui/ClosedMenuRepainter.h"
#include "gui/EmbeddedTypeface.h"
#include "gui/Palette.h"
#include "gui/SystemFallbackFont.h"

#include <BinaryData.h>

namespace
{
    const juce::Colour buttonColour { 0xff424450 };
    const juce::Colour pressedButtonColour { 0xb2424450 };
    const juce::Colour menuBackgroundColour = juce::Colours::black.withAlpha ((juce::uint8) 0xd9);
    const juce::Colour menuHighlightColour = juce::Colour (0xff808080).withAlpha ((juce::uint8) 0x4c);

    constexpr float cornerSize = 5.0f;
    constexpr float largestButtonFontHeight = 16.0f;
    constexpr float menuItemFontHeight = 12.0f;
    constexpr float comboBoxFontHeight = 15.0f;
} // namespace

CustomLookAndFeel::CustomLookAndFeel()
{
    // Set on the framework's default look-and-feel, not on this one, so every component's default font follows.
    auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    // The shared default look-and-feel outlives this object and the destructor restores nothing,
    // so the typeface stays in force after the editor closes.
    defaultLookAndFeel.setDefaultSansSerifTypeface (
        EmbeddedTypeface::create (BinaryData::Myriad_Pro_Light_ttf, (size_t) BinaryData::Myriad_Pro_Light_ttfSize));
    SystemFallbackFont::install();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
    bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? pressedButtonColour : buttonColour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), cornerSize);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Text takes 80 % of the button's height up to the cap: a height of 15 gives 12, and from 20
    // upwards it stays at 16.
    return juce::Font (juce::jmin ((float) buttonHeight * 0.8f, largestButtonFontHeight));
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The panel is centred in its window: a width of 200 gives a panel 130 wide starting at 35.
    auto menuWidth = (float) width * menuWidthRatio;
    g.setColour (menuBackgroundColour);
    g.fillRoundedRectangle (((float) width - menuWidth) / 2.0f, 0.0f, menuWidth, (float) height, cornerSize);
}

void CustomLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
    bool isHighlighted, bool, bool, const juce::String& text,
    const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    g.setFont (menuFont.withHeight (menuItemFontHeight));
    g.setColour (juce::Colours::white);
    g.drawFittedText (text, 0, 0, area.getWidth(), area.getHeight(), juce::Justification::centred, 1, 0.0f);

    // Painted after the text, which stays readable because the highlight colour is translucent.
    if (isHighlighted)
    {
        auto barWidth = (int) ((float) area.getWidth() * menuWidthRatio);
        g.setColour (menuHighlightColour);
        g.fillRect (area.getX() + (area.getWidth() - barWidth) / 2, area.getY(), barWidth, area.getHeight());
    }
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    // JUCE measures items with this font at its full height of 15, while they are drawn at 12,
    // which leaves room around the text.
    return menuFont;
}

void CustomLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    // The menu paints only its rounded background; the rest of its window stays see-through.
    newWindow.setOpaque (false);
    ClosedMenuRepainter::watch (newWindow);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box, so the text is centred on it with no space kept for an
    // arrow.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (label.getFont().withHeight (comboBoxFontHeight));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, palette::accent);
}
