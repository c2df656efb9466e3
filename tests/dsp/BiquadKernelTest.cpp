#include "dsp/SecondOrderIIRFilter.h"
#include "support/KernelSets.h"

#include <cmath>
#include <tuple>

// Each set's pair kernels, with one filter or two in series, against each channel filtered alone by the filter
// itself, over blocks around the wide kernels' lag of eight samples and their steps of four, the state carried from
// block to block. The filters pick one set per machine, so the others are reached only here.
namespace
{
    enum class Filters
    {
        preFilter,
        highPass,
        kWeighting // both in series
    };

    struct BiquadCase
    {
        const char* name;
        double rate;
        Filters filters;
        std::vector<int> blockLengths; // taken in turn until the signal ends
    };

    const BiquadCase biquadCases[] {
        { "KWeightingAt48kHz", 48000.0, Filters::kWeighting, { 1000, 1, 7, 8, 9, 0, 3, 512, 33 } },
        { "KWeightingAt192kHzInShortBlocks", 192000.0, Filters::kWeighting, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } },
        { "KWeightingAt44k1InLongBlocks", 44100.0, Filters::kWeighting, { 4096 } },
        { "PreFilterAt96kHz", 96000.0, Filters::preFilter, { 17, 4, 256, 5 } },
        { "HighPassAt44k1", 44100.0, Filters::highPass, { 64, 3, 1024, 1 } },
    };

    void PrintTo (const BiquadCase& biquadCase, std::ostream* stream)
    {
        *stream << biquadCase.name;
    }

    constexpr int signalLength = 24000;
    constexpr int noiseLength = 2000; // then silence, long enough for the high-pass to snap its output to zero

    // Channel 0 noise that stops, channel 1 a sine on a constant offset.
    std::vector<float> channelSignal (int channel)
    {
        juce::Random random (channel + 1);
        std::vector<float> samples ((size_t) signalLength);

        for (int i = 0; i < signalLength; ++i)
            samples[(size_t) i] = channel == 0 ? (i < noiseLength ? (random.nextFloat() * 2.0f - 1.0f) * 0.5f : 0.0f)
                                               : 0.2f + 0.3f * (float) std::sin (0.01 * i);

        return samples;
    }

    std::vector<SecondOrderIIRFilter> filtersFor (const BiquadCase& biquadCase)
    {
        std::vector<SecondOrderIIRFilter> filters;

        if (biquadCase.filters != Filters::highPass)
            filters.push_back (SecondOrderIIRFilter::makeKWeightingPreFilter());

        if (biquadCase.filters != Filters::preFilter)
            filters.push_back (SecondOrderIIRFilter::makeKWeightingHighPass());

        for (auto& filter : filters)
            filter.prepare (biquadCase.rate, 1);

        return filters;
    }

    template <typename Function>
    void forEachBlock (const BiquadCase& biquadCase, Function&& function)
    {
        for (size_t block = 0, start = 0; start < (size_t) signalLength; ++block)
        {
            const auto length = std::min ((size_t) biquadCase.blockLengths[block % biquadCase.blockLengths.size()], (size_t) signalLength - start);
            function (start, (int) length);
            start += length;
        }
    }

    // One channel through the filters themselves, block by block.
    std::vector<float> filteredAlone (const BiquadCase& biquadCase, int channel)
    {
        auto samples = channelSignal (channel);
        auto filters = filtersFor (biquadCase);

        forEachBlock (biquadCase,
            [&] (size_t start, int length) {
                float* const channels[] { samples.data() + start };
                juce::AudioBuffer<float> block (channels, 1, length);

                if (filters.size() == 2)
                    SecondOrderIIRFilter::processInSeries (filters[0], filters[1], block);
                else
                    filters[0].process (block);
            });

        return samples;
    }

    // Both channels through one set's pair kernels; two filters in the series kernel, or one after the other in
    // calls of the single kernel.
    std::pair<std::vector<float>, std::vector<float>> filteredAsPair (const biquadkernels::Kernels& kernels, const BiquadCase& biquadCase,
        bool oneAfterTheOther)
    {
        auto a = channelSignal (0);
        auto b = channelSignal (1);
        const auto filters = filtersFor (biquadCase);
        biquadkernels::State states[2] {};

        forEachBlock (biquadCase,
            [&] (size_t start, int length) {
                if (filters.size() == 2 && ! oneAfterTheOther)
                {
                    kernels.seriesPair (filters[0].getCoefficients(), filters[1].getCoefficients(), states[0], a.data() + start, b.data() + start,
                        length);
                    return;
                }

                for (size_t f = 0; f < filters.size(); ++f)
                    kernels.singlePair (filters[f].getCoefficients(), states[f], a.data() + start, b.data() + start, length);
            });

        return { a, b };
    }
}

class BiquadKernels : public testing::TestWithParam<std::tuple<const kernelchoice::KernelSet*, BiquadCase>>
{
};

TEST_P (BiquadKernels, GiveEachChannelOfAPairTheSamplesOfTheChannelAlone)
{
    const auto& [set, biquadCase] = GetParam();
    const std::vector<float> alone[] { filteredAlone (biquadCase, 0), filteredAlone (biquadCase, 1) };
    const auto [a, b] = filteredAsPair (set->biquad, biquadCase, false);
    const std::vector<float>* const pair[] { &a, &b };

    // The baseline computes what the lone channel does, operation for operation; the wide set fuses multiplies and
    // adds, which moves the double-precision values by a few steps and the written floats by one now and then.
    const auto exact = set == &kernelchoice::baselineSet();

    for (size_t channel = 0; channel < 2; ++channel)
    {
        for (size_t i = 0; i < (size_t) signalLength; ++i)
        {
            if (exact)
            {
                ASSERT_EQ ((*pair[channel])[i], alone[channel][i]) << "channel " << channel << " sample " << i;
            }
            else
            {
                ASSERT_NEAR ((*pair[channel])[i], alone[channel][i], 1.0e-6f) << "channel " << channel << " sample " << i;
            }
        }
    }

    // After the noise has stopped, channel 0 of the high-pass comes down to digital silence on every set.
    if (biquadCase.filters != Filters::preFilter)
    {
        EXPECT_EQ (a.back(), 0.0f);
    }
}

TEST_P (BiquadKernels, RunAFilterAloneAsInASeriesBitForBit)
{
    const auto& [set, biquadCase] = GetParam();
    const auto inSeries = filteredAsPair (set->biquad, biquadCase, false);
    const auto oneAfterTheOther = filteredAsPair (set->biquad, biquadCase, true);

    for (size_t i = 0; i < (size_t) signalLength; ++i)
    {
        ASSERT_EQ (inSeries.first[i], oneAfterTheOther.first[i]) << "sample " << i;
        ASSERT_EQ (inSeries.second[i], oneAfterTheOther.second[i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (SecondOrderIIRFilter, BiquadKernels, testing::Combine (testing::ValuesIn (kernelSetsOfThisMachine()), testing::ValuesIn (biquadCases)),
    [] (const auto& testInfo) { return std::string (std::get<0> (testInfo.param)->name) + std::get<1> (testInfo.param).name; });
