/*
 * Checks the press buttons and the image switch by painting them off screen and comparing pixels
 * with expected colours or with the embedded artwork. The reference pictures are stretched to the
 * button's size, and the comparison yields a share of matching pixels, which leaves room for small
 * resampling differences. The switch tests run against a real parameter state: a value written
 * there shows on the switch after PolledAttachment::refreshAll, and a triggered click takes effect
 * once the pending messages are dispatched.
 */
#include "ControlTestSupport.h"
#include "gui/ImageToggleButton.h"
#include "gui/PressButton.h"
#include "processor/ParameterIds.h"
#include "support/ImageProbes.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
    using controls::dispatchPendingMessages;
    using namespace imageprobes;

    // The image stretched over the whole of the given size, as a user would see it.
    juce::Image stretched (const juce::Image& source, int width, int height)
    {
        // Cleared to transparent, so whatever the source leaves uncovered or see-through keeps
        // alpha 0 and is compared as such.
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // The two axes scale independently, so the proportions of the source are not kept.
        g.drawImageTransformed (source, juce::AffineTransform::scale ((float) width / (float) source.getWidth(),
                                            (float) height / (float) source.getHeight()));
        return image;
    }

    // Share of pixels whose four channels lie within a few steps of the other image's.
    double shareAlike (const juce::Image& a, const juce::Image& b)
    {
        // The loops run over the size of a, so b should have the same size. An empty a would give
        // 0 / 0, a NaN that fails both the greater-than and the less-than checks. For 81 x 73
        // pixels, a share above 0.98 allows at most 118 of 5913 to differ.
        int alike = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                alike += isColourAndAlpha (p, q, 8) ? 1 : 0;
            }

        return (double) alike / (double) (a.getWidth() * a.getHeight());
    }

    // The image cache returns the same shared pixel data for the same memory block while it stays
    // cached, which is what lets a test compare such images with ==.
    juce::Image embedded (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // A null drawable and a drawable of another kind both end as a null image, whose bounds are
    // empty, so a missing face fails the size checks without a crash.
    juce::Image imageOf (const juce::Drawable* drawable)
    {
        const auto* image = dynamic_cast<const juce::DrawableImage*> (drawable);
        return image != nullptr ? image->getImage() : juce::Image();
    }
}

struct FaceCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* label;
    int state, type;
    juce::Colour body, text, icon;
};

class PressButtonFace : public testing::TestWithParam<FaceCase>
{
};

// Each face: a 2-pixel black frame with square black corners, the state's body, the state's icon and text.
TEST_P (PressButtonFace, HasTheBodyIconAndTextOfItsState)
{
    const auto& face = GetParam();
    PressButton button (face.type);
    const auto image = button.createFaceImage (face.state, face.type);

    // The size is asserted, not just expected, because the pixel positions below mean nothing on a
    // face of another size.
    ASSERT_EQ (image.getWidth(), 126);
    ASSERT_EQ (image.getHeight(), 54);
    EXPECT_FALSE (image.hasAlphaChannel());
    EXPECT_TRUE (isColour (image.getPixelAt (0, 0), juce::Colours::black, 0));
    // Column 1 is the inner column of the frame, at half height; column 3 below is already body.
    EXPECT_TRUE (isColour (image.getPixelAt (1, 27), juce::Colours::black, 0));
    EXPECT_TRUE (isColour (image.getPixelAt (3, 27), face.body, 2));
    EXPECT_TRUE (isColour (image.getPixelAt (118, 6), face.body, 0));

    // The icon sits at a different place for the two types, but both areas end before x 44, where
    // the text area starts, so neither count picks up the other's pixels.
    const auto iconArea = face.type == PressButton::saveType ? juce::Rectangle<int> (14, 10, 25, 34) : juce::Rectangle<int> (10, 8, 25, 34);
    const juce::Rectangle<int> textArea (44, 0, 82, 54);
    // Smoothed edges blend into the body colour, so the counts are lower bounds for solid pixels
    // and not exact areas.
    EXPECT_GT (countNear (image, iconArea, face.icon, 6), 20);
    EXPECT_GT (countNear (image, textArea, face.text, 6), 30);

    // Where the icon's colour differs from the text's, the text shows none of the icon's.
    if (face.icon != face.text)
    {
        // Reached by the DeleteOver row alone: white differs from the text's 209, 212, 220 by at
        // least 35 per channel, far beyond the tolerance of 6.
        EXPECT_LT (countNear (image, textArea, face.icon, 6), 3);
    }
}

