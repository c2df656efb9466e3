// The limiter's editor, painted into images: its layout, the section switch, the gain-reduction bar, the painted
// texts, the section bindings and its behaviour with a preset dialog open.
#include "EditorProbes.h"
#include "gui/ControlTestSupport.h"
#include "gui/HorizontalThresholdSlider.h"
#include "gui/ImageToggleButton.h"
#include "gui/MeterProbes.h"
#include "gui/PluginEditor.h"
#include "gui/RotaryKnob.h"
#include "gui/SpectrumAnalyzer.h"
#include "gui/TextSlider.h"
#include "gui/ThresholdSlider.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetOverlay.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using namespace editorprobes;
using namespace imageprobes;

namespace
{
    // The pixel probes match these three against the painted image. If the editor's painted colour
    // changes, the matching one here must follow, or the bar's width reads 0 and the dialog's
    // panel is not recognised.
    const juce::Colour barColour { 0xfffa9673 };
    const juce::Colour trackColour { 0xff2e303c };
    const juce::Colour dialogPanelColour { 61, 67, 78 };

    // The bar's track at the fixed size, and the row through its middle.
    const juce::Rectangle<int> track { 406, 159, 300, 19 };
    // The track spans rows 159 to 177, so 159 + 19 / 2 = 168 is its middle row, well clear of the
    // upper and lower edges.
    constexpr int trackRow = 168;

    // Boxes of painted texts at the fixed size: each text's 2-pixel line grown to its font's height.
    const juce::Rectangle<int> threshLabel { 391, 81, 62, 16 };
    const juce::Rectangle<int> clippingLabel { 588, 310, 113, 15 };
    const juce::Rectangle<int> ceilingValue { 596, 94, 188, 16 };
    const juce::Rectangle<int> ceilingKnobValue { 201, 178, 188, 14 };
    // The editor's own text area starts at row 336 and is 11 high; two rows more above and below
    // give 334 and 15.
    const juce::Rectangle<int> inGainText { 54, 334, 62, 15 };

    // Every test gets a processor and an editor of its own, but the preset directory is shared by
    // all of them, so the destructor has to empty it. Tests drive the editor by calling its
    // handlers and its timer callback directly and read the result from painted images or from
    // component state.
    class PluginEditorTest : public testing::Test
    {
    protected:
        PluginEditorTest()
        {
            // The processor registers the editor as its active one but leaves ownership to the
            // caller; the unique_ptr takes it over here.
            editor.reset (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
        }

        ~PluginEditorTest() override
        {
            // JUCE expects the processor to be told before the editor dies, since it still holds a
            // pointer to it as the active editor. The explicit reset then destroys the editor
            // while the processor and the preset files still exist.
            processor.editorBeingDeleted (editor.get());
            editor.reset();

            // Deletes whatever presets a test has saved, so that a preset such as "Alpha" doesn't
            // turn up in the next test's list. Subdirectories are not searched.
            for (const auto& file : PresetManager::defaultDirectory.findChildFiles (juce::File::findFiles, false, "*" + PresetManager::extension))
                file.deleteFile();
        }

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            // The ID must exist: getParameter returns null for an unknown one, and the result is
            // dereferenced at once.
            return *processor.getValueTreeState().getParameter (id);
        }

        // As a control, a preset load or a host on the message thread would change it.
        void set (const juce::String& id, float value)
        {
            // Callers pass the value in the parameter's own units, while setValueNotifyingHost
            // takes 0 to 1, hence the conversion. Listeners are called before this returns, but
            // what the editor defers to its timer still needs a tick().
            parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
        }

        // One tick of the editor's timer.
        void tick() { editor->timerCallback(); }

        // Measures the bar by painting the editor and counting bar-coloured pixels rightwards from
        // the track's left edge, up to the first pixel of another colour. A bar that did not start
        // at the left edge would therefore measure 0.
        int barWidth()
        {
            const auto image = paint (*editor);
            int width = 0;

            // The width is tested first, so a full bar ends the count at 300 without a pixel
            // beyond the track being read.
            while (width < track.getWidth() && isColour (image.getPixelAt (track.getX() + width, trackRow), barColour))
                ++width;

            return width;
        }

        // The order is a contract: index 0 is stereo, 1 mid and 2 side, matching the index taken
        // by LimiterGUI::prefixOf and the section numbers in the test cases.
        std::vector<LimiterGUI*> sections() const
        {
            return { &editor->stereoSection, &editor->midSection, &editor->sideSection };
        }

