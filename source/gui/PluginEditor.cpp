/*
 * Assembles the plugin's window around three limiter sections, of which one is visible at a time,
 * and paints that section's values over its child components. A parameter change only raises
 * atomic flags; the timer collects them on the message thread, switches the section if needed and
 * repaints the areas concerned. Painting then reads the texts from the controls of the shown
 * section. The constructor has to create the controls and choose a section before it sets the size
 * and starts the timer, because layout and ticks dereference them.
 */
#include "gui/PluginEditor.h"

#include "gui/FixedWindowSizeHints.h"
#include "gui/ImageToggleButton.h"
#include "gui/Palette.h"
#include "gui/RotaryKnob.h"
#include "gui/SpectrumAnalyzer.h"
#include "gui/TextLine.h"
#include "gui/ThresholdSlider.h"
#include "gui/VerticalSlider.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <BinaryData.h>

namespace
{
    constexpr int editorWidth = 1250;
    constexpr int editorHeight = 375;
    constexpr int timerPeriodMilliseconds = 16;

    constexpr float labelFontHeight = 15.0f;
    constexpr float knobValueFontHeight = 13.0f;
    // The height of the line each painted text is centred on, as a share of the editor's height.
    constexpr float textLineHeight = 0.005f;

    const juce::Colour knobValueColour { 0xffd2d2d2 };

    // The bar's track: x, y, width and height as shares of the editor's size.
    constexpr float trackX = 0.325f, trackY = 0.425f, trackWidth = 0.24f, trackHeight = 0.05f;

    // A text with its place in shares of the editor's size. The text is null where the string is
    // known only when painting.
    struct PaintedText
    {
        const char* text;
        float x, y, width;
    };

    constexpr PaintedText labels[] = {
        { "Thresh", 0.313f, 0.235f, 0.05f },
        { "Gain Reduction", 0.425f, 0.52f, 0.06f },
        { "Limiter", 0.55f, 0.235f, 0.1f },
        { "Ceiling", 0.53f, 0.235f, 0.05f },
        { "Clipping:", 0.47f, 0.845f, 0.09f },
        { "Sidechain:", 0.645f, 0.845f, 0.09f },
        { "Out:", 0.705f, 0.235f, 0.05f },
        { "Limiter Style: ", 0.33f, 0.845f, 0.09f },
    };

    // Where a section's values go: in the read-out row beside the labels, and small under the two big knobs.
    constexpr PaintedText ceilingValue { nullptr, 0.477f, 0.27f, 0.15f };
    constexpr PaintedText thresholdValue { nullptr, 0.312f, 0.27f, 0.05f };
    // Not among the areas of repaintSectionTexts: the title changes only with the section, and
    // showSelectedSection repaints the whole main panel.
    constexpr PaintedText sectionTitle { nullptr, 0.59f, 0.235f, 0.1f };
    constexpr PaintedText clippingState { nullptr, 0.51f, 0.845f, 0.15f };
    constexpr PaintedText thresholdKnobValue { nullptr, 0.117f, 0.49f, 0.05f };
    constexpr PaintedText ceilingKnobValue { nullptr, 0.161f, 0.49f, 0.15f };

    // In the order of the indices that sectionFor returns.
    const char* const sectionTitles[] = { "Stereo", "Mid", "Side" };

    // The line a painted text is centred on, in an editor of the given size.
    juce::Rectangle<int> lineOf (const PaintedText& text, juce::Rectangle<int> editorBounds)
    {
        // At 1250 by 375 the "Gain Reduction" label gets x 531, y 195, width 75 and height 2. The
        // line is far lower than the letters, so repaints go through textBoxOnLine instead of
        // using it directly.
        const auto w = (float) editorBounds.getWidth();
        const auto h = (float) editorBounds.getHeight();
        return { juce::roundToInt (text.x * w), juce::roundToInt (text.y * h), juce::roundToInt (text.width * w),
            juce::roundToInt (textLineHeight * h) };
    }
} // namespace

// The constructor and the destructor both walk this list, so each listener added is also removed.
// The first two IDs choose the section; the others are values painted as text, which would go
// stale on a change if their ID were left out.
juce::StringArray PluginEditor::listenedParameterIds()
{
    using namespace ParameterIds;
    return { midSideMode, midSideProcess, section (stereoPrefix, threshSuffix), section (sidePrefix, threshSuffix),
        section (midPrefix, threshSuffix), section (stereoPrefix, ceilingSuffix), section (sidePrefix, ceilingSuffix),
        section (midPrefix, ceilingSuffix), section (stereoPrefix, clippingSuffix), section (midPrefix, clippingSuffix),
        section (sidePrefix, clippingSuffix) };
}

