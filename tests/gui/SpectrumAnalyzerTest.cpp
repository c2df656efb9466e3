#include "gui/CustomLookAndFeel.h"
#include "gui/SpectrumAnalyzer.h"

#include "SpectrumTestSupport.h"
#include "support/TestDisplay.h"
#include "support/TestSignals.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <functional>

using namespace spectrum_test;

namespace
{
    const juce::Colour inputColour { 0xff6f737b };
    const juce::Colour outputColour { 0xffe79e79 };

    // In the editor, at scale 1: the analyser's size, where its traces lie and where the clip ends.
    constexpr int analyserWidth = 238, analyserHeight = 186;
    constexpr int zeroDecibelY = 25, floorY = 173;
    constexpr int clipLeft = 49, clipRight = 202, clipTop = 16, clipBottom = 180;

    // Bins whose peaks lie at these columns of the analyser at 48 kHz.
    constexpr int outputToneBin = 43, outputToneX = 45 + 91; // 1008 Hz
    constexpr int inputToneBin = 301, inputToneX = 45 + 136; // 7055 Hz

    // Ticks of the analyser's timer in a quarter of a second.
    constexpr int quarterSecondOfTicks = 15;

    bool isDrawn (juce::Colour pixel) { return pixel.getAlpha() > 40; }

    int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    bool isNear (juce::Colour actual, juce::Colour expected) { return distance (actual, expected) < 24; }

    // The topmost drawn pixel of a column, or -1.
    int topOfTrace (const juce::Image& image, int x)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (isDrawn (image.getPixelAt (x, y)))
                return y;

        return -1;
    }

    class SpectrumAnalyzerTest : public testing::Test
    {
    protected:
        SpectrumAnalyzerTest()
        {
            inputFifo.prepare (fftSize);
            outputFifo.prepare (fftSize);
            analyser.setSize (analyserWidth, analyserHeight);
        }

        // Whole blocks of a tone into each queue; one sample more hands the last one over.
        void pushTones (int blocks, float inputAmplitude, float outputAmplitude)
        {
            for (int i = 0; i < blocks * fftSize + 1; ++i, ++samplesPushed)
            {
                inputFifo.pushSample (testsignals::binCentredSine (fftSize, inputToneBin, inputAmplitude, samplesPushed));
                outputFifo.pushSample (testsignals::binCentredSine (fftSize, outputToneBin, outputAmplitude, samplesPushed));
            }
        }

        // Showing needs a window on a display; the tests run under a virtual one.
        void putOnDesktop()
        {
            ASSERT_TRUE (openTestDisplay()) << "needs a display: run under xvfb-run";
            analyser.addToDesktop (0);
            analyser.setVisible (true);
            ASSERT_TRUE (analyser.isShowing());
        }

        juce::Image render() { return analyser.createComponentSnapshot (analyser.getLocalBounds(), false, 1.0f); }

        SampleBlockFifo inputFifo, outputFifo;
        std::atomic<double> sampleRate { 48000.0 };
        SpectrumAnalyzer analyser { inputFifo, outputFifo, sampleRate };
        int samplesPushed = 0;
    };
} // namespace

TEST_F (SpectrumAnalyzerTest, PlotAndTraceAreasAtTheEditorsSize)
{
    EXPECT_EQ (analyser.getPlotArea(), juce::Rectangle<int> (45, 12, 161, 172));
    EXPECT_EQ (analyser.getTraceArea(), juce::Rectangle<int> (45, 16, 161, 164));

    // Margins wider than the analyser leave empty areas, never negative ones.
    analyser.setSize (30, 10);
    EXPECT_TRUE (analyser.getPlotArea().isEmpty());
    EXPECT_TRUE (analyser.getTraceArea().isEmpty());
    EXPECT_GE (analyser.getTraceArea().getWidth(), 0);
    EXPECT_GE (analyser.getTraceArea().getHeight(), 0);
}