        // Declared before the editor, so it is constructed first and destroyed last; the editor
        // works on this processor.
        PluginProcessor processor;
        std::unique_ptr<PluginEditor> editor;
    };

    // What a section's controls show, to tell which parameters move them.
    std::vector<juce::String> controlStates (const LimiterGUI& section)
    {
        // Twelve strings stand for nine parameters, because the threshold knob, the threshold line
        // and the two meter markers all follow the same threshold.
        std::vector<juce::String> states;

        // The controls have different classes; the casts give the braced list the single element
        // type it needs.
        for (const juce::Slider* slider : { static_cast<juce::Slider*> (section.threshKnob.get()), static_cast<juce::Slider*> (section.ceilingKnob.get()),
                 static_cast<juce::Slider*> (section.attackKnob.get()), static_cast<juce::Slider*> (section.releaseKnob.get()),
                 static_cast<juce::Slider*> (section.widthKnob.get()), static_cast<juce::Slider*> (section.dryWetKnob.get()),
                 static_cast<juce::Slider*> (section.thresholdSlider.get()), static_cast<juce::Slider*> (section.meterThresholdTop.get()),
                 static_cast<juce::Slider*> (section.meterThresholdBottom.get()) })
            states.push_back (juce::String (slider->getValue()));

        states.push_back (section.sideChainFrequencySlider->getText());
        states.push_back (juce::String ((int) section.clippingButton->getToggleState()));
        states.push_back (juce::String ((int) section.autoGainButton->getToggleState()));
        return states;
    }
} // namespace

// Pins the pixel positions on which the image probes in the other tests rest. The panels' heights
// add up to 38 + 338 = 376, one more than the editor's 375, so the main panel's last row is
// clipped.
TEST_F (PluginEditorTest, LaysOutItsChildrenAtTheFixedSize)
{
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1250, 375));
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (editor->topPanel.getBounds(), juce::Rectangle<int> (0, 0, 1250, 38));
    EXPECT_EQ (editor->mainPanel.getBounds(), juce::Rectangle<int> (0, 38, 1250, 338));

    for (auto* section : sections())
    {
        // All three sections are stacked on the same spot and told apart by visibility. Their
        // bounds are relative to the main panel, so y 27 is row 65 of the editor, whereas the mode
        // toggles are the editor's own children and use its coordinates.
        EXPECT_EQ (section->getParentComponent(), &editor->mainPanel);
        EXPECT_EQ (section->getBounds(), juce::Rectangle<int> (125, 27, 1000, 287));
    }

    EXPECT_EQ (editor->mainPanel.analyzer->getBounds(), juce::Rectangle<int> (731, 37, 238, 186));
    EXPECT_EQ (editor->midSideModeButton->getBounds(), juce::Rectangle<int> (1019, 79, 81, 73));
    EXPECT_EQ (editor->midSideProcessButton->getBounds(), juce::Rectangle<int> (1019, 178, 81, 73));
    EXPECT_EQ (editor->lufsMeter.getBounds(), juce::Rectangle<int> (506, 206, 125, 45));
    EXPECT_EQ (editor->inGainTextArea, juce::Rectangle<int> (54, 336, 62, 11));
    EXPECT_EQ (editor->outGainTextArea, juce::Rectangle<int> (1138, 336, 62, 11));
    EXPECT_EQ (editor->limiterTypeBox.getBounds(), juce::Rectangle<int> (475, 307, 113, 22));
    EXPECT_EQ (editor->limiterTypeBox.getNumItems(), 2);
    EXPECT_EQ (editor->limiterTypeBox.getItemText (0), "Aggressive");
    // Ties the constant used by the bar probes to the area the editor computes; if the layout
    // moves, this fails along with the probes and points to the cause.
    EXPECT_EQ (editor->getGainReductionTrack(), track);
}

