/*
 * Feeds sample windows to a maker of decibel levels per frequency bin and checks where the levels
 * go. Levels carry over from one makeFrame call to the next and move by a limited step, so a
 * window is repeated until its level settles before it is read. Each test starts with its own
 * maker at the -48 dB floor.
 */
#include "gui/SpectrumFrameMaker.h"

#include "SpectrumTestSupport.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

using namespace spectrum_test;

namespace
{
    class SpectrumFrameMakerTest : public testing::Test
    {
    protected:
        float levelAt (int bin) { return maker.getFrameDecibels()[(size_t) bin]; }

        void makeFrames (const juce::AudioBuffer<float>& window, int count)
        {
            for (int i = 0; i < count; ++i)
                maker.makeFrame (window);
        }

        SpectrumFrameMaker maker { fftOrder, floorDecibels };
    };
} // namespace

TEST_F (SpectrumFrameMakerTest, StartsAndStaysAtTheFloorInSilence)
{
    ASSERT_EQ (maker.getFftSize(), fftSize);
    ASSERT_EQ (maker.getFrameDecibels().size(), (size_t) fftSize / 2);

    for (auto level : maker.getFrameDecibels())
        EXPECT_NEAR (level, floorDecibels, 1.0e-4f);

    makeFrames (testsignals::silence (1, fftSize), 3);

    for (auto level : maker.getFrameDecibels())
        EXPECT_NEAR (level, floorDecibels, 1.0e-4f);
}

TEST_F (SpectrumFrameMakerTest, BinCentredSineShowsItsLevelInItsBinOnly)
{
    struct Case
    {
        int bin;
        // The expected level is 20 * log10 (amplitude), so 0.5 gives -6.0206 dB.
        float amplitude, expectedDecibels;
    };

    // Bins clear of DC and of half the rate, where the window's main lobe would meet the tone's mirror image.
    for (auto c : { Case { 5, 1.0f, 0.0f }, Case { 43, 1.0f, 0.0f }, Case { 300, 1.0f, 0.0f }, Case { 1000, 1.0f, 0.0f },
             Case { 43, 0.5f, -6.0206f }, Case { 43, 0.1f, -20.0f } })
    {
        SCOPED_TRACE (testing::Message() << "bin " << c.bin << ", amplitude " << c.amplitude);
        // A maker shared between cases would still hold the louder tone: 20 frames at 0.15 dB
        // lower it by 3 dB, short of the 6 dB to the next case.
        SpectrumFrameMaker fresh { fftOrder, floorDecibels };
        const auto window = testsignals::binCentredSineWindow (fftSize, c.bin, c.amplitude);

        // Rising 48 dB at 3.5 dB a frame takes 14 frames, so 20 reach the level.
        for (int i = 0; i < 20; ++i)
            fresh.makeFrame (window);

        const auto& frame = fresh.getFrameDecibels();
        EXPECT_NEAR (frame[(size_t) c.bin], c.expectedDecibels, 0.01f);

        // The window's side lobes lie far below the floor beyond its main lobe.
        for (int bin = 0; bin < (int) frame.size(); ++bin)
        {
            if (std::abs (bin - c.bin) > 4)
            {
                EXPECT_NEAR (frame[(size_t) bin], floorDecibels, 1.0e-3f) << "bin " << bin;
            }
        }
    }
}

TEST_F (SpectrumFrameMakerTest, RisesAtMost3Point5AndFallsAtMost0Point15DecibelsPerFrame)
{
    constexpr int bin = 43;
    const auto tone = testsignals::binCentredSineWindow (fftSize, bin, 1.0f);

    for (int frame = 1; frame <= 16; ++frame)
    {
        maker.makeFrame (tone);
        // Frame 13 stands at -48 + 45.5 = -2.5 dB; frame 14 would overshoot to 1 dB, so the tone's
        // own 0 dB caps it.
        EXPECT_NEAR (levelAt (bin), juce::jmin (floorDecibels + 3.5f * (float) frame, 0.0f), 0.01f) << "frame " << frame;
    }

    const auto peak = levelAt (bin);
    const auto silence = testsignals::silence (1, fftSize);

    for (int frame = 1; frame <= 40; ++frame)
    {
        maker.makeFrame (silence);
        EXPECT_NEAR (levelAt (bin), peak - 0.15f * (float) frame, 0.01f) << "frame " << frame;
    }

    // A quieter tone is met on the way down and held there.
    const auto quieter = testsignals::binCentredSineWindow (fftSize, bin, juce::Decibels::decibelsToGain (-10.0f));
    // The 40 silent frames end near -6 dB. The remaining 4 dB take 27 frames, and without the hold
    // 60 would end at -15 dB.
    makeFrames (quieter, 60);
    EXPECT_NEAR (levelAt (bin), -10.0f, 0.01f);
}

TEST_F (SpectrumFrameMakerTest, NonFiniteSamplesLeaveEveryLevelFinite)
{
    makeFrames (testsignals::binCentredSineWindow (fftSize, 43, 1.0f), 20);

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::max() })
    {
        SCOPED_TRACE (bad);
        auto window = testsignals::binCentredSineWindow (fftSize, 43, 1.0f);
        // The largest float is itself finite, but arithmetic on it can overflow, so testing
        // samples for finiteness alone may not be enough.
        window.setSample (0, 1000, bad);
        makeFrames (window, 5);

        for (auto level : maker.getFrameDecibels())
            ASSERT_TRUE (std::isfinite (level));
    }

    // Good samples bring the levels back.
    makeFrames (testsignals::silence (1, fftSize), 4000);

    // Falling from 0 dB to the floor takes 48 / 0.15 = 320 frames, well within the 4000 given.
    for (auto level : maker.getFrameDecibels())
        EXPECT_NEAR (level, floorDecibels, 1.0e-3f);
}