// The scale that controls laid over the analyser share: where the traces put 0 dB and the floor, and the artwork's
// grid lines every 12 dB between them.
TEST_F (SpectrumAnalyzerTest, DecibelScaleIsWhereTheTracesPutEachLevel)
{
    const auto scale = analyser.getDecibelScale();
    EXPECT_FLOAT_EQ (scale.positionOf (0.0f), (float) zeroDecibelY);
    EXPECT_FLOAT_EQ (scale.positionOf (-48.0f), (float) floorY);
    EXPECT_FLOAT_EQ (scale.positionOf (-12.0f), (float) zeroDecibelY + 37.0f);
    EXPECT_FLOAT_EQ (scale.decibelsAt ((float) zeroDecibelY + 74.0f), -24.0f);
}

TEST_F (SpectrumAnalyzerTest, HiddenAnalyserLeavesTheBlocksWaitingUntilItsFirstShowingTick)
{
    pushTones (30, 1.0f, 1.0f);
    ASSERT_EQ (inputFifo.getNumCompleteBlocksAvailable(), 29) << "a full queue drops the newest block";
    ASSERT_EQ (outputFifo.getNumCompleteBlocksAvailable(), 29);

    // Not showing, so nothing is taken: visible but in no window; in a window but hidden; visible itself, in a
    // window, but inside a hidden panel.
    const auto expectAllWaiting = [this] {
        analyser.timerCallback();
        EXPECT_EQ (inputFifo.getNumCompleteBlocksAvailable(), 29);
        EXPECT_EQ (outputFifo.getNumCompleteBlocksAvailable(), 29);
    };

    expectAllWaiting();
    putOnDesktop();
    analyser.setVisible (false);
    expectAllWaiting();
    analyser.removeFromDesktop();

    juce::Component panel;
    panel.setSize (analyserWidth, analyserHeight);
    panel.addChildComponent (analyser);
    panel.addToDesktop (0);
    analyser.setVisible (true);
    ASSERT_TRUE (analyser.isVisible());
    expectAllWaiting();
    EXPECT_EQ (topOfTrace (render(), outputToneX), -1) << "nothing drawn yet";

    panel.setVisible (true);
    ASSERT_TRUE (analyser.isShowing());
    analyser.timerCallback();
    EXPECT_EQ (inputFifo.getNumCompleteBlocksAvailable(), 0);
    EXPECT_EQ (outputFifo.getNumCompleteBlocksAvailable(), 0);

    // 29 blocks are more than the 14 a full-scale tone needs to climb from the floor.
    const auto image = render();
    EXPECT_NEAR (topOfTrace (image, outputToneX), zeroDecibelY, 10);
    EXPECT_NEAR (topOfTrace (image, inputToneX), zeroDecibelY, 10);
}

// Each way out of sight stops the analyser taking blocks, and coming back into sight starts it again: a hidden
// analyser and a closed window at the next tick, a minimised window within a quarter of a second.
TEST_F (SpectrumAnalyzerTest, TakesBlocksAgainOnceBackInSight)
{
    putOnDesktop();

    const auto blocksAreTakenWithin = [this] (int ticks) {
        pushTones (2, 1.0f, 1.0f);

        for (int tick = 0; tick < ticks; ++tick)
        {
            analyser.timerCallback();

            if (inputFifo.getNumCompleteBlocksAvailable() == 0 && outputFifo.getNumCompleteBlocksAvailable() == 0)
                return true;
        }

        return false;
    };

    struct Way
    {
        const char* name;
        std::function<void (bool inSight)> put;
        int ticksToTakeNote;
    };

    const Way ways[] = {
        { "hidden", [this] (bool inSight) { analyser.setVisible (inSight); }, 1 },
        { "window closed", [this] (bool inSight) { inSight ? analyser.addToDesktop (0) : analyser.removeFromDesktop(); }, 1 },
        { "window minimised", [this] (bool inSight) { ASSERT_TRUE (setWindowMinimised (analyser.getWindowHandle(), ! inSight)); }, quarterSecondOfTicks },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        ASSERT_TRUE (blocksAreTakenWithin (1));

        way.put (false);
        ASSERT_FALSE (analyser.isShowing());
        // What comes before it takes note may still be taken; from then on the blocks wait.
        for (int tick = 0; tick < way.ticksToTakeNote; ++tick)
            analyser.timerCallback();

        EXPECT_FALSE (blocksAreTakenWithin (4 * quarterSecondOfTicks));

        way.put (true);
        ASSERT_TRUE (analyser.isShowing());
        EXPECT_TRUE (blocksAreTakenWithin (way.ticksToTakeNote));
    }
}

