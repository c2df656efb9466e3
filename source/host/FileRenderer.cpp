/*
 * Drives one render from start to finish and turns its measurements into text. The render method
 * checks the source, prepares the plug-in, then loops over the file with one buffer that is
 * filled, measured, processed in place, measured again and written. The levels gathered on the way
 * live in the caller's report, which formatReport reads afterwards, so it needs a report that a
 * successful render has filled.
 */
#include "host/FileRenderer.h"

namespace
{
    constexpr int pluginChannels = 2;

    void appendLevels (juce::StringArray& lines, const juce::String& direction, const SignalLevels& levels)
    {
        for (int channel = 0; channel < levels.getNumChannels(); ++channel)
        {
            auto line = direction + "  " + (channel == 0 ? "L" : "R")
                        + "  peak " + SignalLevels::formatDecibels ((double) levels.peak (channel)).paddedLeft (' ', 7) + " dBFS"
                        + "  RMS " + SignalLevels::formatDecibels ((double) levels.rms (channel)).paddedLeft (' ', 7) + " dBFS";

            // The count is added just when it is above zero, so a line with finite samples stays
            // short.
            if (const auto bad = levels.nonFiniteSamples (channel); bad > 0)
                line << "  (" << bad << " non-finite samples)";

            lines.add (line);
        }
    }
}

FileRenderer::FileRenderer (HostedPlugin& pluginToDrive, int hostBlockSize)
    : plugin (pluginToDrive)
    , blockSize (hostBlockSize)
{
    // The loop in render advances by this amount, so it must be positive: with 0 the position
    // would never move.
    jassert (blockSize > 0 && blockSize <= maximumBlockSize);
}

juce::Result FileRenderer::render (juce::AudioFormatReader& reader, juce::AudioFormatWriter* writer, RenderReport& report)
{
    const auto fileChannels = (int) reader.numChannels;

    // The block has two channels, so a wider file has nowhere to go.
    if (fileChannels < 1 || fileChannels > pluginChannels)
        return juce::Result::fail ("the plug-in is stereo; the file has " + juce::String (fileChannels) + " channels");

    if (reader.sampleRate <= 0.0)
        return juce::Result::fail ("the file has no sample rate");

    // This comes before the report is touched: when the plug-in refuses, the caller's report stays
    // as it was.
    if (const auto initialised = plugin.initialise (reader.sampleRate); initialised.failed())
        return initialised;

    report.sampleRate = reader.sampleRate;
    report.fileChannels = fileChannels;
    report.numSamples = reader.lengthInSamples;
    report.blockSize = blockSize;
    report.input = SignalLevels (pluginChannels);
    report.output = SignalLevels (pluginChannels);

    juce::AudioBuffer<float> block (pluginChannels, blockSize);

    for (juce::int64 position = 0; position < reader.lengthInSamples; position += blockSize)
    {
        // The minimum is taken in 64 bits and then narrowed, so a long remainder cannot overflow
        // int. With 1000 samples and blocks of 512 the lengths are 512 and 488; an empty file
        // skips the loop and succeeds.
        const auto length = (int) std::min<juce::int64> (blockSize, reader.lengthInSamples - position);
        // Shortens the buffer for the last block without reallocating, since the plug-in takes its
        // sample count from the buffer itself.
        block.setSize (pluginChannels, length, false, false, true);

        if (! reader.read (block.getArrayOfWritePointers(), fileChannels, position, length))
            return juce::Result::fail ("reading the file failed at sample " + juce::String (position));

        // The read filled channel 0 alone; without this copy channel 1 would still hold output
        // from the previous block.
        if (fileChannels == 1)
            block.copyFrom (1, 0, block, 0, 0, length);

        // Measured before the call below, which overwrites the block with the output.
        report.input.add (block, length);
        plugin.process (block);
        report.output.add (block, length);

        if (writer != nullptr && ! writer->writeFromAudioSampleBuffer (block, 0, length))
            return juce::Result::fail ("writing the output failed at sample " + juce::String (position));
    }

    return juce::Result::ok();
}

// Divides by the report's sample rate, which is 0 until render fills it. For example, 96000
// samples at 48000 Hz read as 2.00 s.
juce::String formatReport (const RenderReport& report)
{
    juce::StringArray lines;
    lines.add (juce::String (report.sampleRate, 0) + " Hz, " + juce::String (report.fileChannels)
               + (report.fileChannels == 1 ? " channel (fed to both), " : " channels, ")
               + juce::String (report.numSamples) + " samples ("
               + juce::String ((double) report.numSamples / report.sampleRate, 2) + " s), host blocks of "
               + juce::String (report.blockSize));
    appendLevels (lines, "in ", report.input);
    appendLevels (lines, "out", report.output);
    return lines.joinIntoString ("\n") + "\n";
}