TEST_F (PluginEditorTest, ModeParametersChooseTheSectionAndItsBackgroundOnTheNextTick)
{
    struct Case
    {
        float mode, process;
        int section;
    };

    // Mode off gives stereo whatever process says, as { 0, 1 } shows; with mode on, process picks
    // mid (0) or side (1). Process stays 1 from the second to the fourth case, so switching mode
    // off and on again must come back to side.
    const Case cases[] = { { 1, 0, 1 }, { 1, 1, 2 }, { 0, 1, 0 }, { 1, 1, 2 }, { 0, 0, 0 } };
    ScaledBackground* const backgrounds[] = { &editor->stereoBackground, &editor->midBackground, &editor->sideBackground };

    EXPECT_EQ (&editor->getShownSection(), &editor->stereoSection);

    for (const auto& c : cases)
    {
        // Both parameters are set before the tick, and the section shown must still be the old
        // one. The switch belongs to the timer, not to the parameter callback.
        const auto* before = &editor->getShownSection();
        set (ParameterIds::midSideMode, c.mode);
        set (ParameterIds::midSideProcess, c.process);
        EXPECT_EQ (&editor->getShownSection(), before) << "switched before the timer ran";

        tick();

        for (int s = 0; s < 3; ++s)
            EXPECT_EQ (sections()[(size_t) s]->isVisible(), s == c.section) << c.mode << " " << c.process;

        EXPECT_EQ (&editor->getShownSection(), sections()[(size_t) c.section]);
        EXPECT_EQ (editor->mainPanel.background, backgrounds[c.section]);
        // Index 0 is the back of the z-order. The analyser has to stay there after a switch,
        // because the section's threshold line is drawn over it.
        EXPECT_EQ (editor->mainPanel.getIndexOfChildComponent (editor->mainPanel.analyzer.get()), 0);
    }
}

// Calls parameterChanged directly with chosen IDs to see which of them make the next tick re-read
// the mode.
TEST_F (PluginEditorTest, AnIdDifferingOnlyInCaseSwitchesTooAndOtherIdsDoNot)
{
    auto& state = processor.getValueTreeState();

    // Changes the mode unheard, then tells the editor about it under the given ID.
    const auto changeModeAndCall = [&] (float mode, const juce::String& id) {
        // With the editor off the listener list, the change of mode doesn't reach it through the
        // parameter. The direct call below is then the only notice it gets, and the ID in that
        // call decides the outcome.
        state.removeParameterListener (ParameterIds::midSideMode, editor.get());
        set (ParameterIds::midSideMode, mode);
        state.addParameterListener (ParameterIds::midSideMode, editor.get());
        editor->parameterChanged (id, mode);
        tick();
    };

    // The mode is now 1, yet an unrelated ID must leave the stereo section up. The next call sets
    // the same 1 again, so the switch to mid can come only from the ID.
    changeModeAndCall (1.0f, "stereoThresh");
    EXPECT_EQ (&editor->getShownSection(), &editor->stereoSection);

    changeModeAndCall (1.0f, "MIDSIDEMODE");
    EXPECT_EQ (&editor->getShownSection(), &editor->midSection);

    // The notice names the process parameter while it is the mode that went to 0. Landing on
    // stereo shows that the section follows the parameters' current values, not just the one
    // named.
    changeModeAndCall (0.0f, "midsideprocess");
    EXPECT_EQ (&editor->getShownSection(), &editor->stereoSection);
}

TEST_F (PluginEditorTest, GainReductionBarGrowsFromTheLeftAsTheGainFalls)
{
    struct Case
    {
        float gain;
        int width;
    };

    // The width is 300 * (1 - gain): 0.5 gives 150 and 0.25 gives 225. A gain of 1.5 would give
    // -150 and must clamp to 0.
    for (const auto& c : { Case { 1.0f, 0 }, Case { 0.5f, 150 }, Case { 0.25f, 225 }, Case { 0.0f, 300 }, Case { 1.5f, 0 } })
    {
        // The gain is stored straight into the processor's atomic, so no audio has to run. No tick
        // is needed either, as painting reads the current value.
        processor.gainReduction.store (c.gain);
        EXPECT_EQ (barWidth(), c.width) << c.gain;
    }

    processor.gainReduction.store (0.5f);
    const auto image = paint (*editor);
    // At half gain the bar ends after 150 pixels, so the pixel at 200 must show the empty track.
    EXPECT_TRUE (isColour (image.getPixelAt (track.getX() + 200, trackRow), trackColour));
}

TEST_F (PluginEditorTest, ShowsNoReductionBeforeTheFirstBlock)
{
    EXPECT_EQ (barWidth(), 0);

    // Nor after an empty first block, which has nothing to limit.
    processor.prepareToPlay (48000.0, 512);
    // Two channels of zero samples. There is nothing to derive a gain from, and the reading must
    // stay at no reduction; a gain left at 0 would paint a full bar.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_EQ (barWidth(), 0);
}

