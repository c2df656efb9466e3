#include "dsp/DryWetMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The clip and mix runs in vector batches and finishes a block's last samples one by one: every value, at every
// place of blocks longer and shorter than a batch, must leave the same way.
TEST (DryWetMix, ClipsToFullScaleSilencesWhatIsNotFiniteAndMixesAtEveryPlaceOfTheBlock)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    constexpr auto largest = std::numeric_limits<float>::max();
    const float values[] = { 0.25f, std::numeric_limits<float>::quiet_NaN(), 1.5f, -infinity, -0.75f, infinity,
        largest, -1.5f, 1.0f, -largest, -1.0f };
    const auto numValues = sizeof (values) / sizeof (values[0]);
    constexpr float wetGain = 0.75f, dryGain = 0.25f;

    for (const auto mixesDry : { false, true })
    {
        for (size_t length = 0; length <= 3 * xsimd::batch<float>::size + 3; ++length)
        {
            for (size_t shift = 0; shift < numValues; ++shift)
            {
                std::vector<float> wet (length), dry (length);

                for (size_t i = 0; i < length; ++i)
                {
                    wet[i] = values[(i + shift) % numValues];
                    dry[i] = 0.5f - (float) i / 16.0f;
                }

                DryWetMix::clipAndMix (wet.data(), mixesDry ? dry.data() : nullptr, length, wetGain, dryGain);

                for (size_t i = 0; i < length; ++i)
                {
                    const auto x = values[(i + shift) % numValues];
                    const auto clipped = std::isfinite (x) ? juce::jlimit (-1.0f, 1.0f, x) : 0.0f;
                    EXPECT_EQ (wet[i], mixesDry ? clipped * wetGain + dry[i] * dryGain : clipped)
                        << "input " << x << " at " << i << " of " << length << (mixesDry ? " with" : " without") << " dry";
                }
            }
        }
    }
}
