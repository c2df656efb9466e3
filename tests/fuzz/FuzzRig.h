#pragma once

#include "processor/PluginProcessor.h"
#include "support/StateChunks.h"
#include "support/TestSignals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// What every fuzz target needs: JUCE running, a processor driven as a host drives it, a second one to restore its
// state into, and the checks that must hold after any input. A failed check aborts, which libFuzzer reports as a
// crash and keeps the input that caused it.
class FuzzRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int numBlocks = 4;

    FuzzRig()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        baseline = state_chunks::save (processor);
    }

    static void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "fuzz check failed: %s\n", what);
            std::abort();
        }
    }

    // Every input starts from the same state and a fresh preparation, so a crash reproduces from its input alone.
    void startFromBaseline()
    {
        state_chunks::restore (processor, baseline);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void requireParametersInRange() const
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto normalised = parameter->getValue();
            require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f, "a parameter is out of its range");

            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                const auto& range = ranged->getNormalisableRange();
                const auto value = ranged->convertFrom0to1 (normalised);
                require (value >= range.start && value <= range.end, "a parameter's value is out of its range");
            }
        }
    }

    // Loud noise through the processor: every output sample finite and within the ceiling.
    void requireOutputFiniteWithinTheCeiling()
    {
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            juce::AudioBuffer<float> audio (2, blockSize);

            for (int channel = 0; channel < 2; ++channel)
                audio.copyFrom (channel, 0, loudNoise, channel, block * blockSize, blockSize);

            processor.processBlock (audio, midi);
            const auto ceiling = processor.stereoCeilingParam->get();

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto sample = audio.getSample (channel, i);
                    require (std::isfinite (sample), "an output sample is not finite");
                    require (std::abs (sample) <= ceiling, "an output sample is past the ceiling");
                }
        }
    }

    // The state saves, and what it saves restores into another processor as the same state.
    void requireStateRestoresToItself()
    {
        const auto saved = state_chunks::save (processor);
        state_chunks::restore (mirror, baseline);
        state_chunks::restore (mirror, saved);
        require (state_chunks::save (mirror) == saved, "a saved state does not restore to itself");

        for (int i = 0; i < processor.getParameters().size(); ++i)
            require (mirror.getParameters()[i]->getValue() == processor.getParameters()[i]->getValue(),
                "a restored parameter differs from the saved one");
    }

private:
    // Made first and gone last: the processors need JUCE's message manager.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

public:
    PluginProcessor processor;
    juce::MemoryBlock baseline;

private:
    PluginProcessor mirror;
    const juce::AudioBuffer<float> loudNoise = testsignals::whiteNoise (sampleRate, -3.0, (double) (numBlocks* blockSize) / sampleRate + 0.01, 11);
};
