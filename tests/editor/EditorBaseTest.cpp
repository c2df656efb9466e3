// The family's editor base on the limiter's processor: its panels, the version text, the hidden oversampling
// selector, the background and the preset dialogs wired to the preset box.
#include "EditorProbes.h"
#include "gui/CorvanEffectBaseGUI.h"
#include "presets/DeletePresetOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"
#include "presets/SavePresetOverlay.h"
#include "processor/PluginProcessor.h"
#include "support/ImageProbes.h"

#include <gtest/gtest.h>

using namespace editorprobes;
using namespace imageprobes;

namespace
{
    const juce::Colour versionColour { 0xffd3d3d3 };

    // Two colours side by side: stretched over the panel, each covers one half of it.
    juce::Image halvesPicture()
    {
        // The image is created uncleared, so both of its pixels have to be set here.
        juce::Image picture (juce::Image::RGB, 2, 1, false);
        picture.setPixelAt (0, 0, juce::Colours::red);
        picture.setPixelAt (1, 0, juce::Colours::blue);
        return picture;
    }

    // Builds the editor base on a real processor and tells the processor before deleting it. The
    // oversampling flag is set before the editor base is made, and the fixed size of 1250 x 375
    // gives the pixel positions that the tests below count on.
    class EditorBaseTest : public testing::Test
    {
    protected:
        explicit EditorBaseTest (bool showOversampling = false)
        {
            processor.showOversamplingControl = showOversampling;
            base = std::make_unique<CorvanEffectBaseGUI> (processor, halvesPicture());
            base->setSize (1250, 375);
        }

        ~EditorBaseTest() override
        {
            processor.editorBeingDeleted (base.get());
            base.reset();

            // Saved presets are real files, and one test's names would otherwise turn up in the
            // list of the next. This removes every preset file directly inside the default
            // directory, not just those that the test has saved.
            for (const auto& file : PresetManager::defaultDirectory.findChildFiles (juce::File::findFiles, false, "*" + PresetManager::extension))
                file.deleteFile();
        }

        PresetBox& presetBox() { return *base->topPanel.presetBox; }

        PluginProcessor processor;
        std::unique_ptr<CorvanEffectBaseGUI> base;
    };

    // TEST_F makes its fixture without arguments, so the flag needs a class of its own.
    class EditorBaseWithOversamplingTest : public EditorBaseTest
    {
    protected:
        EditorBaseWithOversamplingTest()
            : EditorBaseTest (true)
        {
        }
    };
} // namespace

TEST_F (EditorBaseTest, TopStripMainPanelAndDialogsCoverTheEditor)
{
    // 38 + 338 is 376, so the main panel reaches one pixel below the editor's height of 375.
    EXPECT_EQ (base->topPanel.getBounds(), juce::Rectangle<int> (0, 0, 1250, 38));
    EXPECT_EQ (base->mainPanel.getBounds(), juce::Rectangle<int> (0, 38, 1250, 338));
    EXPECT_EQ (base->savePresetOverlay->getBounds(), base->getLocalBounds());
    EXPECT_EQ (base->deletePresetOverlay->getBounds(), base->getLocalBounds());
    EXPECT_FALSE (base->savePresetOverlay->isVisible());
    EXPECT_FALSE (base->deletePresetOverlay->isVisible());
    EXPECT_FALSE (base->isPresetDialogShowing());

    // Until a concrete editor lays them out.
    EXPECT_TRUE (base->inGainTextArea.isEmpty());
    EXPECT_TRUE (base->outGainTextArea.isEmpty());
    EXPECT_EQ (base->mainPanel.analyzer, nullptr);
}

TEST_F (EditorBaseTest, PaintsOnlyTheVersionLeftAlignedWithTheOversamplingSelectorHiddenAndEmpty)
{
    // Has to be changed together with the plug-in's version.
    EXPECT_EQ (processor.getVersionString(), "1.0.0");
    auto& top = base->topPanel;
    EXPECT_EQ (top.getNumChildComponents(), 1);
    EXPECT_EQ (top.getChildComponent (0), &presetBox());
    EXPECT_EQ (top.oversamplingBox.getParentComponent(), nullptr);
    EXPECT_EQ (top.oversamplingBox.getNumItems(), 0);

    const auto image = paint (top);
    // The version's red of 0xd3 passes this limit, the strip's 0x24 does not.
    const auto text = [] (juce::Colour c) { return c.getRed() > 0x70; };
    const juce::Rectangle<int> leftOfPresetBox (0, 0, presetBox().getX(), 38);
    const auto rows = inkedRows (image, leftOfPresetBox, 0x60);

    // The version's glyphs start at 1 % of the width and sit on the strip's middle; nothing else is written.
    EXPECT_GT (countPixels (image, { 12, 0, 50, 38 }, text), 20);
    // 1 % of 1250 is 12.5, so columns 0 to 11 stay empty.
    EXPECT_EQ (countPixels (image, { 0, 0, 12, 38 }, text), 0);
    EXPECT_EQ (countPixels (image, { 62, 0, presetBox().getX() - 62, 38 }, text), 0);
    EXPECT_EQ (countPixels (image, { presetBox().getRight(), 0, 1250 - presetBox().getRight(), 38 }, text), 0);
    // The range ends one past the last inked row, so rows 16 to 25 would give (16 + 26) / 2 = 21.
    EXPECT_NEAR ((rows.getStart() + rows.getEnd()) / 2.0, 21.0, 2.5);
    EXPECT_TRUE (isColour (image.getPixelAt (5, 5), juce::Colour (0xff242832)));
    // Smoothed glyph edges blend into the background, so one pixel close to the full colour is
    // enough.
    EXPECT_GT (countPixels (image, leftOfPresetBox, [] (juce::Colour c) { return isColour (c, versionColour, 8); }), 0);
}

