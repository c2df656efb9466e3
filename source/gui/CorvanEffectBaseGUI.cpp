#include "gui/CorvanEffectBaseGUI.h"

#include "gui/Palette.h"
#include "gui/PolledAttachment.h"
#include "gui/SpectrumAnalyzer.h"
#include "gui/TextLine.h"
#include "gui/VUMeter.h"
#include "gui/VerticalSlider.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetOverlay.h"
#include "processor/CorvanEffectProcessor.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"

namespace
{
    const juce::Colour versionTextColour { 0xffd3d3d3 };
    constexpr int meterPeriodMilliseconds = 16;

    // A box of fractions of an area's size, each product rounded.
    juce::Rectangle<int> fractionOf (juce::Rectangle<int> area, float x, float y, float width, float height)
    {
        const auto w = (float) area.getWidth();
        const auto h = (float) area.getHeight();
        return { area.getX() + juce::roundToInt (x * w), area.getY() + juce::roundToInt (y * h),
            juce::roundToInt (width * w), juce::roundToInt (height * h) };
    }
} // namespace

//==============================================================================
CorvanEffectBaseGUI::TopPanel::TopPanel (CorvanEffectProcessor& effectProcessor)
    : processor (effectProcessor)
{
    if (processor.showOversamplingControl)
    {
        addAndMakeVisible (oversamplingBox);
        oversamplingBox.addItemList (oversamplingChoices, 1);
    }

    presetBox = std::make_unique<PresetBox> (*processor.presetManager);
    addAndMakeVisible (*presetBox);
}

CorvanEffectBaseGUI::TopPanel::~TopPanel() = default;

void CorvanEffectBaseGUI::TopPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::panel);
    const auto area = getLocalBounds();

    if (processor.showOversamplingControl)
    {
        g.setColour (juce::Colours::white);
        drawTextOnLine (g, "Oversampling:", fractionOf (area, 0.85f, 0.5f, 0.1f, 0.1f),
            juce::Justification::centredRight);
    }

    g.setColour (versionTextColour);
    drawTextOnLine (g, processor.getVersionString(), fractionOf (area, 0.01f, 0.5f, 0.2f, 0.1f),
        juce::Justification::centredLeft);
}

void CorvanEffectBaseGUI::TopPanel::resized()
{
    presetBox->setBoundsRelative (0.288f, 0.2f, 0.3f, 0.7f);

    if (processor.showOversamplingControl)
        oversamplingBox.setBoundsRelative (0.92f, 0.17f, 0.1f, 0.82f);
}

//==============================================================================
CorvanEffectBaseGUI::MainPanel::MainPanel (CorvanEffectProcessor& effectProcessor, juce::Image firstPicture)
    : firstBackground (std::move (firstPicture))
{
    inputMeter = std::make_unique<VUMeter> (effectProcessor.inputLevelLeft, effectProcessor.inputLevelRight);
    outputMeter = std::make_unique<VUMeter> (effectProcessor.outputLevelLeft, effectProcessor.outputLevelRight);
    addAndMakeVisible (*inputMeter);
    addAndMakeVisible (*outputMeter);

    // Added after the meters, so the faders lie over them.
    inGainSlider = std::make_unique<VerticalSlider> (effectProcessor.getValueTreeState(), ParameterIds::inGain);
    outGainSlider = std::make_unique<VerticalSlider> (effectProcessor.getValueTreeState(), ParameterIds::outGain);
    addAndMakeVisible (*inGainSlider);
    addAndMakeVisible (*outGainSlider);
}

CorvanEffectBaseGUI::MainPanel::~MainPanel() = default;

void CorvanEffectBaseGUI::MainPanel::paint (juce::Graphics& g)
{
    background->draw (g, getWidth(), getHeight());
}

void CorvanEffectBaseGUI::MainPanel::resized()
{
    inputMeter->setBoundsRelative (0.0615f, 0.115f, 0.014f, 0.73f);
    inGainSlider->setBoundsRelative (0.064f, 0.12f, 0.01f, 0.73f);
    outputMeter->setBoundsRelative (0.929f, 0.12f, 0.014f, 0.75f);
    outGainSlider->setBoundsRelative (0.931f, 0.11f, 0.01f, 0.75f);
}