TEST_F (SpectrumAnalyzerTest, DrawsTheInputTraceThenTheOutputTraceInsideTheClip)
{
    putOnDesktop();
    pushTones (20, 1.0f, 1.0f);
    analyser.timerCallback();
    const auto image = render();

    // Each tone's peak, in its trace's colour, near 0 dB.
    const auto outputPeak = topOfTrace (image, outputToneX);
    EXPECT_NEAR (outputPeak, zeroDecibelY, 10);
    EXPECT_TRUE (isNear (image.getPixelAt (outputToneX, outputPeak + 1), outputColour))
        << image.getPixelAt (outputToneX, outputPeak + 1).toDisplayString (true);

    const auto inputPeak = topOfTrace (image, inputToneX);
    EXPECT_NEAR (inputPeak, zeroDecibelY, 10);
    EXPECT_TRUE (isNear (image.getPixelAt (inputToneX, inputPeak + 1), inputColour))
        << image.getPixelAt (inputToneX, inputPeak + 1).toDisplayString (true);

    // Away from both tones both traces lie on the floor, the output over the input.
    for (int x : { clipLeft + 1, 110, clipRight - 1 })
    {
        SCOPED_TRACE (testing::Message() << "x " << x);
        EXPECT_EQ (topOfTrace (image, x), floorY - 1);
        const auto pixel = image.getPixelAt (x, floorY - 1);
        EXPECT_LT (distance (pixel, outputColour), distance (pixel, inputColour)) << pixel.toDisplayString (true);
    }

    // Nothing outside the clip.
    for (int y = 0; y < analyserHeight; ++y)
    {
        for (int x = 0; x < analyserWidth; ++x)
        {
            const auto inside = x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom;

            if (! inside)
            {
                ASSERT_FALSE (isDrawn (image.getPixelAt (x, y))) << x << ", " << y;
            }
        }
    }
}

TEST_F (SpectrumAnalyzerTest, QuietOutputFallsSlowlyWhileTheInputStaysUp)
{
    putOnDesktop();
    pushTones (20, 1.0f, 1.0f);
    analyser.timerCallback();
    const auto before = topOfTrace (render(), outputToneX);

    // 20 blocks of a silent output: 3 dB down, about 9 pixels at 148 pixels per 48 dB.
    pushTones (20, 1.0f, 0.0f);
    analyser.timerCallback();
    const auto image = render();
    EXPECT_NEAR (topOfTrace (image, outputToneX) - before, 3.0 * 148.0 / 48.0, 1.5);
    EXPECT_NEAR (topOfTrace (image, inputToneX), zeroDecibelY, 10);
}

TEST_F (SpectrumAnalyzerTest, MakesTheEmbeddedInterfaceTypefaceTheDefaultOverTheLightOne)
{
    const CustomLookAndFeel lightTypefaceSetter;
    const SpectrumAnalyzer another { inputFifo, outputFifo, sampleRate };

    const auto embedded = juce::Typeface::createSystemTypefaceFor (BinaryData::Segoe_UI_ttf, (size_t) BinaryData::Segoe_UI_ttfSize);
    EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), embedded->getName());
}
