#pragma once

#include "presets/PresetBoxLookAndFeel.h"

#include <functional>

// A yes/no dialog over the whole editor: a message on a dark rounded panel with "Cancel" and "OK". Return means
// OK and Escape Cancel. A failed action keeps it open with a one-line note under the message.
class PresetActionOverlay : public juce::Component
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

public:
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton okButton { "OK" };

protected:
    PresetBoxLookAndFeel presetBoxLookAndFeel; // destroyed before the buttons, which let go of it first

private:
    juce::String failure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetActionOverlay)
};
