#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// One input and one output channel set that an AAX host may offer a plug-in component.
struct StemPair
{
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;

    bool operator== (const StemPair& other) const { return input == other.input && output == other.output; }
};

// The stem formats JUCE's AAX wrapper knows, as channel sets; an input may also be absent (disabled).
std::vector<juce::AudioChannelSet> aaxStemFormats();

// Every input/output pair the wrapper tries when it describes a plug-in.
std::vector<StemPair> aaxStemPairs();

// "stereo -> stereo", "none -> mono".
juce::String describeStemPair (const StemPair& pair);
