#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter of class T with the given ID, or null when there is none of that class.
template <typename T>
T* getTypedParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    return dynamic_cast<T*> (state.getParameter (parameterId));
}

// The nine parameters of one limiter section, found by the section's ID prefix ("stereo", "mid" or "side").
struct SectionParameters
{
    SectionParameters (juce::AudioProcessorValueTreeState& state, const char* prefix);

    juce::AudioParameterFloat* const width;
    juce::AudioParameterFloat* const thresh;
    juce::AudioParameterFloat* const ceiling;
    juce::AudioParameterFloat* const attack;
    juce::AudioParameterFloat* const release;
    juce::AudioParameterFloat* const sideChainFrequency;
    juce::AudioParameterBool* const clipping;
    juce::AudioParameterFloat* const dryWet;
    juce::AudioParameterBool* const autoGain;
};
