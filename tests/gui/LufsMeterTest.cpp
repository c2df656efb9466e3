/*
 * Checks the loudness meter from the outside: the tests store a loudness, paint the component into
 * an image and compare pixels, or press its button and look at the reset flag. The meter is built
 * from two atomics, one it displays and one it raises. The fixture owns those atomics itself,
 * while the last test takes them from a real processor, so loudness flows from processed audio to
 * the picture and the reset request flows back. The expected read-out is drawn here a second time,
 * so it has to follow the meter's font, colours and layout.
 */
#include "MeterProbes.h"
#include "gui/LufsMeter.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

using namespace imageprobes;
using namespace meterprobes;

namespace
{
    // Literal copies of what the meter should paint, so a colour change there fails these tests
    // until the values here follow.
    const juce::Colour box { 0xff2e303c };
    const juce::Colour readOutColour { 0xfffa9673 };
    const juce::Colour buttonFace { 0xff424450 };

    // The read-out's band: the top half of the box.
    juce::Rectangle<int> textBand (const juce::Component& meter)
    {
        // Integer division drops the odd row: a meter 45 high gives a band of rows 0 to 21.
        return { 0, 0, meter.getWidth(), meter.getHeight() / 2 };
    }

    // The box with the given text drawn as the read-out draws it, to compare the meter's band against.
    juce::Image expectedReadOut (const juce::String& text, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // The box goes down first because glyph edges blend with whatever lies beneath them, and
        // the comparison is exact.
        g.setColour (box);
        g.fillRoundedRectangle (image.getBounds().toFloat(), 5.0f);
        g.setColour (readOutColour);
        g.setFont (juce::Font (15.0f));
        g.drawText (text, juce::Rectangle<int> (0, 0, width, height / 2).toFloat(), juce::Justification::centredBottom, true);
        return image;
    }

    bool bandsMatch (const juce::Image& painted, const juce::Image& expected, juce::Rectangle<int> band)
    {
        // There is no tolerance, and the first difference ends the search. An empty band would
        // match anything.
        for (int y = band.getY(); y < band.getBottom(); ++y)
            for (int x = band.getX(); x < band.getRight(); ++x)
                if (painted.getPixelAt (x, y) != expected.getPixelAt (x, y))
                    return false;

        return true;
    }

    // The box of pixels drawn in the read-out's colour rather than the box's.
    juce::Rectangle<int> inkBounds (const juce::Image& image)
    {
        juce::Rectangle<int> ink;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isNear (image.getPixelAt (x, y), readOutColour, 40))
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink;
    }

    // Null when the point is outside the meter or lands on something that is not a button, such as
    // the bare meter itself, so callers assert before using the result.
    juce::Button* buttonAt (juce::Component& meter, juce::Point<int> point)
    {
        return dynamic_cast<juce::Button*> (meter.getComponentAt (point));
    }

    // Where the Reset button sits: the middle of the box's lower part.
    juce::Point<int> resetPoint (const juce::Component& meter)
    {
        return { meter.getWidth() / 2, meter.getHeight() * 3 / 4 };
    }

    // Calls the mouse handlers directly, so no window or message loop is needed to deliver the
    // events. The press must come before the release, because a juce::Button by default fires on
    // release and only if it was down.
    void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);

        target.mouseDown ({ source, centre, pressed, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
            &target, &target, now, centre, now, 1, false });
        target.mouseUp ({ source, centre, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
            &target, &target, now, centre, now, 1, false });
    }

    class LufsMeterTest : public ::testing::Test
    {
    protected:
        LufsMeterTest()
        {
            // The bounds come to 125 x 45 pixels at the origin. Without setVisible, getComponentAt
            // would return null and buttonAt would find no button.
            meter.setBounds (lufsMeterBounds.withZeroOrigin());
            meter.setVisible (true);
        }

        std::atomic<float> loudness { 0.0f };
        std::atomic<bool> resetRequested { false };
        // Declared after the atomics it is built from, so it is constructed later and destroyed
        // earlier than they are.
        LufsMeter meter { loudness, resetRequested };
    };
} // namespace

TEST_F (LufsMeterTest, ShowsTheReadOutWithOneDecimalPlace)
{
    struct Case
    {
        float loudness;
        const char* shown;
        const char* notShown;
    };

    // Before the first batch, a typical programme level, and the analyser's floor after a reset or in silence.
    for (auto c : { Case { 0.0f, "0.0 LUFS", "0 LUFS" }, Case { -23.456f, "-23.5 LUFS", "-23.4 LUFS" },
             Case { -300.0f, "-300.0 LUFS", "-300 LUFS" } })
    {
        SCOPED_TRACE (c.shown);
        loudness.store (c.loudness);
        auto image = paint (meter);

        // Only the top band is compared, since the expected picture has no button.
        EXPECT_TRUE (bandsMatch (image, expectedReadOut (c.shown, meter.getWidth(), meter.getHeight()), textBand (meter)));
        // The near miss proves that the comparison can fail: -23.456 has to round to -23.5, and
        // text cut off at -23.4 must not pass.
        EXPECT_FALSE (bandsMatch (image, expectedReadOut (c.notShown, meter.getWidth(), meter.getHeight()), textBand (meter)));
    }
}

