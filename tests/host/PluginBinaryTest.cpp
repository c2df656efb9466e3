// The shipped LV2 and VST3 binaries, loaded by JUCE's own plug-in hosting as a host application would load them.
#include "support/ImageProbes.h"
#include "support/PluginHosting.h"
#include "support/TestSignals.h"
#include "support/WindowCapture.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int preparedBlockSize = 1024; // what the harness prepares for, so both sides run alike
    constexpr int hostBlockSize = 512;

    struct ReferenceParameter
    {
        juce::String id, name, defaultText;
        float defaultValue; // plain, as the state chunk holds it
    };

    // Runs the in-process harness; its output is what the plug-in's own code does. Started with posix_spawn, not
    // juce::ChildProcess: that one allocates between fork and exec, which can deadlock the child on an allocator
    // lock that a hosted plug-in's thread held at the fork (seen under AddressSanitizer).
    juce::String runHarness (const juce::StringArray& arguments)
    {
        std::vector<std::string> words { CORVAN_RENDER_COMMAND };

        for (const auto& argument : arguments)
            words.push_back (argument.toStdString());

        std::vector<char*> argv;

        for (auto& word : words)
            argv.push_back (word.data());

        argv.push_back (nullptr);

        int pipeEnds[2];

        if (pipe (pipeEnds) != 0)
            return {};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);

        pid_t child = 0;
        const auto started = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
        close (pipeEnds[1]);

        juce::MemoryOutputStream output;
        char chunk[4096];

        for (ssize_t count; started && (count = read (pipeEnds[0], chunk, sizeof (chunk))) > 0;)
            output.write (chunk, (size_t) count);

        close (pipeEnds[0]);
        int status = 0;

        if (! started || waitpid (child, &status, 0) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return {};

        return output.toString();
    }

    // The plug-in's parameters as its own processor describes them, in host order.
    std::vector<ReferenceParameter> referenceParameters()
    {
        std::vector<ReferenceParameter> parameters;

        for (const auto& line : juce::StringArray::fromLines (runHarness ({ "--describe" })))
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", "");

            if (fields.size() == 5 && fields[0] == "parameter")
                parameters.push_back ({ fields[1], fields[2], fields[3], fields[4].getFloatValue() });
        }

        return parameters;
    }

    bool isNumber (const juce::String& text)
    {
        return text.containsOnly ("0123456789.-+e") && text.containsAnyOf ("0123456789");
    }

    class PluginBinaryTest : public testing::TestWithParam<hosting::Format>
    {
    protected:
        static void SetUpTestSuite()
        {
            loader = std::make_unique<hosting::PluginLoader>();
            reference = referenceParameters();
        }

        static void TearDownTestSuite()
        {
            loader.reset();
        }

        std::unique_ptr<juce::AudioPluginInstance> load()
        {
            auto result = loader->loadPreparedCorvanLimit (GetParam(), sampleRate, preparedBlockSize);
            EXPECT_NE (result.instance, nullptr) << result.error;
            return std::move (result.instance);
        }

        // Parameter values reach an LV2 plug-in with the audio: hosts play a block before they save or read back.
        static void playOneBlock (juce::AudioPluginInstance& instance)
        {
            hosting::render (instance, juce::AudioBuffer<float> (2, hostBlockSize), hostBlockSize);
        }

        // The text a host shows for the default: the plug-in's own for VST3; for LV2 the plain value, unless the
        // parameter is a list of named choices.
        juce::String expectedDefaultText (const ReferenceParameter& parameter) const
        {
            return GetParam() == hosting::Format::lv2 && isNumber (parameter.defaultText.upToFirstOccurrenceOf (" ", false, false))
                       ? juce::String (parameter.defaultValue)
                       : parameter.defaultText;
        }

        static std::vector<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
        {
            std::vector<juce::AudioProcessorParameter*> parameters;

            for (auto* parameter : instance.getParameters())
                if (parameter != instance.getBypassParameter())
                    parameters.push_back (parameter);

            return parameters;
        }

        static inline std::unique_ptr<hosting::PluginLoader> loader;
        static inline std::vector<ReferenceParameter> reference;
    };
}