// The sections and meters are handed references to the processor's atomics, so the processor must
// outlive the editor.
PluginEditor::PluginEditor (PluginProcessor& limiterProcessor)
    // The sections bring their own backgrounds, so the base's first one is never shown and never decoded.
    : CorvanEffectBaseGUI (limiterProcessor, juce::Image())
    , gainReduction (limiterProcessor.gainReduction)
    , processor (limiterProcessor)
    , valueTreeState (limiterProcessor.getValueTreeState())
    , stereoBackground (BinaryData::CorvanLimitBackground_no_switch_png, BinaryData::CorvanLimitBackground_no_switch_pngSize)
    , midBackground (BinaryData::CorvanLimitBackground_switch_on_png, BinaryData::CorvanLimitBackground_switch_on_pngSize)
    , sideBackground (BinaryData::CorvanLimitBackground_switch_off_png, BinaryData::CorvanLimitBackground_switch_off_pngSize)
    , stereoSection (valueTreeState, 0, limiterProcessor.inputLevelLeft, limiterProcessor.inputLevelRight)
    , midSection (valueTreeState, 1, limiterProcessor.inputLevelLeft, limiterProcessor.inputLevelRight)
    , sideSection (valueTreeState, 2, limiterProcessor.inputLevelLeft, limiterProcessor.inputLevelRight)
    , lufsMeter (limiterProcessor.currentLoudness, limiterProcessor.loudnessMeter.resetRequested)
{
    midSideModeButton = std::make_unique<ImageToggleButton> (valueTreeState, ParameterIds::midSideMode, ImageToggleButton::largeStyle);
    addAndMakeVisible (*midSideModeButton);
    midSideProcessButton = std::make_unique<ImageToggleButton> (valueTreeState, ParameterIds::midSideProcess, ImageToggleButton::largeStyle);
    addAndMakeVisible (*midSideProcessButton);

    // A callback that arrives during the rest of the construction only sets flags, which are not
    // looked at until the timer runs.
    for (const auto& id : listenedParameterIds())
        valueTreeState.addParameterListener (id, this);

    // Built after every look-and-feel of the editor: its typeface is the default one the editor's texts use.
    mainPanel.analyzer = std::make_unique<SpectrumAnalyzer> (limiterProcessor.inputAnalyzerFifo,
        limiterProcessor.outputAnalyzerFifo,
        limiterProcessor.currentSampleRate);
    mainPanel.addAndMakeVisible (*mainPanel.analyzer);

    addAndMakeVisible (lufsMeter);

    // Added without being made visible; showSelectedSection reveals one of them.
    for (auto* section : { &stereoSection, &midSection, &sideSection })
        mainPanel.addChildComponent (section);

    addAndMakeVisible (limiterTypeBox);
    limiterTypeBox.setLookAndFeel (&comboLookAndFeel);
    // Item IDs start at 1 because a combo box uses 0 for no selection. The items must be in the
    // box before the attachment is made, as it selects the parameter's current choice at once.
    limiterTypeBox.addItemList (limiterTypeChoices, 1);
    limiterTypeAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, ParameterIds::limiterType, limiterTypeBox);

    // Sets shownSection, which the timer and the painting use without a null check.
    showSelectedSection();
    setSize (editorWidth, editorHeight);
    startTimer (timerPeriodMilliseconds);
}

PluginEditor::~PluginEditor()
{
    // Done first, so that no parameter change calls into an editor that is already being taken
    // apart.
    for (const auto& id : listenedParameterIds())
        valueTreeState.removeParameterListener (id, this);

    // Detached while the look-and-feel still exists, so the box is not left referring to it.
    limiterTypeBox.setLookAndFeel (nullptr);
}

// Turns the two switches into a section index: mode 0 gives 0 (stereo) whatever the second value
// is, mode 1 with process 0 gives 1 (mid), and mode 1 with process 1 gives 2 (side).
int PluginEditor::sectionFor (float midSideMode, float midSideProcess)
{
    if (midSideMode == 0.0f)
        return 0;

    return midSideProcess == 0.0f ? 1 : 2;
}

// Automation can call this on the audio thread, so it touches no component and only sets atomics.
// Many changes between two ticks merge into a single repaint.
void PluginEditor::parameterChanged (const juce::String& parameterId, float)
{
    if (parameterId.equalsIgnoreCase (ParameterIds::midSideMode) || parameterId.equalsIgnoreCase (ParameterIds::midSideProcess))
        sectionSwitchPending.store (true);

    repaintPending.store (true);
}

