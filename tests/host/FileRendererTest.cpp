/*
 * Exercises offline rendering at three levels: FileRenderer on an open reader, SignalLevels on
 * plain buffers, and the whole command through runRenderCommand with captured streams. The file
 * tests write a known signal to a temporary WAV, render it, and compare the report or the written
 * file with that signal. A RecordingProcessor takes the plug-in's place where the exact order of
 * host calls matters.
 */
#include "host/FileRenderer.h"
#include "host/PluginFactory.h"
#include "host/RecordingProcessor.h"
#include "host/RenderCommand.h"
#include "host/TestSignal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
    // The phase comes from the sample index in double precision, so no error builds up along the
    // signal, and every channel gets the same samples. At 0.01 cycles per sample, sample 25 falls
    // on the crest, so the measured peak equals the amplitude.
    juce::AudioBuffer<float> sine (int numChannels, int numSamples, float amplitude, double cyclesPerSample)
    {
        juce::AudioBuffer<float> audio (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerSample * i));

        return audio;
    }

    std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        // The flag makes the format delete the released stream when it cannot open it, so the
        // stream has an owner either way. Callers check for the null reader that this leaves.
        return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
    }

    class FileRendererTest : public testing::Test
    {
    protected:
        // TemporaryFile deletes its file in the destructor, so each test works on its own pair and
        // leaves nothing behind.
        juce::TemporaryFile input { ".wav" };
        juce::TemporaryFile output { ".wav" };
    };
}

TEST_F (FileRendererTest, StreamsAMonoFileAtItsOwnRateInHostBlocksToBothChannels)
{
    ASSERT_TRUE (writeFloatWav (input.getFile(), sine (1, 2500, 0.5f, 0.01), 22050.0).wasOk());
    // Shared with the processor, which the plug-in owns, so the test can read the entries from
    // outside.
    auto log = std::make_shared<CallLog>();
    HostedPlugin plugin ([log] { return std::make_unique<RecordingProcessor> (log); });
    const auto reader = readerFor (input.getFile());
    ASSERT_NE (reader, nullptr);

    RenderReport report;
    const auto result = FileRenderer (plugin, 1024).render (*reader, nullptr, report);

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    // 2500 samples fill two blocks of 1024 and leave 452, which go in as a short block without
    // padding. There is no release entry because the plug-in is still initialised here.
    EXPECT_THAT (*log, ElementsAre ("created", "prepare 22050 1024", "process 1024", "process 1024", "process 452"));
    EXPECT_EQ (report.numSamples, 2500);
    EXPECT_EQ (report.fileChannels, 1);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_NEAR (report.input.peak (channel), 0.5f, 1.0e-4f);
        EXPECT_NEAR (report.output.peak (channel), 0.25f, 1.0e-4f); // the recorder halves what it processes
    }
}

TEST_F (FileRendererTest, RefusesFilesWithMoreChannelsThanThePlugin)
{
    ASSERT_TRUE (writeFloatWav (input.getFile(), sine (3, 100, 0.5f, 0.01), 48000.0).wasOk());
    HostedPlugin plugin;
    const auto reader = readerFor (input.getFile());
    ASSERT_NE (reader, nullptr);

    RenderReport report;
    const auto result = FileRenderer (plugin, 512).render (*reader, nullptr, report);

    EXPECT_TRUE (result.failed());
    EXPECT_THAT (result.getErrorMessage().toStdString(), HasSubstr ("3 channels"));
    // The channel count is refused before the plug-in is prepared, so a failed render leaves it
    // uninitialised.
    EXPECT_FALSE (plugin.isInitialised());
}

