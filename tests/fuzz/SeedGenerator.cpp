// Writes the fuzz targets' seeds: state chunks and preset files as the plug-in itself saves them.
#include "presets/PresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <cstdlib>
#include <functional>
#include <iostream>

namespace
{
    // The name becomes the file name of both the chunk and the preset; adjust changes a fresh
    // processor before either is saved.
    struct Seed
    {
        const char* name;
        std::function<void (PluginProcessor&)> adjust;
    };

    // Takes the value in the parameter's own units and normalises it, as the notifying setter
    // expects 0 to 1. The id must belong to the processor, since the pointer found is used at
    // once.
    void set (PluginProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    const Seed seeds[] {
        { "default", [] (PluginProcessor&) {} },
        { "every-parameter-moved",
            [] (PluginProcessor& processor) {
                // A discrete default of 0 becomes 1 and a default of 1 becomes 0; the others go to
                // 0.3 of their normalised range.
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (parameter->isDiscrete() ? 1.0f - parameter->getDefaultValue() : 0.3f);
            } },
        { "mid-side-normal",
            [] (PluginProcessor& processor) {
                set (processor, ParameterIds::midSideMode, 1.0f);
                set (processor, ParameterIds::limiterType, 1.0f);
                set (processor, ParameterIds::section (ParameterIds::midPrefix, ParameterIds::dryWetSuffix), 0.5f);
                set (processor, ParameterIds::section (ParameterIds::sidePrefix, ParameterIds::threshSuffix), 0.2f);
            } },
    };
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " SEED_FOLDER" << std::endl;
        return 2;
    }

    // A relative argument is resolved against the working directory, while an absolute path is
    // taken as it is.
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto stateSeeds = output.getChildFile ("state");
    const auto presetSeeds = output.getChildFile ("preset");
    const auto dataHome = output.getChildFile ("data-home");

    for (const auto& folder : { stateSeeds, presetSeeds, dataHome })
    {
        // Clears these three subfolders so that seeds from an earlier run don't linger; anything
        // else in the output folder stays.
        folder.deleteRecursively();
        folder.createDirectory();
    }

    // The presets are saved by the plug-in's own preset manager, into a folder of the seeds' own.
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    auto written = true;

    {
        // This block ends before the data home is deleted, so the processors and JUCE are gone by
        // then.
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;

        for (const auto& seed : seeds)
        {
            PluginProcessor processor;
            seed.adjust (processor);
            processor.presetManager->savePreset (seed.name);

            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            // The write stands before "&& written" so that an earlier failure doesn't skip it:
            // later seeds are still written, and the exit code is still 1.
            written = stateSeeds.getChildFile (juce::String (seed.name) + ".chunk").replaceWithData (chunk.getData(), chunk.getSize()) && written;

            const auto preset = PresetManager::defaultDirectory.getChildFile (juce::String (seed.name) + PresetManager::extension);
            // The copy also fails if savePreset left no file at this path, which is how a failed
            // save reaches the exit code.
            written = preset.copyFileTo (presetSeeds.getChildFile (preset.getFileName())) && written;
        }
    }

    dataHome.deleteRecursively();
    return written ? 0 : 1;
}