void PluginEditor::showSelectedSection()
{
    // Both arrays follow the index order of sectionFor; change all three together.
    LimiterGUI* const sections[] = { &stereoSection, &midSection, &sideSection };
    ScaledBackground* const backgrounds[] = { &stereoBackground, &midBackground, &sideBackground };

    // Hiding all three first means the previously shown section needs no special handling.
    for (auto* section : sections)
        section->setVisible (false);

    // Reads the current values instead of the ones a callback brought, so several changes between
    // two ticks end in the right section.
    const auto index = sectionFor (valueTreeState.getRawParameterValue (ParameterIds::midSideMode)->load(),
        valueTreeState.getRawParameterValue (ParameterIds::midSideProcess)->load());
    mainPanel.setBackground (*backgrounds[index]);
    shownSection = sections[index];
    shownSection->setVisible (true);

    // The preset dialogs stay on top of these: they are marked always on top.
    midSideModeButton->toFront (false);
    midSideProcessButton->toFront (false);
    // Behind the sections, whose threshold lines are drawn over the analyser.
    mainPanel.analyzer->toBack();
    mainPanel.repaint();
}

void PluginEditor::timerCallback()
{
    // The exchange reads and clears the flag in one step, so a change arriving during the switch
    // raises it again for the next tick. The switch comes before the repaints, which use
    // shownSection.
    if (sectionSwitchPending.exchange (false))
        showSelectedSection();

    if (repaintPending.exchange (false))
        repaintSectionTexts();

    CorvanEffectBaseGUI::timerCallback();
    // Redrawn at each tick because nothing raises a flag for them: levels, loudness and gain
    // reduction are plain atomics, and the gain sliders' parameters are not in
    // listenedParameterIds.
    lufsMeter.repaint();
    shownSection->levelMeter.repaint();
    repaint (textBoxOnLine (inGainTextArea, labelFontHeight));
    repaint (textBoxOnLine (outGainTextArea, labelFontHeight));
    repaint (getGainReductionTrack());
}

void PluginEditor::repaintSectionTexts()
{
    // Only the values: a whole repaint at every tick of automation would redraw every control and the analyser too.
    for (const auto* text : { &ceilingValue, &thresholdValue, &clippingState })
        repaint (textBoxOnLine (lineOf (*text, getLocalBounds()), labelFontHeight));

    // These two are painted in the smaller font, so their boxes are worked out from that height.
    for (const auto* text : { &thresholdKnobValue, &ceilingKnobValue })
        repaint (textBoxOnLine (lineOf (*text, getLocalBounds()), knobValueFontHeight));
}

// A host's window takes the editor in once the window exists; the editor's size is fixed, so it says so there.
void PluginEditor::parentHierarchyChanged()
{
    FixedWindowSizeHints::apply (*this);
}

void PluginEditor::resized()
{
    CorvanEffectBaseGUI::resized();

    // Shares of mainPanel's size, as the sections are its children; the switches below are
    // children of the editor and take shares of that. Setting these bounds also lays out each
    // section, which places the threshold slider used further down.
    for (auto* section : { &stereoSection, &midSection, &sideSection })
        section->setBoundsRelative (0.1f, 0.08f, 0.8f, 0.85f);

    mainPanel.analyzer->setBoundsRelative (0.585f, 0.11f, 0.19f, 0.55f);

    // Each section's threshold line lies at the threshold's level on the analyser's grid.
    for (auto* section : { &stereoSection, &midSection, &sideSection })
    {
        auto& line = *section->thresholdSlider;
        // The analyser's top edge in the slider's own coordinates: if the analyser starts 9 pixels
        // below the slider's top this is 9, and the scale moves down by as much. Both components
        // must have their final bounds by now.
        const auto analyserTop = line.getLocalPoint (mainPanel.analyzer.get(), juce::Point<int>()).y;
        line.setDecibelScale (mainPanel.analyzer->getDecibelScale().movedBy ((float) analyserTop));
    }

    midSideModeButton->setBoundsRelative (0.815f, 0.21f, 0.065f, 0.195f);
    midSideProcessButton->setBoundsRelative (0.815f, 0.475f, 0.065f, 0.195f);
    lufsMeter.setBoundsRelative (0.405f, 0.55f, 0.1f, 0.12f);
    limiterTypeBox.setBoundsRelative (0.38f, 0.819f, 0.09f, 0.06f);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Kept as members because the timer repaints these areas and paintGainTexts draws in them. At
    // a height of 375 both start at y 336 and are 11 pixels high.
    inGainTextArea = { juce::roundToInt (0.043f * w), juce::roundToInt (0.895f * h), juce::roundToInt (0.05f * w), juce::roundToInt (0.03f * h) };
    outGainTextArea = { juce::roundToInt (0.91f * w), juce::roundToInt (0.895f * h), juce::roundToInt (0.05f * w), juce::roundToInt (0.03f * h) };
}

