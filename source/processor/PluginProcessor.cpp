#include "processor/PluginProcessor.h"

#include "dsp/BlockLevel.h"
#include "dsp/DryWetMix.h"
#include "dsp/FiniteState.h"
#include "dsp/OutputShaping.h"
#include "dsp/StereoWidth.h"
#include "gui/PluginEditor.h"
#include "presets/PresetManager.h"
#include "processor/CheckedTreeReader.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/RestoredValues.h"

namespace
{
    const juce::String productName = "Corvan Limit";
    const juce::String versionText = "1.0.0";

    juce::String withoutBlanks (const juce::String& text)
    {
        return text.removeCharacters (" ");
    }
}

using Float = juce::AudioParameterFloat;
using Bool = juce::AudioParameterBool;

PluginProcessor::PluginProcessor()
    : valueTreeState (*this, nullptr, juce::Identifier (withoutBlanks (productName)), createParameterLayout())
    , inGainParam (getTypedParameter<Float> (valueTreeState, ParameterIds::inGain))
    , outGainParam (getTypedParameter<Float> (valueTreeState, ParameterIds::outGain))
    , midSideModeParam (getTypedParameter<Bool> (valueTreeState, ParameterIds::midSideMode))
    , midSideProcessParam (getTypedParameter<Bool> (valueTreeState, ParameterIds::midSideProcess))
    , limiterTypeParam (getTypedParameter<juce::AudioParameterChoice> (valueTreeState, ParameterIds::limiterType))
    // The stereo section's Width, Ceiling, Clipping and DryWet act in every mode, as the width, the output stage and
    // the closing mix serve both; the three Attack parameters and the mid and side Width, Ceiling and Clipping act
    // nowhere (the stages' attack times are fixed), yet stay host parameters that presets keep.
    , stereoParameters (valueTreeState, ParameterIds::stereoPrefix)
    , midParameters (valueTreeState, ParameterIds::midPrefix)
    , sideParameters (valueTreeState, ParameterIds::sidePrefix)
{
    valueTreeState.state.setProperty (PresetManager::presetNameProperty, juce::String(), nullptr);

    // Known before any preparation, and some hosts read it before preparing.
    setLatencySamples (HalfBandOversampler::getLatencyInSamples());

    // Made last: it follows the parameter state's tree and its "presetName".
    presetManager = std::make_unique<PresetManager> (valueTreeState, factoryPresets);
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const { return productName; }

void PluginProcessor::prepareToPlay (double sampleRate, int hostBlockSize)
{
    // Longer blocks are processed in parts of the prepared size, so a host that announces empty blocks still gets
    // everything limited.
    const auto samplesPerBlock = juce::jmax (hostBlockSize, minimumBlockSize);
    const auto numChannels = getMainBusNumInputChannels();
    const auto oversampledBlockSize = samplesPerBlock * oversamplingFactor;

    // The chain runs at the oversampled rate, so its spec carries the oversampled block size too.
    limiterChain.prepare ({ sampleRate * oversamplingFactor, (juce::uint32) oversampledBlockSize, (juce::uint32) numChannels });

    inputAnalyzerFifo.prepare (samplesPerBlock);
    outputAnalyzerFifo.prepare (samplesPerBlock);
    currentSampleRate.store (sampleRate);

    processingBuffer.setSize (numChannels, oversampledBlockSize);
    dryBuffer.setSize (numChannels, oversampledBlockSize);

    constexpr float gainRampSeconds = 0.0002f;
    inputGainSmoother.reset (sampleRate, (double) gainRampSeconds);
    outputGainSmoother.reset (sampleRate, (double) gainRampSeconds);
    inputGainSmoother.setCurrentAndTargetValue (inGainParam->get());
    outputGainSmoother.setCurrentAndTargetValue (outGainParam->get());

    oversampling.reset();
    oversampling = std::make_unique<HalfBandOversampler>();
    oversampling->prepare (samplesPerBlock);

    // The host delays everything else by as much, so a parallel dry path stays aligned with ours.
    setLatencySamples (HalfBandOversampler::getLatencyInSamples());

    const auto batchLength = blocksPerLoudnessBatch * samplesPerBlock;
    loudnessMeter.prepare (sampleRate, getTotalNumInputChannels(), batchLength);
    loudnessBatchBuffer.setSize (getTotalNumInputChannels(), batchLength);

    // Samples collected before now belong to a measurement that preparation has just cleared, perhaps at
    // another rate or in a buffer that no longer holds them: the batch starts again.
    loudnessBlockCounter = 0;
    loudnessBatchLength = 0;
    preparedBlockSize = samplesPerBlock;

    bypassScratch.setSize (LatencyDelay::numChannels, samplesPerBlock);

    // Like the oversampler's state, the bypass history starts from silence.
    bypassDelay.reset();
}

void PluginProcessor::releaseResources()
{
    limiterChain.reset();
    loudnessMeter.reset();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // Ready for a switch to bypass at the end of this block.
    bypassDelay.remember (buffer);
    processChain (buffer, true);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // The chain goes on with a copy of the input, so that its filters and stages hold the recent audio and a switch
    // back goes on from it. What the chain measures is not published: the meters show what is heard.
    if (buffer.getNumChannels() >= LatencyDelay::numChannels && bypassScratch.getNumSamples() > 0)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += bypassScratch.getNumSamples())
        {
            const auto length = juce::jmin (bypassScratch.getNumSamples(), buffer.getNumSamples() - start);
            juce::AudioBuffer<float> part (bypassScratch.getArrayOfWritePointers(), LatencyDelay::numChannels, length);

            for (int channel = 0; channel < LatencyDelay::numChannels; ++channel)
                part.copyFrom (channel, 0, buffer, channel, start, length);

            processChain (part, false);
        }
    }

    // As late as the processed signal, so that the host's compensation lines both up.
    bypassDelay.delay (buffer, getLatencySamples());

    for (int channel = LatencyDelay::numChannels; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void PluginProcessor::processChain (juce::AudioBuffer<float>& buffer, bool publishes) noexcept
{
    // Nothing to limit with: silence, never the unlimited input.
    if (oversampling == nullptr || buffer.getNumChannels() < 2)
    {
        buffer.clear();
        return;
    }

    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= preparedBlockSize)
    {
        processPreparedBlock (buffer, publishes);
        return;
    }

    // A host that sends more than it announced gets its block processed in parts that fit the buffers.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
            juce::jmin (preparedBlockSize, numSamples - start));
        processPreparedBlock (part, publishes);
    }
}

