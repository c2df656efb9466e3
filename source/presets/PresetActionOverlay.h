#pragma once

#include "presets/PresetBoxLookAndFeel.h"

#include <functional>
#include <vector>

// A yes/no dialog over the whole editor: a message on a dark rounded panel with "Cancel" and "OK". Return means
// OK (or the button the keyboard rests on) and Escape Cancel. A failed action keeps it open with a one-line note
// under the message. While it shows it keeps the keyboard: Tab cycles among its own parts, and focus that lands
// on anything else in the editor is taken back, so no key reaches a control beneath it.
class PresetActionOverlay : public juce::Component
    , private juce::FocusChangeListener
{
public:
    PresetActionOverlay();
    ~PresetActionOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;

    // Says in one line what went wrong, until the dialog is hidden.
    void showFailure (const juce::String& text);
    juce::String getFailure() const { return failure; }

    std::function<void()> handleOkButton = [] {};
    std::function<void()> handleCancelButton = [] {};
    juce::String message;

protected:
    // "OK" or Return, and "Cancel" or Escape; by default they call the two handlers. A dialog whose "OK" can be
    // disabled checks the same condition in its confirm, as Return does not look at the button.
    virtual void confirm();
    virtual void cancel();

    juce::Rectangle<float> getPanelBounds() const;

    // The parts Tab moves among, in their order; those disabled or hidden are passed over.
    virtual std::vector<juce::Component*> getKeyboardOrder();
    // Puts the keyboard where it belongs when the dialog shows: on the dialog itself, so Return and Escape answer it.
    virtual void takeKeyboard();

public:
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton okButton { "OK" };

protected:
    PresetBoxLookAndFeel presetBoxLookAndFeel; // destroyed before the buttons, which let go of it first

private:
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void keepKeyboard();
    void moveKeyboard (bool forward);

    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetActionOverlay)
};