TEST_F (PluginEditorTest, PaintedValuesFollowTheShownSectionOnly)
{
    using namespace ParameterIds;

    // A change of the given ceiling: whether the read-out and the value under the knob repaint differently.
    const auto ceilingChangeShows = [&] (const char* prefix, float ceiling) {
        // Applies whatever is still pending, such as the section switch made further down, so that
        // the first picture already shows the section under test.
        tick();
        const auto before = paint (*editor);
        set (section (prefix, ceilingSuffix), ceiling);
        tick();
        const auto after = paint (*editor);
        // True only when both places changed: the read-out and the value under the knob.
        return ! samePixels (before, after, ceilingValue) && ! samePixels (before, after, ceilingKnobValue);
    };

    // Each call in this test uses a ceiling not used before, so the parameter really changes and
    // an unchanged picture means that its section isn't shown.
    EXPECT_FALSE (ceilingChangeShows (sidePrefix, 0.5f));
    EXPECT_FALSE (ceilingChangeShows (midPrefix, 0.4f));
    EXPECT_TRUE (ceilingChangeShows (stereoPrefix, 0.3f));

    set (midSideMode, 1.0f);
    set (midSideProcess, 1.0f);
    EXPECT_FALSE (ceilingChangeShows (stereoPrefix, 0.6f));
    EXPECT_TRUE (ceilingChangeShows (sidePrefix, 0.7f));

    // The expected strings come from the parameters themselves, so the painted texts must use the
    // parameter's own formatting of its value.
    const auto texts = PluginEditor::readSectionTexts (editor->sideSection);
    EXPECT_EQ (texts.ceiling, parameter (section (sidePrefix, ceilingSuffix)).getCurrentValueAsText());
    EXPECT_EQ (texts.threshold, parameter (section (sidePrefix, threshSuffix)).getCurrentValueAsText());
    EXPECT_EQ (texts.clipping, "Disabled");
    set (section (sidePrefix, clippingSuffix), 1.0f);
    tick();
    EXPECT_EQ (PluginEditor::readSectionTexts (editor->sideSection).clipping, "Enabled");
}

TEST_F (PluginEditorTest, WithADialogOpenOnlyTheGainTextsArePaintedOverIt)
{
    using namespace ParameterIds;
    // The delete dialog needs a preset to act on. Saving writes the file, and the refresh below
    // makes the box list it.
    ASSERT_TRUE (processor.presetManager->savePreset ("Alpha"));
    editor->topPanel.presetBox->refreshPresetList();
    processor.gainReduction.store (0.0f);
    const auto closed = paint (*editor);

    // Runs the button's handler directly, without a mouse event or a window.
    editor->topPanel.presetBox->deleteButton.onClick();
    ASSERT_TRUE (editor->deletePresetOverlay->isVisible());
    const auto open = paint (*editor);

    // Labels, bar and values leave the dialog's panel as the dialog draws it, whatever they would show.
    const auto panel = [] (juce::Colour c) { return isColour (c, dialogPanelColour); };

    // Every pixel of the box must have the panel's colour, for instance 62 * 16 = 992 for the
    // threshold label; a single glyph pixel painted over the dialog would lower the count.
    for (const auto& area : { threshLabel, clippingLabel })
        EXPECT_EQ (countPixels (open, area, panel), area.getWidth() * area.getHeight()) << area.toString();

    // A gain of 0 was stored before painting, so a bar drawn over the dialog would fill the whole
    // track and could not be missed.
    EXPECT_EQ (countPixels (open, track, [] (juce::Colour c) { return isColour (c, barColour) || isColour (c, trackColour); }), 0);

    // Now everything the texts and the bar depend on is changed while the dialog stays open. Any
    // of them painted over the panel would make the two pictures differ.
    processor.gainReduction.store (1.0f);
    set (section (stereoPrefix, threshSuffix), 0.3f);
    set (section (stereoPrefix, ceilingSuffix), 0.3f);
    tick();
    const juce::Rectangle<int> insidePanel { 400, 70, 450, 235 };
    EXPECT_TRUE (samePixels (open, paint (*editor), insidePanel));

    // The input gain's text is still drawn, in the larger font: its glyphs reach further up and down.
    const auto withDialog = inkedRows (open, inGainText.expanded (0, 2), 0xc0);
    // The two extra rows above and below leave room for the larger glyphs, which would otherwise
    // be cut off and measured too short. The comparison picture was painted before the dialog
    // opened.
    const auto withoutDialog = inkedRows (closed, inGainText.expanded (0, 2), 0xc0);
    EXPECT_FALSE (withDialog.isEmpty());
    EXPECT_GT (withDialog.getLength(), withoutDialog.getLength());
}

