/*
 * Synthesises a repeatable stereo signal and stores audio buffers as WAV files. The two functions
 * share no state, so the caller must pass the same sample rate to both for the tones to keep their
 * pitch.
 */
#include "host/TestSignal.h"

namespace
{
    constexpr double lengthSeconds = 2.0;
    constexpr double loudStartSeconds = 0.5;
    constexpr double loudEndSeconds = 1.5;
    constexpr float quietAmplitude = 0.25f; // -12 dBFS
    constexpr float loudAmplitude = 2.0f; // +6 dBFS
    constexpr double frequencies[] { 220.0, 330.0 };
}

juce::AudioBuffer<float> makeTestSignal (double sampleRate)
{
    const auto numSamples = (int) std::lround (lengthSeconds * sampleRate);
    juce::AudioBuffer<float> audio (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* samples = audio.getWritePointer (channel);
        const auto phaseStep = juce::MathConstants<double>::twoPi * frequencies[channel] / sampleRate;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto seconds = (double) i / sampleRate;
            // The loud window includes its start and excludes its end: at 48000 Hz it covers
            // samples 24000 to 71999.
            const auto amplitude = seconds >= loudStartSeconds && seconds < loudEndSeconds ? loudAmplitude : quietAmplitude;
            // Phase comes from the sample index, so rounding errors do not build up and the tone
            // stays in phase across level changes.
            samples[i] = amplitude * (float) std::sin (phaseStep * (double) i);
        }
    }

    return audio;
}

juce::Result writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // JUCE's file output stream appends to an existing file, so old contents must go first.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return juce::Result::fail ("cannot write " + file.getFullPathName());

    juce::WavAudioFormat wav;
    // The stream is only lent here: if no writer is created, the local pointer still owns and
    // frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
        (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
        return juce::Result::fail ("cannot write a WAV file to " + file.getFullPathName());

    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return juce::Result::fail ("writing " + file.getFullPathName() + " failed");

    return juce::Result::ok();
}
