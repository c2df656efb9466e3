#pragma once

#include "support/StubProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The calls a host made, kept outside the processor so they survive its deletion.
using CallLog = std::vector<juce::String>;

// A stereo processor that accepts only stereo in and out, halves what it processes and logs every host call.
class RecordingProcessor : public StubProcessor
{
public:
    explicit RecordingProcessor (std::shared_ptr<CallLog> logToUse)
        : StubProcessor (BusesProperties()
                             .withInput ("Input", juce::AudioChannelSet::stereo())
                             .withOutput ("Output", juce::AudioChannelSet::stereo()))
        , log (std::move (logToUse))
    {
        log->push_back ("created");
    }

    ~RecordingProcessor() override { log->push_back ("deleted"); }

    void prepareToPlay (double rate, int samplesPerBlock) override
    {
        log->push_back ("prepare " + juce::String (rate, 0) + " " + juce::String (samplesPerBlock));
    }

    void releaseResources() override { log->push_back ("release"); }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        log->push_back ("process " + juce::String (buffer.getNumSamples()));
        buffer.applyGain (0.5f);
    }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        return layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
               && layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo();
    }

    const juce::String getName() const override { return "Recorder"; }

private:
    std::shared_ptr<CallLog> log;
};
