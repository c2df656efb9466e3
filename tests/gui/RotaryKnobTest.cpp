/*
 * Paints a RotaryKnob off screen and compares it with an image built independently from the same
 * embedded filmstrip. Each row of the case table names a knob type, a parameter, a value and the
 * frame that value must select; the parameterised test places the knob, sets the parameter,
 * paints, and checks that the expected frame matches and its neighbours do not. Two further tests
 * look at the printed text's colour and position in the raw pixels, and at values passing both
 * ways between knob and parameter.
 */
#include "ControlTestSupport.h"
#include "gui/RotaryKnob.h"
#include "support/ImageProbes.h"

#include <BinaryData.h>

using namespace controls;
using namespace imageprobes;

namespace
{
    struct KnobType
    {
        int type;
        // Points at PNG bytes embedded in the test binary, so copies of this struct own nothing.
        const char* filmstripData;
        int filmstripSize;
        // Used only to keep the neighbour check inside the strip: valid frame indices run from 0
        // to frames - 1.
        int frames;
        // Where the limiter section puts a knob of this type.
        float x, y, w, h;
    };

    const KnobType bigKnob { RotaryKnob::bigType, BinaryData::big_corvan_png, BinaryData::big_corvan_pngSize, 61, 0.0195f, 0.16f, 0.065f, 0.225f };
    const KnobType mediumKnob { RotaryKnob::mediumType, BinaryData::medium_corvan_png, BinaryData::medium_corvan_pngSize, 128, 0.013f, 0.717f, 0.052f,
        0.18f };
    const KnobType dryWetKnob { RotaryKnob::dryWetType, BinaryData::Analog_Slider_128_png, BinaryData::Analog_Slider_128_pngSize, 128, 0.9034f, 0.75f,
        0.063f, 0.2f };

    // MediumKnobPrintsItsValueInGreenOverTheFace spells out the same red, green and blue as 0x78,
    // 0xc8 and 0x96, so a change here must be made there too.
    const juce::Colour valueTextColour { 0xff78c896 };

    juce::String sectionParameter (const char* suffix)
    {
        return ParameterIds::section (ParameterIds::stereoPrefix, suffix);
    }

