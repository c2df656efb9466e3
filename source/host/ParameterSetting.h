#pragma once

#include "host/HostedPlugin.h"

// Applies "ID=VALUE" from the command line. VALUE is the parameter's plain value (a linear gain, milliseconds, a
// choice index, 0 or 1) or its text ("-6 dB", "100 ms", "Normal", "on"); anything it cannot read is refused.
juce::Result applyParameterSetting (HostedPlugin& plugin, const juce::String& setting);

// The normalised value of a parameter for a plain value or a text, or an error.
juce::Result normalisedValueFor (const juce::AudioProcessorParameter& parameter, const juce::String& valueText, float& normalised);
