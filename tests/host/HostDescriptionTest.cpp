/*
 * Checks what a host learns about the plug-in before using it: channels, stems and parameters, the
 * list of stem pairs to try, and the printed form of the description.
 */
#include "host/HostDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using testing::HasSubstr;

TEST (HostDescriptionTest, DescribesOneStereoComponentWithThe32ParametersUnderUniqueIds)
{
    const auto description = describePlugin();

    EXPECT_EQ (description.name, "Corvan Limit");
    EXPECT_EQ (description.mainInputChannels, 2);
    EXPECT_EQ (description.mainOutputChannels, 2);
    EXPECT_FALSE (description.acceptsMidi);
    EXPECT_FALSE (description.producesMidi);
    // Asserted, not just expected, because front() on an empty vector is undefined.
    ASSERT_EQ (description.supportedStemPairs.size(), 1u);
    EXPECT_EQ (describeStemPair (description.supportedStemPairs.front()), "stereo -> stereo");

    ASSERT_EQ (description.parameters.size(), 32u);
    std::set<juce::String> ids;
    for (const auto& parameter : description.parameters)
    {
        EXPECT_TRUE (parameter.name.isNotEmpty()) << parameter.id;
        EXPECT_TRUE (parameter.defaultText.isNotEmpty()) << parameter.id;
        ids.insert (parameter.id);
    }
    // A set drops duplicates, so 32 entries after 32 insertions mean that no two ids are equal.
    EXPECT_EQ (ids.size(), 32u);
}

TEST (HostDescriptionTest, TriesEveryStemPairTheWrapperKnows)
{
    const auto pairs = aaxStemPairs();
    const auto formats = aaxStemFormats();

    // Each format is an output once with every format as input and once with the input disabled:
    // three formats would give 3 * 4 = 12 pairs.
    EXPECT_EQ (pairs.size(), formats.size() * (formats.size() + 1));
    for (const auto& format : formats)
    {
        EXPECT_NE (std::find (pairs.begin(), pairs.end(), StemPair { format, format }), pairs.end()) << format.getDescription();
        EXPECT_NE (std::find (pairs.begin(), pairs.end(), StemPair { juce::AudioChannelSet::disabled(), format }), pairs.end());
    }
}

TEST (HostDescriptionTest, PrintsOneTabSeparatedLinePerParameter)
{
    const auto text = formatDescription (describePlugin()).toStdString();

    EXPECT_THAT (text, HasSubstr ("name\tCorvan Limit\n"));
    EXPECT_THAT (text, HasSubstr ("stems\tstereo -> stereo\n"));
    EXPECT_THAT (text, HasSubstr ("parameter\tinGain\tInput Gain\t0.0 dB\t1\n"));
    // Every line ends in a newline, the last one too, so this counts three general lines and one
    // per parameter.
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 3 + 32);
}
