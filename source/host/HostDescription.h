#pragma once

#include "host/PluginFactory.h"
#include "host/StemFormats.h"

#include <vector>

// One host parameter as the wrapper registers it.
struct ParameterDescription
{
    juce::String id;
    juce::String name;
    juce::String defaultText;
    float defaultValue = 0.0f; // normalised
    float defaultPlainValue = 0.0f; // in the parameter's own range, as the state chunk holds it
    int numSteps = 0;
};

// What a host learns about the plug-in before it makes an instance.
struct HostDescription
{
    juce::String name;
    int mainInputChannels = 0;
    int mainOutputChannels = 0;
    bool acceptsMidi = false;
    bool producesMidi = false;
    std::vector<StemPair> supportedStemPairs;
    std::vector<ParameterDescription> parameters;
};

// Describes the plug-in from a temporary processor that is deleted again, as the AAX wrapper does.
HostDescription describePlugin (const ProcessorFactory& createProcessor = createCorvanLimitForHost);

// The plug-in's own host parameters with their IDs, in host order.
std::vector<ParameterDescription> describeParameters (juce::AudioProcessor& processor);

// Tab-separated: name, buses, stem pairs, then one line per parameter (ID, name, default text, default value).
juce::String formatDescription (const HostDescription& description);
