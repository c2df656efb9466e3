#include "dsp/LoudnessAnalyzer.h"
#include "support/TestSignals.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <memory>

// The analyser against libebur128, the widely used BS.1770 / EBU R128 implementation, on generated signals.
//
// Where the two differ by design:
// - The analyser's windows end at 50 ms bin boundaries; every signal here lasts a whole number of bins and the
//   reference is read at the same end, so momentary and short-term loudness see the same samples.
// - Integrated loudness is averaged from a histogram of 0.1 LU steps.
// - The loudness range counts short-term values in 0.1 LU steps and reads its ends from running sums.
namespace
{
    struct Ebur128Deleter
    {
        void operator() (ebur128_state* state) const { ebur128_destroy (&state); }
    };

    struct Measurement
    {
        double momentary, shortTerm, integrated, range;
    };

    Measurement measureWithReference (const juce::AudioBuffer<float>& signal, double sampleRate)
    {
        std::unique_ptr<ebur128_state, Ebur128Deleter> state (ebur128_init ((unsigned) signal.getNumChannels(), (unsigned long) sampleRate,
            EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA));
        std::vector<float> interleaved ((size_t) (signal.getNumChannels() * signal.getNumSamples()));

        for (int i = 0; i < signal.getNumSamples(); ++i)
            for (int ch = 0; ch < signal.getNumChannels(); ++ch)
                interleaved[(size_t) (i * signal.getNumChannels() + ch)] = signal.getSample (ch, i);

        ebur128_add_frames_float (state.get(), interleaved.data(), (size_t) signal.getNumSamples());

        Measurement m {};
        ebur128_loudness_momentary (state.get(), &m.momentary);
        ebur128_loudness_shortterm (state.get(), &m.shortTerm);
        ebur128_loudness_global (state.get(), &m.integrated);
        ebur128_loudness_range (state.get(), &m.range);
        return m;
    }

    Measurement measureWithAnalyzer (juce::AudioBuffer<float>& signal, double sampleRate)
    {
        // in the processor's batches of 50 blocks of 1024 samples
        constexpr int batch = 50 * 1024;
        LoudnessAnalyzer analyzer;
        analyzer.prepare (sampleRate, signal.getNumChannels(), batch);

        for (int start = 0; start < signal.getNumSamples(); start += batch)
        {
            const auto length = std::min (batch, signal.getNumSamples() - start);
            analyzer.process (juce::AudioBuffer<float> (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length), length);
        }

        return { analyzer.momentaryLoudness, analyzer.shortTermLoudness, analyzer.integratedLoudness, analyzer.rangeHigh - analyzer.rangeLow };
    }

    enum class Signal
    {
        sineMinus20,
        sineMinus23,
        sineMinus33,
        gatingSequence,
        whiteNoise,
        pinkNoise,
        rangeOf10,
        rangeOf20
    };

    const char* nameOf (Signal signal)
    {
        switch (signal)
        {
            case Signal::sineMinus20: return "Sine1kAtMinus20";
            case Signal::sineMinus23: return "Sine1kAtMinus23";
            case Signal::sineMinus33: return "Sine1kAtMinus33";
            case Signal::gatingSequence: return "GatingMinus36Minus23Minus36";
            case Signal::whiteNoise: return "WhiteNoise";
            case Signal::pinkNoise: return "PinkNoise";
            case Signal::rangeOf10: return "RangeMinus20ThenMinus30";
            case Signal::rangeOf20: return "RangeMinus40ThenMinus20";
        }

        return "";
    }

