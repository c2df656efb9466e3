// The editor while a host's audio thread plays and automates: its parameter listener allocates nothing there, the
// section follows on the message thread, and the editor opens and closes cleanly again and again meanwhile.
#include "gui/HorizontalThresholdSlider.h"
#include "gui/ImageToggleButton.h"
#include "gui/PluginEditor.h"
#include "gui/RotaryKnob.h"
#include "gui/TextSlider.h"
#include "gui/ThresholdSlider.h"
#include "gui/VerticalSlider.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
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
            int numBlocks, int samplesPerBlock = blockSize, bool countAutomationAllocations = false)
            : processor (processorToPlay)
            , automated (std::move (parametersToAutomate))
            , blocksToPlay (numBlocks)
            , blockLength (samplesPerBlock)
            , countsAllocations (countAutomationAllocations)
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

        // What the automation allocated on this thread, beyond the blocks' processing; counted only when asked for.
        int getAutomationAllocations() const { return automationAllocations.load(); }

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
                {
                    std::optional<CountedAllocations> counted;

                    if (countsAllocations)
                        counted.emplace();

                    for (size_t p = 0; p < automated.size(); ++p)
                    {
                        auto* parameter = automated[p];
                        const auto step = (index / (int) (3 + p)) % 8;
                        automate (*parameter, parameter->isBoolean() ? (float) (step % 2) : (float) step / 7.0f);
                    }

                    if (counted)
                        automationAllocations += counted->count();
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
        const bool countsAllocations;
        std::atomic<bool> stopRequested { false }, finished { false };
        std::atomic<int> blocksPlayed { 0 }, automationAllocations { 0 };
        std::thread thread;
    };

    juce::StringArray everyParameterId (PluginProcessor& processor)
    {
        juce::StringArray ids;

        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                ids.add (withId->paramID);

        return ids;
    }

    std::vector<juce::AudioProcessorParameter*> parametersOf (PluginProcessor& processor, const juce::StringArray& ids)
    {
        std::vector<juce::AudioProcessorParameter*> parameters;

        for (const auto& id : ids)
            parameters.push_back (processor.getValueTreeState().getParameter (id));

        return parameters;
    }

    // Stands in for the editor as listener of the parameter state and counts what the editor's own listener allocates
    // on the thread that calls it.
    struct CountingListener : public juce::AudioProcessorValueTreeState::Listener
    {
        explicit CountingListener (PluginEditor& editorToCall)
            : editor (editorToCall)
        {
        }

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

    // Every control of the editor bound to a parameter, with whether it shows that parameter's present value.
    struct BoundControl
    {
        juce::String parameterId;
        std::function<bool (const juce::RangedAudioParameter&)> showsValue;
    };

    std::vector<BoundControl> boundControls (PluginEditor& editor)
    {
        using namespace ParameterIds;
        std::vector<BoundControl> controls;

        const auto addSlider = [&] (const juce::String& id, const juce::Slider& slider) {
            controls.push_back ({ id, [&slider] (const juce::RangedAudioParameter& parameter) {
                                     return std::abs (slider.getValue() - (double) parameter.convertFrom0to1 (parameter.getValue())) < 1.0e-4;
                                 } });
        };

        const auto addToggle = [&] (const juce::String& id, const juce::Button& button) {
            controls.push_back ({ id, [&button] (const juce::RangedAudioParameter& parameter) {
                                     return button.getToggleState() == (parameter.getValue() >= 0.5f);
                                 } });
        };

        addSlider (inGain, *editor.mainPanel.inGainSlider);
        addSlider (outGain, *editor.mainPanel.outGainSlider);
        addToggle (midSideMode, *editor.midSideModeButton);
        addToggle (midSideProcess, *editor.midSideProcessButton);
        controls.push_back ({ limiterType, [&editor] (const juce::RangedAudioParameter& parameter) {
                                 const auto lastItem = (float) (editor.limiterTypeBox.getNumItems() - 1);
                                 return editor.limiterTypeBox.getSelectedItemIndex() == juce::roundToInt (parameter.getValue() * lastItem);
                             } });

        for (const auto& [limiter, limiterPrefix] : { std::pair { &editor.stereoSection, stereoPrefix },
                 std::pair { &editor.midSection, midPrefix }, std::pair { &editor.sideSection, sidePrefix } })
        {
            const auto id = [prefix = limiterPrefix] (const char* suffix) { return section (prefix, suffix); };

            for (const juce::Slider* thresholdControl : { static_cast<juce::Slider*> (limiter->threshKnob.get()),
                     static_cast<juce::Slider*> (limiter->thresholdSlider.get()),
                     static_cast<juce::Slider*> (limiter->meterThresholdTop.get()),
                     static_cast<juce::Slider*> (limiter->meterThresholdBottom.get()) })
                addSlider (id (threshSuffix), *thresholdControl);

            addSlider (id (ceilingSuffix), *limiter->ceilingKnob);
            addSlider (id (attackSuffix), *limiter->attackKnob);
            addSlider (id (releaseSuffix), *limiter->releaseKnob);
            addSlider (id (widthSuffix), *limiter->widthKnob);
            addSlider (id (dryWetSuffix), *limiter->dryWetKnob);
            addToggle (id (clippingSuffix), *limiter->clippingButton);
            addToggle (id (autoGainSuffix), *limiter->autoGainButton);

            const auto& frequency = *limiter->sideChainFrequencySlider;
            controls.push_back ({ id (sideChainFrequencySuffix), [&frequency] (const juce::RangedAudioParameter& parameter) {
                                     return frequency.getText() == parameter.getCurrentValueAsText();
                                 } });
        }

        return controls;
    }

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
        imageprobes::paint (*editor);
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

// The controls pick up the host's values on the editor's timer: on the audio thread the automation does only what
// the parameters themselves do, whatever the editor shows.
TEST_F (EditorThreadTest, AutomationOfEveryParameterOnTheAudioThreadAllocatesNothingThere)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    const auto everyId = everyParameterId (processor);
    ASSERT_EQ (everyId.size(), 32);

    constexpr int numBlocks = 300;
    HostAudioThread audio (processor, parametersOf (processor, everyId), numBlocks, blockSize, true);
    audio.start();

    while (! audio.isFinished())
    {
        message_loop::runFor (8);
        imageprobes::paint (*editor);
    }

    audio.stop();
    EXPECT_EQ (audio.getAutomationAllocations(), 0);
    closeEditor (editor);
}

