/*
 * Sets the AAX wrapper type before construction, because the processor reads it while being built,
 * then resets it for later instances.
 */
#include "host/PluginFactory.h"

std::unique_ptr<juce::AudioProcessor> createCorvanLimitForHost()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