// Moves one parameter at a time and compares each section's controls before and after, so both a
// missing binding and a binding to another section's parameter are caught.
TEST_F (PluginEditorTest, EachSectionBindsItsNineParametersAndNoGlobalOne)
{
    for (auto* changed : processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::RangedAudioParameter*> (changed);
        ASSERT_NE (withId, nullptr);
        const auto id = withId->paramID;

        // Taken afresh for each parameter, since the changes made in earlier rounds are not
        // undone.
        std::vector<std::vector<juce::String>> before;

        for (auto* section : sections())
            before.push_back (controlStates (*section));

        const auto current = withId->getValue();
        // Makes sure the value really moves: a boolean is flipped, anything else goes to the far
        // side of the middle. From 0.9 it goes to 0.2, from 0.5 to 0.8, so the step is at least
        // 0.3 of the range.
        withId->setValueNotifyingHost (withId->isBoolean() ? 1.0f - current : (current > 0.5f ? 0.2f : 0.8f));
        tick();

        for (int s = 0; s < 3; ++s)
        {
            // The two mode parameters are ruled out by name, because a test of the prefix alone
            // would count an ID such as midSideMode as the mid section's. They must move no
            // section's controls.
            const auto ownsIt = id.startsWith (LimiterGUI::prefixOf (s)) && id != ParameterIds::midSideMode
                                && id != ParameterIds::midSideProcess;
            EXPECT_EQ (controlStates (*sections()[(size_t) s]) != before[(size_t) s], ownsIt) << id << " in section " << s;
        }
    }
}

TEST_F (PluginEditorTest, DialogsStayAboveTheModeTogglesAfterASectionSwitch)
{
    // getComponentAt finds nothing in an invisible component, and a new component starts out
    // invisible. Without this the hit tests at the end would get null.
    editor->setVisible (true);
    editor->topPanel.presetBox->saveButton.onClick();
    ASSERT_TRUE (editor->savePresetOverlay->isVisible());

    set (ParameterIds::midSideMode, 1.0f);
    tick();
    ASSERT_EQ (&editor->getShownSection(), &editor->midSection);

    // A higher child index is nearer the front, so "greater than" below means "drawn over and hit
    // before".
    const auto indexOf = [&] (juce::Component* child) { return editor->getIndexOfChildComponent (child); };
    EXPECT_GT (indexOf (editor->savePresetOverlay.get()), indexOf (editor->midSideModeButton.get()));
    EXPECT_GT (indexOf (editor->savePresetOverlay.get()), indexOf (editor->midSideProcessButton.get()));

    // A click where the toggle lies reaches the dialog, not the toggle.
    for (auto* toggle : { editor->midSideModeButton.get(), editor->midSideProcessButton.get() })
    {
        // The toggles are children of the editor, so their bounds are already in its coordinates;
        // the first centre is (1059, 115). getComponentAt returns the innermost component there,
        // which may be a child of the dialog, hence the isParentOf alternative.
        auto* hit = editor->getComponentAt (toggle->getBounds().getCentre());
        EXPECT_TRUE (hit == editor->savePresetOverlay.get() || editor->savePresetOverlay->isParentOf (hit));
    }
}

// An X11 expose event repaints an exact strip; a strip across the upper half of a label still draws its glyphs.
TEST_F (PluginEditorTest, AStripRepaintedAcrossALabelDrawsTheGlyphsInIt)
{
    const auto full = paint (*editor);

    // The threshold label's box runs from row 81 to 96, with its 2-pixel text line at rows 88 and
    // 89. The first two strips cover rows 82 to 86 and 91 to 95, so they cross glyphs without
    // touching that line; a paint routine that skipped texts whose line lies outside the clip
    // would lose them.
    for (const auto& strip : { juce::Rectangle<int> (380, 82, 90, 5), juce::Rectangle<int> (380, 91, 90, 5),
             juce::Rectangle<int> (570, 311, 150, 4) })
    {
        const auto partial = paint (*editor, strip);
        // Checks that the strip has bright glyph pixels in the full picture. Otherwise two blank
        // strips would count as a match.
        EXPECT_GT (countPixels (full, strip, [] (juce::Colour c) { return c.getRed() > 0xc0 && c.getBlue() > 0xc0; }), 0) << strip.toString();
        EXPECT_TRUE (samePixels (full, partial, strip)) << strip.toString();
    }
}

