// The editor while a host's audio thread plays and automates: its parameter listener allocates nothing there, the
// section follows on the message thread, and the editor opens and closes cleanly again and again meanwhile.
#include "gui/PluginEditor.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// As JUCE's VST3 and LV2 wrappers apply a host's automation: the value, then the plug-in's own listeners, all on the
// host's audio thread.
void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValue (normalisedValue);
    parameter.sendValueChangedMessageToListeners (normalisedValue);
}

// A host's audio thread: before each block it automates every given parameter, each on its own slow cycle.
class HostAudioThread
{
public:
    HostAudioThread (PluginProcessor& processorToPlay, std::vector<juce::AudioProcessorParameter*> parametersToAutomate,
                     int numBlocks, int samplesPerBlock = blockSize)
        : processor (processorToPlay), automated (std::move (parametersToAutomate)), blocksToPlay (numBlocks),
          blockLength (samplesPerBlock)
    {
        processor.prepareToPlay (sampleRate, blockLength);
    }

    ~HostAudioThread() { stop(); }

    void start()
    {
        thread = std::thread ([this] { run(); });
    }

    void stop()
    {
        stopRequested = true;

        if (thread.joinable())
            thread.join();
    }

    bool isFinished() const { return finished.load(); }
    int getBlocksPlayed() const { return blocksPlayed.load(); }

private:
    void run()
    {
        const auto programme = testsignals::sine (sampleRate, 220.0, -3.0, 1.0);
        juce::AudioBuffer<float> block (2, blockLength);
        juce::MidiBuffer midi;
        const auto blockDuration = std::chrono::duration<double> (blockLength / sampleRate);
        auto next = std::chrono::steady_clock::now();

        for (int index = 0; (blocksToPlay == 0 || index < blocksToPlay) && ! stopRequested; ++index)
        {
            for (size_t p = 0; p < automated.size(); ++p)
            {
                auto* parameter = automated[p];
                const auto step = (index / (int) (3 + p)) % 8;
                automate (*parameter, parameter->isBoolean() ? (float) (step % 2) : (float) step / 7.0f);
            }

            const auto start = (index * blockLength) % (programme.getNumSamples() - blockLength);

            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, programme, channel, start, blockLength);

            processor.processBlock (block, midi);
            ++blocksPlayed;

            // In real time, as a host plays: the analyser on the message thread then has one block of each queue
            // to analyse per block played, not a flood of them.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration);
            std::this_thread::sleep_until (next);
        }

        finished = true;
    }

    PluginProcessor& processor;
    std::vector<juce::AudioProcessorParameter*> automated;
    const int blocksToPlay, blockLength;
    std::atomic<bool> stopRequested { false }, finished { false };
    std::atomic<int> blocksPlayed { 0 };
    std::thread thread;
};

std::vector<juce::AudioProcessorParameter*> parametersOf (PluginProcessor& processor, const juce::StringArray& ids)
{
    std::vector<juce::AudioProcessorParameter*> parameters;

    for (const auto& id : ids)
        parameters.push_back (processor.getValueTreeState().getParameter (id));

    return parameters;
}

// Paints the whole editor as a window's first paint would.
void paintAll (juce::Component& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
}

// Stands in for the editor as listener of the parameter state and counts what the editor's own listener allocates
// on the thread that calls it.
struct CountingListener : public juce::AudioProcessorValueTreeState::Listener
{
    explicit CountingListener (PluginEditor& editorToCall) : editor (editorToCall) {}

    void parameterChanged (const juce::String& parameterId, float newValue) override
    {
        const CountedAllocations counted;
        editor.parameterChanged (parameterId, newValue);
        allocations += counted.count();
        ++calls;
    }

    PluginEditor& editor;
    std::atomic<int> allocations { 0 }, calls { 0 };
};

class EditorThreadTest : public testing::Test
{
protected:
    std::unique_ptr<PluginEditor> openEditor()
    {
        std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));

        if (editor != nullptr && openTestDisplay())
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        return editor;
    }

    // As JUCE's wrappers close an editor: the processor lets go of it, then it is deleted.
    void closeEditor (std::unique_ptr<PluginEditor>& editor)
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    PluginProcessor processor;
};
} // namespace

TEST_F (EditorThreadTest, AutomationOnTheAudioThreadAllocatesNothingInTheListenerAndTheSectionFollows)
{
    const auto ids = PluginEditor::listenedParameterIds();
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto& state = processor.getValueTreeState();
    CountingListener listener (*editor);

    for (const auto& id : ids)
    {
        state.removeParameterListener (id, editor.get());
        state.addParameterListener (id, &listener);
    }

    constexpr int numBlocks = 300;
    HostAudioThread audio (processor, parametersOf (processor, ids), numBlocks);
    audio.start();

    // Meanwhile the message thread runs as in a host: timers, posted updates, repaints.
    while (! audio.isFinished())
    {
        message_loop::runFor (8);
        paintAll (*editor);
    }

    audio.stop();

    for (const auto& id : ids)
    {
        state.removeParameterListener (id, &listener);
        state.addParameterListener (id, editor.get());
    }

    // The parameter state calls its listeners only for values that changed.
    EXPECT_GT (listener.calls.load(), numBlocks);
    EXPECT_EQ (listener.allocations.load(), 0);

    // The last automated mode is on show once the timer has run.
    const auto mode = state.getRawParameterValue (ParameterIds::midSideMode)->load();
    const auto process = state.getRawParameterValue (ParameterIds::midSideProcess)->load();
    LimiterGUI* const sections[] = { &editor->stereoSection, &editor->midSection, &editor->sideSection };
    auto* const expected = sections[PluginEditor::sectionFor (mode, process)];
    EXPECT_TRUE (message_loop::dispatchUntil ([&] { return &editor->getShownSection() == expected; }));
    EXPECT_TRUE (editor->getShownSection().isVisible());

    closeEditor (editor);
}

TEST_F (EditorThreadTest, OpensAndClosesAHundredTimesWhileAudioAndAutomationRun)
{
    juce::StringArray everyId;

    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            everyId.add (withId->paramID);

    ASSERT_EQ (everyId.size(), 32);

    // Long blocks: each one the analyser of every editor opened meanwhile transforms once, which sanitizer builds
    // make slow enough to crowd out the rest when the blocks are short.
    HostAudioThread audio (processor, parametersOf (processor, everyId), 0, 4096);
    audio.start();

    for (int round = 0; round < 100; ++round)
    {
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        message_loop::runFor (10);

        // In a window it has painted itself by now.
        if (! editor->isOnDesktop())
            paintAll (*editor);

        closeEditor (editor);
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    audio.stop();
    EXPECT_GT (audio.getBlocksPlayed(), 0);

    // Whatever the closed editors left posted finds nothing to act on.
    message_loop::runFor (50);
}
