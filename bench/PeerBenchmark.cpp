#include "support/PluginHosting.h"
#include "support/TestSignals.h"

#include <ctime>
#include <iostream>

// Corvan Limit against two peer limiters, all three loaded through the same JUCE LV2 hosting and fed the same
// loud stereo noise: the peers at their default settings and in the settings where they oversample as we do,
// ours in every mode and type. Real-time factor (seconds of audio per second of CPU) and our ratio to each peer,
// measured in one run.
namespace
{
    constexpr double rate = 48000.0;
    constexpr double secondsPerRepetition = 4.0;
    constexpr int repetitions = 25; // each takes only milliseconds, so the best of many is the undisturbed figure
    const int blockSizes[] = { 64, 512, 4096 };

    // A control port of the peer, by its LV2 symbol, and the text its value should read as.
    struct PortSetting
    {
        const char* symbol;
        const char* text;
    };

    struct Peer
    {
        const char* name;
        const char* uri;
        std::vector<PortSetting> settings; // none: the defaults
    };

    const Peer peers[] = { { "x42-dpl (stereo)", "http://gareus.org/oss/lv2/dpl#stereo", {} },
        { "x42-dpl (stereo, true peak)", "http://gareus.org/oss/lv2/dpl#stereo", { { "truepeak", "On" } } },
        { "LSP Limiter (stereo)", "http://lsp-plug.in/plugins/lv2/limiter_stereo", {} },
        { "LSP Limiter (stereo, Half x2 oversampling)", "http://lsp-plug.in/plugins/lv2/limiter_stereo", { { "ovs", "Half x2(2L)" } } } };

    double threadCpuSeconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
    }

    // The best of several repetitions, so that a busy moment of the machine does not count against anyone.
    double realTimeFactor (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& signal, int blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        double best = 0.0;

        for (int repetition = 0; repetition < repetitions; ++repetition)
        {
            const auto started = threadCpuSeconds();

            for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
            {
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, signal, channel, start, blockSize);

                instance.processBlock (block, midi);
            }

            const auto audioSeconds = (double) (signal.getNumSamples() / blockSize * blockSize) / rate;
            best = std::max (best, audioSeconds / (threadCpuSeconds() - started));
        }

        return best;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (hosting::PluginLoader& loader, const juce::String& uri, int blockSize)
    {
        auto result = loader.loadLv2 (uri, rate, blockSize);

        if (result.instance == nullptr)
        {
            std::cout << "  cannot load " << uri << ": " << result.error << "\n";
            return {};
        }

        auto& instance = *result.instance;

        if (hosting::prepareStereo (instance, rate, blockSize))
            return std::move (result.instance);

        // A plug-in whose two channels come as two mono buses keeps its own layout.
        if (instance.getTotalNumInputChannels() != 2 || instance.getTotalNumOutputChannels() != 2)
        {
            std::cout << "  " << uri << " has no stereo layout\n";
            return {};
        }

        instance.setRateAndBufferSizeDetails (rate, blockSize);
        instance.prepareToPlay (rate, blockSize);
        return std::move (result.instance);
    }

    void setChoice (juce::AudioPluginInstance& instance, const juce::String& name, float normalisedValue)
    {
        if (auto* parameter = hosting::findParameter (instance, name))
            parameter->setValueNotifyingHost (normalisedValue);
    }

    // JUCE's LV2 hosting names a control port's parameter after the port's symbol.
    juce::AudioProcessorParameter* findPort (juce::AudioPluginInstance& instance, const char* symbol)
    {
        return hosting::findParameterById (instance, juce::String ("sym:") + symbol);
    }

    // The port's value whose text is the one given, among the values it can take.
    bool setPortFromText (juce::AudioProcessorParameter& parameter, const juce::String& text)
    {
        const auto steps = std::max (1, parameter.getNumSteps() - 1);

        for (int step = 0; step <= steps; ++step)
        {
            const auto value = (float) step / (float) steps;

            if (parameter.getText (value, 1024) == text)
            {
                parameter.setValueNotifyingHost (value);
                return parameter.getCurrentValueAsText() == text;
            }
        }

        return false;
    }

    // Sets every port of the peer's settings; a setting that does not read back as asked is reported, and the
    // peer is then left out rather than measured in settings other than those named.
    bool applySettings (juce::AudioPluginInstance& instance, const Peer& peer)
    {
        for (const auto& setting : peer.settings)
        {
            auto* parameter = findPort (instance, setting.symbol);

            if (parameter == nullptr || ! setPortFromText (*parameter, setting.text))
            {
                std::cout << "  " << peer.name << ": cannot set " << setting.symbol << " to " << setting.text
                          << (parameter != nullptr ? " (reads " + parameter->getCurrentValueAsText() + ")" : juce::String()) << "\n";
                return false;
            }
        }

        return true;
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    hosting::PluginLoader loader;
    const auto signal = testsignals::uniformNoise ((int) (rate * secondsPerRepetition), 17);

    std::cout << "Real-time factor through JUCE's LV2 hosting, " << rate << " Hz, loud stereo noise; peers at their defaults"
              << " unless named, Corvan Limit at its defaults but for mode and type\n";

    for (const auto blockSize : blockSizes)
    {
        std::cout << "\nhost blocks of " << blockSize << " samples\n";
        std::vector<std::pair<juce::String, double>> peerFactors;

        for (const auto& peer : peers)
        {
            if (auto instance = load (loader, peer.uri, blockSize); instance != nullptr && applySettings (*instance, peer))
            {
                const auto factor = realTimeFactor (*instance, signal, blockSize);
                peerFactors.emplace_back (peer.name, factor);
                std::cout << "  " << juce::String (peer.name).paddedRight (' ', 48) << juce::String (factor, 0) << "x\n";
            }
        }

        for (const auto midSide : { false, true })
        {
            for (const auto normalType : { false, true })
            {
                auto instance = load (loader, hosting::corvanLimitLv2Uri, blockSize);

                if (instance == nullptr)
                    continue;

                setChoice (*instance, "Mode", midSide ? 1.0f : 0.0f);
                setChoice (*instance, "Limiter Type", normalType ? 1.0f : 0.0f);
                const auto factor = realTimeFactor (*instance, signal, blockSize);
                const auto name = juce::String ("Corvan Limit (") + (midSide ? "mid/side, " : "stereo, ")
                                  + (normalType ? "Normal)" : "Aggressive)");
                std::cout << "  " << name.paddedRight (' ', 48) << juce::String (factor, 0) << "x\n";

                for (const auto& [peerName, peerFactor] : peerFactors)
                    std::cout << "      " << juce::String (factor / peerFactor, 2) << " of " << peerName << "\n";
            }
        }
    }

    return 0;
}
