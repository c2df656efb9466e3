#pragma once

#include "processor/SampleBlockFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class PresetManager;

// Processor base of the Corvan Effect family: the parts the family's editor base works with.
class CorvanEffectProcessor : public juce::AudioProcessor
{
public:
    CorvanEffectProcessor();
    ~CorvanEffectProcessor() override;

    virtual juce::AudioProcessorValueTreeState& getValueTreeState() = 0;
    virtual juce::String getVersionString() const = 0;
    virtual juce::String getNameWithoutSpaces() const = 0;

    // Filled by the concrete processor's constructor; deleted last, after every other member.
    std::unique_ptr<PresetManager> presetManager;

    // Linear RMS of the current block: written on the audio thread, read by the editor.
    std::atomic<float> inputLevelLeft { 0.0f };
    std::atomic<float> inputLevelRight { 0.0f };
    std::atomic<float> outputLevelLeft { 0.0f };
    std::atomic<float> outputLevelRight { 0.0f };

    SampleBlockFifo inputAnalyzerFifo;
    SampleBlockFifo outputAnalyzerFifo;

    // Host rate of the last preparation: stored by the preparing thread, read by the spectrum analyser.
    std::atomic<double> currentSampleRate { 0.0 };

    bool showOversamplingControl = false;

    juce::LinearSmoothedValue<float> inputGainSmoother { 0.0f };
    juce::LinearSmoothedValue<float> outputGainSmoother { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvanEffectProcessor)
};
