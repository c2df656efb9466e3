#include "PresetTestSupport.h"
#include "presets/PresetBox.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace
{
    using namespace presets_test;

    constexpr int restores = 2000;

    juce::MemoryBlock projectSavedWith (PluginProcessor& processor, const juce::String& presetName)
    {
        EXPECT_TRUE (processor.presetManager->savePreset (presetName));
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }
}

// A host restores projects on a thread of its own while the editor's preset list and the message thread read the
// current preset's name: every name read is whole, and the list ends on the name restored last.
TEST (PresetConcurrencyTest, TheCurrentNameIsReadWhileAHostRestoresOnAnotherThread)
{
    TemporaryUserHome userHome;
    PluginProcessor processor;
    auto& presets = *processor.presetManager;

    const juce::StringArray names { "Mastering chain for the first project", "Second project, louder" };
    const std::vector<juce::MemoryBlock> projects { projectSavedWith (processor, names[0]),
        projectSavedWith (processor, names[1]) };

    PresetBox box (presets);
    std::atomic<bool> finished { false };

    std::thread hostThread ([&] {
        for (int i = 0; i < restores; ++i)
        {
            const auto& project = projects[(size_t) (i % 2)];
            processor.setStateInformation (project.getData(), (int) project.getSize());
        }

        finished = true;
    });

    std::set<std::string> namesRead;

    while (! finished)
    {
        namesRead.insert (presets.getCurrentPreset().toStdString());
        namesRead.insert (presets.getCurrentPresetEntry().name.toStdString());
        // The list's own poll of the current preset runs on these turns of the message loop.
        dispatchPendingMessages();
    }

    hostThread.join();

    for (const auto& name : namesRead)
        EXPECT_TRUE (names.contains (juce::String (name))) << name;

    const auto last = names[(restores - 1) % 2];
    EXPECT_EQ (presets.getCurrentPreset(), last);
    EXPECT_TRUE (dispatchUntil ([&] { return box.presetList.getText() == last; })) << box.presetList.getText();
    EXPECT_EQ (box.getShownUserPreset(), last);
}
