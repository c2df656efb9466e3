#include "PresetEditorRig.h"
#include "PresetTestSupport.h"
#include "gui/CustomLookAndFeel.h"
#include "gui/EmbeddedTypeface.h"
#include "gui/SystemFallbackFont.h"
#include "processor/PluginProcessor.h"
#include "support/ImageProbes.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    using namespace imageprobes;
    using namespace presets_test;

    // Pixels of the area that differ from its background, that is, text.
    int inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        return area.getWidth() * area.getHeight() - countNear (image, area, background, 40);
    }

    const juce::Colour panelColour { 61, 67, 78 };
    const juce::Colour closedListColour { 20, 22, 26 };

    // The editor's preset parts on a real preset folder, drawn by the software renderer.
    class PresetRenderingTest : public testing::Test
    {
    protected:
        juce::Image snapshot() { return rig.snapshot(); }

        // The list's rectangle in the window.
        juce::Rectangle<int> listArea() const { return rig.box.presetList.getBounds() + rig.box.getPosition(); }

        TemporaryUserHome userHome;
        PluginProcessor processor;
        PresetManager& presets = *processor.presetManager;
        PresetEditorRig rig { presets };
    };
}

TEST_F (PresetRenderingTest, TheClosedListIsADarkRoundedBoxWithATriangle)
{
    const auto image = snapshot();
    const auto list = listArea();

    EXPECT_TRUE (isColour (image.getPixelAt (list.getX() + 10, list.getCentreY()), closedListColour, 3));
    EXPECT_TRUE (isColour (image.getPixelAt (list.getX() + juce::roundToInt (0.92f * (float) list.getWidth()),
                               list.getY() + juce::roundToInt (0.4f * (float) list.getHeight())),
        juce::Colour (240, 240, 240), 20));
    // Rounded corners: the strip's colour shows there.
    EXPECT_TRUE (isColour (image.getPixelAt (list.getX(), list.getY()), juce::Colour (0xff242832), 12));

    // The save face: most of it is the normal body colour. Delete, with no user preset shown, is faded.
    const auto bodyPixels = [] (const juce::Image& snapshot, juce::Button& button) {
        return countNear (snapshot, button.getBounds() + button.getParentComponent()->getPosition(), juce::Colour (56, 60, 71), 4);
    };
    const auto half = rig.box.saveButton.getWidth() * rig.box.saveButton.getHeight() / 2;
    EXPECT_GT (bodyPixels (image, rig.box.saveButton), half);
    EXPECT_LT (bodyPixels (image, rig.box.deleteButton), half / 10);

    ASSERT_TRUE (presets.savePreset ("Bass"));
    rig.box.refreshPresetList();
    EXPECT_GT (bodyPixels (snapshot(), rig.box.deleteButton), half);
}

TEST_F (PresetRenderingTest, TheOpenListIsFlatWithItsHeadingsAndTheShownPresetInWhite)
{
    for (const auto* name : { "Bass", "Drums", "Vocal" })
        ASSERT_TRUE (presets.savePreset (name));

    rig.box.refreshPresetList();
    ASSERT_TRUE (rig.showOnDesktop());

    rig.box.presetList.showPopup();
    juce::Component* menu = nullptr;
    ASSERT_TRUE (dispatchUntil ([&] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* window = juce::Desktop::getInstance().getComponent (i); window != &rig && window->isShowing())
                menu = window;

        return menu != nullptr;
    }));

    const auto image = menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f);
    juce::PopupMenu::dismissAllActiveMenus();
    dispatchPendingMessages();

    EXPECT_GE (image.getWidth(), rig.box.presetList.getWidth());
    EXPECT_TRUE (isColour (image.getPixelAt (2, image.getHeight() - 2), juce::Colour (69, 76, 88), 3));
    // "Vocal", the shown preset, is the last row: its text is white, the others' grey.
    const auto rowHeight = rig.box.presetList.getHeight() - (int) ((float) rig.box.presetList.getHeight() * -0.1f);
    EXPECT_GT (countNear (image, { 0, image.getHeight() - rowHeight - 4, image.getWidth(), rowHeight }, juce::Colours::white, 30), 10);
    EXPECT_EQ (countNear (image, { 0, image.getHeight() - 2 * rowHeight - 4, image.getWidth(), rowHeight }, juce::Colours::white, 30), 0);
}

TEST_F (PresetRenderingTest, TheDeleteQuestionIsOrangeOnTheDarkPanelWithAFilledOk)
{
    ASSERT_TRUE (presets.savePreset ("Bass"));
    rig.box.refreshPresetList();
    rig.deleteOverlay.open();
    const auto image = snapshot();

    EXPECT_TRUE (isColour (image.getPixelAt (625, 70), panelColour, 3));
    EXPECT_EQ (image.getPixelAt (200, 200).getAlpha(), 0); // outside the panel the editor shows through
    EXPECT_GT (countNear (image, { 402, 109, 457, 134 }, juce::Colour (255, 100, 0), 40), 30);

    const auto ok = rig.deleteOverlay.okButton.getBounds();
    const auto cancel = rig.deleteOverlay.cancelButton.getBounds();
    EXPECT_TRUE (isColour (image.getPixelAt (ok.getX() + 8, ok.getCentreY()), juce::Colour (60, 100, 170), 3));
    EXPECT_TRUE (isColour (image.getPixelAt (cancel.getX() + 8, cancel.getCentreY()), panelColour, 3));
    EXPECT_TRUE (isColour (image.getPixelAt (cancel.getX() + 1, cancel.getCentreY()), juce::Colour (25, 25, 25), 25));
}

