// The built VST3 and LV2 in JUCE's hosting with their editor open in a window, while an audio thread plays in real
// time and automates every parameter before each block as a host's automation lanes do: the plug-in's editor adds
// nothing to what the audio thread allocates.
#include "support/AllocationCounter.h"
#include "support/PluginHosting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = 300;

    // What the audio thread allocates over the blocks, the host's own work included: every parameter moved before each
    // block, then the block processed.
    int allocationsWhilePlaying (juce::AudioPluginInstance& instance)
    {
        std::atomic<bool> finished { false };
        std::atomic<int> allocations { 0 };

        std::thread audio ([&] {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            const auto parameters = instance.getParameters();
            const auto period = std::chrono::duration<double> (blockSize / sampleRate);
            auto next = std::chrono::steady_clock::now();
            const CountedAllocations counted;

            for (int index = 0; index < numBlocks; ++index)
            {
                for (int p = 0; p < parameters.size(); ++p)
                {
                    const auto step = (index / (3 + p)) % 8;
                    parameters[p]->setValue (parameters[p]->isBoolean() ? (float) (step % 2) : (float) step / 7.0f);
                }

                for (int channel = 0; channel < 2; ++channel)
                    for (int n = 0; n < blockSize; ++n)
                        block.setSample (channel, n, 0.5f * std::sin (0.03f * (float) (n + index * blockSize)));

                instance.processBlock (block, midi);
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
                std::this_thread::sleep_until (next);
            }

            allocations = counted.count();
            finished = true;
        });

        while (! finished)
            hosting::runMessageLoopFor (8);

        audio.join();
        return allocations.load();
    }

    class HostedEditorAllocationTest : public testing::TestWithParam<hosting::Format>
    {
    };
} // namespace

TEST_P (HostedEditorAllocationTest, AutomationAllocatesNoMoreOnTheAudioThreadWithTheEditorOpen)
{
    if (! hosting::openDisplayForEditors())
        GTEST_SKIP() << "no display; the test scripts run this under xvfb-run";

    hosting::PluginLoader loader;
    auto loaded = loader.loadPreparedCorvanLimit (GetParam(), sampleRate, blockSize);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& instance = *loaded.instance;

    // The same automation twice without the editor: the second run shows what the host allocates of its own accord.
    allocationsWhilePlaying (instance);
    const auto closed = allocationsWhilePlaying (instance);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    hosting::runMessageLoopFor (300);

    const auto open = allocationsWhilePlaying (instance);
    EXPECT_LE (open, closed) << "with the editor closed: " << closed;

    instance.editorBeingDeleted (editor.get());
    editor.reset();
    hosting::runMessageLoopFor (50);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorAllocationTest, testing::Values (hosting::Format::vst3, hosting::Format::lv2),
    [] (const testing::TestParamInfo<hosting::Format>& format) { return hosting::formatName (format.param).toStdString(); });