    struct KnobCase
    {
        // Also becomes the suffix of the GoogleTest name, so it must be unique in the table and
        // hold only letters, digits and underscores.
        const char* name;
        KnobType knob;
        juce::String parameterId;
        // In the parameter's own units, not normalised: 50.0f is 50 ms on an attack knob.
        float value;
        int frame;
        // What a medium knob prints over its frame.
        const char* text;
    };

    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // KnobCase; without it a failing case would be printed as raw bytes.
    void PrintTo (const KnobCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    // What the knob must show: the frame stretched over the knob's box and, on a medium knob, its value text.
    juce::Image expectedKnob (const KnobCase& c, juce::Rectangle<int> box, int frame)
    {
        auto filmstrip = juce::ImageCache::getFromMemory (c.knob.filmstripData, c.knob.filmstripSize);
        // Frames are squares stacked from top to bottom, so the strip's width is also the height
        // of one frame, and frame 64 starts at row 64 * side.
        auto side = filmstrip.getWidth();

        // Cleared to transparent first, so pixels the frame leaves uncovered have a defined value
        // in the comparison.
        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.drawImage (filmstrip, 0, 0, box.getWidth(), box.getHeight(), 0, frame * side, side, side);

        // Other knob types print nothing, so their text in the table stays empty and is never
        // drawn.
        if (c.knob.type == RotaryKnob::mediumType)
        {
            g.setColour (valueTextColour);
            g.setFont (juce::Font().withHeight (0.21f * (float) box.getHeight()));
            g.drawFittedText (c.text, box.withZeroOrigin(), juce::Justification::centred, 1, 0.0f);
        }

        return image;
    }

    class RotaryKnobFrames : public testing::TestWithParam<KnobCase>
    {
    protected:
        // Built afresh for each case, and outlives the knob in the test body, which is attached to
        // its state.
        ParameterStateProcessor processor;
    };
} // namespace

TEST_P (RotaryKnobFrames, ShowTheFrameOfTheValueAtTheEditorSize)
{
    const auto& c = GetParam();
    RotaryKnob knob (processor.state, c.parameterId, c.knob.type);
    placeInParent (knob, sectionBounds, c.knob.x, c.knob.y, c.knob.w, c.knob.h);
    // Set after the knob is built, so the painted frame also proves that the knob takes up later
    // changes.
    processor.set (c.parameterId, c.value);

    auto shown = paint (knob);
    EXPECT_TRUE (samePixels (shown, expectedKnob (c, knob.getLocalBounds(), c.frame)))
        << "expected frame " << c.frame << " and text \"" << c.text << "\"";

    // Neighbouring frames differ even at this size, so the frame is told apart.
    for (auto neighbour : { c.frame - 1, c.frame + 1 })
    {
        // The ends have one neighbour only: frame 0 is compared with 1, and frame 60 of 61 with
        // 59.
        if (neighbour >= 0 && neighbour < c.knob.frames)
        {
            // The neighbour is drawn with the same text, so on a medium knob any difference comes
            // from the frame and not from the digits.
            EXPECT_FALSE (samePixels (shown, expectedKnob (c, knob.getLocalBounds(), neighbour))) << neighbour;
        }
    }
}

// Frames count from 0 at the minimum; big knobs have 61, the others 128. Any value above the minimum leaves the first
// frame, as the index is rounded up; an attack or release knob at 50 ms sits at mid-travel.
INSTANTIATE_TEST_SUITE_P (
    Knobs, RotaryKnobFrames,
    testing::Values (KnobCase { "thresholdAtMinimum", bigKnob, sectionParameter ("Thresh"), 0.1f, 0, "" },
        KnobCase { "thresholdJustAboveMinimum", bigKnob, sectionParameter ("Thresh"), 0.11f, 1, "" },
        KnobCase { "thresholdAtMaximum", bigKnob, sectionParameter ("Thresh"), 1.0f, 60, "" },
        KnobCase { "ceilingAtMinimum", bigKnob, sectionParameter ("Ceiling"), 0.031622775f, 0, "" },
        KnobCase { "ceilingAtMaximum", bigKnob, sectionParameter ("Ceiling"), 1.0f, 60, "" },
        KnobCase { "attackAtMinimum", mediumKnob, sectionParameter ("Attack"), 0.1f, 0, "0.1" },
        KnobCase { "attackAtFiftyMilliseconds", mediumKnob, sectionParameter ("Attack"), 50.0f, 64, "50" },
        KnobCase { "releaseAtMaximum", mediumKnob, sectionParameter ("Release"), 1000.0f, 127, "1000" },
        KnobCase { "mediumJustAboveMinimum", mediumKnob, unitId, 0.001f, 1, "0" },
        KnobCase { "widthRoundsItsText", mediumKnob, sectionParameter ("Width"), 0.55f, 70, "0.6" },
        KnobCase { "textWithOneDecimal", mediumKnob, wideId, 12.34f, 2, "12.3" },
        KnobCase { "textWithoutTrailingZero", mediumKnob, wideId, 100.0f, 13, "100" },
        KnobCase { "dryWetAtMinimum", dryWetKnob, sectionParameter ("DryWet"), 0.0f, 0, "" },
        KnobCase { "dryWetJustAboveMinimum", dryWetKnob, sectionParameter ("DryWet"), 0.001f, 1, "" },
        KnobCase { "dryWetAtMaximum", dryWetKnob, sectionParameter ("DryWet"), 1.0f, 127, "" }),
    [] (const testing::TestParamInfo<KnobCase>& knobCase) { return std::string (knobCase.param.name); });

// Works without expectedKnob, so a mistake shared by the knob and that helper would still show up
// here.
TEST (RotaryKnob, MediumKnobPrintsItsValueInGreenOverTheFace)
{
    ParameterStateProcessor processor;
    RotaryKnob knob (processor.state, sectionParameter ("Attack"), RotaryKnob::mediumType);
    placeInParent (knob, sectionBounds, mediumKnob.x, mediumKnob.y, mediumKnob.w, mediumKnob.h);
    processor.set (sectionParameter ("Attack"), 50.0f);

    auto image = paint (knob);
    int green = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto pixel = image.getPixelAt (x, y);

            // Each channel may be off by up to 11 to allow for blending at the glyph edges: red,
            // 120 in decimal, passes from 109 to 131.
            if (std::abs (pixel.getRed() - 0x78) < 12 && std::abs (pixel.getGreen() - 0xc8) < 12
                && std::abs (pixel.getBlue() - 0x96) < 12)
            {
                ++green;
                // The text sits in the middle of the knob, at a fifth of its height.
                EXPECT_NEAR (x, image.getWidth() / 2, image.getWidth() / 5);
                // In an image 40 pixels high, matching rows must lie from 15 to 25.
                EXPECT_NEAR (y, image.getHeight() / 2, image.getHeight() / 8);
            }
        }

    // The position checks run only on matching pixels, so a knob with no text at all would pass
    // without this count.
    EXPECT_GT (green, 5);
}

TEST (RotaryKnob, FollowsTheParameterAndDrivesIt)
{
    ParameterStateProcessor processor;
    RotaryKnob knob (processor.state, sectionParameter ("Release"), RotaryKnob::mediumType);

    processor.set (sectionParameter ("Release"), 250.0f);
    EXPECT_NEAR (knob.getValue(), 250.0, 1.0e-4);
    // The slider's text carries a fixed decimal and the unit, unlike the bare number painted on
    // the knob's face.
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "250.0 ms");

    // Synchronous notification calls the listeners before setValue returns, so the parameter can
    // be read on the next line without running the message loop.
    knob.setValue (12.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.get (sectionParameter ("Release")), 12.3f);
}
