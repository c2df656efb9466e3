#pragma once

#include "PresetTestSupport.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "presets/SavePresetOverlay.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

// The preset parts of the editor, placed and wired as the editor wires them: the box in the 38-pixel top strip
// of a 1250 x 375 window, the save dialog and the delete confirmation over the whole window.
class PresetEditorRig : public juce::Component
{
public:
    explicit PresetEditorRig (PresetManager& manager)
        : box (manager)
        , saveOverlay (box, manager)
        , deleteOverlay (box, manager)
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
        return message_loop::dispatchUntil ([this] {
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

namespace presets_test
{
    // The dialogs as the user meets them: the editor's preset parts on the screen, a real preset folder, keys
    // and clicks through the window.
    class PresetDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (rig.showOnDesktop()) << "the window never got the keyboard";
        }

        juce::File presetFile (const juce::String& name) const
        {
            return juce::File (folder.getFullPathName() + "/" + name + PresetManager::extension);
        }

        float savedInGain (const juce::String& name) const
        {
            const auto xml = juce::parseXML (presetFile (name));
            const auto* parameter = xml != nullptr ? xml->getChildByAttribute ("id", ParameterIds::inGain) : nullptr;
            return parameter != nullptr ? (float) parameter->getDoubleAttribute ("value") : -1.0f;
        }

        // A preset saved before the test, with its own input gain; the box is brought up to date, as it would be
        // after the save that made it.
        void givenPreset (const juce::String& name, float inGain)
        {
            *processor.inGainParam = inGain;
            ASSERT_TRUE (presets.savePreset (name));
            rig.box.refreshPresetList();
        }

        void openSaveDialog()
        {
            rig.click (rig.box.saveButton);
            ASSERT_TRUE (save.isVisible());
        }

        // Saves through the dialog under the name typed into its emptied field.
        void saveUnder (const juce::String& typed)
        {
            openSaveDialog();
            save.nameEditor.clear();
            rig.type (typed);
            rig.click (save.okButton);
        }

        // Clicks OK in the save dialog opened on the current preset's name: whether it asks before overwriting.
        bool okOnTheCurrentNameAsksToOverwrite()
        {
            openSaveDialog();
            rig.click (save.okButton);
            return save.overwriteOverlay.isVisible();
        }

        juce::StringArray filesInFolder() const { return presets_test::fileNamesIn (folder); }

        // Presses each key in turn and checks where the keyboard then is.
        void expectKeyboardPath (const std::vector<std::pair<juce::KeyPress, juce::Component*>>& path)
        {
            for (const auto& [key, expected] : path)
            {
                rig.press (key);
                dispatchPendingMessages();
                EXPECT_TRUE (expected->hasKeyboardFocus (false))
                    << "after " << key.getTextDescription() << " the keyboard is on a "
                    << (focused() != nullptr ? typeid (*focused()).name() : "nothing");
            }
        }

        // Opens a dialog while a control beneath takes the keyboard: as the window does when it is activated
        // again and hands focus back to the component that had it before, and directly.
        void expectKeyboardKeptFromBeneath (juce::Component& keeper, const std::function<void()>& openDialog)
        {
            rig.box.nextButton.grabKeyboardFocus();
            rig.getPeer()->handleFocusLoss();
            openDialog();
            rig.getPeer()->handleFocusGain();
            dispatchPendingMessages();
            EXPECT_TRUE (keeper.hasKeyboardFocus (false)) << "handed back by the window";

            rig.box.nextButton.grabKeyboardFocus();
            dispatchPendingMessages();
            EXPECT_TRUE (keeper.hasKeyboardFocus (false)) << "taken directly";
        }

        static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

        const juce::KeyPress tab { juce::KeyPress::tabKey };
        const juce::KeyPress shiftTab { juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0 };
        const juce::KeyPress returnKey { juce::KeyPress::returnKey };
        const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };

        TemporaryUserHome userHome;
        PluginProcessor processor;
        PresetManager& presets = *processor.presetManager;
        const juce::File folder = PresetManager::defaultDirectory;
        PresetEditorRig rig { presets };
        SavePresetOverlay& save = rig.saveOverlay;
        DeletePresetOverlay& remove = rig.deleteOverlay;
    };
}
