#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads built LV2 and VST3 plug-ins through JUCE's own hosting, as a host application would, and streams audio
// through them. Links JUCE's hosting code, so a binary using it must not also link the plug-in's shared code.
namespace hosting
{
    enum class Format
    {
        vst3,
        lv2
    };

    juce::String formatName (Format format);

    // The build's artefacts folder (<build>/CorvanLimit_artefacts/<config>): $CORVAN_BUILD_DIR when set, else the
    // folder this library was built for.
    juce::File artefactsDirectory();
    juce::File builtVst3Bundle();
    juce::File builtLv2Bundle();
    extern const char* const corvanLimitLv2Uri;

    struct LoadResult
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error;
    };

    // Owns the VST3 and LV2 formats. The LV2 world sees the system's bundles (/usr/lib/lv2, so other plug-ins can be
    // hosted beside ours) and the build's bundle, but not the user's ~/.lv2, where an installed copy of Corvan Limit
    // would shadow the one just built. Create and use it on the message thread.
    class PluginLoader
    {
    public:
        PluginLoader();
        ~PluginLoader();

        LoadResult loadVst3 (const juce::File& bundle, double sampleRate, int blockSize);
        LoadResult loadLv2 (const juce::String& uri, double sampleRate, int blockSize);
        // The Corvan Limit binary of this build in the given format.
        LoadResult loadCorvanLimit (Format format, double sampleRate, int blockSize);
        // The same, on one stereo input and output bus and prepared (prepareStereo); null when either step fails.
        LoadResult loadPreparedCorvanLimit (Format format, double sampleRate, int blockSize);

        juce::StringArray lv2PluginUris();

    private:
        LoadResult create (const juce::PluginDescription& description, juce::AudioPluginFormat& format,
            double sampleRate, int blockSize);

        std::unique_ptr<juce::VST3PluginFormat> vst3;
        std::unique_ptr<juce::LV2PluginFormat> lv2;
    };

    // Puts the instance on one stereo input and one stereo output bus and prepares it. False when it refuses.
    bool prepareStereo (juce::AudioPluginInstance& instance, double sampleRate, int maximumBlockSize);

    // Streams the input through a prepared instance in host blocks of blockSize (the last may be shorter) and
    // returns what came out. The wrapper's bypass parameter, when there is one, is set to match; bypassed, it takes
    // the host's bypass path (processBlockBypassed).
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
        int blockSize, bool bypassed = false);

    // The ID under which JUCE's hosting lists one of the plug-in's own parameters (given by its JUCE parameter ID):
    // the VST3 wrapper's hashed parameter number, or the LV2 parameter's URI with a "des:" prefix.
    juce::String hostedParameterId (Format format, const juce::String& pluginUri, const juce::String& parameterId);

    // The parameter listed under a hosted ID; null when there is none.
    juce::AudioProcessorParameter* findParameterById (juce::AudioPluginInstance& instance, const juce::String& hostedId);

    // The first parameter with this name (bypass included); null when there is none.
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

    // Sets a parameter from its text as a host's automation would; false when the text does not round-trip.
    bool setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text);

    // The plug-in's own state chunk inside the state a host saves for the instance: the VST3 component state
    // (with the wrapper's private data after the plug-in's bytes), or the LV2 state's JUCE state string.
    juce::MemoryBlock savePluginChunk (juce::AudioPluginInstance& instance, Format format);

    // Restores the instance from a host state that carries these bytes as the plug-in's own chunk, as a host
    // opening a project would. Use it on the message thread.
    void restorePluginChunk (juce::AudioPluginInstance& instance, Format format, const juce::MemoryBlock& chunk);

    // A whole audio file (WAV or AIFF) and its rate; an empty buffer when it cannot be read.
    juce::AudioBuffer<float> readAudioFile (const juce::File& file, double& sampleRate);

    // Writes 32-bit float WAV, which keeps samples beyond full scale. False when it cannot.
    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

    // Runs the message loop (timers, repaints, a plug-in window's events) for a while, on the message thread.
    void runMessageLoopFor (int milliseconds);

    // Readies the display for plug-in windows as a host application does: Xlib's default error handler ends the
    // process on any X error (JUCE installs its own only in JUCE applications). False when there is no display
    // (the test scripts run everything under xvfb-run).
    bool openDisplayForEditors();

    // The largest absolute difference between two buffers of the same shape; infinity when the shapes differ.
    float maximumDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
}
