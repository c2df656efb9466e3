/*
 * Offers one processor eight input and output layouts and expects a yes only when each side is a
 * single stereo bus. The description of a row is printed on failure, which tells the rows apart
 * inside the one loop.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    struct LayoutCase
    {
        const char* description;
        std::vector<Set> inputs;
        std::vector<Set> outputs;
        bool accepted;
    };
}

TEST (PluginProcessor, AcceptsOnlyStereoInWithStereoOut)
{
    const LayoutCase cases[] = {
        { "stereo in, stereo out", { Set::stereo() }, { Set::stereo() }, true },
        { "mono in, stereo out", { Set::mono() }, { Set::stereo() }, false },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, false },
        { "mono in, mono out", { Set::mono() }, { Set::mono() }, false },
        { "no input, stereo out", {}, { Set::stereo() }, false },
        { "stereo in, no output", { Set::stereo() }, {}, false },
        { "5.1 in, 5.1 out", { Set::create5point1() }, { Set::create5point1() }, false },
        { "disabled in, stereo out", { Set::disabled() }, { Set::stereo() }, false },
    };

    PluginProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // An empty list adds no bus at all, which is a different layout from the row whose input
        // bus exists but is disabled; both must be turned down.
        layout.inputBuses.addArray (c.inputs.data(), (int) c.inputs.size());
        layout.outputBuses.addArray (c.outputs.data(), (int) c.outputs.size());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.description;
    }
}