TEST_F (LufsMeterTest, ReadOutSitsCentredAtTheBottomOfTheTopHalf)
{
    loudness.store (-23.456f);
    auto image = paint (meter);
    auto ink = inkBounds (image);

    ASSERT_FALSE (ink.isEmpty());
    // At a height of 45 the ink must end between 17 and 22. The search covers the whole image, so
    // ink of this colour in the lower half would break the upper limit.
    EXPECT_LE (ink.getBottom(), meter.getHeight() / 2);
    EXPECT_GE (ink.getBottom(), meter.getHeight() / 2 - 5);
    EXPECT_NEAR (ink.getCentreX(), meter.getWidth() / 2, 2);

    // Dark box everywhere else, with rounded corners.
    EXPECT_TRUE (isNear (image.getPixelAt (3, meter.getHeight() / 2 + 2), box));
    EXPECT_TRUE (isNear (image.getPixelAt (meter.getWidth() - 4, meter.getHeight() - 4), box));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128);
}

TEST_F (LufsMeterTest, ResetButtonCoversTheMiddleOfTheLowerPart)
{
    // For 125 x 45 this puts the left edge at 31.25, rounded to 31, and the top at 27.
    const auto expected = placed (meter.getWidth(), meter.getHeight(), { 0.25f, 0.6f, 0.5f, 0.3f });
    auto* button = buttonAt (meter, expected.getCentre());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), expected);
    EXPECT_EQ (button->getButtonText(), "Reset");
    EXPECT_EQ (button->getTooltip(), "Reset");

    EXPECT_EQ (buttonAt (meter, { meter.getWidth() / 2, meter.getHeight() / 4 }), nullptr);

    // The editor's flat button face, drawn by the meter's own look-and-feel.
    auto image = paint (meter);
    EXPECT_TRUE (isNear (image.getPixelAt (expected.getX() + 3, expected.getY() + 2), buttonFace))
        << image.getPixelAt (expected.getX() + 3, expected.getY() + 2).toDisplayString (true);
}

TEST_F (LufsMeterTest, ClickingResetRaisesTheRequest)
{
    auto* button = buttonAt (meter, resetPoint (meter));
    ASSERT_NE (button, nullptr);

    click (*button);
    EXPECT_TRUE (resetRequested.load());

    // The audio thread clears it when it serves the request; the next click raises it again.
    resetRequested.store (false);
    // A flag that followed a toggle state would go back to false here.
    click (*button);
    EXPECT_TRUE (resetRequested.load());
}

TEST (LufsMeterOnAProcessor, ShowsSilenceUntilTheFirstBatchThenTheBatchLoudnessAndResetReachesTheAnalyser)
{
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 1024);

    LufsMeter meter (processor.currentLoudness, processor.loudnessMeter.resetRequested);
    meter.setBounds (lufsMeterBounds.withZeroOrigin());
    meter.setVisible (true);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 1024);
    auto processBatch = [&] (float amplitude) {
        // Runs the number of blocks that makes up one batch, so a new loudness is due at the end.
        // The block is refilled in every round, as processBlock works in place on the same buffer.
        for (int i = 0; i < PluginProcessor::blocksPerLoudnessBatch; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < block.getNumSamples(); ++n)
                    block.setSample (ch, n, amplitude * std::sin (0.1f * (float) n));

            processor.processBlock (block, midi);
        }
    };

    // Reads the processor's value at the time of the call, so the test needs no fixed figure for
    // the loudness of the sine.
    const auto shown = [&] { return juce::String (processor.currentLoudness.load(), 1) + " LUFS"; };
    const auto band = textBand (meter);
    const auto silenceReadOut = expectedReadOut ("-300.0 LUFS", meter.getWidth(), meter.getHeight());

    // Before anything is measured it shows what silence shows, never a full-scale 0.0.
    EXPECT_TRUE (bandsMatch (paint (meter), silenceReadOut, band));

    processBatch (0.1f);
    // Makes sure the batch was published; otherwise the next comparison could pass on the starting
    // value.
    ASSERT_NE (processor.currentLoudness.load(), LoudnessAnalyzer::noMeasurement);
    EXPECT_TRUE (bandsMatch (paint (meter), expectedReadOut (shown(), meter.getWidth(), meter.getHeight()), band));

    auto* resetButton = buttonAt (meter, resetPoint (meter));
    ASSERT_NE (resetButton, nullptr);
    click (*resetButton);
    EXPECT_TRUE (processor.loudnessMeter.resetRequested.load());

    // The click only set the flag; processing serves and clears it. This batch is silent, so
    // loudness kept from the 0.1 batch would show as something other than -300.0.
    processBatch (0.0f);
    EXPECT_FALSE (processor.loudnessMeter.resetRequested.load());
    EXPECT_EQ (shown(), "-300.0 LUFS");
    EXPECT_TRUE (bandsMatch (paint (meter), silenceReadOut, band));
}
