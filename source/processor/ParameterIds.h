/*
 * Keeps the ID strings in one place, so that the layout creating the parameters and the code
 * looking them up cannot drift apart. Parameter state is saved under these IDs, so changing a
 * string cuts existing sessions off from that parameter.
 */
#pragma once

#include <juce_core/juce_core.h>

// Parameter IDs shared by processing, presets, state and editor.
namespace ParameterIds
{
    inline constexpr const char* midSideMode = "midSideMode";
    inline constexpr const char* midSideProcess = "midSideProcess";
    inline constexpr const char* inGain = "inGain";
    inline constexpr const char* outGain = "outGain";
    // This ID contains a space and equals the display name; lookups need it exactly so.
    inline constexpr const char* limiterType = "Limiter Type";

    // Section prefixes and suffixes: a section parameter's ID is prefix + suffix ("stereoThresh").
    inline constexpr const char* stereoPrefix = "stereo";
    inline constexpr const char* midPrefix = "mid";
    inline constexpr const char* sidePrefix = "side";

    inline constexpr const char* attackSuffix = "Attack";
    inline constexpr const char* releaseSuffix = "Release";
    inline constexpr const char* widthSuffix = "Width";
    inline constexpr const char* threshSuffix = "Thresh";
    inline constexpr const char* ceilingSuffix = "Ceiling";
    inline constexpr const char* sideChainFrequencySuffix = "SideChainFrequency";
    inline constexpr const char* clippingSuffix = "Clipping";
    inline constexpr const char* dryWetSuffix = "DryWet";
    inline constexpr const char* autoGainSuffix = "AutoGain";

    // The prefix becomes a String first because two char pointers cannot be added; "mid" and
    // "Attack" give "midAttack".
    inline juce::String section (const char* prefix, const char* suffix)
    {
        return juce::String (prefix) + suffix;
    }
}
