#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Two seconds of stereo tones (220 Hz left, 330 Hz right) at -12 dBFS with one second at +6 dBFS in the middle:
// programme that a limiter has to hold under its ceiling.
juce::AudioBuffer<float> makeTestSignal (double sampleRate);

// Writes the buffer as a 32-bit float WAV file, which keeps samples beyond full scale.
juce::Result writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