    // Every signal lasts whole seconds, so it ends on a bin boundary at every rate tested.
    juce::AudioBuffer<float> make (Signal signal, double rate)
    {
        using namespace testsignals;

        switch (signal)
        {
            case Signal::sineMinus20: return sine (rate, 1000.0, -20.0, 10.0);
            case Signal::sineMinus23: return sine (rate, 1000.0, -23.0, 10.0);
            case Signal::sineMinus33: return sine (rate, 1000.0, -33.0, 10.0);
            case Signal::gatingSequence:
                return concatenate ({ sine (rate, 1000.0, -36.0, 10.0), sine (rate, 1000.0, -23.0, 60.0), sine (rate, 1000.0, -36.0, 10.0) });
            case Signal::whiteNoise: return whiteNoise (rate, -20.0, 20.0, 17);
            case Signal::pinkNoise: return pinkNoise (rate, -23.0, 20.0, 19);
            case Signal::rangeOf10: return concatenate ({ sine (rate, 1000.0, -20.0, 20.0), sine (rate, 1000.0, -30.0, 20.0) });
            case Signal::rangeOf20: return concatenate ({ sine (rate, 1000.0, -40.0, 20.0), sine (rate, 1000.0, -20.0, 20.0) });
        }

        return {};
    }

    // Largest differences allowed, in LU.
    // libebur128 keeps the high-pass numerator at 1, -2, 1 for every rate, so its pass-band gain follows the
    // rate (+0.043 dB at 48 kHz, +0.047 dB at 44.1 kHz, +0.022 dB at 96 kHz); the analyser keeps the 48 kHz
    // filter's response at every rate. Away from 48 kHz that shifts every result by up to 0.022 LU.
    double referenceGainOffset (double sampleRate) { return sampleRate == 48000.0 ? 0.001 : 0.025; }

    // Windows that see the same samples differ only by that offset.
    double windowTolerance (double sampleRate) { return referenceGainOffset (sampleRate); }

    // The 0.1 LU histogram puts each gating block up to 0.05 LU from its own value.
    double integratedTolerance (double sampleRate) { return 0.05 + referenceGainOffset (sampleRate); }

    // Both ends are read in 0.1 LU steps (0.05 LU each), and the percentile rules differ by up to one more step.
    constexpr double rangeTolerance = 0.15;
}

class AgainstLibebur128 : public testing::TestWithParam<std::tuple<Signal, double>>
{
};

TEST_P (AgainstLibebur128, AgreesWithinTheStatedTolerances)
{
    const auto [kind, sampleRate] = GetParam();
    auto signal = make (kind, sampleRate);
    const auto reference = measureWithReference (signal, sampleRate);
    const auto measured = measureWithAnalyzer (signal, sampleRate);

    RecordProperty ("momentary_difference", std::to_string (measured.momentary - reference.momentary));
    RecordProperty ("short_term_difference", std::to_string (measured.shortTerm - reference.shortTerm));
    RecordProperty ("integrated_difference", std::to_string (measured.integrated - reference.integrated));
    RecordProperty ("range_difference", std::to_string (measured.range - reference.range));
    std::cout << nameOf (kind) << " at " << sampleRate << " Hz: analyser M " << measured.momentary << " S " << measured.shortTerm
              << " I " << measured.integrated << " LRA " << measured.range << "; libebur128 M " << reference.momentary << " S "
              << reference.shortTerm << " I " << reference.integrated << " LRA " << reference.range << "\n";

    EXPECT_NEAR (measured.momentary, reference.momentary, windowTolerance (sampleRate));
    EXPECT_NEAR (measured.shortTerm, reference.shortTerm, windowTolerance (sampleRate));
    EXPECT_NEAR (measured.integrated, reference.integrated, integratedTolerance (sampleRate));
    EXPECT_NEAR (measured.range, reference.range, rangeTolerance);
}

INSTANTIATE_TEST_SUITE_P (LoudnessAnalyzer, AgainstLibebur128,
    testing::Combine (testing::Values (Signal::sineMinus20, Signal::sineMinus23, Signal::sineMinus33, Signal::gatingSequence,
                          Signal::whiteNoise, Signal::pinkNoise, Signal::rangeOf10, Signal::rangeOf20),
        testing::Values (44100.0, 48000.0, 96000.0)),
    [] (const auto& testInfo) { return std::string (nameOf (std::get<0> (testInfo.param))) + "At" + std::to_string ((int) std::get<1> (testInfo.param)); });