void PluginProcessor::processPreparedBlock (juce::AudioBuffer<float>& buffer, bool publishes) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    refreshUnitSettings();

    inputGainSmoother.setTargetValue (inGainParam->get());
    buffer.applyGain (inputGainSmoother.getNextValue());

    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (1);

    if (publishes)
    {
        inputLevelLeft.exchange (BlockLevel::rmsLevel (left, numSamples));
        inputLevelRight.exchange (BlockLevel::rmsLevel (right, numSamples));
        inputAnalyzerFifo.pushStereoMean (left, right, numSamples);
    }

    applyWidth (buffer);
    const auto ceiling = stereoCeilingParam->get();

    // The oversampler reads the host block itself; the limited signal comes back into the processing buffer.
    processingBuffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);

    // An empty block has nothing to limit; the units' state and published gain stay as they are.
    if (numSamples > 0)
        limitOversampled (buffer);

    outputGainSmoother.setTargetValue (outGainParam->get());
    processingBuffer.applyGain (outputGainSmoother.getNextValue());
    applyOutputStage (buffer, ceiling);

    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother })
        FiniteState::restIfNotFinite (*smoother);

    if (! publishes)
        return;

    gainReduction.exchange (limiterChain.unitGainReduction.load());

    outputLevelLeft.exchange (BlockLevel::rmsLevel (left, numSamples));
    outputLevelRight.exchange (BlockLevel::rmsLevel (right, numSamples));
    outputAnalyzerFifo.pushStereoMean (left, right, numSamples);

    collectLoudnessBatch (buffer);
}

void PluginProcessor::refreshUnitSettings() noexcept
{
    const auto normalType = limiterTypeParam->getIndex() != 0;

    const auto unitSettings = [normalType] (const SectionParameters& section) {
        CompressorSettings settings;
        settings.threshold = section.thresh->get();
        settings.knee = 0.0f;
        settings.releaseMs = section.release->get();
        settings.mix = section.dryWet->get();
        settings.autoGain = section.autoGain->get();
        settings.useSideChain = true;
        settings.sideChainFrequency = section.sideChainFrequency->get();
        settings.normalType = normalType;
        return settings;
    };

    limiterChain.stereoSettings = unitSettings (stereoParameters);
    limiterChain.midSettings = unitSettings (midParameters);
    limiterChain.sideSettings = unitSettings (sideParameters);

    limiterChain.midSideModeOn = midSideModeParam->get();
    limiterChain.midSideProcessOn = midSideProcessParam->get();
}

