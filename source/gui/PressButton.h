#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// A momentary push button of the preset strip: the arrows show embedded images, the save and delete buttons
// show faces drawn once, at construction, for the normal, mouse-over and pressed states.
struct PressButton : public juce::DrawableButton
{
    static constexpr int nextType = 0;
    static constexpr int previousType = 1;
    static constexpr int saveType = 2;
    static constexpr int deleteType = 3;

    static constexpr int normalState = 0;
    static constexpr int overState = 1;
    static constexpr int downState = 2;

    explicit PressButton (int type);
    ~PressButton() override;

    // A 126 x 54 face of the save button (type 2) or the delete button (any other type) in one state.
    juce::Image createFaceImage (int state, int type);

    juce::Font font;
    juce::Colour borderColour;
    std::array<juce::Colour, 3> fillColours; // by state: normal, mouse over, pressed
    std::array<juce::Colour, 3> textColours;
    std::unique_ptr<juce::Drawable> saveIcon;
    std::unique_ptr<juce::Drawable> deleteIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PressButton)
};
