/*
 * Gives the base processor one stereo input and one stereo output bus, both enabled by default.
 */
#include "processor/CorvanEffectProcessor.h"

#include "presets/PresetManager.h"

CorvanEffectProcessor::CorvanEffectProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

// Defaulted here, where PresetManager is complete: the header only forward-declares it, and
// unique_ptr must delete it.
CorvanEffectProcessor::~CorvanEffectProcessor() = default;
