#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Text of gain parameters: a linear factor shown in decibels ("-6.0 dB").
namespace kv
{
    struct GainTextConverter
    {
        juce::String operator() (float value, int maximumStringLength) const;
        float operator() (const juce::String& text) const;
    };

    // Text of time parameters in milliseconds ("100.0 ms").
    struct TimeMillisecondsTextConverter
    {
        juce::String operator() (float value, int maximumStringLength) const;
        float operator() (const juce::String& text) const;
    };
}

// Choices of the "Limiter Type" parameter and the editor's limiter-type box; index 0 is "Aggressive".
extern const juce::StringArray limiterTypeChoices;

// Items of the editor's oversampling box; no parameter uses them.
extern const juce::StringArray oversamplingChoices;

// The 32 host parameters in the order the host lists them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