TEST_P (PluginBinaryTest, ListsThe32ParametersWithTheirNamesAndDefaultTextsBesideTheWrapperBypass)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (reference.size(), 32u) << "the harness did not describe the plug-in";

    EXPECT_EQ (instance->getName(), "Corvan Limit");
    ASSERT_EQ (instance->getParameters().size(), 33);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getValue(), 0.0f);

    const auto parameters = pluginParameters (*instance);
    ASSERT_EQ (parameters.size(), 32u);

    for (size_t i = 0; i < reference.size(); ++i)
    {
        const auto& expected = reference[i];
        auto* parameter = hosting::findParameterById (*instance, hosting::hostedParameterId (GetParam(), hosting::corvanLimitLv2Uri, expected.id));
        ASSERT_NE (parameter, nullptr) << expected.id;
        EXPECT_EQ (parameter->getName (1024), expected.name) << expected.id;

        // VST3 hosts list parameters in the plug-in's order; LV2 declares none.
        if (GetParam() == hosting::Format::vst3)
        {
            EXPECT_EQ (parameter, parameters[i]) << expected.id;
        }

        const auto shown = parameter->getText (parameter->getDefaultValue(), 1024);
        const auto wanted = expectedDefaultText (expected);

        if (isNumber (wanted))
        {
            EXPECT_NEAR (shown.getDoubleValue(), wanted.getDoubleValue(), 1.0e-4 * juce::jmax (1.0, std::abs (wanted.getDoubleValue())))
                << expected.id << " shows " << shown;
        }
        else
        {
            EXPECT_EQ (shown, wanted) << expected.id;
        }
    }
}

// The processor has no programs of its own; a program a host listed would be a blank entry in its preset menu
// that changes nothing.
TEST_P (PluginBinaryTest, OffersTheHostNoProgram)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getNumPrograms(), 0);
}

TEST_P (PluginBinaryTest, ChunkFromOneInstanceRestoresEveryParameterIntoAnother)
{
    const auto first = load();
    const auto second = load();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    for (auto* parameter : pluginParameters (*first))
    {
        const auto steps = parameter->getNumSteps();
        const auto moved = parameter->isDiscrete() && steps > 1 ? 1.0f - parameter->getDefaultValue() : 0.3f;
        parameter->setValueNotifyingHost (moved);
    }

    playOneBlock (*first);
    juce::MemoryBlock chunk;
    first->getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    second->setStateInformation (chunk.getData(), (int) chunk.getSize());
    playOneBlock (*second);

    const auto sent = pluginParameters (*first);
    const auto restored = pluginParameters (*second);
    ASSERT_EQ (sent.size(), restored.size());

    // The plug-in snaps values to its parameters' steps, which an LV2 host's own copy of the value does not know.
    for (size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_NE (sent[i]->getValue(), sent[i]->getDefaultValue()) << sent[i]->getName (64);
        EXPECT_NEAR (restored[i]->getValue(), sent[i]->getValue(), 1.0e-3f) << sent[i]->getName (64);
    }

    juce::MemoryBlock restoredChunk;
    second->getStateInformation (restoredChunk);
    EXPECT_EQ (restoredChunk, chunk);
}

// Unchanged, and as late as the reported latency, which a host compensates in either state.
TEST_P (PluginBinaryTest, BypassedAudioPassesUnchangedAsLateAsTheReportedLatency)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    double rate = 0.0;
    juce::TemporaryFile signal (".wav");
    ASSERT_FALSE (runHarness ({ "--write-test-signal", signal.getFile().getFullPathName() }).isEmpty());
    const auto input = hosting::readAudioFile (signal.getFile(), rate);
    ASSERT_EQ (input.getNumChannels(), 2);

    const auto output = hosting::render (*instance, input, hostBlockSize, true);
    hosting::runMessageLoopFor (50);
    const auto latency = instance->getLatencySamples();
    ASSERT_GT (latency, 0);

    EXPECT_EQ (instance->getBypassParameter()->getValue(), 1.0f);
    EXPECT_EQ (hosting::maximumDifference (output, testsignals::delayed (input, latency)), 0.0f);
}

