/*
 * Runs the artwork generator as a child process and judges it by its exit code, its output and the
 * files it leaves. One test draws the images twice and compares both runs with the committed ones
 * byte by byte; the other gives it a font folder that doesn't exist.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    const juce::File committedImages { CORVAN_IMAGE_DIR };

    // Runs the artwork generator as a developer would; returns its exit code, or -1 if it did not finish.
    int runGenerator (const juce::StringArray& arguments, juce::String& output)
    {
        // Output is read to its end before the wait, so a full pipe can't stall the tool. The
        // limit of 300,000 ms, five minutes, therefore starts after the output has closed.
        juce::ChildProcess process;
        juce::StringArray command { CORVAN_ARTWORK_TOOL };
        command.addArray (arguments);

        if (! process.start (command))
            return -1;

        output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (300000) ? (int) process.getExitCode() : -1;
    }

    juce::StringArray pngNamesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.png"))
            names.add (file.getFileName());

        // The order of a folder listing isn't fixed, so sorting is what makes two lists
        // comparable.
        names.sort (false);
        return names;
    }

    class ArtworkGeneratorTest : public ::testing::Test
    {
    protected:
        // These reserve unused paths without creating anything there.
        juce::TemporaryFile firstRun { "artwork" }, secondRun { "artwork" };
    };
} // namespace

TEST_F (ArtworkGeneratorTest, DrawsTheCommittedImagesByteForByteOnEveryRun)
{
    for (const auto* run : { &firstRun, &secondRun })
    {
        juce::String output;
        ASSERT_EQ (runGenerator ({ "generate", run->getFile().getFullPathName(), "--fonts", CORVAN_INTER_DIR }, output), 0)
            << output;
    }

    auto names = pngNamesIn (committedImages);
    // The fixed count keeps an empty image folder from passing; it must change whenever an image
    // is added or removed.
    ASSERT_EQ (names.size(), 28);
    EXPECT_EQ (pngNamesIn (firstRun.getFile()), names);

    for (const auto& name : names)
    {
        juce::MemoryBlock committed, first, second;
        ASSERT_TRUE (committedImages.getChildFile (name).loadFileAsData (committed));
        ASSERT_TRUE (firstRun.getFile().getChildFile (name).loadFileAsData (first)) << name;
        ASSERT_TRUE (secondRun.getFile().getChildFile (name).loadFileAsData (second)) << name;

        // Comparing the runs with each other first tells unstable drawing apart from outdated
        // images.
        EXPECT_TRUE (first == second) << name << " differs between two runs";
        EXPECT_TRUE (first == committed) << name << " is out of date: rebuild the target artwork_regenerate";
    }
}

TEST_F (ArtworkGeneratorTest, FailsWithoutWritingWhenItsFontsAreMissing)
{
    juce::String output;
    auto folder = firstRun.getFile();
    // Exit code 1 must come from the tool itself, since runGenerator reports a failed start or a
    // timeout as -1.
    EXPECT_EQ (runGenerator ({ "generate", folder.getFullPathName(), "--fonts", folder.getChildFile ("none").getFullPathName() },
                   output),
        1);
    EXPECT_TRUE (output.contains ("Inter-Regular.otf")) << output;
    EXPECT_FALSE (folder.exists());
}
