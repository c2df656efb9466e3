#include "presets/SavePresetOverlay.h"

#include "gui/Palette.h"

namespace
{
    const juce::String title = "Save preset";

    constexpr float nameFontHeight = 18.0f;
    constexpr float titleFontHeight = 18.0f;
    constexpr float titleKerning = 0.1f;
    constexpr int titleTop = 65;
    constexpr float nameCornerSize = 5.0f;
    const juce::Rectangle<float> nameArea { 0.33f, 0.4f, 0.35f, 0.1f };

    const juce::String forbidden { SavePresetOverlay::forbiddenCharacters };

    bool isControlCharacter (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f);
    }

    juce::String withoutUnwantedCharacters (const juce::String& text)
    {
        juce::String kept;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (const auto c = p.getAndAdvance(); ! isControlCharacter (c) && ! forbidden.containsChar (c))
                kept += c;

        return kept;
    }
}

const juce::String SavePresetOverlay::saveFailedText = "The preset could not be saved.";

juce::String SavePresetOverlay::cleanName (const juce::String& name)
{
    return withoutUnwantedCharacters (name).substring (0, maximumNameLength);
}

juce::String SavePresetOverlay::NameFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    const auto kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
    return withoutUnwantedCharacters (newInput).substring (0, juce::jmax (0, maximumNameLength - kept));
}

SavePresetOverlay::SavePresetOverlay (PresetBox& box, PresetManager& manager)
    : presetBox (box)
    , presetManager (manager)
{
    addChildComponent (overwriteOverlay);
    overwriteOverlay.message = "Overwrite preset?";
    overwriteOverlay.handleOkButton = [this] {
        closeOverwriteConfirmation();
        save (nameToOverwrite);
    };
    overwriteOverlay.handleCancelButton = [this] {
        closeOverwriteConfirmation();
        setVisible (false);
    };

    addAndMakeVisible (nameEditor);
    nameEditor.setMultiLine (false);
    nameEditor.setLookAndFeel (&presetBoxLookAndFeel);
    nameEditor.setFont (juce::Font (nameFontHeight));
    nameEditor.setInputFilter (new NameFilter(), true);
    // Return and Escape reach the dialog, which answers them like its buttons.
    nameEditor.setEscapeAndReturnKeysConsumed (false);
    nameEditor.onTextChange = [this] { checkName(); };
}

SavePresetOverlay::~SavePresetOverlay()
{
    nameEditor.setLookAndFeel (nullptr);
}

void SavePresetOverlay::open()
{
    nameEditor.setText (presetManager.getCurrentPreset(), true);
    // The field reports its change on a later turn of the message loop; the dialog must be right from the start.
    checkName();
    setVisible (true);
    toFront (false);
}

void SavePresetOverlay::visibilityChanged()
{
    PresetActionOverlay::visibilityChanged();

    if (! isVisible())
        closeOverwriteConfirmation();
}

std::vector<juce::Component*> SavePresetOverlay::getKeyboardOrder()
{
    return { &nameEditor, &cancelButton, &okButton };
}

// The name field, or the question asked over it.
void SavePresetOverlay::takeKeyboard()
{
    if (overwriteOverlay.isVisible())
        overwriteOverlay.grabKeyboardFocus();
    else
        nameEditor.grabKeyboardFocus();
}

void SavePresetOverlay::paint (juce::Graphics& g)
{
    PresetActionOverlay::paint (g);

    g.setColour (palette::fieldBackground);
    g.fillRoundedRectangle (nameEditor.getBounds().translated (0, -3).toFloat(), nameCornerSize);

    g.setColour (juce::Colours::white);
    g.setFont (g.getCurrentFont().withExtraKerningFactor (titleKerning).withHeight (titleFontHeight));
    g.drawFittedText (title, nameEditor.getX(), titleTop, nameEditor.getWidth(), nameEditor.getHeight(),
        juce::Justification::centred, 1);
}

void SavePresetOverlay::resized()
{
    PresetActionOverlay::resized();
    nameEditor.setBoundsRelative (nameArea);
    overwriteOverlay.setBounds (getLocalBounds());
    overwriteOverlay.toFront (false);
}

void SavePresetOverlay::checkName()
{
    // Text put in by other means than typing and pasting, such as a current name restored from a project.
    const auto cleaned = cleanName (nameEditor.getText());

    if (cleaned != nameEditor.getText())
        nameEditor.setText (cleaned, true);

    okButton.setEnabled (cleaned.trim().isNotEmpty());
    showFailure ({});
}

void SavePresetOverlay::confirm()
{
    const auto name = cleanName (nameEditor.getText()).trim();

    if (name.isEmpty())
        return;

    // The file system decides what the name replaces: "bass" is a new preset beside "Bass" where case counts,
    // and "Bass" itself where it does not.
    if (presetManager.userPresetExists (name))
        askToOverwrite (name);
    else
        save (name);
}

void SavePresetOverlay::cancel()
{
    setVisible (false);
}

// The name is fixed as shown now: the covered field takes no keys until the question is answered.
void SavePresetOverlay::askToOverwrite (const juce::String& name)
{
    nameToOverwrite = name;
    nameEditor.setEnabled (false);
    overwriteOverlay.setVisible (true);
    overwriteOverlay.toFront (false);
}

void SavePresetOverlay::closeOverwriteConfirmation()
{
    overwriteOverlay.setVisible (false);
    nameEditor.setEnabled (true);

    if (isShowing())
        takeKeyboard();
}

void SavePresetOverlay::save (const juce::String& name)
{
    if (! presetManager.savePreset (name))
    {
        showFailure (saveFailedText);
        return;
    }

    presetBox.refreshPresetList();
    setVisible (false);
}
