#include "ControlTestSupport.h"
#include "gui/HorizontalSlider.h"
#include "gui/HorizontalThresholdSlider.h"
#include "gui/ThresholdSlider.h"
#include "gui/VerticalSlider.h"
#include "support/ImageProbes.h"
#include "support/TestDisplay.h"

using namespace controls;
using namespace imageprobes;

namespace
{
    const juce::Colour accent { 0xfff96565 };

    bool near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        return isColourAndAlpha (actual, expected, tolerance);
    }

    int inkedPixelsOutside (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! area.contains (x, y) && image.getPixelAt (x, y).getAlpha() > 0)
                    ++count;

        return count;
    }

    void click (juce::Component& control, juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        control.mouseDown (mouseEvent (control, at, mods, at));
        control.mouseUp (mouseEvent (control, at, mods.withoutMouseButtons(), at));
    }

    class LinearSliderTest : public testing::Test
    {
    protected:
        ParameterStateProcessor processor;
    };

    // A slider of one height at one value, and the first row drawn in where only its moving part draws.
    struct PositionCase
    {
        const char* name;
        int height;
        float value;
        int topRow;
    };

    void PrintTo (const PositionCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    std::string positionCaseName (const testing::TestParamInfo<PositionCase>& info)
    {
        return info.param.name;
    }

    class SliderPosition : public testing::TestWithParam<PositionCase>
    {
    protected:
        ParameterStateProcessor processor;
    };

    class VerticalSliderTravel : public SliderPosition
    {
    };

    class ThresholdSliderLine : public SliderPosition
    {
    };
} // namespace

// The thumb's top edge runs from the bottom of the slider bounds, which leave 5 % of the height free, up to y 0.
TEST_P (VerticalSliderTravel, ThumbTopFollowsTheValue)
{
    const auto& c = GetParam();
    VerticalSlider slider (processor.state, unitId);
    slider.setSize (12, c.height);
    processor.set (unitId, c.value);

    auto image = paint (slider);
    // Column 1 lies left of the bar: only the thumb draws there.
    EXPECT_EQ (firstInkedRow (image, 1), c.topRow);
    // The thumb is stretched to the slider's width; its red middle line lies half way down.
    auto middle = image.getPixelAt (6, c.topRow + 6);
    EXPECT_GT (middle.getRed(), middle.getGreen() + 60) << middle.toDisplayString (true);
}

INSTANTIATE_TEST_SUITE_P (Sizes, VerticalSliderTravel,
    testing::Values (PositionCase { "minimum", 200, 0.0f, 190 }, PositionCase { "maximum", 200, 1.0f, 0 },
        PositionCase { "middle", 200, 0.5f, 95 },
        // The gain faders are 247 pixels tall in the editor.
        PositionCase { "editorMinimum", 247, 0.0f, 235 },
        PositionCase { "editorMaximum", 247, 1.0f, 0 }),
    positionCaseName);

TEST_F (LinearSliderTest, VerticalSliderBarRunsFromUnderTheThumbToTheBottom)
{
    VerticalSlider slider (processor.state, unitId);
    slider.setSize (12, 200);
    processor.set (unitId, 0.5f);
    auto image = paint (slider);

    // The bar is 40 % of the width, centred, and starts 5 pixels below the thumb's top edge at y 95.
    EXPECT_EQ (image.getPixelAt (2, 150).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (9, 150).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (6, 90).getAlpha(), 0);
    EXPECT_EQ (firstInkedRow (image, 6), 95);

    // White at the top of the slider bounds shading to FF252525 at their bottom, tied to the component.
    auto upper = image.getPixelAt (6, 120), lower = image.getPixelAt (6, 180);
    EXPECT_TRUE (near (upper, juce::Colours::white.interpolatedWith (juce::Colour (0xff252525), 120.5f / 190.0f), 4))
        << upper.toDisplayString (true);
    EXPECT_TRUE (near (lower, juce::Colours::white.interpolatedWith (juce::Colour (0xff252525), 180.5f / 190.0f), 4))
        << lower.toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (6, 199).getAlpha(), 255);
}

