// Loads an arbitrary file as a user preset from a preset folder of its own, as a user's folder may hold anything.
#include "fuzz/FuzzRig.h"
#include "presets/PresetManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
    const juce::String presetName = "Fuzzed";

    // The data home the processors take their preset folder from, made before them and removed after them.
    juce::File dataHome;
    std::unique_ptr<FuzzRig> rig;

    // A loaded preset leaves only what a preset holds: the parameters, each once as a "PARAM" child with its
    // "id" and "value", and the name.
    void requireOnlyWhatAPresetHolds (PluginProcessor& processor)
    {
        const auto state = processor.valueTreeState.copyState();
        FuzzRig::require (state.hasType ("CorvanLimit"), "the state has another type");
        FuzzRig::require (state.getNumProperties() == 1 && state[PresetManager::presetNameProperty] == presetName,
            "the state holds more than the preset's name");
        FuzzRig::require (state.getNumChildren() == processor.getParameters().size(), "the state holds other children");

        for (const auto& child : state)
            FuzzRig::require (child.hasType ("PARAM") && child.getNumProperties() == 2
                                  && processor.valueTreeState.getParameter (child["id"].toString()) != nullptr
                                  && std::isfinite ((double) child["value"]),
                "the state holds a child no parameter has");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    dataHome = juce::File::createTempFile ("corvan-preset-fuzz");
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    rig = std::make_unique<FuzzRig>();
    std::atexit ([] {
        rig.reset();
        dataHome.deleteRecursively();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& processor = rig->processor;
    auto& presets = *processor.presetManager;
    const auto file = PresetManager::defaultDirectory.getChildFile (presetName + PresetManager::extension);
    FuzzRig::require (file.replaceWithData (data, size), "the preset file could not be written");

    rig->startFromBaseline();
    presets.loadPreset ({ presetName, false });

    if (presets.getCurrentPreset() == presetName)
        requireOnlyWhatAPresetHolds (processor);
    else
        FuzzRig::require (state_chunks::save (processor) == rig->baseline, "a refused preset changed the state");

    rig->requireParametersInRange();
    rig->requireOutputFiniteWithinTheCeiling();
    rig->requireStateRestoresToItself();
    return 0;
}
