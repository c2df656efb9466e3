#include "dsp/BallisticsCompressor.h"
#include "dsp/LimiterChain.h"
#include "dsp/LogDomainCompressor.h"

#include <benchmark/benchmark.h>
#include <random>

// Cost of one limiter stage per stereo sample at the oversampled rate of a 44.1 kHz host, with the
// chain's first-stage (4:1 at -10 dB) and second-stage settings, and of both stages of a unit run in one pass.
namespace
{
    constexpr double oversampledRate = 88200.0;
    constexpr int blockSize = 2048; // a 1024-sample host block, oversampled

    enum class StageRole
    {
        first,
        second
    };

    enum class KeyLevel
    {
        loud, // noise peaking near full scale: reduction in nearly every sample
        quiet // noise at -40 dBFS: no reduction
    };

    // A unit limiting at -6 dB with 100 ms release, as the chain sets up its stages.
    CompressorSettings settingsFor (StageRole role, bool normalType)
    {
        CompressorSettings unit;
        unit.mix = 1.0f;
        unit.normalType = normalType;
        unit.threshold = 0.5f;
        unit.releaseMs = 100.0f;
        return role == StageRole::first ? LimiterChain::firstStageSettings (unit) : LimiterChain::secondStageSettings (unit, normalType);
    }

    juce::AudioBuffer<float> makeNoise (KeyLevel level)
    {
        juce::AudioBuffer<float> noise (2, blockSize * 16);
        std::minstd_rand generator (7);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        const auto amplitude = level == KeyLevel::loud ? 1.0f : 0.01f;

        for (int ch = 0; ch < noise.getNumChannels(); ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, amplitude * distribution (generator));

        return noise;
    }

    template <typename Stage>
    void prepareStage (Stage& stage);

    template <>
    void prepareStage (LogDomainCompressor& stage)
    {
        stage.prepare (oversampledRate);
    }

    template <>
    void prepareStage (BallisticsCompressor& stage)
    {
        stage.prepare ({ oversampledRate, (juce::uint32) blockSize, 2 });
    }

    // Runs processOneBlock (audioContext, keyContext) over and over on loud audio, in place; only the key
    // decides what the stages compute.
    template <typename ProcessOneBlock>
    void runOverKey (benchmark::State& state, KeyLevel level, ProcessOneBlock&& processOneBlock)
    {
        juce::ScopedNoDenormals noDenormals; // as in the processor's audio callback
        auto key = makeNoise (level);
        auto audio = makeNoise (KeyLevel::loud);
        juce::dsp::AudioBlock<float> audioBlock (audio.getArrayOfWritePointers(), 2, (size_t) blockSize);
        const auto blocksInKey = key.getNumSamples() / blockSize;
        int blockIndex = 0;

        for (auto _ : state)
        {
            const auto offset = (size_t) (blockIndex++ % blocksInKey) * blockSize;
            juce::dsp::AudioBlock<float> keyBlock (key.getArrayOfWritePointers(), 2, offset, (size_t) blockSize);
            processOneBlock (juce::dsp::ProcessContextReplacing<float> (audioBlock), juce::dsp::ProcessContextReplacing<float> (keyBlock));
            benchmark::DoNotOptimize (audio.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.counters["per_stereo_sample"] = benchmark::Counter ((double) blockSize,
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    template <typename Stage>
    void setUp (Stage& stage, StageRole role)
    {
        stage.settings = settingsFor (role, std::is_same_v<Stage, BallisticsCompressor>);
        prepareStage (stage);
    }

    using Context = juce::dsp::ProcessContextReplacing<float>;

    template <typename Stage>
    void stageBenchmark (benchmark::State& state, StageRole role, KeyLevel level)
    {
        Stage stage;
        setUp (stage, role);
        runOverKey (state, level, [&] (const Context& audio, const Context& key) { stage.process (audio, key); });
    }

    // A unit's two stages in one pass, as the limiter chain runs them.
    template <typename Stage>
    void unitBenchmark (benchmark::State& state, KeyLevel level)
    {
        Stage first;
        Stage second;
        setUp (first, StageRole::first);
        setUp (second, StageRole::second);
        runOverKey (state, level, [&] (const Context& audio, const Context& key) { Stage::processInSeries (first, second, audio, key); });
    }

    void aggressiveUnit (benchmark::State& state, KeyLevel level)
    {
        unitBenchmark<LogDomainCompressor> (state, level);
    }

    void normalUnit (benchmark::State& state, KeyLevel level)
    {
        unitBenchmark<BallisticsCompressor> (state, level);
    }

    void aggressiveStage (benchmark::State& state, StageRole role, KeyLevel level)
    {
        stageBenchmark<LogDomainCompressor> (state, role, level);
    }

    void normalStage (benchmark::State& state, StageRole role, KeyLevel level)
    {
        stageBenchmark<BallisticsCompressor> (state, role, level);
    }
}

BENCHMARK_CAPTURE (aggressiveStage, first_loud, StageRole::first, KeyLevel::loud);
BENCHMARK_CAPTURE (aggressiveStage, first_quiet, StageRole::first, KeyLevel::quiet);
BENCHMARK_CAPTURE (aggressiveStage, second_loud, StageRole::second, KeyLevel::loud);
BENCHMARK_CAPTURE (aggressiveStage, second_quiet, StageRole::second, KeyLevel::quiet);
BENCHMARK_CAPTURE (normalStage, first_loud, StageRole::first, KeyLevel::loud);
BENCHMARK_CAPTURE (normalStage, first_quiet, StageRole::first, KeyLevel::quiet);
BENCHMARK_CAPTURE (normalStage, second_loud, StageRole::second, KeyLevel::loud);
BENCHMARK_CAPTURE (normalStage, second_quiet, StageRole::second, KeyLevel::quiet);
BENCHMARK_CAPTURE (aggressiveUnit, both_stages_loud, KeyLevel::loud);
BENCHMARK_CAPTURE (aggressiveUnit, both_stages_quiet, KeyLevel::quiet);
BENCHMARK_CAPTURE (normalUnit, both_stages_loud, KeyLevel::loud);
BENCHMARK_CAPTURE (normalUnit, both_stages_quiet, KeyLevel::quiet);