// A value the host sets on its own thread is on every control bound to it after one tick of the editor's timer, with
// no other message served in between.
TEST_F (EditorThreadTest, EveryControlShowsAHostChangeWithinATick)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    message_loop::runFor (50);
    auto& state = processor.getValueTreeState();
    const auto controls = boundControls (*editor);

    std::thread host ([&] {
        for (const auto& id : everyParameterId (processor))
        {
            auto* parameter = state.getParameter (id);
            automate (*parameter, parameter->getValue() >= 0.5f ? 0.2f : 0.8f);
        }
    });
    host.join();

    for (const auto& control : controls)
        EXPECT_FALSE (control.showsValue (*state.getParameter (control.parameterId))) << control.parameterId.toStdString();

    editor->timerCallback();

    for (const auto& control : controls)
        EXPECT_TRUE (control.showsValue (*state.getParameter (control.parameterId))) << control.parameterId.toStdString();

    closeEditor (editor);
}

TEST_F (EditorThreadTest, OpensAndClosesAHundredTimesWhileAudioAndAutomationRun)
{
    const auto everyId = everyParameterId (processor);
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
            imageprobes::paint (*editor);

        closeEditor (editor);
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    audio.stop();
    EXPECT_GT (audio.getBlocksPlayed(), 0);

    // Whatever the closed editors left posted finds nothing to act on.
    message_loop::runFor (50);
}
