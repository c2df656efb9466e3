// Renders the real editor into PNG images, as a user sees it: the three modes, the preset list open, the save dialog,
// the overwrite and the delete confirmations, a contact sheet of every control, and the README's screenshot. Needs a
// display (its build targets start xvfb-run).
//
//   corvan_snapshots <output folder> [--readme <file>]
#include "ControlsContactSheet.h"
#include "gui/PluginEditor.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetOverlay.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"

#include <cstdlib>
#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Takes the value in the parameter's own units and converts it to the 0 to 1 range that the
    // host call expects. The id must exist, as the pointer is not checked.
    void setParameter (PluginProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // A drum-and-bass-like programme: a decaying low thump every half second over a chord and a little noise, loud
    // enough for the limiter to work.
    juce::AudioBuffer<float> programme (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        // The fixed seed gives the same noise on every run.
        juce::Random random (7);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = (double) i / sampleRate;
            // Time since the last beat, so 1.2 s gives 0.2 s. The thump's phase and envelope both
            // restart from it; by the next beat the envelope is down to exp(-6), about 0.0025.
            const auto sinceBeat = std::fmod (t, 0.5);
            const auto thump = std::exp (-sinceBeat * 12.0) * std::sin (juce::MathConstants<double>::twoPi * 55.0 * sinceBeat);
            auto chord = 0.0;

            // Each partial's amplitude is 110 / hertz, so higher notes are quieter: 0.5 at 220 Hz
            // and about 0.04 at 2637 Hz.
            for (const auto hertz : { 220.0, 277.18, 329.63, 880.0, 2637.0 })
                chord += std::sin (juce::MathConstants<double>::twoPi * hertz * t) / hertz * 110.0;

            // Noise is drawn separately for each channel and is the only difference between them,
            // so it alone gives the side signal any content.
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, (float) (0.8 * thump + 0.4 * chord + 0.03 * (random.nextDouble() * 2.0 - 1.0)));
        }

        return buffer;
    }

    // Plays audio through the processor in real time while the editor's timers run, so meters and traces move.
    void play (PluginProcessor& processor, double seconds)
    {
        // Signal and position are static, so each call carries on where the last one stopped. The
        // four seconds are 192000 samples, exactly 375 blocks, so nothing is skipped at the wrap.
        static const auto signal = programme ((int) sampleRate * 4);
        static int position = 0;
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < (int) (seconds * sampleRate / blockSize); ++i)
        {
            if (position + blockSize > signal.getNumSamples())
                position = 0;

            // The block is refilled every time because the processor writes its output over its
            // input.
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, signal, channel, position, blockSize);

            position += blockSize;
            processor.processBlock (block, midi);
            // A block lasts 10.67 ms, which the cast cuts to 10 ms of message loop.
            message_loop::runFor ((int) (1000.0 * blockSize / sampleRate));
        }
    }

    // The editor with every other window of the application (an open pop-up menu) drawn where it lies over it.
    juce::Image snapshot (juce::Component& editor)
    {
        // Gives pending repaints and newly opened windows time to appear.
        message_loop::runFor (100);
        const auto origin = editor.getScreenPosition();
        // Grows to take in every visible window, so its origin can lie left of or above the
        // editor. With the editor at (100, 50) and a menu at (90, 40), the editor is drawn at (10,
        // 10).
        auto area = editor.getScreenBounds();
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != &editor && window->isVisible())
                area = area.getUnion (window->getScreenBounds());

        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        // The editor goes in first so that the other windows cover it.
        g.drawImageAt (editor.createComponentSnapshot (editor.getLocalBounds()), origin.x - area.getX(), origin.y - area.getY());

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != &editor && window->isVisible())
            {
                const auto position = window->getScreenPosition() - area.getPosition();
                g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), position.x, position.y);
            }

        return image;
    }

    bool write (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // A JUCE file stream appends to an existing file, so the old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << file.getFullPathName() << "\n";
        return true;
    }

    int render (const juce::File& folder, const juce::File& readme)
    {
        // A display must be open before the editor can be put on the desktop.
        if (! openTestDisplay())
        {
            std::cerr << "no display: run under xvfb-run\n";
            return 1;
        }

        using namespace ParameterIds;
        PluginProcessor processor;
        // Has to come before the first block of audio is processed.
        processor.prepareToPlay (sampleRate, blockSize);
        auto& presets = *processor.presetManager;

        setParameter (processor, section (stereoPrefix, threshSuffix), 0.35f);
        setParameter (processor, section (midPrefix, threshSuffix), 0.5f);
        setParameter (processor, section (sidePrefix, threshSuffix), 0.8f);
        setParameter (processor, section (midPrefix, clippingSuffix), 1.0f);

        // The overwrite picture further down depends on "Vocals" being stored here.
        for (const auto* name : { "Drums (old)", "Vocals", "Mastering bus" })
            presets.savePreset (name);

        // The caller owns the editor that the processor creates, and must tell the processor
        // before deleting it.
        std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        play (processor, 3.0);

        // In the lines below the write stands left of &&, so later pictures are still attempted
        // after one has failed.
        bool written = true;

        // A default File means that no README picture was asked for.
        if (readme != juce::File())
            written = write (snapshot (*editor), readme) && written;

        struct Mode
        {
            const char* file;
            float midSideMode, midSideProcess;
        };

        // The side picture needs both switches on; mid needs only the first.
        for (const auto& mode : { Mode { "editor_stereo.png", 0.0f, 0.0f }, Mode { "editor_mid.png", 1.0f, 0.0f },
                 Mode { "editor_side.png", 1.0f, 1.0f } })
        {
            setParameter (processor, midSideMode, mode.midSideMode);
            setParameter (processor, midSideProcess, mode.midSideProcess);
            // A second of audio lets meters and traces follow the new mode before the picture.
            play (processor, 1.0);
            written = write (snapshot (*editor), folder.getChildFile (mode.file)) && written;
        }

        setParameter (processor, midSideMode, 0.0f);
        auto& presetBox = *editor->topPanel.presetBox;

        // A pop-up menu closes itself while no window of its application is active.
        editor->toFront (true);
        message_loop::runFor (100);
        presetBox.presetList.showPopup();
        // The menu is a desktop window of its own, which the snapshot waits for and draws over the
        // editor.
        written = write (snapshot (*editor), folder.getChildFile ("editor_preset_list.png")) && written;
        presetBox.presetList.hidePopup();

        // A triggered click is delivered through the message queue, so the loop has to run before
        // its effect can be used or pictured. The same holds for the clicks below.
        presetBox.saveButton.triggerClick();
        message_loop::runFor (50);
        editor->savePresetOverlay->nameEditor.setText ("Drums (new)", true);
        written = write (snapshot (*editor), folder.getChildFile ("editor_save_dialog.png")) && written;

        // This name is already stored, so confirming it brings up the overwrite question.
        editor->savePresetOverlay->nameEditor.setText ("Vocals", true);
        editor->savePresetOverlay->okButton.triggerClick();
        message_loop::runFor (50);
        written = write (snapshot (*editor), folder.getChildFile ("editor_overwrite_confirmation.png")) && written;

        // Cancelling keeps the stored preset, and the loop runs again before the delete button is
        // pressed.
        editor->savePresetOverlay->overwriteOverlay.cancelButton.triggerClick();
        message_loop::runFor (50);
        presetBox.deleteButton.triggerClick();
        message_loop::runFor (50);
        written = write (snapshot (*editor), folder.getChildFile ("editor_delete_confirmation.png")) && written;

        // The delete question is left unanswered; the editor is closed with it open. JUCE expects
        // this call before an editor is destroyed.
        processor.editorBeingDeleted (editor.get());
        editor.reset();

        // A new processor, so the parameter changes made above do not show in the control
        // pictures.
        PluginProcessor controlsProcessor;
        written = write (renderControlsContactSheet (controlsProcessor), folder.getChildFile ("controls_contact_sheet.png")) && written;
        return written ? 0 : 1;
    }
} // namespace

int main (int argc, char** argv)
{
    // Accepts one argument, or three with the option in second place. Wrong usage exits with 2, a
    // failed rendering with 1.
    if (argc != 2 && ! (argc == 4 && juce::String (argv[2]) == "--readme"))
    {
        std::cerr << "usage: corvan_snapshots <output folder> [--readme <file>]\n";
        return 2;
    }

    // An absolute path is taken as it is; a relative one is resolved against the working
    // directory.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto readme = argc == 4 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]) : juce::File();

    // Presets saved for the pictures go to a folder of their own, never into the user's.
    const auto dataHome = juce::File::createTempFile ("corvan-snapshots");
    dataHome.createDirectory();
    // Set before any processor exists, so later lookups in this process see the temporary folder.
    // The 1 replaces a value that is already set.
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        // The inner scope shuts JUCE down before the folder is deleted.
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = render (folder, readme);
    }

    // Runs after a failed rendering too, since failures come back as a return value.
    dataHome.deleteRecursively();
    return result;
}
