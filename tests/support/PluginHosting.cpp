/*
 * Loads the built plug-in through JUCE's VST3 and LV2 hosting and drives it as a host would.
 * PluginLoader turns a bundle or URI into a description, the description into an instance, and
 * hands back either that instance or an error text. The free functions then work on the instance:
 * prepareStereo has to succeed before render, while savePluginChunk and restorePluginChunk unwrap
 * and rewrap the plug-in's own state from the different envelope each format puts around it. The
 * rest reads, writes and compares audio and runs the message loop.
 */
#include "support/PluginHosting.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace hosting
{
    // Serves both to load the LV2 plug-in and as the prefix of its state key, so it has to match
    // the URI in the built bundle.
    const char* const corvanLimitLv2Uri = "urn:corvan-effect:corvan-limit";

    namespace
    {
        // JUCE's VST3 hosting saves the component's state under this name, in its own base64 form.
        const char* const vst3ComponentState = "IComponent";

        // Where, in an LV2 state as JUCE's hosting saves it, the JUCE wrapper's state string is: the text between
        // the quotes after its key, in JUCE's own base64 form, which has neither quotes nor backslashes.
        juce::Range<int> lv2StateStringRange (const juce::String& state)
        {
            // The key ends with the opening quote, so the position after it is the first character
            // of the base64 text.
            const auto key = "<" + juce::String (corvanLimitLv2Uri) + ":StateString> \"";
            const auto keyStart = state.indexOf (key);

            if (keyStart < 0)
                return {};

            const auto start = keyStart + key.length();
            // The key has 46 characters: found at 100, with the closing quote at 200, it gives the
            // range 146 to 200. Without a closing quote indexOfChar returns -1, and jmax makes the
            // range empty instead of negative.
            return { start, juce::jmax (start, state.indexOfChar (start, '"')) };
        }

        // JUCE's LV2 format always loads ~/.lv2; pointing HOME elsewhere while it starts keeps the user's folder out.
        class ScopedHomeDirectory
        {
        public:
            // HOME belongs to the whole process, so other threads see the change too while this
            // object lives. The old value is copied before setenv, which may invalidate the
            // pointer getenv returned.
            explicit ScopedHomeDirectory (const juce::File& directory)
            {
                if (const char* home = std::getenv ("HOME"))
                    previous = home;

                ::setenv ("HOME", directory.getFullPathName().toRawUTF8(), 1);
            }

            ~ScopedHomeDirectory()
            {
                // An empty string here means there was no HOME to put back, so the variable is
                // removed again.
                if (previous.isNotEmpty())
                    ::setenv ("HOME", previous.toRawUTF8(), 1);
                else
                    ::unsetenv ("HOME");
            }

        private:
            juce::String previous;
        };
    }

    juce::String formatName (Format format)
    {
        return format == Format::vst3 ? "VST3" : "LV2";
    }

    juce::File artefactsDirectory()
    {
        // The environment variable wins over the path compiled in, so the same test binary can be
        // pointed at another build tree. juce::File expects an absolute path.
        if (const char* buildDirectory = std::getenv ("CORVAN_BUILD_DIR"))
            return juce::File (buildDirectory).getChildFile ("CorvanLimit_artefacts").getChildFile (CORVAN_BUILD_CONFIG);

        return juce::File (CORVAN_ARTEFACTS_DIR);
    }

    juce::File builtVst3Bundle()
    {
        return artefactsDirectory().getChildFile ("VST3/CorvanLimit.vst3");
    }

    juce::File builtLv2Bundle()
    {
        return artefactsDirectory().getChildFile ("LV2/CorvanLimit.lv2");
    }

    PluginLoader::PluginLoader()
        : vst3 (std::make_unique<juce::VST3PluginFormat>())
    {
        {
            // The inner scope gives HOME back as soon as the format is constructed, before the
            // search below.
            const ScopedHomeDirectory home (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                .getChildFile ("corvan-hosting-without-user-plugins"));
            lv2 = std::make_unique<juce::LV2PluginFormat>();
        }

        // Called for its effect, not its result: it loads the bundles beside the built one, so
        // that later lookups by URI find them.
        lv2->searchPathsForPlugins (juce::FileSearchPath (builtLv2Bundle().getParentDirectory().getFullPathName()), false);
    }

    PluginLoader::~PluginLoader() = default;

    LoadResult PluginLoader::create (const juce::PluginDescription& description, juce::AudioPluginFormat& format,
        double sampleRate, int blockSize)
    {
        LoadResult result;
        result.instance = format.createInstanceFromDescription (description, sampleRate, blockSize, result.error);

        // Makes sure that a missing instance comes with a message, even when the format gave none,
        // so callers can report the error as it is.
        if (result.instance == nullptr && result.error.isEmpty())
            result.error = "the " + format.getName() + " format could not create " + description.name;

        return result;
    }

    LoadResult PluginLoader::loadVst3 (const juce::File& bundle, double sampleRate, int blockSize)
    {
        // Checked apart from the scan, so that a plug-in that was not built reads differently from
        // a bundle that holds no usable plug-in.
        if (! bundle.exists())
            return { nullptr, "no VST3 bundle at " + bundle.getFullPathName() };

        // Owns the descriptions until the function returns, which is long enough for create. If
        // the bundle holds several types, the first is taken.
        juce::OwnedArray<juce::PluginDescription> descriptions;
        vst3->findAllTypesForFile (descriptions, bundle.getFullPathName());

        if (descriptions.isEmpty())
            return { nullptr, "no plug-in found in " + bundle.getFullPathName() };

        return create (*descriptions[0], *vst3, sampleRate, blockSize);
    }

    LoadResult PluginLoader::loadLv2 (const juce::String& uri, double sampleRate, int blockSize)
    {
        juce::OwnedArray<juce::PluginDescription> descriptions;
        // The LV2 format identifies a plug-in by URI instead of by file, so this finds only what
        // has been loaded already, as the constructor does for the built bundle.
        lv2->findAllTypesForFile (descriptions, uri);

        if (descriptions.isEmpty())
            return { nullptr, "no LV2 plug-in has the URI " + uri };

        return create (*descriptions[0], *lv2, sampleRate, blockSize);
    }

    LoadResult PluginLoader::loadCorvanLimit (Format format, double sampleRate, int blockSize)
    {
        if (format == Format::vst3)
            return loadVst3 (builtVst3Bundle(), sampleRate, blockSize);

        // Tells a bundle that was not built from one that does not declare the expected URI, which
        // loadLv2 reports.
        if (! builtLv2Bundle().exists())
            return { nullptr, "no LV2 bundle at " + builtLv2Bundle().getFullPathName() };

        return loadLv2 (corvanLimitLv2Uri, sampleRate, blockSize);
    }

    LoadResult PluginLoader::loadPreparedCorvanLimit (Format format, double sampleRate, int blockSize)
    {
        auto result = loadCorvanLimit (format, sampleRate, blockSize);

        // A failed load falls through with its own error. A refused layout destroys the loaded
        // instance on return, so callers never receive one that is not prepared.
        if (result.instance != nullptr && ! prepareStereo (*result.instance, sampleRate, blockSize))
            return { nullptr, "the " + formatName (format) + " plug-in refused one stereo input and output bus" };

        return result;
    }

    juce::StringArray PluginLoader::lv2PluginUris()
    {
        // The empty path adds no bundles; the list is of those the format already knows.
        return lv2->searchPathsForPlugins ({}, false);
    }

    bool prepareStereo (juce::AudioPluginInstance& instance, double sampleRate, int maximumBlockSize)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());

        // The layout comes before prepareToPlay, since a processor sizes its working memory there
        // for the channels it has.
        if (! instance.setBusesLayout (layout))
            return false;

        // Records the rate and block size that getSampleRate and getBlockSize report;
        // prepareToPlay only tells the plug-in.
        instance.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        instance.prepareToPlay (sampleRate, maximumBlockSize);
        return true;
    }

    // Expects a prepared instance and a blockSize no larger than it was prepared for. Nothing is
    // reset, so a second call continues from the state the first one left, and the output keeps
    // the plug-in's latency.
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
        int blockSize, bool bypassed)
    {
        const auto numInputs = instance.getTotalNumInputChannels();
        const auto numOutputs = instance.getTotalNumOutputChannels();
        const auto numSamples = input.getNumSamples();
        // A blockSize of 0 would never advance the loop below, and each input channel is read from
        // the caller's buffer.
        jassert (blockSize > 0 && input.getNumChannels() >= numInputs);

        juce::AudioBuffer<float> output (numOutputs, numSamples);
        // Processing is in place, so the block needs room for the larger side: one input and two
        // outputs take two channels.
        juce::AudioBuffer<float> block (juce::jmax (numInputs, numOutputs), blockSize);
        juce::MidiBuffer midi;

        // A wrapped plug-in has a bypass of its wrapper's; the host sets it and still hands every block over.
        if (auto* bypass = instance.getBypassParameter())
            bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            // The last block may be shorter: 1000 samples in blocks of 512 are handed over as 512
            // and 488.
            const auto length = juce::jmin (blockSize, numSamples - start);
            // The final true keeps the memory already allocated when the length shrinks. Clearing
            // then matters for channels beyond the inputs, which would still hold the previous
            // block's output.
            block.setSize (block.getNumChannels(), length, false, false, true);
            block.clear();

            for (int channel = 0; channel < numInputs; ++channel)
                block.copyFrom (channel, 0, input, channel, start, length);

            // Drops events the plug-in may have produced, which would otherwise come back to it as
            // input.
            midi.clear();

            if (bypassed)
                instance.processBlockBypassed (block, midi);
            else
                instance.processBlock (block, midi);

            for (int channel = 0; channel < numOutputs; ++channel)
                output.copyFrom (channel, start, block, channel, 0, length);
        }

        return output;
    }

    juce::String hostedParameterId (Format format, const juce::String& pluginUri, const juce::String& parameterId)
    {
        // VST3 identifies parameters by number: the ID's hash with the top bit cleared, written in
        // decimal. A hash of -1, 0xffffffff as unsigned, becomes "2147483647".
        if (format == Format::vst3)
            return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);

        // The LV2 wrapper writes the ID URL-escaped into its Turtle, where '%' is not allowed: "Limiter_20Type".
        return "des:" + pluginUri + ":" + juce::URL::addEscapeChars (parameterId, true).replaceCharacter ('%', '_');
    }

    juce::AudioProcessorParameter* findParameterById (juce::AudioPluginInstance& instance, const juce::String& hostedId)
    {
        for (auto* parameter : instance.getParameters())
            if (const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID() == hostedId)
                    return parameter;

        return nullptr;
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (1024) == name)
                return parameter;

        return nullptr;
    }

    // The value is set in any case; the result says whether the parameter now shows exactly this
    // text. "1" returns false where the parameter displays "1.0".
    bool setParameterFromText (juce::AudioProcessorParameter& parameter, const juce::String& text)
    {
        const auto value = parameter.getValueForText (text);
        parameter.setValueNotifyingHost (value);
        return parameter.getText (parameter.getValue(), 1024) == text;
    }

    // Returns the bytes the plug-in itself saved, without the host's envelope, or an empty block
    // when the envelope holds none.
    juce::MemoryBlock savePluginChunk (juce::AudioPluginInstance& instance, Format format)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        juce::MemoryBlock chunk;

        if (format == Format::vst3)
        {
            // Null when the host state is not XML in JUCE's binary form; the chunk then stays
            // empty.
            if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (const auto* component = xml->getChildByName (vst3ComponentState))
                    chunk.fromBase64Encoding (component->getAllSubText());

            return chunk;
        }

        const auto text = hostState.toString();
        const auto literal = lv2StateStringRange (text);

        if (! literal.isEmpty())
            chunk.fromBase64Encoding (text.substring (literal.getStart(), literal.getEnd()));

        return chunk;
    }

    // The reverse of savePluginChunk: wraps the chunk as the format's hosting would have saved it,
    // so that any bytes, even damaged ones, reach the plug-in by the path a host's project takes.
    void restorePluginChunk (juce::AudioPluginInstance& instance, Format format, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock hostState;

        if (format == Format::vst3)
        {
            juce::XmlElement xml ("VST3PluginState");
            // Only the component's state is written, in the same base64 form that savePluginChunk
            // decodes.
            xml.createNewChildElement (vst3ComponentState)->addTextElement (chunk.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (xml, hostState);
        }
        else
        {
            // The instance's own saved state, with the chunk in place of its string.
            instance.getStateInformation (hostState);
            const auto text = hostState.toString();
            const auto literal = lv2StateStringRange (text);
            // Relies on the instance's state containing the StateString key. Only the text between
            // the quotes changes; the rest of the state stays as saved.
            const auto replaced = text.replaceSection (literal.getStart(), literal.getLength(), chunk.toBase64Encoding());
            // The size is in UTF-8 bytes, not characters, and leaves out the terminating zero.
            hostState.replaceAll (replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        }

        instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    // Returns an empty buffer on failure and leaves sampleRate untouched then, so check the buffer
    // before using the rate.
    juce::AudioBuffer<float> readAudioFile (const juce::File& file, double& sampleRate)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        // AudioBuffer counts samples in an int, so a longer file is refused before the cast below
        // could cut its length.
        if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);

        if (! reader->read (&audio, 0, audio.getNumSamples(), 0, true, true))
            return {};

        sampleRate = reader->sampleRate;
        return audio;
    }

    bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // createOutputStream would append to an existing file.
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        // JUCE writes 32-bit WAV as floating point, so samples beyond 1.0 survive. The writer
        // takes over the stream only if it is created, hence get() here and release() after the
        // check; otherwise the unique_ptr still deletes the stream.
        const std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release(); // the writer owns it now
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    void runMessageLoopFor (int milliseconds)
    {
        // Has to be called on the message thread, which it keeps until the time is up.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    bool openDisplayForEditors()
    {
        // The static runs the installation once, on the first call; the handler then applies to
        // the whole process.
        static const auto handlerInstalled = [] {
            // An X error is reported and survived, never fatal: plug-in windows may ask for atoms a bare X server lacks.
            XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            return true;
        }();

        // False without a display, which lets callers find out before they open an editor.
        return handlerInstalled && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    float maximumDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Infinity exceeds any finite tolerance, so buffers of different shape fail a comparison
        // instead of matching in part. Two empty buffers of the same shape give 0.
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return std::numeric_limits<float>::infinity();

        auto largest = 0.0f;

        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                const auto difference = std::abs (a.getSample (channel, i) - b.getSample (channel, i));

                // A NaN has to be caught here, because it compares false with everything and jmax
                // would drop it. Infinity in both buffers at the same place also ends here, since
                // their difference is NaN.
                if (! std::isfinite (difference))
                    return std::numeric_limits<float>::infinity();

                largest = juce::jmax (largest, difference);
            }

        return largest;
    }
}
