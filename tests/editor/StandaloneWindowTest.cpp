// The Standalone application under a virtual display: started with a saved state in each of the three modes, its
// window shows the editor of that mode. The captures are written to the build folder.
#include "gui/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/TestDisplay.h"
#include "support/WindowCapture.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int editorWidth = 1250, editorHeight = 375;

    struct Mode
    {
        const char* name;
        float midSideMode, midSideProcess;
    };

    const Mode modes[] = { { "stereo", 0.0f, 0.0f }, { "mid", 1.0f, 0.0f }, { "side", 1.0f, 1.0f } };

    void setParameter (PluginProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::MemoryBlock stateOf (const Mode& mode)
    {
        PluginProcessor processor;
        setParameter (processor, ParameterIds::midSideMode, mode.midSideMode);
        setParameter (processor, ParameterIds::midSideProcess, mode.midSideProcess);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // The editor of that mode as this process draws it, after its meters have settled on silence.
    juce::Image referenceEditor (const Mode& mode)
    {
        PluginProcessor processor;
        const auto state = stateOf (mode);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        dynamic_cast<PluginEditor&> (*editor).timerCallback();
        juce::Image image;

        for (int paint = 0; paint < 6; ++paint)
            image = editor->createComponentSnapshot (editor->getLocalBounds());

        processor.editorBeingDeleted (editor.get());
        return image;
    }

    // The share of pixels of the reference that the capture shows, channel by channel within a small tolerance, with
    // the reference's top left corner at the given point of the capture.
    double matchingShare (const juce::Image& capture, const juce::Image& reference, juce::Point<int> at, int step = 1)
    {
        int matching = 0, compared = 0;

        for (int y = 0; y < reference.getHeight(); y += step)
            for (int x = 0; x < reference.getWidth(); x += step)
            {
                const auto a = capture.getPixelAt (at.x + x, at.y + y);
                const auto b = reference.getPixelAt (x, y);
                ++compared;
                matching += std::abs (a.getRed() - b.getRed()) <= 8 && std::abs (a.getGreen() - b.getGreen()) <= 8
                                    && std::abs (a.getBlue() - b.getBlue()) <= 8
                                ? 1
                                : 0;
            }

        return (double) matching / (double) compared;
    }

    // Where in the window the editor lies: the offset at which the reference matches best on a coarse grid.
    juce::Point<int> editorPosition (const juce::Image& capture, const juce::Image& reference)
    {
        juce::Point<int> best;
        double bestShare = -1.0;

        for (int y = 0; y <= capture.getHeight() - editorHeight; ++y)
            for (int x = 0; x <= capture.getWidth() - editorWidth; ++x)
                if (const auto share = matchingShare (capture, reference, { x, y }, 25); share > bestShare)
                {
                    bestShare = share;
                    best = { x, y };
                }

        return best;
    }

    juce::File snapshotFolder()
    {
        const auto buildDir = juce::SystemStats::getEnvironmentVariable ("CORVAN_BUILD_DIR", {});
        return (buildDir.isEmpty() ? juce::File::getCurrentWorkingDirectory() : juce::File (buildDir)).getChildFile ("snapshots");
    }

    void writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    // A Standalone process with a home folder of its own, holding the settings file the application reads its state from.
    class StandaloneApplication
    {
    public:
        explicit StandaloneApplication (const juce::MemoryBlock& state)
        {
            home.createDirectory();
            juce::PropertiesFile::Options options;
            options.applicationName = "Corvan Limit";
            options.filenameSuffix = ".settings";
            juce::PropertiesFile settings (home.getChildFile (".config").getChildFile ("Corvan Limit.settings"), options);
            settings.setValue ("filterState", state.toBase64Encoding());
            settings.saveIfNeeded();

            process.start (juce::StringArray { "env", "HOME=" + home.getFullPathName(),
                "XDG_DATA_HOME=" + home.getChildFile ("data").getFullPathName(),
                CORVAN_STANDALONE_APPLICATION });
        }

        ~StandaloneApplication()
        {
            process.kill();
            process.waitForProcessToFinish (5000);
            home.deleteRecursively();
        }

        // Waits for the application's window and returns what it shows once it has had time to draw.
        juce::Image captureWindow()
        {
            for (int attempt = 0; attempt < 300; ++attempt)
            {
                if (const auto window = windowcapture::findWindowNamed ("Corvan Limit"))
                {
                    juce::Thread::sleep (1500);
                    return windowcapture::captureWindow (window);
                }

                juce::Thread::sleep (100);
            }

            return {};
        }

    private:
        juce::File home { juce::File::createTempFile ("corvan-standalone-home") };
        juce::ChildProcess process;
    };
} // namespace

TEST (StandaloneWindow, ShowsTheEditorOfTheSavedModeInEachOfTheThreeModes)
{
    if (! openTestDisplay())
        GTEST_SKIP() << "no display; the test scripts run this under xvfb-run";

    std::vector<juce::Image> references;

    for (const auto& mode : modes)
        references.push_back (referenceEditor (mode));

    for (size_t m = 0; m < std::size (modes); ++m)
    {
        StandaloneApplication application (stateOf (modes[m]));
        const auto capture = application.captureWindow();
        ASSERT_TRUE (capture.isValid()) << "no window for " << modes[m].name;
        writePng (capture, snapshotFolder().getChildFile (juce::String ("standalone_") + modes[m].name + ".png"));
        ASSERT_GE (capture.getWidth(), editorWidth);
        ASSERT_GE (capture.getHeight(), editorHeight);

        const auto at = editorPosition (capture, references[m]);
        const auto own = matchingShare (capture, references[m], at);
        EXPECT_GT (own, 0.97) << modes[m].name;

        for (size_t other = 0; other < std::size (modes); ++other)
        {
            if (other != m)
            {
                EXPECT_LT (matchingShare (capture, references[other], at), own) << modes[m].name << " against " << modes[other].name;
            }
        }
    }
}
