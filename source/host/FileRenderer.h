#pragma once

#include "host/HostedPlugin.h"
#include "host/SignalLevels.h"

#include <juce_audio_formats/juce_audio_formats.h>

// What went into the plug-in and what came out.
struct RenderReport
{
    double sampleRate = 0.0;
    int fileChannels = 0;
    juce::int64 numSamples = 0;
    int blockSize = 0;
    SignalLevels input;
    SignalLevels output;
};

// Streams audio from a reader through a plug-in in host blocks: initialises the plug-in at the reader's own rate,
// feeds a mono source to both channels, and hands each processed block to the writer when there is one.
class FileRenderer
{
public:
    static constexpr int maximumBlockSize = 65536;

    FileRenderer (HostedPlugin& plugin, int blockSize);

    juce::Result render (juce::AudioFormatReader& reader, juce::AudioFormatWriter* writer, RenderReport& report);

private:
    HostedPlugin& plugin;
    int blockSize;
};

// "in  L  peak  -6.02 dBFS  RMS  -9.03 dBFS" for every channel in and out.
juce::String formatReport (const RenderReport& report);
