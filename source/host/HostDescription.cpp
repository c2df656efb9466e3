/*
 * Builds a plain-data summary of a processor and prints it as tab-separated lines. describePlugin
 * makes a processor through the factory, queries its name, buses, MIDI flags, stem pairs and
 * parameters, and lets it go on return. The summary holds its own values, so formatDescription
 * needs no processor. describeParameters also works on a live instance, and HostedPlugin takes its
 * parameter IDs from it.
 */
#include "host/HostDescription.h"

namespace
{
    // Gives 0 when the processor has no bus in that direction.
    int mainBusChannels (const juce::AudioProcessor& processor, bool isInput)
    {
        const auto* bus = processor.getBus (isInput, 0);
        return bus != nullptr ? bus->getNumberOfChannels() : 0;
    }

    // Asks about a layout of one input and one output bus without applying it, so the processor
    // keeps its current buses while the pairs are tried in turn.
    bool supportsStems (juce::AudioProcessor& processor, const StemPair& pair)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (pair.input);
        layout.outputBuses.add (pair.output);
        return processor.checkBusesLayoutSupported (layout);
    }
}

// Entry i describes the processor's parameter i. HostedPlugin uses positions in this list as
// parameter indices, so nothing may be skipped or sorted.
std::vector<ParameterDescription> describeParameters (juce::AudioProcessor& processor)
{
    std::vector<ParameterDescription> parameters;

    for (auto* parameter : processor.getParameters())
    {
        // Both casts may give null: a parameter without an ID is then listed under its index, such
        // as "3", and one without a range reports its normalised default as its plain value. With
        // a linear range of 0 to 10, a normalised 0.5 becomes 5.
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto defaultValue = parameter->getDefaultValue();
        parameters.push_back ({ withId != nullptr ? withId->getParameterID() : juce::String (parameter->getParameterIndex()),
            parameter->getName (1024),
            parameter->getText (defaultValue, 1024),
            defaultValue,
            ranged != nullptr ? ranged->convertFrom0to1 (defaultValue) : defaultValue,
            parameter->getNumSteps() });
    }

    return parameters;
}

HostDescription describePlugin (const ProcessorFactory& createProcessor)
{
    const auto processor = createProcessor();
    jassert (processor != nullptr);

    HostDescription description;
    description.name = processor->getName();
    description.mainInputChannels = mainBusChannels (*processor, true);
    description.mainOutputChannels = mainBusChannels (*processor, false);
    description.acceptsMidi = processor->acceptsMidi();
    description.producesMidi = processor->producesMidi();

    for (const auto& pair : aaxStemPairs())
        if (supportsStems (*processor, pair))
            description.supportedStemPairs.push_back (pair);

    description.parameters = describeParameters (*processor);
    return description;
}

// MIDI flags, normalised defaults and step counts are left out of the text.
juce::String formatDescription (const HostDescription& description)
{
    juce::StringArray lines;
    lines.add ("name\t" + description.name);
    lines.add ("buses\t" + juce::String (description.mainInputChannels) + " in\t"
               + juce::String (description.mainOutputChannels) + " out");

    for (const auto& pair : description.supportedStemPairs)
        lines.add ("stems\t" + describeStemPair (pair));

    for (const auto& parameter : description.parameters)
        lines.add ("parameter\t" + parameter.id + "\t" + parameter.name + "\t" + parameter.defaultText + "\t"
                   + juce::String (parameter.defaultPlainValue));

    return lines.joinIntoString ("\n") + "\n";
}