// The side-chain field of the shown section opens its pop-up slider in the editor window, under the field and
// beneath the preset dialogs, and applies what is typed.
TEST_F (PluginEditorTest, SideChainFieldOpensItsPopUpInTheEditorAndTakesTheTypedFrequency)
{
    auto& field = *editor->stereoSection.sideChainFrequencySlider;
    // The field ends at row 304 + 29 = 333, so the pop-up expected at y 338 opens 5 pixels below
    // it.
    ASSERT_EQ (editor->getLocalArea (&field, field.getLocalBounds()), juce::Rectangle<int> (896, 304, 80, 29));
    const auto childrenBefore = editor->getNumChildComponents();

    field.showEditor();
    ASSERT_EQ (editor->getNumChildComponents(), childrenBefore + 1);
    // The pop-up is reached by z-order, as the child directly beneath the save dialog. This also
    // proves that it opened under that dialog.
    auto* popup = editor->getChildComponent (editor->getIndexOfChildComponent (editor->savePresetOverlay.get()) - 1);
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (866, 338, 100, 25));
    // JUCE inserts ordinary children below those that are always on top, which keeps a pop-up
    // added later beneath the dialog.
    EXPECT_TRUE (editor->savePresetOverlay->isAlwaysOnTop());

    auto& typing = *field.getCurrentTextEditor();
    typing.setText ("150", true);
    typing.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // Return and then the value arrive on later turns of the message loop.
    auto& frequency = *processor.getValueTreeState().getRawParameterValue ("stereoSideChainFrequency");
    EXPECT_TRUE (message_loop::dispatchUntil ([&] { return std::abs (frequency.load() - 150.0f) < 1.0e-3f; }));
    // The pop-up must be gone again once the value has been applied, leaving as many children as
    // before.
    EXPECT_EQ (editor->getNumChildComponents(), childrenBefore);
}

TEST_F (PluginEditorTest, DecodesAndScalesOnlyTheBackgroundsItShows)
{
    // Painting is what makes a background produce its scaled picture, so after one paint the shown
    // stereo background has one and the others are still empty.
    paint (*editor);
    EXPECT_TRUE (editor->stereoBackground.getScaledPicture().isValid());
    EXPECT_FALSE (editor->midBackground.getScaledPicture().isValid());
    EXPECT_FALSE (editor->sideBackground.getScaledPicture().isValid());
    EXPECT_FALSE (editor->mainPanel.firstBackground.getScaledPicture().isValid());

    set (ParameterIds::midSideMode, 1.0f);
    tick();
    paint (*editor);
    EXPECT_TRUE (editor->midBackground.getScaledPicture().isValid());
    EXPECT_FALSE (editor->sideBackground.getScaledPicture().isValid());
}

TEST_F (PluginEditorTest, TextWithTheDefaultTypefaceIsInTheInterfaceFace)
{
    // A second typeface made from the embedded font data. It is a different object from the one
    // the font resolves to, so the names are compared.
    const auto interfaceFace = juce::Typeface::createSystemTypefaceFor (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize);
    // This font names no typeface, so JUCE asks the default look and feel for one.
    EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), interfaceFace->getName());
}

namespace
{
    // Sends press and release at the same point and time straight to the control, in its own
    // coordinates. No window or hit test is involved, so a control that lies under another one can
    // be clicked too.
    void click (juce::Component& control, juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        control.mouseDown (controls::mouseEvent (control, at, controls::leftButton, at, now));
        control.mouseUp (controls::mouseEvent (control, at, {}, at, now));
    }

    // Converts to the linear gain in which the threshold parameter is held: 0 dB is 1.0 and -20 dB
    // is 0.1.
    float gainOf (float decibels) { return juce::Decibels::decibelsToGain (decibels); }
} // namespace

