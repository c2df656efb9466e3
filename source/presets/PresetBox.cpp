#include "presets/PresetBox.h"

#include <tuple>

namespace
{
    const juce::String userHeading = "User";
    const juce::String factoryHeading = "Factory";

    // A host restore on another thread is noticed within this time.
    constexpr int currentPresetPollMilliseconds = 100;

    // Widths as shares of the box, left to right; the gaps lie between the children.
    constexpr float arrowShare = 0.07f;
    constexpr float gapShare = 0.01f;
    constexpr float listShare = 0.5f;
    constexpr float actionButtonShare = 0.155f;

    bool isSameEntry (const PresetManager::Preset& a, const PresetManager::Preset& b)
    {
        return a.name == b.name && a.isFactory == b.isFactory;
    }
}

PresetBox::PresetBox (PresetManager& manager)
    : presetManager (manager)
{
    presetList.setLookAndFeel (&presetBoxLookAndFeel);
    addAndMakeVisible (presetList);
    presetList.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    presetList.onChange = [this] { loadChosenPreset(); };
    presetList.onOpening = [this] { refreshPresetList(); };

    for (auto* button : { &nextButton, &previousButton, &saveButton, &deleteButton })
        addAndMakeVisible (button);

    refreshPresetList();

    previousButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (1); };

    startTimer (currentPresetPollMilliseconds);
}

PresetBox::~PresetBox()
{
    presetList.setLookAndFeel (nullptr);
}

void PresetBox::refreshPresetList()
{
    presetList.clear (juce::dontSendNotification);
    shownPresets.clear();

    const auto userNames = presetManager.getUserPresetNames();
    const auto factoryNames = presetManager.getFactoryPresetNames();
    shownCurrentPreset = presetManager.getCurrentPresetEntry();

    int itemId = 1;

    for (const auto& [heading, names, isFactory] : { std::tuple { userHeading, &userNames, false },
             std::tuple { factoryHeading, &factoryNames, true } })
    {
        presetList.addSectionHeading (heading);
        presetList.addSeparator();

        for (const auto& name : *names)
        {
            // A blank item would look like no choice at all, and the box refuses an empty one; every other name
            // becomes the item of the next ID.
            if (name.trim().isEmpty())
                continue;

            presetList.addItem (name, itemId++);
            shownPresets.push_back ({ name, isFactory });
        }
    }

    // The entry of the kind that was loaded, else one of the other kind with that name, else the bare name:
    // a current preset whose file is gone, or restored by the host from another machine. With no current
    // preset nothing is selected, not even a file named only by the extension.
    auto id = 0;

    if (shownCurrentPreset.name.isNotEmpty())
    {
        id = findItemId (shownCurrentPreset);

        if (id == 0)
            id = findItemId ({ shownCurrentPreset.name, ! shownCurrentPreset.isFactory });
    }

    if (id != 0)
        presetList.setSelectedId (id, juce::dontSendNotification);
    else
        presetList.setText (shownCurrentPreset.name, juce::dontSendNotification);

    deleteButton.setEnabled (getShownUserPreset().isNotEmpty());
}

PresetManager::Preset PresetBox::getPresetAt (int itemIndex) const
{
    return entryWithId (presetList.getItemId (itemIndex));
}

PresetManager::Preset PresetBox::entryWithId (int itemId) const
{
    if (itemId < 1 || itemId > (int) shownPresets.size())
        return {};

    return shownPresets[(size_t) itemId - 1];
}

juce::String PresetBox::getShownUserPreset() const
{
    const auto shown = entryWithId (presetList.getSelectedId());
    return shown.isFactory ? juce::String() : shown.name;
}

void PresetBox::resized()
{
    auto row = getLocalBounds();
    const auto take = [this, &row] (float share) { return row.removeFromLeft (proportionOfWidth (share)); };

    previousButton.setBounds (take (arrowShare));
    take (gapShare);
    nextButton.setBounds (take (arrowShare));
    take (gapShare);
    presetList.setBounds (take (listShare));
    take (gapShare);
    saveButton.setBounds (take (actionButtonShare));
    take (gapShare);
    deleteButton.setBounds (take (actionButtonShare));
}

// The item's own entry is loaded, never the entry at its index in a list read later: files added or removed
// outside the plug-in cannot make it load another preset. The list is then read again and shows what is current,
// which after a failed load is still the preset from before.
void PresetBox::loadChosenPreset()
{
    presetManager.loadPreset (entryWithId (presetList.getSelectedId()));
    refreshPresetList();
}

// Steps from the current preset through the folder as it is now, so a preset removed outside is skipped and one
// added outside is among the steps.
void PresetBox::step (int direction)
{
    refreshPresetList();
    const auto count = (int) shownPresets.size();

    if (count == 0)
        return;

    // Positions among the entries, -1 for nothing selected.
    const auto selected = presetList.getSelectedId() - 1;
    int index = 0;

    if (direction < 0)
        index = selected <= 0 ? count - 1 : selected - 1;
    else
        index = selected + 1 > count - 1 ? 0 : selected + 1;

    presetList.setSelectedId (index + 1, juce::sendNotificationAsync);
}

void PresetBox::PresetList::showPopup()
{
    onOpening();
    juce::ComboBox::showPopup();
}

int PresetBox::findItemId (const PresetManager::Preset& preset) const
{
    for (size_t i = 0; i < shownPresets.size(); ++i)
        if (isSameEntry (shownPresets[i], preset))
            return (int) i + 1;

    return 0;
}

// Catches the changes the box did not make itself: a host restoring a project while the editor is open.
void PresetBox::timerCallback()
{
    if (! presetList.isPopupActive() && ! isSameEntry (presetManager.getCurrentPresetEntry(), shownCurrentPreset))
        refreshPresetList();
}
