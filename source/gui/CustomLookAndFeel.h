#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look: flat rounded text buttons, frameless combo boxes showing only their accent-coloured text,
// and dark rounded pop-up menus. Building one makes the embedded light typeface the process-wide default
// sans-serif face and an installed typeface the fallback for characters the embedded ones lack.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
        const juce::String& shortcutKeyText, const juce::Drawable* icon,
        const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void preparePopupMenuWindow (juce::Component& newWindow) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
        int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    // Share of the menu's width taken by its background and by an item's highlight bar.
    float menuWidthRatio = 0.65f;
    juce::Font menuFont { 15.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