TEST_P (PluginBinaryTest, ProcessesAudioExactlyAsTheProcessorDoesInProcess)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::TemporaryFile signal (".wav"), processed (".wav");
    const auto signalPath = signal.getFile().getFullPathName();
    ASSERT_FALSE (runHarness ({ "--write-test-signal", signalPath }).isEmpty());
    ASSERT_FALSE (runHarness ({ signalPath, "--out", processed.getFile().getFullPathName(), "--block", juce::String (hostBlockSize) }).isEmpty());

    double rate = 0.0;
    const auto input = hosting::readAudioFile (signal.getFile(), rate);
    const auto expected = hosting::readAudioFile (processed.getFile(), rate);
    ASSERT_EQ (rate, sampleRate);
    ASSERT_EQ (expected.getNumSamples(), input.getNumSamples());

    const auto output = hosting::render (*instance, input, hostBlockSize);

    EXPECT_LE (hosting::maximumDifference (output, expected), 1.0e-6f);
}

TEST_P (PluginBinaryTest, EditorOpensInAWindowDrawsAndCloses)
{
    if (! hosting::openDisplayForEditors())
        GTEST_SKIP() << "no display; the test scripts run this under xvfb-run";

    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (instance->getActiveEditor(), editor.get());

    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    hosting::runMessageLoopFor (500);

    // The plug-in's own editor, at its fixed size, drawn into the host's window.
    EXPECT_EQ (editor->getWidth(), 1250);
    EXPECT_EQ (editor->getHeight(), 375);
    ASSERT_NE (editor->getPeer(), nullptr);

    const auto near = [] (juce::Colour actual, juce::uint32 expected) { return imageprobes::isColour (actual, juce::Colour (expected), 3); };
    constexpr juce::uint32 topStripColour = 0xff242832;

    // A slow build (the sanitizers) may not have drawn the window yet: look again until it shows the top strip.
    juce::Image shown;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        shown = windowcapture::captureWindow ((unsigned long) editor->getPeer()->getNativeHandle());

        if (! shown.isValid() || near (shown.getPixelAt (5, 5), topStripColour))
            break;

        hosting::runMessageLoopFor (100);
    }

    ASSERT_TRUE (shown.isValid());
    const auto snapshots = hosting::artefactsDirectory().getParentDirectory().getParentDirectory().getChildFile ("snapshots");
    snapshots.createDirectory();
    const auto file = snapshots.getChildFile (hosting::formatName (GetParam()).toLowerCase() + "_editor.png");
    file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (shown, stream);
    }

    const auto brightPixels = [&shown] (juce::Rectangle<int> area) {
        return imageprobes::countPixels (shown, area, [] (juce::Colour c) { return c.getBrightness() > 0.5f; });
    };

    // The top strip's colour with the version text "1.0.0" left of the preset box, and the "Thresh" label that the
    // editor paints over its sections.
    EXPECT_TRUE (near (shown.getPixelAt (5, 5), topStripColour)) << shown.getPixelAt (5, 5).toDisplayString (false);
    EXPECT_TRUE (near (shown.getPixelAt (1240, 30), topStripColour));
    EXPECT_GT (brightPixels ({ 12, 10, 48, 20 }), 20);
    EXPECT_GT (brightPixels ({ 391, 81, 62, 16 }), 20);

    editor->removeFromDesktop();
    editor.reset();
    hosting::runMessageLoopFor (50);
    EXPECT_EQ (instance->getActiveEditor(), nullptr);

    // Audio still flows once the window is gone.
    const auto output = hosting::render (*instance, juce::AudioBuffer<float> (2, hostBlockSize), hostBlockSize);
    EXPECT_EQ (output.getNumChannels(), 2);
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginBinaryTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2),
    [] (const testing::TestParamInfo<hosting::Format>& format) { return hosting::formatName (format.param).toStdString(); });
