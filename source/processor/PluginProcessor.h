#pragma once

#include "dsp/HalfBandOversampler.h"
#include "dsp/LatencyDelay.h"
#include "dsp/LimiterChain.h"
#include "dsp/LoudnessAnalyzer.h"
#include "processor/CorvanEffectProcessor.h"
#include "processor/ParameterBinding.h"

#include <juce_dsp/juce_dsp.h>

// The limiter's processor: one per plug-in instance.
class PluginProcessor : public CorvanEffectProcessor
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    juce::AudioProcessorValueTreeState& getValueTreeState() override;
    juce::String getVersionString() const override;
    juce::String getNameWithoutSpaces() const override;

    // Linear gain of the active limiter unit, 1.0 meaning none: written on the audio thread, read by the editor.
    std::atomic<float> gainReduction { 1.0f };

    juce::AudioProcessorValueTreeState valueTreeState;

    juce::AudioBuffer<float> processingBuffer;
    juce::AudioBuffer<float> dryBuffer;
    juce::dsp::AudioBlock<float> upsampledBlock;
    juce::dsp::AudioBlock<float> dryBlock;
    std::unique_ptr<HalfBandOversampler> oversampling;
    int oversamplingFactor = 2;

    juce::AudioParameterFloat* inGainParam;
    juce::AudioParameterFloat* outGainParam;
    juce::AudioParameterBool* midSideModeParam;
    juce::AudioParameterBool* midSideProcessParam;
    juce::AudioParameterChoice* limiterTypeParam;

    SectionParameters stereoParameters;
    SectionParameters midParameters;
    SectionParameters sideParameters;

    LimiterChain limiterChain;
    LoudnessAnalyzer loudnessMeter;

    // Momentary loudness of the last analysed batch in LUFS, the analyser's silence value until the first batch:
    // written on the audio thread, read by the editor.
    std::atomic<float> currentLoudness { LoudnessAnalyzer::noMeasurement };
    juce::AudioBuffer<float> loudnessBatchBuffer;
    int loudnessBlockCounter = 0;

    juce::ValueTree factoryPresets { "dummy" };

    // Blocks per loudness batch: the read-out changes once per batch.
    static constexpr int blocksPerLoudnessBatch = 50;

private:
    // The whole chain in place; only a chain that publishes feeds the meters, the analyser and the loudness batch.
    void processChain (juce::AudioBuffer<float>& buffer, bool publishes) noexcept;
    void processPreparedBlock (juce::AudioBuffer<float>& buffer, bool publishes) noexcept;
    void refreshUnitSettings() noexcept;
    void applyWidth (juce::AudioBuffer<float>& buffer) const noexcept;
    void limitOversampled (const juce::AudioBuffer<float>& input) noexcept;
    void applyOutputStage (juce::AudioBuffer<float>& buffer, float ceiling) const noexcept;
    void collectLoudnessBatch (const juce::AudioBuffer<float>& buffer) noexcept;

    // Host block size of the last preparation, at least minimumBlockSize; longer blocks are processed in parts of
    // this size.
    int preparedBlockSize = 0;
    static constexpr int minimumBlockSize = 64;

    // The recent input, which both the processed and the bypassed path keep up to date, and the copy of the input
    // that the chain processes while bypassed.
    LatencyDelay bypassDelay;
    juce::AudioBuffer<float> bypassScratch;

    // Samples per channel collected in the loudness batch so far: its blocks follow one another whatever their lengths.
    int loudnessBatchLength = 0;

public:
    // Each section parameter by its own name as well: references into the three groups above.
    juce::AudioParameterFloat* const& stereoWidthParam = stereoParameters.width;
    juce::AudioParameterFloat* const& stereoThreshParam = stereoParameters.thresh;
    juce::AudioParameterFloat* const& stereoCeilingParam = stereoParameters.ceiling;
    juce::AudioParameterFloat* const& stereoAttackParam = stereoParameters.attack;
    juce::AudioParameterFloat* const& stereoReleaseParam = stereoParameters.release;
    juce::AudioParameterFloat* const& stereoSideChainFrequencyParam = stereoParameters.sideChainFrequency;
    juce::AudioParameterBool* const& stereoClippingParam = stereoParameters.clipping;
    juce::AudioParameterFloat* const& stereoDryWetParam = stereoParameters.dryWet;
    juce::AudioParameterBool* const& stereoAutoGainParam = stereoParameters.autoGain;

    juce::AudioParameterFloat* const& midWidthParam = midParameters.width;
    juce::AudioParameterFloat* const& midThreshParam = midParameters.thresh;
    juce::AudioParameterFloat* const& midCeilingParam = midParameters.ceiling;
    juce::AudioParameterFloat* const& midAttackParam = midParameters.attack;
    juce::AudioParameterFloat* const& midReleaseParam = midParameters.release;
    juce::AudioParameterFloat* const& midSideChainFrequencyParam = midParameters.sideChainFrequency;
    juce::AudioParameterBool* const& midClippingParam = midParameters.clipping;
    juce::AudioParameterFloat* const& midDryWetParam = midParameters.dryWet;
    juce::AudioParameterBool* const& midAutoGainParam = midParameters.autoGain;

    juce::AudioParameterFloat* const& sideWidthParam = sideParameters.width;
    juce::AudioParameterFloat* const& sideThreshParam = sideParameters.thresh;
    juce::AudioParameterFloat* const& sideCeilingParam = sideParameters.ceiling;
    juce::AudioParameterFloat* const& sideAttackParam = sideParameters.attack;
    juce::AudioParameterFloat* const& sideReleaseParam = sideParameters.release;
    juce::AudioParameterFloat* const& sideSideChainFrequencyParam = sideParameters.sideChainFrequency;
    juce::AudioParameterBool* const& sideClippingParam = sideParameters.clipping;
    juce::AudioParameterFloat* const& sideDryWetParam = sideParameters.dryWet;
    juce::AudioParameterBool* const& sideAutoGainParam = sideParameters.autoGain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
