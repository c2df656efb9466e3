/*
 * Runs the compressor stage on constant audio and key signals, so that the settled gain can be
 * worked out by hand, and checks that channels keep separate envelopes and that reset clears them.
 */
#include "LimiterStageSupport.h"

using namespace limiterstagetests;

TEST (BallisticsCompressor, ChannelsAreUnlinkedAndTheLastChannelIsPublished)
{
    BallisticsCompressor stage;
    stage.settings = firstStageSettings();
    prepare (stage, oversampledRate);

    auto audio = constantBuffer (2, 8820, { 0.5f });
    auto key = constantBuffer (2, 8820, { 1.0f, 0.0f }); // loud left, silent right
    processAll (stage, audio, key);

    // The factor is 10 dB to the power of -0.75, a reduction of 7.5 dB: 0.5 * 0.4217 = 0.2109.
    EXPECT_NEAR (audio.getSample (0, 8819), 0.5 * std::pow (3.1622776, -0.75), 1.0e-6);

    for (int i = 0; i < 8820; ++i)
        ASSERT_EQ (audio.getSample (1, i), 0.5f) << "sample " << i;

    EXPECT_EQ (stage.currentGain.load(), 1.0f);
}

TEST (BallisticsCompressor, ResetClearsEveryEnvelope)
{
    BallisticsCompressor stage;
    stage.settings = firstStageSettings();
    // With a release this long, an envelope that survived the reset would still hold the gain down
    // on the very next sample, even under a silent key.
    stage.settings.releaseMs = 1000.0f;
    prepare (stage, oversampledRate);

    auto audio = constantBuffer (2, 8820, { 0.5f });
    auto key = constantBuffer (2, 8820, { 1.0f });
    processAll (stage, audio, key);
    stage.reset();

    audio = constantBuffer (2, 1, { 0.5f });
    key = constantBuffer (2, 1, { 0.0f });
    processAll (stage, audio, key);
    EXPECT_EQ (audio.getSample (0, 0), 0.5f);
    EXPECT_EQ (audio.getSample (1, 0), 0.5f);
}