TEST_F (LinearSliderTest, VerticalSliderDoesNotJumpToAClick)
{
    VerticalSlider slider (processor.state, unitId);
    slider.setSize (12, 247);
    processor.set (unitId, 0.25f);

    click (slider, { 6.0f, 10.0f });
    EXPECT_EQ (processor.get (unitId), 0.25f);
}

// The pop-up slider of the value label is 100 x 11 pixels; its travel leaves 15 pixels free on the right.
TEST_F (LinearSliderTest, HorizontalSliderThumbBarAndOutline)
{
    HorizontalSlider slider (processor.state, unitId);
    slider.setSize (100, 11);

    processor.set (unitId, 0.0f);
    auto atMinimum = paint (slider);
    processor.set (unitId, 1.0f);
    auto atMaximum = paint (slider);

    // Row 1 lies above the bar and the outline: only the 11 x 11 thumb draws there.
    EXPECT_EQ (firstInkedColumn (atMinimum, 1), 0);
    EXPECT_EQ (firstInkedColumn (atMaximum, 1), 85);
    EXPECT_EQ (atMaximum.getPixelAt (96, 1).getAlpha(), 0);

    // The bar fills rows 4 to 6 from the left up to 5 pixels into the thumb, dark on the left, light on the right.
    EXPECT_EQ (atMinimum.getPixelAt (40, 5).getAlpha(), 0);
    auto left = atMaximum.getPixelAt (10, 5), right = atMaximum.getPixelAt (70, 5);
    EXPECT_EQ (left.getAlpha(), 255);
    EXPECT_LT (left.getRed(), right.getRed());
    for (int y : { 4, 6 })
        EXPECT_EQ (atMaximum.getPixelAt (40, y).getAlpha(), 255) << y;
    // Above and below it only the edges of the outline reach rows 3 and 7.
    EXPECT_LT (atMaximum.getPixelAt (40, 3).getAlpha(), 64);
    EXPECT_LT (atMaximum.getPixelAt (40, 7).getAlpha(), 128);

    // The black outline (0, 4.4, 95, 11 / 3) runs into the free margin, ending at x 95.
    auto outlineTop = atMinimum.getPixelAt (50, 4);
    EXPECT_GT (outlineTop.getAlpha(), 200);
    EXPECT_LT (outlineTop.getBrightness(), 0.1f);
    EXPECT_GT (atMinimum.getPixelAt (94, 6).getAlpha(), 100);
    EXPECT_EQ (atMinimum.getPixelAt (97, 6).getAlpha(), 0);
}

TEST_F (LinearSliderTest, HorizontalSliderJumpsToTheClick)
{
    HorizontalSlider slider (processor.state, unitId);
    slider.setSize (100, 11);

    click (slider, { 17.0f, 5.0f });
    EXPECT_NEAR (processor.get (unitId), 0.2f, 1.0e-6f);
    click (slider, { 95.0f, 5.0f });
    EXPECT_EQ (processor.get (unitId), 1.0f);
}