TEST_F (EditorBaseWithOversamplingTest, ShowsTheSelectorAndItsLabelWhenTheProcessorAsks)
{
    auto& box = base->topPanel.oversamplingBox;
    ASSERT_EQ (box.getParentComponent(), &base->topPanel);
    EXPECT_TRUE (box.isVisible());
    ASSERT_EQ (box.getNumItems(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (box.getItemText (i), juce::StringArray ({ "Off", "2x", "4x", "8x" })[i]);
        // Ids start at 1 because JUCE's ComboBox keeps 0 for no selection.
        EXPECT_EQ (box.getItemId (i), i + 1);
    }

    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (1150, 6, 125, 31));

    // "Oversampling:" in white, right-aligned in its box, which ends at 95 % of the width.
    const auto image = paint (base->topPanel);
    // The limit of 0xe0 lies above the version's 0xd3, so grey text does not count as white.
    const auto white = [] (juce::Colour c) { return c.getRed() > 0xe0 && c.getGreen() > 0xe0 && c.getBlue() > 0xe0; };
    EXPECT_GT (countPixels (image, { 1062, 0, 126, 38 }, white), 20);
    // 95 % of 1250 is 1187.5: ink in the ten columns before 1188 and none from there on shows the
    // right alignment.
    EXPECT_GT (countPixels (image, { 1178, 0, 10, 38 }, white), 0);
    EXPECT_EQ (countPixels (image, { 1188, 0, 62, 38 }, white), 0);
}

TEST_F (EditorBaseTest, BackgroundIsStretchedOverTheMainPanel)
{
    const auto image = paint (base->mainPanel);
    // The two points lie near opposite edges, far from the middle where stretching may blend red
    // into blue; the tolerance of 40 leaves room for what blending remains.
    EXPECT_TRUE (isColour (image.getPixelAt (3, 300), juce::Colours::red, 40));
    EXPECT_TRUE (isColour (image.getPixelAt (1246, 5), juce::Colours::blue, 40));
}

TEST_F (EditorBaseTest, SaveOpensTheSaveDialogInFrontWithTheCurrentName)
{
    ASSERT_TRUE (processor.presetManager->savePreset ("Alpha"));
    presetBox().refreshPresetList();

    // Calls the handler directly, so no message loop has to run before the checks.
    presetBox().saveButton.onClick();

    EXPECT_TRUE (base->savePresetOverlay->isVisible());
    EXPECT_TRUE (base->isPresetDialogShowing());
    EXPECT_EQ (base->savePresetOverlay->nameEditor.getText(), "Alpha");
    // JUCE paints children in order, so the last one is in front.
    EXPECT_EQ (base->getChildComponent (base->getNumChildComponents() - 1), base->savePresetOverlay.get());
}

TEST_F (EditorBaseTest, DeleteAsksThenDeletesTheShownPresetOrOnlyCloses)
{
    ASSERT_TRUE (processor.presetManager->savePreset ("Alpha"));
    ASSERT_TRUE (processor.presetManager->savePreset ("Beta"));
    presetBox().refreshPresetList();
    // The preset saved last is the one shown, so Beta is what the dialog is about to delete.
    ASSERT_EQ (presetBox().getShownUserPreset(), "Beta");

    presetBox().deleteButton.onClick();
    ASSERT_TRUE (base->deletePresetOverlay->isVisible());
    EXPECT_EQ (base->deletePresetOverlay->message, "Delete preset?");
    base->deletePresetOverlay->cancelButton.onClick();
    EXPECT_FALSE (base->deletePresetOverlay->isVisible());
    EXPECT_EQ (processor.presetManager->getUserPresetNames(), juce::StringArray ({ "Alpha", "Beta" }));

    presetBox().deleteButton.onClick();
    base->deletePresetOverlay->okButton.onClick();
    EXPECT_FALSE (base->deletePresetOverlay->isVisible());
    EXPECT_EQ (processor.presetManager->getUserPresetNames(), juce::StringArray ({ "Alpha" }));
    // The test does not refresh the box here: its list has to follow the deletion by itself.
    EXPECT_EQ (presetBox().presetList.getNumItems(), 1);
}
