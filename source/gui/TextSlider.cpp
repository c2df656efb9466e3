#include "gui/TextSlider.h"

#include "gui/Palette.h"

namespace
{
    constexpr float fontHeight = 15.0f;
    constexpr int maximumTypedLength = 5;
    const char* const typedCharacters = "1234567890.";

    constexpr int popupWidth = 100, popupHeight = 25;
    constexpr int popupGap = 5;
    // Share of the pop-up's height below the slider that stays empty.
    constexpr float popupEmptyRatio = 0.55f;
} // namespace

TextSlider::TextSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
    : juce::Label ({}, {})
    , slider (state, parameterId)
{
    setEditable (true, false, false);
    slider.addListener (this);
    sliderValueChanged (&slider);
    setFont (getFont().withHeight (fontHeight));
    setColour (juce::Label::textColourId, palette::accent);
}

TextSlider::~TextSlider() = default;

void TextSlider::resized()
{
    juce::Label::resized();

    if (popup != nullptr)
        placePopup();
}

void TextSlider::moved()
{
    if (popup != nullptr)
        placePopup();
}

bool TextSlider::canModalEventBeSentToComponent (const juce::Component* targetComponent)
{
    // Lets the pop-up's slider take the mouse while the label is modal; a click anywhere else closes the editor.
    return popup != nullptr && popup->isParentOf (targetComponent);
}

void TextSlider::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setInputFilter (
        new juce::TextEditor::LengthAndCharacterRestriction (maximumTypedLength, typedCharacters), true);
    juce::Label::editorShown (textEditor);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor->setBounds (textEditor->getBounds().translated (0, -1));

    // Outside a plug-in editor there is nowhere to show the pop-up; the label then only takes typing.
    auto* pluginEditor = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (pluginEditor == nullptr)
        return;

    struct Popup : public juce::Component
    {
        explicit Popup (juce::Slider& sliderToShow)
            : slider (sliderToShow)
        {
            addAndMakeVisible (slider);
            // A click on the empty part closes the text, which deletes the pop-up: such a click must land on what
            // lies below, never on the pop-up that it deletes.
            setInterceptsMouseClicks (false, true);
        }

        void resized() override
        {
            auto h = getHeight();
            slider.setBounds (0, 0, getWidth(), h - juce::jmin (h, juce::roundToInt ((float) h * popupEmptyRatio)));
        }

        juce::Slider& slider;
    };

    popup = std::make_unique<Popup> (slider);
    pluginEditor->addAndMakeVisible (*popup);
    placePopup();
}

void TextSlider::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Label::editorAboutToBeHidden (textEditor);
    popup.reset();

    // The label has already taken the typed text, or kept its own on Escape.
    slider.setValue (slider.getValueFromText (getText (true)), juce::sendNotificationAsync);

    // A text that leaves the value as it was ("999" at the maximum) brings no change message: show the
    // parameter's text now rather than what was typed.
    setText (slider.getTextFromValue (slider.getValue()), juce::dontSendNotification);
}

void TextSlider::sliderValueChanged (juce::Slider*)
{
    auto text = slider.getTextFromValue (slider.getValue());

    if (auto* textEditor = getCurrentTextEditor())
        textEditor->setText (text, true);
    else
        setText (text, juce::dontSendNotification);
}

void TextSlider::placePopup()
{
    auto area = popup->getParentComponent()->getLocalArea (this, getLocalBounds());
    auto h = getHeight();
    popup->setBounds (area.getX() + (area.getWidth() - popupWidth) / 2 + popupOffsetX,
        area.getY() + h + (area.getHeight() - h) / 2 + popupGap, popupWidth, popupHeight);
}
