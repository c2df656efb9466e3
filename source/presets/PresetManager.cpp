#include "presets/PresetManager.h"

#include "presets/PresetFileReader.h"

namespace
{
    const juce::String familyFolderName = "Corvan Effect";
    const juce::String presetsFolderName = "Presets";
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier parameterIdProperty { "id" };

    // Where the family keeps per-user data: Windows' local application data, elsewhere the XDG data home.
    juce::File userDataFolder()
    {
#if JUCE_WINDOWS
        return juce::File::getSpecialLocation (juce::File::windowsLocalAppData);
#else
        // An unset, empty or relative XDG_DATA_HOME is invalid by the XDG rules and means ~/.local/share.
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

        if (dataHome.startsWithChar ('/'))
            return juce::File (dataHome);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
#endif
    }

    // The type of the processor's own state tree and of its preset files: its name without blanks.
    juce::Identifier presetTypeOf (const juce::AudioProcessor& processor)
    {
        return processor.getName().removeCharacters (" ");
    }

    // The parameter state resets a parameter whose "PARAM" child a new tree lacks to its default; a preset
    // holding only some parameters must leave the others where they are, so they are carried over.
    void keepParametersMissingFrom (juce::ValueTree& preset, const juce::ValueTree& currentState)
    {
        for (const auto& parameter : currentState)
            if (parameter.hasType (parameterType)
                && ! preset.getChildWithProperty (parameterIdProperty, parameter[parameterIdProperty]).isValid())
                preset.appendChild (parameter.createCopy(), nullptr);
    }
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, juce::ValueTree factoryPresetTree)
    : valueTreeState (state)
    , factoryPresets (std::move (factoryPresetTree))
{
    const auto folder = userDataFolder()
                            .getChildFile (familyFolderName)
                            .getChildFile (valueTreeState.processor.getName())
                            .getChildFile (presetsFolderName);

    // Written only when it changes, so instances made on another thread never race the message thread's reads.
    if (defaultDirectory != folder)
        defaultDirectory = folder;

    if (! defaultDirectory.exists())
        defaultDirectory.createDirectory();

    valueTreeState.state.addListener (this);
    valueTreeState.state.setProperty (presetNameProperty, juce::String(), nullptr);
}

// The processor destroys its parameter state before its base deletes the manager: touching the state here,
// even to unregister, would reach a destroyed object.
PresetManager::~PresetManager() = default;

bool PresetManager::savePreset (const juce::String& name)
{
    const auto file = userPresetFile (name);

    if (file == juce::File())
        return false;

    // copyState first flushes parameter changes the parameter state's timer has not written yet.
    auto preset = valueTreeState.copyState();
    preset.setProperty (presetNameProperty, name, nullptr);

    // A failed write leaves the earlier file, the parameters and the current name as they were.
    const auto xml = preset.createXml();

    if (xml == nullptr || ! xml->writeTo (file))
        return false;

    applyState (preset, { name, false });
    return true;
}

void PresetManager::loadPreset (const Preset& preset)
{
    if (preset.name.isEmpty())
        return;

    juce::ValueTree tree;

    if (preset.isFactory)
        tree = factoryPresets.getChildWithProperty (presetNameProperty, preset.name).createCopy();
    else if (const auto file = userPresetFile (preset.name); file != juce::File())
        tree = PresetFileReader::read (file, presetTypeOf (valueTreeState.processor), valueTreeState);

    if (! tree.isValid())
        return;

    keepParametersMissingFrom (tree, valueTreeState.copyState());
    applyState (tree, preset);
}

bool PresetManager::deletePreset (const juce::String& name)
{
    const auto file = userPresetFile (name);

    if (! file.existsAsFile() || ! file.deleteFile())
        return false;

    applyState (valueTreeState.copyState(), {});
    return true;
}

std::vector<PresetManager::Preset> PresetManager::getAllPresets() const
{
    std::vector<Preset> presets;

    for (const auto& name : getUserPresetNames())
        presets.push_back ({ name, false });

    for (const auto& name : getFactoryPresetNames())
        presets.push_back ({ name, true });

    return presets;
}

juce::StringArray PresetManager::getUserPresetNames() const
{
    juce::StringArray names;

    // The name is the file name less the extension, so a file called only ".preset" lists as "".
    for (const auto& file : defaultDirectory.findChildFiles (juce::File::findFiles, false, "*" + extension))
        names.add (file.getFileName().dropLastCharacters (extension.length()));

    names.sort (false);
    return names;
}

bool PresetManager::userPresetExists (const juce::String& name) const
{
    return userPresetFile (name).existsAsFile();
}

juce::StringArray PresetManager::getFactoryPresetNames() const
{
    juce::StringArray names;

    for (const auto& preset : factoryPresets)
        if (const auto name = preset.getProperty (presetNameProperty).toString(); name.isNotEmpty())
            names.add (name);

    return names;
}

juce::String PresetManager::getCurrentPreset() const
{
    return getCurrentPresetEntry().name;
}

PresetManager::Preset PresetManager::getCurrentPresetEntry() const
{
    const juce::ScopedLock lock (currentPresetLock);
    return currentPreset;
}

// Runs on the thread that replaced the state, inside the parameter state's own lock.
void PresetManager::valueTreeRedirected (juce::ValueTree&)
{
    const auto& state = valueTreeState.state;
    const auto& name = state[presetNameProperty];

    // A name from a host's chunk may be of any type, and turning some of them into text is undefined (a NaN);
    // only a text is a name, and a tree without one has none.
    if (! name.isString() && ! name.isVoid())
        return;

    const juce::ScopedLock lock (currentPresetLock);
    currentPreset = { name.toString(), state == stateBeingApplied && presetBeingApplied.isFactory };
}

// Names are outside input (a host project restores the current one): only a plain name whose file lies directly
// in the preset folder is accepted, so nothing outside that folder is ever read, written or deleted.
juce::File PresetManager::userPresetFile (const juce::String& name) const
{
    if (name.isEmpty())
        return {};

    // Joined by hand: getChildFile would take a name starting with "~" for another user's home folder.
    const auto fileName = name + extension;
    const juce::File file (defaultDirectory.getFullPathName() + juce::File::getSeparatorString() + fileName);

    if (file.getParentDirectory() != defaultDirectory || file.getFileName() != fileName)
        return {};

    return file;
}

// The name goes into the tree before it becomes the state: one locked replacement changes both, so a host
// saving its state on another thread never sees the new parameters under the old name, nor a half-written name.
// The current-name lock is not held across the replacement: a host restoring on its own thread holds the
// parameter state's lock while it waits for this one.
void PresetManager::applyState (juce::ValueTree newState, const Preset& preset)
{
    newState.setProperty (presetNameProperty, preset.name, nullptr);

    {
        const juce::ScopedLock lock (currentPresetLock);
        stateBeingApplied = newState;
        presetBeingApplied = preset;
    }

    valueTreeState.replaceState (newState);

    const juce::ScopedLock lock (currentPresetLock);
    stateBeingApplied = {};
}
