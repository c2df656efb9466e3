#pragma once

#include "gui/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the preset list and of the preset dialogs' buttons and name field: a dark rounded box with a small
// triangle, a flat pop-up list, a filled "OK" button and an outlined one for everything else.
class PresetBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetBoxLookAndFeel();
    ~PresetBoxLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
        const juce::PopupMenu::Options& options) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
        const juce::String& shortcutKeyText, const juce::Drawable* icon,
        const juce::Colour* textColour) override;
    void preparePopupMenuWindow (juce::Component& newWindow) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
        int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    const juce::Colour baseColour = palette::slate;
    const juce::Colour textColour = palette::softText;
    const juce::Colour highlightColour { 120, 193, 221 };
    const juce::Colour tickedTextColour { 255, 255, 255 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBoxLookAndFeel)
};