void CorvanEffectBaseGUI::MainPanel::setBackground (ScaledBackground& newBackground)
{
    if (background != &newBackground)
    {
        background = &newBackground;
        repaint();
    }
}

//==============================================================================
CorvanEffectBaseGUI::CorvanEffectBaseGUI (CorvanEffectProcessor& effectProcessor, juce::Image firstBackground)
    : juce::AudioProcessorEditor (effectProcessor)
    , topPanel (effectProcessor)
    , mainPanel (effectProcessor, std::move (firstBackground))
    , controlledState (effectProcessor.getValueTreeState())
{
    addAndMakeVisible (topPanel);
    addAndMakeVisible (mainPanel);

    // The dialogs act on what the preset box shows and stay open, saying so, when the file operation fails.
    auto& presetBox = *topPanel.presetBox;
    savePresetOverlay = std::make_unique<SavePresetOverlay> (presetBox, *effectProcessor.presetManager);
    deletePresetOverlay = std::make_unique<DeletePresetOverlay> (presetBox, *effectProcessor.presetManager);
    presetBox.saveButton.onClick = [this] { savePresetOverlay->open(); };
    presetBox.deleteButton.onClick = [this] { deletePresetOverlay->open(); };

    // The dialogs are modal: whatever the concrete editor adds or brings to the front later stays beneath them.
    for (juce::Component* overlay : { static_cast<juce::Component*> (savePresetOverlay.get()), static_cast<juce::Component*> (deletePresetOverlay.get()) })
    {
        addChildComponent (overlay);
        overlay->setAlwaysOnTop (true);
    }

    juce::Desktop::getInstance().addFocusChangeListener (this);
    setLookAndFeel (&editorLookAndFeel);
    startTimer (meterPeriodMilliseconds);
}

CorvanEffectBaseGUI::~CorvanEffectBaseGUI()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    setLookAndFeel (nullptr);
}

void CorvanEffectBaseGUI::resized()
{
    topPanel.setBoundsRelative (0.0f, 0.0f, 1.0f, 0.1f);
    mainPanel.setBoundsRelative (0.0f, 0.1f, 1.0f, 0.9f);
    savePresetOverlay->setBounds (getLocalBounds());
    deletePresetOverlay->setBounds (getLocalBounds());
}

void CorvanEffectBaseGUI::timerCallback()
{
    PolledAttachment::refreshAll (controlledState);
    mainPanel.inputMeter->repaint();
    mainPanel.outputMeter->repaint();
}

namespace
{
    // The front-most showing text field under the root that takes the keyboard, looking into a component's
    // children before the component itself.
    juce::TextEditor* frontmostTextField (juce::Component& root)
    {
        for (int i = root.getNumChildComponents(); --i >= 0;)
        {
            auto& child = *root.getChildComponent (i);

            if (! child.isShowing() || ! child.isEnabled())
                continue;

            if (auto* found = frontmostTextField (child))
                return found;

            if (auto* field = dynamic_cast<juce::TextEditor*> (&child); field != nullptr && field->getWantsKeyboardFocus())
                return field;
        }

        return nullptr;
    }
}

// Some hosts take the keyboard from the plug-in's window while the user clicks into it (jalv's GTK front end does):
// the text field's request for the keyboard then fails, and when the window gets the keyboard back JUCE hands it to
// whichever control had it last. While a text field is being edited, the keys belong there; an open dialog keeps
// the keyboard itself.
void CorvanEffectBaseGUI::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || ! isParentOf (focused) || isPresetDialogShowing())
        return;

    if (auto* field = frontmostTextField (*this); field != nullptr && field != focused && ! field->isParentOf (focused))
        field->grabKeyboardFocus();
}

bool CorvanEffectBaseGUI::isPresetDialogShowing() const
{
    return savePresetOverlay->isVisible() || deletePresetOverlay->isVisible();
}
