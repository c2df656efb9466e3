/*
 * Resolves a limiter section's parameters once, at construction, so that later reads go through
 * typed pointers without a lookup by ID. Each ID is joined from the section's prefix and a suffix,
 * then searched for in the parameter state.
 */
#include "processor/ParameterBinding.h"

#include "processor/ParameterIds.h"

namespace
{
    using Float = juce::AudioParameterFloat;
    using Bool = juce::AudioParameterBool;

    template <typename T>
    T* sectionParameter (juce::AudioProcessorValueTreeState& state, const char* prefix, const char* suffix)
    {
        // Null when the ID is unknown or names a parameter of another class, such as a Bool asked
        // for as Float.
        return getTypedParameter<T> (state, ParameterIds::section (prefix, suffix));
    }
}

// The state must already hold its parameters: the pointers are const, so a null found here stays
// null.
SectionParameters::SectionParameters (juce::AudioProcessorValueTreeState& state, const char* prefix)
    : width (sectionParameter<Float> (state, prefix, ParameterIds::widthSuffix))
    , thresh (sectionParameter<Float> (state, prefix, ParameterIds::threshSuffix))
    , ceiling (sectionParameter<Float> (state, prefix, ParameterIds::ceilingSuffix))
    , attack (sectionParameter<Float> (state, prefix, ParameterIds::attackSuffix))
    , release (sectionParameter<Float> (state, prefix, ParameterIds::releaseSuffix))
    , sideChainFrequency (sectionParameter<Float> (state, prefix, ParameterIds::sideChainFrequencySuffix))
    , clipping (sectionParameter<Bool> (state, prefix, ParameterIds::clippingSuffix))
    , dryWet (sectionParameter<Float> (state, prefix, ParameterIds::dryWetSuffix))
    , autoGain (sectionParameter<Bool> (state, prefix, ParameterIds::autoGainSuffix))
{
}
