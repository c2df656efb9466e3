#include "processor/PluginProcessor.h"

#include "presets/PresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"

namespace
{
    const juce::String productName = "Corvan Limit";
    const juce::String versionText = "1.0.0";

    juce::String withoutBlanks (const juce::String& text)
    {
        return text.removeCharacters (" ");
    }

    template <typename T>
    T* sectionParameter (juce::AudioProcessorValueTreeState& state, const char* prefix, const char* suffix)
    {
        return getTypedParameter<T> (state, ParameterIds::section (prefix, suffix));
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
    , stereoWidthParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::widthSuffix))
    , stereoThreshParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::threshSuffix))
    , stereoCeilingParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::ceilingSuffix))
    , stereoAttackParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::attackSuffix))
    , stereoReleaseParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::releaseSuffix))
    , stereoSideChainFrequencyParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::sideChainFrequencySuffix))
    , stereoClippingParam (sectionParameter<Bool> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::clippingSuffix))
    , stereoDryWetParam (sectionParameter<Float> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::dryWetSuffix))
    , stereoAutoGainParam (sectionParameter<Bool> (valueTreeState, ParameterIds::stereoPrefix, ParameterIds::autoGainSuffix))
    , midWidthParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::widthSuffix))
    , midThreshParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::threshSuffix))
    , midCeilingParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::ceilingSuffix))
    , midAttackParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::attackSuffix))
    , midReleaseParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::releaseSuffix))
    , midSideChainFrequencyParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::sideChainFrequencySuffix))
    , midClippingParam (sectionParameter<Bool> (valueTreeState, ParameterIds::midPrefix, ParameterIds::clippingSuffix))
    , midDryWetParam (sectionParameter<Float> (valueTreeState, ParameterIds::midPrefix, ParameterIds::dryWetSuffix))
    , midAutoGainParam (sectionParameter<Bool> (valueTreeState, ParameterIds::midPrefix, ParameterIds::autoGainSuffix))
    , sideWidthParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::widthSuffix))
    , sideThreshParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::threshSuffix))
    , sideCeilingParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::ceilingSuffix))
    , sideAttackParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::attackSuffix))
    , sideReleaseParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::releaseSuffix))
    , sideSideChainFrequencyParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::sideChainFrequencySuffix))
    , sideClippingParam (sectionParameter<Bool> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::clippingSuffix))
    , sideDryWetParam (sectionParameter<Float> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::dryWetSuffix))
    , sideAutoGainParam (sectionParameter<Bool> (valueTreeState, ParameterIds::sidePrefix, ParameterIds::autoGainSuffix))
{
    valueTreeState.state.setProperty (PresetManager::presetNameProperty, juce::String(), nullptr);

    // Made last: it follows the parameter state's tree and its "presetName".
    presetManager = std::make_unique<PresetManager> (valueTreeState, factoryPresets);
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const { return productName; }

void PluginProcessor::prepareToPlay (double, int)
{
}

void PluginProcessor::releaseResources()
{
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool PluginProcessor::hasEditor() const { return true; }
int PluginProcessor::getNumPrograms() { return 1; }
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
    const auto tree = juce::ValueTree::readFromData (data, (size_t) juce::jmax (0, sizeInBytes));

    if (tree.isValid())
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