// A 2-pixel line across the full width, with a 15-pixel tag centred on it; 8-pixel margins keep the tag inside.
TEST_P (ThresholdSliderLine, LineAndTagFollowTheValue)
{
    const auto& c = GetParam();
    ThresholdSlider slider (processor.state, unitId);
    slider.setSize (237, c.height);
    processor.set (unitId, c.value);
    auto image = paint (slider);

    for (int x : { 0, 30, 200, 236 })
    {
        EXPECT_EQ (firstInkedRow (image, x), c.topRow) << x;
        EXPECT_TRUE (near (image.getPixelAt (x, c.topRow + 1), accent)) << x;
        EXPECT_EQ (image.getPixelAt (x, c.topRow + 2).getAlpha(), 0) << x;
    }

    // The tag spans 0.375 w - 2 to 0.625 w - 2 and half its height either side of the line; nothing else is drawn.
    juce::Rectangle<int> tag (86, c.topRow - 8, 61, 17);
    EXPECT_EQ (inkedPixelsOutside (image, tag.getUnion ({ 0, c.topRow, 237, 2 })), 0);
    EXPECT_TRUE (near (image.getPixelAt (100, c.topRow - 6), accent));

    int white = 0;

    for (int y = tag.getY(); y < tag.getBottom(); ++y)
        for (int x = tag.getX(); x < tag.getRight(); ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.95f ? 1 : 0;

    EXPECT_GT (white, 20) << "the white \"Threshold\" text";
}

INSTANTIATE_TEST_SUITE_P (Sizes, ThresholdSliderLine,
    testing::Values (PositionCase { "minimum", 100, 0.0f, 92 }, PositionCase { "maximum", 100, 1.0f, 8 },
        PositionCase { "middle", 100, 0.5f, 50 },
        // Over the analyser the line is 198 pixels tall.
        PositionCase { "editorMinimum", 198, 0.0f, 190 },
        PositionCase { "editorMaximum", 198, 1.0f, 8 }),
    positionCaseName);

namespace
{
    // A backdrop that a line left behind would show on, and that notes what its children ask it to repaint, as its
    // window would note it until its next paint. In a window, as the framework repaints only what is showing.
    struct RepaintRecordingBackdrop : public juce::Component
    {
        struct Recorder : public juce::CachedComponentImage
        {
            explicit Recorder (juce::Component& backdrop)
                : owner (backdrop)
            {
            }
            void paint (juce::Graphics&) override {}
            bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
            bool invalidate (const juce::Rectangle<int>& area) override
            {
                areas.add (area);
                return false;
            }
            void releaseResources() override {}

            juce::Component& owner;
            juce::RectangleList<int> areas;
        };

        RepaintRecordingBackdrop() { setCachedComponentImage (recorder); }

        void paint (juce::Graphics& g) override
        {
            g.setGradientFill ({ juce::Colours::darkblue, 0.0f, 0.0f, juce::Colours::darkgreen, 0.0f, (float) getHeight(), false });
            g.fillAll();
        }

        // Paints only what was asked for since the last call over the picture that was on show, as a window does.
        void paintRepaintedAreas (juce::Image& shown)
        {
            juce::Graphics g (shown);
            g.reduceClipRegion (recorder->areas);
            paintEntireComponent (g, true);
            recorder->areas.clear();
        }

        Recorder* recorder = new Recorder (*this);
    };
} // namespace

// The line repaints only the rows it leaves and enters, which must leave nothing of it behind wherever it goes,
// whatever moves it: a value, a new scale under it, new bounds.
TEST_F (LinearSliderTest, ThresholdLineRepaintsLeaveNothingBehind)
{
    ASSERT_TRUE (openTestDisplay()) << "needs a display: run under xvfb-run";
    RepaintRecordingBackdrop backdrop;
    backdrop.setSize (280, 240);
    backdrop.addToDesktop (0);
    backdrop.setVisible (true);
    ThresholdSlider slider (processor.state, unitId);
    backdrop.addAndMakeVisible (slider);
    slider.setBounds (20, 30, 237, 198);
    auto shown = paint (backdrop);
    backdrop.recorder->areas.clear();

    const auto expectShownAsPainted = [&] (const char* step) {
        SCOPED_TRACE (step);
        backdrop.paintRepaintedAreas (shown);
        EXPECT_TRUE (samePixels (shown, paint (backdrop)));
    };

    processor.set (unitId, 0.52f);
    EXPECT_LT (backdrop.recorder->areas.getBounds().getHeight(), slider.getHeight() / 2) << "only the rows it moved over";
    expectShownAsPainted ("a small step");

    for (const auto value : { 1.0f, 0.0f, 0.3f, 0.31f })
    {
        processor.set (unitId, value);
        expectShownAsPainted ("a value");
    }

    processor.set (unitId, 0.9f);
    processor.set (unitId, 0.1f);
    expectShownAsPainted ("two values before a paint");

    slider.setDecibelScale (DecibelScale::through (0.0f, 20.0f, -48.0f, 170.0f));
    expectShownAsPainted ("a new scale");

    slider.setBounds (10, 10, 237, 150);
    expectShownAsPainted ("new bounds");
    processor.set (unitId, 0.7f);
    expectShownAsPainted ("a value at the new bounds");

    slider.setVisible (false);
    processor.set (unitId, 0.2f);
    expectShownAsPainted ("hidden");
    slider.setVisible (true);
    expectShownAsPainted ("shown again after a move");
}

TEST_F (LinearSliderTest, ThresholdTagAtTheTopStaysInside)
{
    ThresholdSlider slider (processor.state, unitId);
    slider.setSize (237, 100);
    processor.set (unitId, 1.0f);
    auto image = paint (slider);

    // At the maximum the tag spans y 0.5 to 15.5: half-covered first and last rows.
    EXPECT_GT (image.getPixelAt (100, 0).getAlpha(), 60);
    EXPECT_LT (image.getPixelAt (100, 0).getAlpha(), 200);
    EXPECT_GT (image.getPixelAt (100, 15).getAlpha(), 60);
    EXPECT_EQ (image.getPixelAt (100, 16).getAlpha(), 0);
}

TEST_F (LinearSliderTest, ThresholdSliderWithoutRoomHasNoTravel)
{
    ThresholdSlider slider (processor.state, unitId);
    slider.setSize (237, 16);

    for (auto value : { 0.0f, 1.0f })
    {
        processor.set (unitId, value);
        EXPECT_EQ (firstInkedRow (paint (slider), 0), 8) << value;
    }

    // Laid over a decibel scale too.
    slider.setDecibelScale (DecibelScale::through (0.0f, 8.0f, -48.0f, 100.0f));

    for (auto value : { 0.0f, 0.5f, 1.0f })
    {
        processor.set (unitId, value);
        EXPECT_EQ (firstInkedRow (paint (slider), 0), 8) << value;
    }
}

TEST_F (LinearSliderTest, ThresholdSliderJumpsToTheClickWithOrWithoutCtrl)
{
    ThresholdSlider slider (processor.state, unitId);
    slider.setSize (237, 100);

    click (slider, { 20.0f, 50.0f });
    EXPECT_NEAR (processor.get (unitId), 0.5f, 1.0e-6f);
    click (slider, { 20.0f, 71.0f }, ctrlLeftButton);
    EXPECT_NEAR (processor.get (unitId), 0.25f, 1.0e-6f);
}

// Over the 300 x 6 level meter: a 2-pixel marker whose left edge runs from x 0 to x 300, where the clip hides it.
TEST_F (LinearSliderTest, HorizontalThresholdMarkerFollowsTheValue)
{
    HorizontalThresholdSlider slider (processor.state, unitId);
    slider.setSize (300, 6);

    for (auto [value, column] : { std::pair { 0.0f, 0 }, std::pair { 0.5f, 150 }, std::pair { 0.25f, 75 } })
    {
        processor.set (unitId, value);
        auto image = paint (slider);

        for (int y = 0; y < 6; ++y)
        {
            EXPECT_EQ (firstInkedColumn (image, y), column) << value;
            EXPECT_TRUE (near (image.getPixelAt (column + 1, y), accent)) << value;
            EXPECT_EQ (image.getPixelAt (column + 2, y).getAlpha(), 0) << value;
        }
    }

    processor.set (unitId, 1.0f);
    EXPECT_EQ (inkedPixelsOutside (paint (slider), {}), 0);
}

TEST_F (LinearSliderTest, HorizontalThresholdSliderJumpsToTheClick)
{
    HorizontalThresholdSlider slider (processor.state, unitId);
    slider.setSize (300, 6);

    click (slider, { 75.0f, 3.0f });
    EXPECT_NEAR (processor.get (unitId), 0.25f, 1.0e-6f);
}

// All four controls bound to one threshold move together, whichever of them is dragged.
TEST_F (LinearSliderTest, ThresholdControlsShareTheirParameter)
{
    const auto thresholdId = ParameterIds::section (ParameterIds::midPrefix, ParameterIds::threshSuffix);
    ThresholdSlider line (processor.state, thresholdId);
    HorizontalThresholdSlider marker (processor.state, thresholdId);
    line.setSize (237, 198);
    marker.setSize (300, 6);

    // The parameter follows the click at once; the other control at the editor's next tick.
    click (marker, { 150.0f, 3.0f });
    EXPECT_NEAR (processor.get (thresholdId), 0.55f, 1.0e-6f);
    PolledAttachment::refreshAll (processor.state);
    EXPECT_NEAR (line.getValue(), 0.55, 1.0e-6);

    click (line, { 100.0f, 8.0f });
    EXPECT_EQ (processor.get (thresholdId), 1.0f);
    PolledAttachment::refreshAll (processor.state);
    EXPECT_EQ (marker.getValue(), 1.0);
}
