#pragma once

#include "processor/PluginProcessor.h"

// A processor driven as the plug-in wrapper drives it: parameters set as a host would, blocks processed in place.
class ProcessorRig
{
public:
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void prepare (double sampleRate, int blockSize)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    juce::AudioBuffer<float> process (juce::AudioBuffer<float> block)
    {
        processor.processBlock (block, midi);
        return block;
    }

    // Streams the signal through in blocks of blockSize and returns the whole output.
    juce::AudioBuffer<float> stream (const juce::AudioBuffer<float>& signal, int blockSize)
    {
        juce::AudioBuffer<float> output (signal);

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start,
                juce::jmin (blockSize, output.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        return output;
    }

    PluginProcessor processor;

private:
    juce::MidiBuffer midi;
};