// The line over the analyser and the markers over the level meter show the threshold where the scale beneath shows
// that level: the analyser's decibel grid, the meter's decibel bars.
TEST_F (PluginEditorTest, ThresholdLineAndMarkersLieAtTheThresholdsLevelOnTheScalesBeneath)
{
    auto& section = editor->stereoSection;
    auto& line = *section.thresholdSlider;
    auto& analyser = *editor->mainPanel.analyzer;
    const auto analyserScale = analyser.getDecibelScale();
    // The line belongs to the section and the analyser to the main panel, so rows can't be
    // compared directly. This is the row of the line's top edge in the analyser's coordinates:
    // added to go from line to analyser, subtracted to go back.
    const auto lineToAnalyser = analyser.getLocalPoint (&line, juce::Point<int>()).y;
    const auto thresholdId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::threshSuffix);

    for (const auto decibels : { 0.0f, -6.0f, -20.0f })
    {
        SCOPED_TRACE (testing::Message() << decibels << " dB");
        set (thresholdId, gainOf (decibels));
        tick();
        // The parameter's steps of 0.01 put -6 dB at 0.5, -6.02 dB.
        const auto level = juce::Decibels::gainToDecibels (processor.stereoThreshParam->get());

        // The line's top row, left of its tag, where the analyser draws that level.
        const auto lineRow = firstInkedRow (paint (line), 5).value_or (-1) + lineToAnalyser;
        // One pixel of tolerance, as the line is painted on whole rows while the scale gives
        // fractional positions.
        EXPECT_NEAR ((float) lineRow, analyserScale.positionOf (level), 1.0f);

        // Both markers start where the meter's bar ends for a signal at that level.
        processor.inputLevelLeft.store (processor.stereoThreshParam->get());
        processor.inputLevelRight.store (processor.stereoThreshParam->get());
        // The bars' ramp takes five paints from the last level to this one; the sixth paints them settled.
        const auto meterImage = meterprobes::paintTimes (section.levelMeter, 6);

        // Counts the bright pixels from the left along row 1; the first darker one is the bar's
        // end. A full bar gives the image's width.
        const auto barEnd = [&] {
            int x = 0;
            while (x < meterImage.getWidth() && meterImage.getPixelAt (x, 1).getBrightness() > 0.9f)
                ++x;
            return x;
        }();

        for (auto* marker : { section.meterThresholdTop.get(), section.meterThresholdBottom.get() })
        {
            const auto drawnFrom = firstInkedColumn (paint (*marker), 1).value_or (-1);

            if (decibels == 0.0f)
            {
                // The full bar reaches the meter's right edge, where the marker starts and the clip hides it.
                EXPECT_EQ (barEnd, section.levelMeter.getWidth());
                // firstInkedColumn finds nothing in the marker's picture, which value_or turns
                // into -1.
                EXPECT_EQ (drawnFrom, -1);
                continue;
            }

            // Marker and meter are both children of the section, so the difference of their x
            // positions converts a marker column into a meter column.
            const auto markerColumn = drawnFrom + marker->getX() - section.levelMeter.getX();
            EXPECT_NEAR (markerColumn, barEnd, 1);
            EXPECT_NEAR ((float) markerColumn, section.levelMeter.getDecibelScale().positionOf (level), 1.0f);
        }
    }

    // At 0 dB the line lies inside the plot, below the analyser's header.
    set (thresholdId, 1.0f);
    tick();
    const auto topRow = firstInkedRow (paint (line), 5).value_or (-1) + lineToAnalyser;
    EXPECT_GE (topRow, analyser.getPlotArea().getY());
    EXPECT_LT (topRow, analyser.getPlotArea().getBottom());

    // A click gives the level the scale shows there, in the parameter's steps.
    const auto& range = processor.stereoThreshParam->getNormalisableRange();

    for (const auto analyserY : { 30.0f, 48.0f, 80.0f })
    {
        SCOPED_TRACE (testing::Message() << "line clicked at analyser y " << analyserY);
        click (line, { 20.0f, analyserY - (float) lineToAnalyser });
        // The clicked level rarely falls on a step, so the expected gain is snapped to the
        // parameter's 0.01 grid in the same way before comparing.
        EXPECT_FLOAT_EQ (processor.stereoThreshParam->get(), range.snapToLegalValue (gainOf (analyserScale.decibelsAt (analyserY))));
    }

    for (const auto meterX : { 290.0f, 270.0f, 245.0f })
    {
        SCOPED_TRACE (testing::Message() << "marker clicked at meter x " << meterX);
        auto& marker = *section.meterThresholdBottom;
        // The reverse of the conversion above: a meter column is turned into the marker's own
        // coordinates before clicking.
        click (marker, { meterX - (float) (marker.getX() - section.levelMeter.getX()), 1.0f });
        EXPECT_FLOAT_EQ (processor.stereoThreshParam->get(),
            range.snapToLegalValue (gainOf (section.levelMeter.getDecibelScale().decibelsAt (meterX))));
    }

    // Beyond the threshold's range the value stays at its ends.
    click (line, { 20.0f, 150.0f - (float) lineToAnalyser });
    // Row 150 of the analyser stands for a level below the lowest threshold, so the click must
    // give the start of the range.
    EXPECT_FLOAT_EQ (processor.stereoThreshParam->get(), range.start);
    click (*section.meterThresholdTop, { 10.0f, 1.0f });
    EXPECT_FLOAT_EQ (processor.stereoThreshParam->get(), range.start);
}

