#pragma once

#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "presets/SavePresetOverlay.h"

// The preset parts of the editor, placed and wired as the editor wires them: the box in the 38-pixel top strip
// of a 1250 x 375 window, the save dialog and the delete confirmation over the whole window.
class PresetEditorRig : public juce::Component
{
public:
    explicit PresetEditorRig (PresetManager& manager)
        : box (manager), saveOverlay (box, manager), deleteOverlay (box, manager)
    {
        addAndMakeVisible (box);
        addChildComponent (saveOverlay);
        addChildComponent (deleteOverlay);
        box.saveButton.onClick = [this] { saveOverlay.open(); };
        box.deleteButton.onClick = [this] { deleteOverlay.open(); };
        setSize (1250, 375);
    }

    ~PresetEditorRig() override
    {
        if (isOnDesktop())
            removeFromDesktop();
    }

    void resized() override
    {
        box.setBounds (360, 8, 375, 27);
        saveOverlay.setBounds (getLocalBounds());
        deleteOverlay.setBounds (getLocalBounds());
    }

    // The top strip's colour; the main panel's background is left to whoever draws the window.
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff242832));
        g.fillRect (0, 0, getWidth(), 38);
    }

    // Puts the window on the (virtual) screen and waits until it has the keyboard, as a click would give it.
    bool showOnDesktop()
    {
        if (! openTestDisplay())
            return false;

        addToDesktop (0);
        setVisible (true);
        return message_loop::dispatchUntil ([this]
        {
            toFront (true);
            return getPeer() != nullptr && getPeer()->isFocused();
        });
    }

    // Keys go where the window's keyboard focus is, as the window's own key events do.
    bool press (const juce::KeyPress& key)
    {
        return getPeer()->handleKeyPress (key);
    }

    void type (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            press (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
        }
    }

    void paste (const juce::String& text)
    {
        juce::SystemClipboard::copyTextToClipboard (text);
        press (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        message_loop::dispatchPendingMessages();
    }

    juce::Image snapshot()
    {
        return createComponentSnapshot (getLocalBounds(), true, 1.0f);
    }

    PresetBox box;
    SavePresetOverlay saveOverlay;
    DeletePresetOverlay deleteOverlay;
};
