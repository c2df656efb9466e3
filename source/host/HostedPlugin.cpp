/*
 * Owns a processor and its editor and keeps a host-side copy of the parameter values. One index
 * links parameterIds, hostValues and the processor's own parameter list, and that order is fixed
 * at construction. The copy is refreshed by listener callbacks, by setHostValue and by a full
 * read-back after a chunk is restored. initialise has to succeed before process is called;
 * uninitialise closes the editor and releases the resources.
 */
#include "host/HostedPlugin.h"

#include "host/HostDescription.h"

HostedPlugin::HostedPlugin (const ProcessorFactory& createProcessor)
    : processor (createProcessor())
{
    jassert (processor != nullptr);

    for (const auto& parameter : describeParameters (*processor))
        parameterIds.add (parameter.id);

    // Built at full size and moved in, because atomics cannot be copied or moved one by one as a
    // growing vector would need.
    hostValues = std::vector<std::atomic<float>> ((size_t) parameterIds.size());
    readBackAllParameters();
    // Registered last, since a callback indexes hostValues and may come from another thread.
    processor->addListener (this);
}

HostedPlugin::~HostedPlugin()
{
    uninitialise();
    processor->removeListener (this);
}

juce::Result HostedPlugin::initialise (double hostSampleRate, const StemPair& stems)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (stems.input);
    layout.outputBuses.add (stems.output);

    // The processor is released first when its buses must change. If it then refuses the layout,
    // this object stays uninitialised; with an unchanged layout it is simply prepared again.
    if (layout != processor->getBusesLayout())
    {
        release();

        if (! processor->setBusesLayout (layout))
            return juce::Result::fail ("the plug-in refuses " + describeStemPair (stems));
    }

    sampleRate = hostSampleRate;
    // After a 4096-sample block, a later initialise prepares for 4096 at once, as longestBlockSeen
    // outlives uninitialise.
    prepare (juce::jmax (initialBlockSize, longestBlockSeen));
    initialised = true;
    return juce::Result::ok();
}

void HostedPlugin::uninitialise()
{
    closeEditor();
    release();
}

// The flag keeps releaseResources from running twice when uninitialise is called and the
// destructor calls it again.
void HostedPlugin::release()
{
    if (initialised)
        processor->releaseResources();

    initialised = false;
    preparedBlockSize = 0;
}

void HostedPlugin::prepare (int blockSize)
{
    // Set first, so the processor's own rate and block size getters are already right inside
    // prepareToPlay.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    preparedBlockSize = blockSize;
}

void HostedPlugin::process (juce::AudioBuffer<float>& block)
{
    jassert (initialised);
    const auto numSamples = block.getNumSamples();

    // Prepared for 1024, a block of 2048 prepares again; a following block of 512 does not,
    // because the size never shrinks here.
    if (numSamples > preparedBlockSize)
    {
        longestBlockSeen = juce::jmax (longestBlockSeen, numSamples);
        prepare (numSamples);
    }

    const juce::ScopedLock lock (processor->getCallbackLock());

    // A suspended processor must not run; silence replaces the input that would otherwise pass
    // through in the buffer.
    if (processor->isSuspended())
    {
        block.clear();
        return;
    }

    // The buffer is reused, so events left from the last block would come in again as input.
    midi.clear();

    // Like JUCE's wrappers, bypass hands the block to the processor's bypassed path, which passes the audio
    // through as late as the latency it reports, so the host's compensation holds in both states.
    if (bypassed)
        processor->processBlockBypassed (block, midi);
    else
        processor->processBlock (block, midi);
}

juce::MemoryBlock HostedPlugin::saveChunk()
{
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    return chunk;
}

void HostedPlugin::restoreChunk (const juce::MemoryBlock& chunk)
{
    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // A state restore need not report each parameter to listeners, so the copy is read afresh.
    readBackAllParameters();
}

juce::StringArray HostedPlugin::hostParameterIds() const
{
    auto ids = parameterIds;
    ids.add (bypassParameterId);
    return ids;
}

float HostedPlugin::hostValue (const juce::String& parameterId) const
{
    if (parameterId == bypassParameterId)
        return bypassed ? 1.0f : 0.0f;

    const auto index = parameterIds.indexOf (parameterId);
    jassert (index >= 0);
    return index >= 0 ? hostValues[(size_t) index].load() : 0.0f;
}

bool HostedPlugin::setHostValue (const juce::String& parameterId, float normalisedValue)
{
    if (parameterId == bypassParameterId)
    {
        setBypassed (normalisedValue >= 0.5f);
        return true;
    }

    auto* parameter = findParameter (parameterId);

    if (parameter == nullptr)
        return false;

    // As a wrapper applies automation: set the value, then tell the plug-in's own listeners.
    const auto value = juce::jlimit (0.0f, 1.0f, normalisedValue);
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
    // Stored last and taken from the parameter, which may hold something other than the value
    // sent, for instance after snapping to a step.
    hostValues[(size_t) parameterIds.indexOf (parameterId)] = parameter->getValue();
    return true;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& parameterId) const
{
    const auto index = parameterIds.indexOf (parameterId);
    return index >= 0 ? processor->getParameters()[index] : nullptr;
}

// Returns the editor already open, if there is one, and null when the plug-in has none. This
// object keeps ownership.
juce::AudioProcessorEditor* HostedPlugin::openEditor()
{
    if (editor == nullptr && processor->hasEditor())
    {
        editor.reset (processor->createEditorIfNeeded());

        if (editor != nullptr)
            editor->setVisible (true);
    }

    return editor.get();
}

void HostedPlugin::closeEditor()
{
    // As JUCE's wrappers do: the processor lets go of its editor before the window deletes it.
    if (editor != nullptr)
        processor->editorBeingDeleted (editor.get());

    editor.reset();
}

void HostedPlugin::readBackAllParameters()
{
    const auto& parameters = processor->getParameters();

    for (int i = 0; i < parameters.size(); ++i)
        hostValues[(size_t) i] = parameters[i]->getValue();
}

// May run on any thread, hence just a range check and an atomic store.
void HostedPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    if (juce::isPositiveAndBelow (parameterIndex, (int) hostValues.size()))
        hostValues[(size_t) parameterIndex] = newValue;
}
