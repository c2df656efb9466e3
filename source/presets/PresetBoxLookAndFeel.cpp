/*
 * Paints the preset list and dialog controls from the state JUCE passes in or the component
 * reports, storing nothing between calls. For a combo box, the label is placed first, because its
 * height sets both the font and the row height of the pop-up menu. The menu's background is filled
 * flat, then each row paints over it. Open and closed boxes share one drawing routine that swaps
 * the fill and turns the triangle.
 */
#include "presets/PresetBoxLookAndFeel.h"
#include "gui/ClosedMenuRepainter.h"
#include "gui/Palette.h"

namespace
{
    const juce::Colour okButtonColour { 60, 100, 170 };
    const juce::Colour buttonOutlineColour { 25, 25, 25 };
    const juce::Colour outlineBottomColour { 47, 54, 64 };
    const juce::Colour openTriangleColour { 203, 206, 215 };
    const juce::Colour closedTriangleColour { 240, 240, 240 };

    constexpr float cornerSize = 5.0f;
    constexpr float outlineThickness = 1.5f;
    constexpr int maximumMenuColumns = 11;

    // Corners are fractions of the box, and the tip points down when tipY exceeds baseY. A closed
    // box of 200 by 30 gets its base from x 178 to 190 at y 9 and its tip at 184, 18.
    juce::Path triangle (float width, float height, float baseY, float tipY)
    {
        juce::Path path;
        path.addTriangle (0.95f * width, baseY * height, 0.89f * width, baseY * height, 0.92f * width, tipY * height);
        return path;
    }
}

PresetBoxLookAndFeel::PresetBoxLookAndFeel() = default;
PresetBoxLookAndFeel::~PresetBoxLookAndFeel() = default;

void PresetBoxLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The outline is centred on its path, so without this inset its outer half would be clipped at
    // the button's edge.
    const auto area = button.getLocalBounds().reduced (1).toFloat();

    // The fill depends on the visible text, so a button with any other wording gets only the
    // outline.
    if (button.getButtonText().equalsIgnoreCase ("OK"))
    {
        g.setColour (okButtonColour);
        g.fillRoundedRectangle (area, cornerSize);
    }

    // A dialog's keyboard can rest on a button; the outline shows which.
    g.setColour (button.hasKeyboardFocus (false) ? highlightColour : buttonOutlineColour);
    g.drawRoundedRectangle (area, cornerSize, outlineThickness);
}

// Left empty so the rounded field that SavePresetOverlay paints behind its name editor stays
// visible.
void PresetBoxLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void PresetBoxLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void PresetBoxLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int, int, const juce::PopupMenu::Options&)
{
    g.fillAll (baseColour);
}

void PresetBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
    bool isHighlighted, bool isTicked, bool, const juce::String& text,
    const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    g.setColour (isHighlighted ? highlightColour : baseColour);
    g.fillRect (area);

    // Highlight wins over tick: a ticked row under the mouse takes the dark text, which stays
    // readable on the bright fill.
    g.setColour (isHighlighted ? baseColour : (isTicked ? tickedTextColour : textColour));
    g.drawText (text, area.reduced (area.getWidth() / 10, 0), juce::Justification::centredLeft, true);
}

void PresetBoxLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    ClosedMenuRepainter::watch (newWindow);
}

void PresetBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
    juce::ComboBox& box)
{
    box.setOpaque (false);

    const auto isOpen = box.isPopupActive();
    const auto w = (float) width, h = (float) height;
    const juce::Rectangle<float> area (0.0f, 0.0f, w, h);

    g.setColour (isOpen ? baseColour : palette::fieldBackground);
    g.fillRoundedRectangle (area, cornerSize);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black, 0.5f * w, 0.0f, outlineBottomColour, 0.5f * w, h, false));
    g.drawRoundedRectangle (area, cornerSize, outlineThickness);

    g.setColour (isOpen ? openTriangleColour : closedTriangleColour);
    g.fillPath (isOpen ? triangle (w, h, 0.6f, 0.3f) : triangle (w, h, 0.3f, 0.6f));
}

void PresetBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label reaches above the box, which lifts its text a little.
    const auto lift = (int) ((float) box.getHeight() * -0.1f);
    // The lift is negative: a box 30 high gives -3, so the label is 33 high and its bottom still
    // meets the box's.
    label.setBounds (0, lift, box.getWidth(), box.getHeight() - lift);
    label.setJustificationType (juce::Justification::centred);
    // Must follow setBounds, since it reads the new height.
    label.setFont (label.getFont().withHeight ((float) label.getHeight() / 2.0f));
}

juce::PopupMenu::Options PresetBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (maximumMenuColumns)
        .withStandardItemHeight (label.getHeight());
}