// The braces fill the fields in their declared order, so the last two colours are text and then
// icon.
INSTANTIATE_TEST_SUITE_P (
    Faces, PressButtonFace,
    testing::Values (FaceCase { "SaveNormal", 0, 2, { 56, 60, 71 }, juce::Colours::white, juce::Colours::white },
        FaceCase { "SaveOver", 1, 2, { 83, 89, 106 }, { 209, 212, 220 }, { 209, 212, 220 } },
        FaceCase { "SavePressed", 2, 2, { 86, 208, 255 }, { 19, 23, 27 }, { 19, 23, 27 } },
        FaceCase { "DeleteNormal", 0, 3, { 56, 60, 71 }, juce::Colours::white, juce::Colours::white },
        // Over the delete button, the icon stays the normal, white one.
        FaceCase { "DeleteOver", 1, 3, { 83, 89, 106 }, { 209, 212, 220 }, juce::Colours::white },
        FaceCase { "DeletePressed", 2, 3, { 86, 208, 255 }, { 19, 23, 27 }, { 19, 23, 27 } },
        // Any other state draws the normal face.
        FaceCase { "SaveOtherState", 7, 2, { 56, 60, 71 }, juce::Colours::white, juce::Colours::white }),
    [] (const testing::TestParamInfo<FaceCase>& faceCase) { return std::string (faceCase.param.label); });

TEST (PressButtonTest, TheArrowsShowTheirEmbeddedImagesAndTheFacesTheirOwn)
{
    const auto next = embedded (BinaryData::nextPreset_png, BinaryData::nextPreset_pngSize);
    const auto nextOver = embedded (BinaryData::nextPresetOver_png, BinaryData::nextPresetOver_pngSize);
    const auto previous = embedded (BinaryData::prevPreset_png, BinaryData::prevPreset_pngSize);
    const auto previousOver = embedded (BinaryData::prevPresetOver_png, BinaryData::prevPresetOver_pngSize);

    // The tuples hold copies of the images, but a copied juce::Image shares its pixel data, so the
    // == checks below still compare the same data.
    for (const auto& [type, normal, over] : { std::tuple { 0, next, nextOver }, std::tuple { 1, previous, previousOver } })
    {
        SCOPED_TRACE (type);
        PressButton button (type);
        EXPECT_EQ (button.getName(), "nonToggleButton");
        // Image equality means the same shared pixel data, not equal-looking pixels: a button that
        // decoded its own copy would fail here.
        EXPECT_TRUE (imageOf (button.getNormalImage()) == normal);
        EXPECT_TRUE (imageOf (button.getOverImage()) == over);
        // An arrow has no look of its own for a press and goes back to the normal image.
        EXPECT_TRUE (imageOf (button.getDownImage()) == normal);
        EXPECT_FALSE (button.getClickingTogglesState());
    }

    for (const auto type : { 2, 3 })
    {
        PressButton button (type);
        EXPECT_EQ (imageOf (button.getNormalImage()).getBounds(), juce::Rectangle<int> (126, 54));
        EXPECT_EQ (imageOf (button.getDownImage()).getBounds(), juce::Rectangle<int> (126, 54));
    }

    // A type past the four used above is accepted and leaves the button without an image.
    PressButton none (4);
    EXPECT_EQ (none.getNormalImage(), nullptr);
}

// At its size in the editor the face is stretched over the button; the mouse and a press change it.
TEST (PressButtonTest, AtItsEditorSizeTheFaceFollowsTheMouse)
{
    PressButton save (PressButton::saveType);
    save.setSize (58, 27);
    // 58 * 27 / 2 is 783 pixels: the body colour must fill more than half of the button, with
    // frame, icon and text sharing the rest.
    const auto half = 58 * 27 / 2;

    for (const auto& [state, body] : { std::pair { juce::Button::buttonNormal, juce::Colour (56, 60, 71) },
             std::pair { juce::Button::buttonOver, juce::Colour (83, 89, 106) },
             std::pair { juce::Button::buttonDown, juce::Colour (86, 208, 255) } })
    {
        SCOPED_TRACE ((int) state);
        save.setState (state);
        EXPECT_GT (countNear (paint (save), save.getLocalBounds(), body, 4), half);
    }

    PressButton next (PressButton::nextType);
    next.setSize (26, 27);
    const auto normal = paint (next);
    next.setState (juce::Button::buttonOver);
    // Of the 702 pixels at least 8 must change under the mouse, while at most 14 may differ from
    // the embedded image in the next check.
    EXPECT_LT (shareAlike (paint (next), normal), 0.99);
    EXPECT_GT (shareAlike (normal, stretched (embedded (BinaryData::nextPreset_png, BinaryData::nextPreset_pngSize), 26, 27)), 0.98);
}

