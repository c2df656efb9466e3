// Draws the preset parts of the editor as a user sees them, into PNG files: the list open, the save dialog, the
// overwrite question, a failed save, the delete question and the list showing user text. Run by the build target
// preset_images under a virtual display, on a temporary preset folder.
#include "PresetEditorRig.h"
#include "gui/CustomLookAndFeel.h"
#include "gui/EmbeddedTypeface.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>

#include <cstdlib>
#include <iostream>

namespace
{
    constexpr int topPanelHeight = 38;

    // The main panel's background under the rig, as the editor draws it.
    juce::Image window (PresetEditorRig& rig, int height = 375)
    {
        juce::Image image (juce::Image::ARGB, rig.getWidth(), height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.drawImage (juce::ImageCache::getFromMemory (BinaryData::CorvanLimiterBackground_png, BinaryData::CorvanLimiterBackground_pngSize),
                     { 0.0f, (float) topPanelHeight, (float) rig.getWidth(), (float) (rig.getHeight() - topPanelHeight) },
                     juce::RectanglePlacement::stretchToFit);
        g.drawImageAt (rig.snapshot(), 0, 0);
        return image;
    }

    // A click flashes the button pressed for a moment; the pictures show it as the mouse leaves it.
    void click (PresetEditorRig& rig, juce::Button& button)
    {
        rig.click (button);
        message_loop::dispatchUntil ([&button] { return button.getState() == juce::Button::buttonNormal; });
    }

    juce::Component* openMenuWindow (const juce::Component& besides)
    {
        juce::Component* menu = nullptr;
        message_loop::dispatchUntil ([&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* shown = juce::Desktop::getInstance().getComponent (i); shown != &besides && shown->isShowing())
                    menu = shown;

            return menu != nullptr;
        });
        return menu;
    }

    juce::Image listOpen (PresetEditorRig& rig)
    {
        rig.box.presetList.showPopup();
        auto* menu = openMenuWindow (rig);

        if (menu == nullptr)
            return {};

        const auto menuPosition = menu->getScreenPosition() - rig.getScreenPosition();
        auto image = window (rig, juce::jmax (rig.getHeight(), menuPosition.y + menu->getHeight()));
        juce::Graphics g (image);
        g.drawImageAt (menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f), menuPosition.x, menuPosition.y);

        juce::PopupMenu::dismissAllActiveMenus();
        message_loop::dispatchPendingMessages();
        return image;
    }

    bool write (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        const auto written = image.isValid() && stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
        return written;
    }

    bool drawAll (const juce::File& folder)
    {
        PluginProcessor processor;
        auto& presets = *processor.presetManager;

        // As in the editor: its look-and-feel, then the spectrum analyser's interface typeface.
        CustomLookAndFeel editorLook;
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
            EmbeddedTypeface::create (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize));

        for (const auto* name : { "Bass", "Lead vocal", "Master bus", "\xc5\x81\xc3\xb3" "d\xc5\xba \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1", "Drums (old)" })
            presets.savePreset (juce::CharPointer_UTF8 (name));

        PresetEditorRig rig (presets);
        rig.setLookAndFeel (&editorLook);
        rig.box.refreshPresetList();

        if (! rig.showOnDesktop())
        {
            std::cout << "the window never got the keyboard: is there a display?\n";
            return false;
        }

        auto ok = write (listOpen (rig), folder.getChildFile ("preset-list-open.png"));
        ok = write (rig.box.createComponentSnapshot (rig.box.getLocalBounds(), true, 3.0f), folder.getChildFile ("preset-box-x3.png")) && ok;

        click (rig, rig.box.saveButton);
        rig.type (" 2");
        message_loop::dispatchPendingMessages();
        ok = write (window (rig), folder.getChildFile ("save-dialog.png")) && ok;

        rig.saveOverlay.nameEditor.setText ("Bass", true);
        click (rig, rig.saveOverlay.okButton);
        ok = write (window (rig), folder.getChildFile ("overwrite-confirmation.png")) && ok;
        click (rig, rig.saveOverlay.overwriteOverlay.cancelButton);

        // Sixty-four four-byte characters: allowed in the field, too long for the file system.
        click (rig, rig.box.saveButton);
        rig.saveOverlay.nameEditor.setText (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9"), 64), true);
        click (rig, rig.saveOverlay.okButton);
        ok = write (window (rig), folder.getChildFile ("save-failed.png")) && ok;
        click (rig, rig.saveOverlay.cancelButton);

        click (rig, rig.box.deleteButton);
        ok = write (window (rig), folder.getChildFile ("delete-confirmation.png")) && ok;
        click (rig, rig.deleteOverlay.cancelButton);

        rig.setLookAndFeel (nullptr);
        return ok;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvan_preset_images OUTPUT_FOLDER\n";
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    // The presets drawn live in a folder of their own, never in the user's.
    const auto dataHome = juce::File::createTempFile ("corvan-preset-images");
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    auto ok = false;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ok = drawAll (folder);
    }

    dataHome.deleteRecursively();
    return ok ? 0 : 1;
}
