/*
 * Crosses the list of output formats with the same list plus an absent input, and turns a pair
 * into readable text.
 */
#include "host/StemFormats.h"

std::vector<juce::AudioChannelSet> aaxStemFormats()
{
    using Set = juce::AudioChannelSet;
    return { Set::mono(), Set::stereo(), Set::createLCR(), Set::createLCRS(), Set::quadraphonic(),
        Set::create5point0(), Set::create5point1(), Set::create6point0(), Set::create6point1(),
        Set::create7point0SDDS(), Set::create7point1SDDS(), Set::create7point0(), Set::create7point1(),
        Set::create7point0point2(), Set::create7point1point2(), Set::ambisonic (1), Set::ambisonic (2),
        Set::ambisonic (3) };
}

std::vector<StemPair> aaxStemPairs()
{
    auto inputs = aaxStemFormats();
    // Only inputs gain the disabled set, so no pair lacks an output: 18 outputs times 19 inputs
    // make 342 pairs.
    inputs.insert (inputs.begin(), juce::AudioChannelSet::disabled());

    std::vector<StemPair> pairs;

    // Pairs are grouped by output: "none -> mono" comes first, and "none -> stereo" follows the 19
    // mono-output pairs.
    for (const auto& output : aaxStemFormats())
        for (const auto& input : inputs)
            pairs.push_back ({ input, output });

    return pairs;
}

juce::String describeStemPair (const StemPair& pair)
{
    const auto name = [] (const juce::AudioChannelSet& set) {
        return set.isDisabled() ? juce::String ("none") : set.getDescription().toLowerCase();
    };

    return name (pair.input) + " -> " + name (pair.output);
}
