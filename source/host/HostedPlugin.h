#pragma once

#include "host/PluginFactory.h"
#include "host/StemFormats.h"

#include <atomic>
#include <memory>
#include <vector>

// One plug-in instance driven through the life cycle that JUCE's AAX wrapper gives it: creation, initialisation at
// the host's rate, audio blocks (re-preparing before a longer one, the bypassed path while bypassed), state
// chunks, the editor window and uninitialisation. Host-side parameter values are mirrored as the wrapper reports them.
class HostedPlugin : private juce::AudioProcessorListener
{
public:
    // The wrapper starts from this block size and never prepares for less.
    static constexpr int initialBlockSize = 1024;
    // The wrapper's own bypass parameter, registered beside the plug-in's parameters.
    static constexpr const char* bypassParameterId = "MasterBypassID";

    explicit HostedPlugin (const ProcessorFactory& createProcessor = createCorvanLimitForHost);
    ~HostedPlugin() override;

    // Applies the host's stems as the bus layout and prepares at the host's rate; fails for stems the plug-in refuses.
    juce::Result initialise (double sampleRate, const StemPair& stems = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() });
    void uninitialise();
    bool isInitialised() const noexcept { return initialised; }

    // One host block, in place, on the host's audio thread. A block longer than any before prepares again first.
    void process (juce::AudioBuffer<float>& block);

    void setBypassed (bool shouldBeBypassed) noexcept { bypassed = shouldBeBypassed; }
    bool isBypassed() const noexcept { return bypassed; }

    juce::MemoryBlock saveChunk();
    // Restores a chunk, then reads every parameter back into the host's mirror.
    void restoreChunk (const juce::MemoryBlock& chunk);

    // IDs of the host parameters: the plug-in's in its order, then the wrapper's bypass.
    juce::StringArray hostParameterIds() const;
    // The value the host holds for a parameter, normalised; the bypass reads 1 while bypassed.
    float hostValue (const juce::String& parameterId) const;
    // Sets a parameter from the host side (automation), normalised. False for an unknown ID.
    bool setHostValue (const juce::String& parameterId, float normalisedValue);
    juce::AudioProcessorParameter* findParameter (const juce::String& parameterId) const;

    juce::AudioProcessorEditor* openEditor();
    void closeEditor();
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    juce::AudioProcessor& getProcessor() const noexcept { return *processor; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

private:
    void prepare (int blockSize);
    void release();
    void readBackAllParameters();
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::StringArray parameterIds;
    // Written by whichever thread reports a change, read by the host.
    std::vector<std::atomic<float>> hostValues;
    juce::MidiBuffer midi;
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    int longestBlockSeen = initialBlockSize;
    bool initialised = false;
    std::atomic<bool> bypassed { false };
};