// On their scales the wheel still raises the threshold when turned up and lowers it when turned down, with Ctrl by
// a shorter step.
TEST_F (PluginEditorTest, ThresholdControlsWheelAlongTheirScalesWithTheFineStepTheSameWay)
{
    auto& section = editor->stereoSection;
    const auto thresholdId = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::threshSuffix);
    auto time = juce::Time::getCurrentTime();

    for (juce::Slider* control : { static_cast<juce::Slider*> (section.thresholdSlider.get()),
             static_cast<juce::Slider*> (section.meterThresholdTop.get()) })
    {
        for (const auto deltaY : { 0.2f, -0.2f })
        {
            // Returns how far one wheel event moves the threshold. Each call starts again from
            // 0.5, so the plain and the fine step are measured from the same place, with room on
            // both sides.
            const auto stepWith = [&] (juce::ModifierKeys mods) {
                set (thresholdId, 0.5f);
                tick();
                // Distinct times: the framework drops a second wheel event with the same time as a duplicate.
                time += juce::RelativeTime::milliseconds (10);
                const auto at = control->getLocalBounds().getCentre().toFloat();
                control->mouseWheelMove (controls::mouseEvent (*control, at, mods, at, time), { 0.0f, deltaY, false, false, false });
                return processor.stereoThreshParam->get() - 0.5f;
            };

            SCOPED_TRACE (testing::Message() << control->getName() << " " << deltaY);
            const auto plain = stepWith ({});
            const auto fine = stepWith (juce::ModifierKeys::ctrlModifier);
            // The product is positive only if the step and the wheel have the same sign; a step of
            // 0 fails as well.
            EXPECT_GT (plain * deltaY, 0.0f) << plain;
            EXPECT_GT (fine * deltaY, 0.0f) << fine;
            EXPECT_LT (std::abs (fine), std::abs (plain));
        }
    }
}

TEST (LimiterSection, ThresholdMarkersCoverTheMetersTopAndBottomFortyPercentAtAnySize)
{
    PluginProcessor processor;
    // An atomic can't be copied, so the section refers to this one, for both channels. It is
    // declared first in order to outlive the section.
    const std::atomic<float> level { 0.0f };
    LimiterGUI section (processor.getValueTreeState(), 1, level, level);

    section.setSize (1000, 300);
    EXPECT_EQ (section.levelMeter.getBounds(), juce::Rectangle<int> (282, 54, 300, 15));
    EXPECT_EQ (section.meterThresholdTop->getBounds(), juce::Rectangle<int> (282, 54, 300, 6));
    // 40 percent of the meter's 15 rows is 6, so the lower marker starts at 54 + 15 - 6 = 63 and
    // rows 60 to 62 of the meter stay uncovered.
    EXPECT_EQ (section.meterThresholdBottom->getBounds(), juce::Rectangle<int> (282, 63, 300, 6));

    for (const auto& size : { juce::Point<int> (1000, 287), juce::Point<int> (640, 720), juce::Point<int> (90, 20) })
    {
        section.setSize (size.x, size.y);
        const auto meter = section.levelMeter.getBounds();
        // The share is rounded to whole pixels, for example 14 * 0.4 = 5.6 to 6, and never exceeds
        // the meter's height.
        const auto share = juce::jmin (meter.getHeight(), juce::roundToInt ((float) meter.getHeight() * 0.4f));
        EXPECT_EQ (section.meterThresholdTop->getBounds(), meter.withHeight (share)) << size.toString();
        // The lower marker is measured up from the meter's bottom edge, so any rounding shows in
        // the gap between the markers and not at the edge.
        EXPECT_EQ (section.meterThresholdBottom->getBounds(), meter.withTop (meter.getBottom() - share)) << size.toString();
    }

    // Bottom to top: the markers lie over the meter, the meter over the threshold line.
    EXPECT_GT (section.getIndexOfChildComponent (section.meterThresholdTop.get()), section.getIndexOfChildComponent (&section.levelMeter));
    EXPECT_GT (section.getIndexOfChildComponent (&section.levelMeter), section.getIndexOfChildComponent (section.thresholdSlider.get()));
}
