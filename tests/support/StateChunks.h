#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The processor's state chunk as a host saves and restores it.
namespace state_chunks
{
    inline juce::MemoryBlock save (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }

    inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& chunk)
    {
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }
}
