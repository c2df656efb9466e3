#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The plug-in library's entry point, defined by the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

// Creates the plug-in's processor the way the AAX wrapper does: marked as an AAX instance while it is built.
std::unique_ptr<juce::AudioProcessor> createCorvanLimitForHost();
