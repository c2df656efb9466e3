#pragma once

#include "gui/HorizontalSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A label showing one parameter's value text. A click opens it for typing (up to five characters of digits and a
// point) and shows a small slider on the same parameter just below it, on top of the plug-in editor; closing the
// text applies it to the parameter.
class TextSlider : public juce::Label
    , private juce::Slider::Listener
{
public:
    TextSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    ~TextSlider() override;

    void resized() override;
    void moved() override;
    bool canModalEventBeSentToComponent (const juce::Component* targetComponent) override;

protected:
    void editorShown (juce::TextEditor* textEditor) override;
    void editorAboutToBeHidden (juce::TextEditor* textEditor) override;

private:
    void sliderValueChanged (juce::Slider* changedSlider) override;
    void placePopup();

    // Present only while the text is being edited, as a child of the plug-in editor.
    std::unique_ptr<juce::Component> popup;
    // Never a child of the label; while the text is being edited, the pop-up's only child.
    HorizontalSlider slider;
    // Shift of the pop-up from centred under the label.
    int popupOffsetX = -20;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSlider)
};
