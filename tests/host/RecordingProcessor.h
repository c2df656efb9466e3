#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The calls a host made, kept outside the processor so they survive its deletion.
using CallLog = std::vector<juce::String>;

// A stereo processor that accepts only stereo in and out, halves what it processes and logs every host call.
class RecordingProcessor : public juce::AudioProcessor
{
public:
    explicit RecordingProcessor (std::shared_ptr<CallLog> logToUse)
        : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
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
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    std::shared_ptr<CallLog> log;
};