juce::Rectangle<int> PluginEditor::editorBox (float x, float y, float width, float height) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    return { juce::roundToInt (x * w), juce::roundToInt (y * h), juce::roundToInt (width * w), juce::roundToInt (height * h) };
}

// Used for painting and for the timer's repaint, so the area redrawn is exactly the area drawn.
juce::Rectangle<int> PluginEditor::getGainReductionTrack() const
{
    return editorBox (trackX, trackY, trackWidth, trackHeight);
}

// Asks the controls instead of the parameters, so the painted text has the format the knobs
// themselves give their values. The values must stay in the order of the SectionTexts fields.
PluginEditor::SectionTexts PluginEditor::readSectionTexts (const LimiterGUI& section)
{
    return { section.ceilingKnob->getTextFromValue (section.ceilingKnob->getValue()),
        section.threshKnob->getTextFromValue (section.threshKnob->getValue()),
        section.clippingButton->getToggleState() ? "Enabled" : "Disabled" };
}

// Runs after the child components have painted, which puts the texts on top of the section and its
// background.
void PluginEditor::paintOverChildren (juce::Graphics& g)
{
    g.setFont (g.getCurrentFont().withHeight (labelFontHeight));

    // Skipped while a preset dialog is open, since it would be painted across the dialog.
    if (! isPresetDialogShowing())
        paintGainReductionAndSectionTexts (g);

    paintGainTexts (g);
}

void PluginEditor::paintGainReductionAndSectionTexts (juce::Graphics& g)
{
    const auto track = getGainReductionTrack();
    g.setColour (palette::meterTrack);
    g.fillRect (track);

    // The bar grows from the left as the gain falls.
    const auto reducedShare = juce::jmax (0.0f, trackWidth - trackWidth * gainReduction.load());
    g.setColour (palette::meterReading);
    // A gain of 0.75 leaves a share of 0.24 - 0.18 = 0.06, which is 75 of the track's 300 pixels
    // in an editor 1250 wide. A gain of 1 or more gives an empty bar, as the share is held at 0.
    g.fillRect (track.withWidth (juce::roundToInt (reducedShare * (float) getWidth())));

    const auto line = [this] (const PaintedText& text) { return lineOf (text, getLocalBounds()); };
    const auto centred = juce::Justification::centred;

    g.setColour (juce::Colours::white);

    for (const auto& label : labels)
        drawTextOnLine (g, label.text, line (label), centred);

    // Read once for two uses: threshold and ceiling each appear in the read-out row and again
    // under their knobs.
    const auto texts = readSectionTexts (*shownSection);
    // Only the pointer to the shown section is kept, so its index is recovered by comparing
    // addresses.
    const auto sectionIndex = shownSection == &stereoSection ? 0 : (shownSection == &midSection ? 1 : 2);

    g.setColour (palette::accent);
    drawTextOnLine (g, texts.ceiling, line (ceilingValue), centred);
    drawTextOnLine (g, texts.threshold, line (thresholdValue), centred);
    drawTextOnLine (g, sectionTitles[sectionIndex], line (sectionTitle), centred);
    drawTextOnLine (g, texts.clipping, line (clippingState), centred);

    g.setColour (knobValueColour);
    // Must stay the height that repaintSectionTexts uses for these two values, or its boxes would
    // no longer fit the text.
    g.setFont (g.getCurrentFont().withHeight (knobValueFontHeight));
    drawTextOnLine (g, texts.threshold, line (thresholdKnobValue), centred);
    drawTextOnLine (g, texts.ceiling, line (ceilingKnobValue), centred);
}

// Dereferences both gain sliders unchecked, so mainPanel must have them before the first paint.
// The text areas are those last set by resized.
void PluginEditor::paintGainTexts (juce::Graphics& g)
{
    auto& inGain = *mainPanel.inGainSlider;
    auto& outGain = *mainPanel.outGainSlider;
    g.setColour (juce::Colours::white);
    drawTextOnLine (g, inGain.getTextFromValue (inGain.getValue()), inGainTextArea, juce::Justification::centred);
    drawTextOnLine (g, outGain.getTextFromValue (outGain.getValue()), outGainTextArea, juce::Justification::centred);
}