TEST_F (PresetRenderingTest, TheSaveDialogHasItsTitleAndADarkField)
{
    rig.saveOverlay.open();
    const auto image = snapshot();
    const auto field = rig.saveOverlay.nameEditor.getBounds();

    EXPECT_TRUE (isColour (image.getPixelAt (field.getX() + 4, field.getCentreY()), closedListColour, 3));
    EXPECT_GT (countNear (image, { field.getX(), 65, field.getWidth(), field.getHeight() }, juce::Colours::white, 40), 30);

    // The overwrite question covers the field.
    ASSERT_TRUE (presets.savePreset ("Bass"));
    rig.saveOverlay.open();
    rig.saveOverlay.okButton.triggerClick();
    dispatchPendingMessages();
    ASSERT_TRUE (rig.saveOverlay.overwriteOverlay.isVisible());
    const auto covered = snapshot();
    EXPECT_TRUE (isColour (covered.getPixelAt (field.getX() + 4, field.getCentreY()), panelColour, 3));
}

TEST_F (PresetRenderingTest, AFailureIsOneLineUnderTheMessage)
{
    rig.saveOverlay.open();
    const auto area = juce::Rectangle<int> (402, 199, 457, 38);
    EXPECT_EQ (countNear (snapshot(), area, juce::Colour (0xfff96565), 40), 0);

    rig.saveOverlay.showFailure (SavePresetOverlay::saveFailedText);
    EXPECT_GT (countNear (snapshot(), area, juce::Colour (0xfff96565), 40), 30);
}

// Preset names are user text: the interface's typeface holds every printable ASCII and Latin-1 character, and
// an installed typeface draws the rest.
class UserTextRenderingTest : public PresetRenderingTest
{
protected:
    void TearDown() override
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
        juce::Font::setFallbackFontName ({});
    }

    // The editor ends up with the embedded interface typeface as the default sans-serif face.
    static void useInterfaceTypeface (juce::Typeface::Ptr typeface)
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
    }

    static juce::Typeface::Ptr interfaceTypeface()
    {
        return EmbeddedTypeface::create (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize);
    }

    int inkOfName (const juce::String& name)
    {
        auto state = processor.valueTreeState.copyState();
        state.setProperty (PresetManager::presetNameProperty, name, nullptr);
        juce::MemoryOutputStream chunk;
        state.writeToStream (chunk);
        processor.setStateInformation (chunk.getData(), (int) chunk.getDataSize());

        PresetBox box (presets);
        box.setBounds (0, 0, 375, 27);
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        // Left of the triangle.
        auto text = box.presetList.getBounds().reduced (6, 6);
        text.setRight (box.presetList.getX() + juce::roundToInt (0.85f * (float) box.presetList.getWidth()));
        return inkIn (image, text, closedListColour);
    }
};

TEST_F (UserTextRenderingTest, EveryPrintableAsciiAndLatin1CharacterIsInTheInterfaceTypeface)
{
    useInterfaceTypeface (interfaceTypeface());
    EXPECT_GT (inkOfName ("Drums (old)"), inkOfName ("Drums old"));
    EXPECT_GT (inkOfName (juce::CharPointer_UTF8 ("\xc3\xbf\xc3\xbf\xc3\xbf")), inkOfName (""));

    // With no fallback set, a character has an outline only when the font holds it.
    auto typeface = interfaceTypeface();

    for (juce::juce_wchar c = 0x21; c <= 0xff; ++c)
    {
        if (c >= 0x7f && c <= 0xa0)
            continue;

        juce::Path outline;
        EXPECT_TRUE (typeface->getOutlineForGlyph ((int) c, outline) && ! outline.isEmpty()) << "U+" << juce::String::toHexString ((int) c);
    }
}

TEST_F (UserTextRenderingTest, CharactersBeyondLatin1ComeFromAnInstalledTypeface)
{
    const juce::String greek = juce::CharPointer_UTF8 ("\xce\xa9\xce\xa9\xce\xa9"); // three capital omegas
    const juce::String hebrew = juce::CharPointer_UTF8 ("\xd7\x90\xd7\x90\xd7\x90"); // three alefs
    const auto blank = inkOfName ("");

    // The editor's look-and-feel makes the embedded light face the default and sets the fallback.
    CustomLookAndFeel editorLook;
    ASSERT_FALSE (juce::Font::getFallbackFontName().isEmpty()) << "no installed typeface to fall back on";
    EXPECT_GT (inkOfName (hebrew), blank + 30);

    // The interface typeface, set after it as the editor's spectrum analyser does, falls back the same way.
    useInterfaceTypeface (interfaceTypeface());
    EXPECT_GT (inkOfName (greek), blank + 30);
    EXPECT_GT (inkOfName ("Drums (old)"), inkOfName ("Drums old"));

    // A typeface straight from the font data draws the font's blank for what it lacks, fallback or not.
    useInterfaceTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize));
    EXPECT_EQ (inkOfName (greek), blank);
}

TEST (SystemFallbackFontTest, PrefersFacesThatCoverManyScripts)
{
    struct Case
    {
        juce::StringArray installed;
        const char* expected;
    };

    for (const auto& c : { Case { { "Inter", "Noto Sans", "DejaVu Sans" }, "DejaVu Sans" },
             Case { { "Inter", "Liberation Sans", "Noto Sans" }, "Noto Sans" },
             Case { { "Inter", "Ubuntu Sans" }, "Ubuntu Sans" },
             Case { { "Inter", "Serif Only" }, "" },
             Case { {}, "" } })
        EXPECT_EQ (SystemFallbackFont::chooseFamily (c.installed), c.expected) << c.installed.joinIntoString (", ");
}