TEST (SignalLevelsTest, MeasuresPeakAndRmsPerChannelAcrossBlocksAndCountsNonFiniteSamples)
{
    SignalLevels levels (2);
    auto audio = sine (2, 4800, 1.0f, 0.01);
    // Channel 1 is silent except for the two bad samples, so its levels show whether those are
    // left out: a single NaN in a sum of squares would turn the RMS into NaN.
    audio.clear (1, 0, 4800);
    audio.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());
    audio.setSample (1, 20, std::numeric_limits<float>::infinity());
    // Only the first 2400 of the 4800 samples count here. The rest follows as a second block, so
    // the totals must carry over from one call to the next.
    levels.add (audio, 2400);

    juce::AudioBuffer<float> rest (2, 2400);
    for (int channel = 0; channel < 2; ++channel)
        rest.copyFrom (channel, 0, audio, channel, 2400, 2400);
    levels.add (rest, 2400);

    EXPECT_EQ (levels.getNumSamples(), 4800);
    EXPECT_NEAR (SignalLevels::toDecibels (levels.peak (0)), 0.0, 0.01);
    // A full-scale sine over whole periods, here 48, has an RMS of 0.7071, and 20 log10 (0.7071)
    // is -3.01 dB.
    EXPECT_NEAR (SignalLevels::toDecibels (levels.rms (0)), -3.01, 0.01);
    EXPECT_EQ (levels.peak (1), 0.0f);
    EXPECT_EQ (levels.nonFiniteSamples (1), 2);
    EXPECT_EQ (SignalLevels::formatDecibels (levels.rms (1)), "-inf");
}

namespace
{
    struct CommandResult
    {
        int exitCode;
        std::string out, err;
    };

    CommandResult run (const juce::StringArray& arguments)
    {
        std::ostringstream out, err;
        const auto exitCode = runRenderCommand (arguments, out, err);
        return { exitCode, out.str(), err.str() };
    }
}

// Bypassed, the plug-in passes the audio through as late as it reports, as the processed audio comes out.
TEST_F (FileRendererTest, CommandRendersTheTestSignalAndBypassedWritesItBackAsLateAsTheReportedLatency)
{
    const auto inputPath = input.getFile().getFullPathName();
    const auto outputPath = output.getFile().getFullPathName();
    ASSERT_EQ (run ({ "--write-test-signal", inputPath, "--rate", "44100" }).exitCode, 0);

    // The output is compared with the unchanged signal below, so the 6 dB of input gain must not
    // reach bypassed audio. A block of 333 does not divide 88200: 264 full blocks leave a last one
    // of 288.
    const auto rendered = run ({ inputPath, "--out", outputPath, "--block", "333", "--bypass", "--set", "inGain=6 dB" });

    ASSERT_EQ (rendered.exitCode, 0) << rendered.err;
    EXPECT_THAT (rendered.out, HasSubstr ("44100 Hz, 2 channels, 88200 samples (2.00 s), host blocks of 333"));
    // 6.02 dBFS is a sample value of 2.0, so the signal goes beyond full scale, and an equal peak
    // at the output means nothing limited it.
    EXPECT_THAT (rendered.out, HasSubstr ("in   L  peak    6.02 dBFS"));
    EXPECT_THAT (rendered.out, HasSubstr ("out  R  peak    6.02 dBFS"));

    const auto latency = createCorvanLimitForHost()->getLatencySamples();
    ASSERT_GT (latency, 0);
    const auto expected = makeTestSignal (44100.0);
    const auto reader = readerFor (output.getFile());
    ASSERT_NE (reader, nullptr);
    // The output is as long as the input, so the delay pushes the last samples of the signal off
    // the end.
    ASSERT_EQ (reader->lengthInSamples, expected.getNumSamples());
    juce::AudioBuffer<float> written (2, expected.getNumSamples());
    ASSERT_TRUE (reader->read (&written, 0, written.getNumSamples(), 0, true, true));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            const auto delayed = i < latency ? 0.0f : expected.getSample (channel, i - latency);
            ASSERT_EQ (written.getSample (channel, i), delayed) << channel << " " << i;
        }
}

TEST (RenderCommandTest, RefusesBadArgumentsWithAReason)
{
    struct Case
    {
        juce::StringArray arguments;
        // 2 stands for arguments the command does not accept, 1 for a well-formed request that
        // fails on its file.
        int exitCode;
        const char* reason;
    };

    const Case cases[] {
        { { "--frobnicate" }, 2, "unknown option --frobnicate" },
        { { "in.wav", "--block", "0" }, 2, "--block takes" },
        { { "in.wav", "--block" }, 2, "--block needs a value" },
        { { "a.wav", "b.wav" }, 2, "one input file only" },
        { {}, 2, "usage" },
        { { "/nonexistent/in.wav" }, 1, "cannot read" },
    };

    for (const auto& c : cases)
    {
        const auto result = run (c.arguments);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.arguments.joinIntoString (" ");
        EXPECT_THAT (result.err, HasSubstr (c.reason)) << c.arguments.joinIntoString (" ");
    }
}