void PluginProcessor::applyWidth (juce::AudioBuffer<float>& buffer) const noexcept
{
    // A block of no samples stays untouched: asking for its write pointers would mark it as holding audio.
    if (buffer.getNumSamples() > 0)
        StereoWidth::apply (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples(),
            stereoWidthParam->get());
}

void PluginProcessor::limitOversampled (const juce::AudioBuffer<float>& input) noexcept
{
    upsampledBlock = oversampling->processSamplesUp (juce::dsp::AudioBlock<const float> (input));
    const auto oversampledLength = upsampledBlock.getNumSamples();

    // Fully wet needs no dry copy; skipping the mix also keeps a non-finite dry sample out of the output.
    const auto wet = stereoDryWetParam->get();
    const auto mixesDry = wet != 1.0f;
    dryBlock = juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, oversampledLength);

    if (mixesDry)
        dryBlock.copyFrom (upsampledBlock);

    limiterChain.oversampledBlockLength = (int) oversampledLength;

    // The units read their key from the audio before they change it, so it needs no copy.
    limiterChain.processUnits (upsampledBlock, upsampledBlock);

    // The dry copy was taken before the units, so it passes the same downsampling as the limited signal.
    for (size_t channel = 0; channel < upsampledBlock.getNumChannels(); ++channel)
        DryWetMix::clipAndMix (upsampledBlock.getChannelPointer (channel),
            mixesDry ? dryBlock.getChannelPointer (channel) : nullptr, oversampledLength, wet, 1.0f - wet);

    juce::dsp::AudioBlock<float> hostBlock (processingBuffer);
    oversampling->processSamplesDown (hostBlock);
}

void PluginProcessor::applyOutputStage (juce::AudioBuffer<float>& buffer, float ceiling) const noexcept
{
    const auto softClip = stereoClippingParam->get();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        OutputShaping::shapeBlock (processingBuffer.getReadPointer (channel), buffer.getWritePointer (channel),
            buffer.getNumSamples(), ceiling, softClip);
}

void PluginProcessor::collectLoudnessBatch (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    jassert (loudnessBatchLength + numSamples <= loudnessBatchBuffer.getNumSamples());

    for (int channel = 0; channel < juce::jmin (buffer.getNumChannels(), loudnessBatchBuffer.getNumChannels()); ++channel)
        loudnessBatchBuffer.copyFrom (channel, loudnessBatchLength, buffer, channel, 0, numSamples);

    loudnessBatchLength += numSamples;

    if (loudnessBlockCounter < blocksPerLoudnessBatch - 1)
    {
        ++loudnessBlockCounter;
        return;
    }

    if (loudnessMeter.resetRequested.load())
    {
        loudnessMeter.reset();
        loudnessMeter.resetRequested.store (false);
    }

    loudnessMeter.process (loudnessBatchBuffer, loudnessBatchLength);
    currentLoudness.store (loudnessMeter.momentaryLoudness);
    loudnessBlockCounter = 0;
    loudnessBatchLength = 0;
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

bool PluginProcessor::hasEditor() const { return true; }
// No programs: JUCE's wrappers would export each as a host preset (the LV2 manifest, the VST3 program list), and
// a program that names nothing and does nothing is only a blank entry in the host's preset menu.
int PluginProcessor::getNumPrograms() { return 0; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram (int) {}
const juce::String PluginProcessor::getProgramName (int) { return {}; }
void PluginProcessor::changeProgramName (int, const juce::String&) {}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState flushes pending parameter values first, under the lock the parameter state's own flush takes,
    // so a value set just before a save is saved and the message thread cannot change the tree mid-write.
    const auto state = valueTreeState.copyState();
    juce::MemoryOutputStream stream (destination, false);
    state.writeToStream (stream);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is not one whole tree within the reader's limits changes nothing.
    auto tree = CheckedTreeReader::read (data, (size_t) juce::jmax (0, sizeInBytes));

    if (! tree.isValid())
        return;

    RestoredValues::makeUsable (tree, valueTreeState);
    valueTreeState.replaceState (tree);
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mainOutput = layout.getMainOutputChannelSet();
    return mainOutput == juce::AudioChannelSet::stereo() && layout.getMainInputChannelSet() == mainOutput;
}

juce::AudioProcessorValueTreeState& PluginProcessor::getValueTreeState() { return valueTreeState; }
juce::String PluginProcessor::getVersionString() const { return versionText; }
juce::String PluginProcessor::getNameWithoutSpaces() const { return withoutBlanks (productName); }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