// A switch needs nothing but a parameter state.
class ImageToggleButtonTest : public testing::Test
{
protected:
    // Must be declared before the reference below, which binds to its member. A switch made in a
    // test body is destroyed before both.
    controls::ParameterStateProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.state;
};

TEST_F (ImageToggleButtonTest, FollowsItsParameterBothWays)
{
    ImageToggleButton toggle (state, ParameterIds::midSideMode, ImageToggleButton::largeStyle);
    toggle.setSize (81, 73);
    const auto off = stretched (embedded (BinaryData::toggle_02_png, BinaryData::toggle_02_pngSize), 81, 73);
    const auto on = stretched (embedded (BinaryData::toggle_01_png, BinaryData::toggle_01_pngSize), 81, 73);

    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_GT (shareAlike (paint (toggle), off), 0.98);

    // A click flips the parameter, as one gesture.
    {
        // Scoped so that the listener has unregistered before the other thread writes the
        // parameter, and so that it records nothing but the click.
        controls::RecordingListener host (processor.parameter (ParameterIds::midSideMode));
        toggle.triggerClick();
        // triggerClick only posts a message, so the parameter has not changed until the queue is
        // served.
        dispatchPendingMessages();
        PolledAttachment::refreshAll (state);
        EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));
    }
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FLOAT_EQ (processor.get (ParameterIds::midSideMode), 1.0f);
    EXPECT_GT (shareAlike (paint (toggle), on), 0.98);

    // The host's automation, on its own thread, flips the switch at the editor's next tick.
    std::thread host ([this] { processor.parameter (ParameterIds::midSideMode).setValueNotifyingHost (0.0f); });
    // Joining first proves that the write has finished, so the switch still being on shows that it
    // waits for the refresh and not that the thread was late.
    host.join();
    EXPECT_TRUE (toggle.getToggleState());
    PolledAttachment::refreshAll (state);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_GT (shareAlike (paint (toggle), off), 0.98);

    // And on the message thread, as a preset load does.
    processor.set (ParameterIds::midSideMode, 1.0f);
    // processor.set refreshes the attachments itself, so no separate refresh is needed before this
    // check.
    EXPECT_TRUE (toggle.getToggleState());
}

TEST_F (ImageToggleButtonTest, ShowsItsStateWhateverTheMouseDoesWithNothingBehind)
{
    const auto clipping = ParameterIds::section (ParameterIds::stereoPrefix, ParameterIds::clippingSuffix);
    ImageToggleButton toggle (state, clipping, ImageToggleButton::smallStyle);
    toggle.setSize (15, 17);
    EXPECT_EQ (toggle.getName(), "imageToggleButton");
    EXPECT_EQ (toggle.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    for (const auto isOn : { false, true })
    {
        SCOPED_TRACE (isOn);
        // Set once per outer pass: the three mouse states that follow must all match the same
        // picture.
        processor.set (clipping, isOn ? 1.0f : 0.0f);
        const auto expected = isOn ? stretched (embedded (BinaryData::smallToggleOn_png, BinaryData::smallToggleOn_pngSize), 15, 17)
                                   : stretched (embedded (BinaryData::smallToggleOff_png, BinaryData::smallToggleOff_pngSize), 15, 17);

        for (const auto mouse : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            toggle.setState (mouse);
            // At 15 x 17 there are 255 pixels, so no more than 5 may differ and even a faint
            // highlight over the whole switch would fail.
            EXPECT_GT (shareAlike (paint (toggle), expected), 0.98) << (int) mouse;
        }
    }
}

TEST_F (ImageToggleButtonTest, WithoutAParameterItStillToggles)
{
    for (const auto* id : { "", "noSuchParameter" })
    {
        SCOPED_TRACE (id);
        ImageToggleButton toggle (state, id, ImageToggleButton::largeStyle);
        toggle.triggerClick();
        dispatchPendingMessages();
        // With no parameter to follow, the switch still keeps its own on/off state.
        EXPECT_TRUE (toggle.getToggleState());
    }

    // A style number the class does not know gives a switch without images, even though its
    // parameter exists.
    ImageToggleButton unknownStyle (state, ParameterIds::midSideProcess, 5);
    EXPECT_EQ (unknownStyle.getNormalImage(), nullptr);
}
