#pragma once

// The kernels for one instruction set; included by one source file per instruction set, so every function here
// has internal linkage and no code compiled for one set is shared with another.

#include "dsp/kernels/SimdMath.h"
#include "dsp/kernels/StageKernels.h"

#include <algorithm>

namespace stagekernels
{
    namespace
    {
        // The smoothing recursions' four-lane vectors, with a multiply-add rounded twice; the FMA build brings its own.
        struct PlainQuadMath
        {
            using Quad = xsimd::make_sized_batch_t<float, 4>;

            static Quad multiplyAdd (Quad a, Quad b, Quad c) noexcept { return a * b + c; }
        };

        template <class Arch, class QuadMath>
        struct KernelsFor
        {
            using Floats = xsimd::batch<float, Arch>;
            using Pairs = xsimd::batch<uint64_t, Arch>; // two lanes as one, for moving halves
            using Quad = typename QuadMath::Quad;
            static constexpr size_t width = Floats::size;
            static_assert (width % 4 == 0 && Quad::size == 4);

            // Vectors ahead of the recursion whose inputs are computed: those take longer than the recursion
            // takes to run through one vector.
            static constexpr size_t lookahead = 2;

            //==============================================================================
            // The smoothing recursions run side by side in the four lanes of one small vector, one row of lanes per
            // sample, so one multiply-add pair and one comparison serve up to four of them. Four vectors of samples,
            // one per lane, become rows and back by the same interleaving: each 128-bit half of vector j then
            // holds a row, half h row 4h + j.
            static constexpr size_t rowOffset (size_t row) noexcept
            {
                return (row % 4) * width + (row / 4) * 4;
            }

            static void interleaveRows (Floats (&v)[4]) noexcept
            {
                const auto pairsLow = [] (Floats a, Floats b) {
                    return xsimd::bitwise_cast<Floats> (xsimd::zip_lo (xsimd::bitwise_cast<Pairs> (a), xsimd::bitwise_cast<Pairs> (b)));
                };
                const auto pairsHigh = [] (Floats a, Floats b) {
                    return xsimd::bitwise_cast<Floats> (xsimd::zip_hi (xsimd::bitwise_cast<Pairs> (a), xsimd::bitwise_cast<Pairs> (b)));
                };

                const auto t0 = xsimd::zip_lo (v[0], v[1]);
                const auto t1 = xsimd::zip_hi (v[0], v[1]);
                const auto t2 = xsimd::zip_lo (v[2], v[3]);
                const auto t3 = xsimd::zip_hi (v[2], v[3]);
                v[0] = pairsLow (t0, t2);
                v[1] = pairsHigh (t0, t2);
                v[2] = pairsLow (t1, t3);
                v[3] = pairsHigh (t1, t3);
            }

            // Rows of width samples for four lanes start at 4 * start in a buffer of these.
            struct alignas (bufferAlignment) Rows
            {
                float values[4 * maxSamples];
            };

            static void storeAsRows (Floats (&lanes)[4], Rows& rows, size_t start) noexcept
            {
                interleaveRows (lanes);

                for (size_t j = 0; j < 4; ++j)
                    lanes[j].store_aligned (rows.values + 4 * start + j * width);
            }

            static void loadFromRows (const Rows& rows, size_t start, Floats (&lanes)[4]) noexcept
            {
                for (size_t j = 0; j < 4; ++j)
                    lanes[j] = Floats::load_aligned (rows.values + 4 * start + j * width);

                interleaveRows (lanes);
            }

            // A smoother follows a rising target with the attack coefficient and a falling one with the release
            // coefficient: c * previous + (1 - c) * target. The two candidates differ by
            // (attack - release) * (previous - target), so the right one is the larger when the attack is the
            // faster, else the smaller. A lane whose release is the faster runs negated, where the smaller becomes
            // the larger, so every lane takes the larger: only a multiply-add and a comparison on the recursive path.
            struct SmootherSettings
            {
                float attack[4] {};
                float release[4] {};
                float state[4] {};

                float signOf (size_t lane) const noexcept { return attack[lane] <= release[lane] ? 1.0f : -1.0f; }
            };

            class LaneSmoothers
            {
            public:
                explicit LaneSmoothers (const SmootherSettings& s) noexcept
                {
                    alignas (16) float values[5][4];

                    for (size_t lane = 0; lane < 4; ++lane)
                    {
                        const auto sign = s.signOf (lane);
                        values[0][lane] = s.attack[lane];
                        values[1][lane] = s.release[lane];
                        values[2][lane] = sign * (1.0f - s.attack[lane]);
                        values[3][lane] = sign * (1.0f - s.release[lane]);
                        values[4][lane] = sign * s.state[lane];
                    }

                    attack = Quad::load_aligned (values[0]);
                    release = Quad::load_aligned (values[1]);
                    attackGain = Quad::load_aligned (values[2]);
                    releaseGain = Quad::load_aligned (values[3]);
                    state = Quad::load_aligned (values[4]);
                }

                // Rows from..to of the group at start; the outputs keep the lanes' signs.
                void run (const Rows& targets, Rows& outputs, size_t start, size_t from, size_t to) noexcept
                {
                    for (auto row = from; row < to; ++row)
                    {
                        const auto offset = 4 * start + rowOffset (row);
                        const auto target = Quad::load_aligned (targets.values + offset);
                        const auto attacked = QuadMath::multiplyAdd (attack, state, attackGain * target);
                        const auto released = QuadMath::multiplyAdd (release, state, releaseGain * target);
                        state = xsimd::max (attacked, released);
                        state.store_aligned (outputs.values + offset);
                    }
                }

                void storeState (const SmootherSettings& s, float (&values)[4]) const noexcept
                {
                    alignas (16) float signedValues[4];
                    state.store_aligned (signedValues);

                    for (size_t lane = 0; lane < 4; ++lane)
                        values[lane] = s.signOf (lane) * signedValues[lane];
                }

                bool resting() const noexcept { return xsimd::all (state == Quad (0.0f)); }

            private:
                Quad attack, release, attackGain, releaseGain, state;
            };

            // Runs the group of rows at start; the state after its count real samples is kept, and the padding
            // rows after them run on, so every lane of the group has a value.
            static void runGroup (LaneSmoothers& smoothers, const SmootherSettings& s, const Rows& targets, Rows& outputs, size_t start,
                size_t count, float (&kept)[4]) noexcept
            {
                if (count == width)
                {
                    smoothers.run (targets, outputs, start, 0, width);
                    return;
                }

                smoothers.run (targets, outputs, start, 0, count);
                smoothers.storeState (s, kept);
                smoothers.run (targets, outputs, start, count, width);
            }

            // Undoes the negation of the lanes that run negated.
            static void restoreSigns (const SmootherSettings& s, Floats (&lanes)[4]) noexcept
            {
                for (size_t lane = 0; lane < 4; ++lane)
                    if (s.signOf (lane) < 0.0f)
                        lanes[lane] = -lanes[lane];
            }

            // A vector of samples from start on; past the end of the signal it holds zeros.
            static Floats loadAt (const float* samples, size_t start, size_t numSamples) noexcept
            {
                if (start + width <= numSamples)
                    return Floats::load_unaligned (samples + start);

                alignas (bufferAlignment) float tail[width] = {};

                for (auto i = start; i < numSamples; ++i)
                    tail[i - start] = samples[i];

                return Floats::load_aligned (tail);
            }

            static void storeAt (Floats values, float* samples, size_t start, size_t numSamples) noexcept
            {
                if (start + width <= numSamples)
                {
                    values.store_unaligned (samples + start);
                    return;
                }

                alignas (bufferAlignment) float tail[width];
                values.store_aligned (tail);

                for (auto i = start; i < numSamples; ++i)
                    samples[i] = tail[i - start];
            }

            //==============================================================================
            // One lane per stage.
            struct AggressiveWork
            {
                Rows reductions;
                Rows smoothed;
                bool groupAtRest[maxSamples / 4]; // no reduction in any lane of the group
            };

            static Floats reductionOf (Floats level, const AggressiveStage& stage) noexcept
            {
                const Floats kneeStart (stage.kneeStart);
                const Floats ratio (stage.ratio);
                Floats compressed;

                if (stage.softKnee)
                {
                    const auto clamped = xsimd::min (xsimd::max (level, kneeStart), Floats (stage.kneeTop));
                    const auto u = (clamped - kneeStart) / Floats (stage.kneeWidth);
                    const auto effectiveRatio = (Floats (1.0f) - u) * ratio + u;
                    compressed = kneeStart + (level - kneeStart) * effectiveRatio / ratio;
                }
                else
                {
                    // A multiply where the formula divides: a vector division would hold up every sample.
                    compressed = xsimd::fma (level - kneeStart, Floats (1.0f / stage.ratio), kneeStart);
                }

                return level - xsimd::select (level < kneeStart, level, compressed);
            }

            // Lane u * numStages + k is stage k of unit u. One unit detects on the mean of the key channels and
            // processes every channel; two units side by side each detect on their own key channel and process the
            // audio channel of the same index.
            template <size_t numStages, size_t numUnits>
            struct AggressiveLayout
            {
                static_assert (numStages * numUnits <= 4);
                static constexpr size_t laneOf (size_t unit, size_t stage) noexcept { return unit * numStages + stage; }
            };

            // The detector level of one vector, once for all stages of a unit, and each stage's reduction.
            template <size_t numStages, size_t numUnits>
            static void storeReductions (const Block& block, const AggressiveStage* stages, size_t start, AggressiveWork& work) noexcept
            {
                using Layout = AggressiveLayout<numStages, numUnits>;
                Floats detectors[numUnits];

                if constexpr (numUnits == 1)
                {
                    detectors[0] = loadAt (block.keyA, start, block.numSamples);

                    if (block.keyB != nullptr)
                        detectors[0] = (detectors[0] + loadAt (block.keyB, start, block.numSamples)) * Floats (0.5f); // the same as dividing by 2
                }
                else
                {
                    detectors[0] = loadAt (block.keyA, start, block.numSamples);
                    detectors[1] = loadAt (block.keyB, start, block.numSamples);
                }

                Floats lanes[4] { Floats (0.0f), Floats (0.0f), Floats (0.0f), Floats (0.0f) };
                auto atRest = true;

                for (size_t u = 0; u < numUnits; ++u)
                {
                    const auto power = detectors[u] * detectors[u];
                    auto lowestKneePower = stages[Layout::laneOf (u, 0)].kneeStartPower;

                    for (size_t k = 1; k < numStages; ++k)
                        lowestKneePower = std::min (stages[Layout::laneOf (u, k)].kneeStartPower, lowestKneePower);

                    // Below the knee there is no reduction; the logarithm is needed only when a level may lie above it.
                    if (! xsimd::any (power >= Floats (lowestKneePower)))
                        continue;

                    atRest = false;
                    const auto level = xsimd::select (power > Floats (1.0e-6f), simdmath::log2 (power) * Floats (3.0103000f), Floats (-60.0f));

                    for (size_t k = 0; k < numStages; ++k)
                        lanes[Layout::laneOf (u, k)] = reductionOf (level, stages[Layout::laneOf (u, k)]);
                }

                work.groupAtRest[start / width] = atRest;

                if (atRest)
                {
                    // Rows of zeros are zeros in any order.
                    for (size_t j = 0; j < 4; ++j)
                        lanes[j].store_aligned (work.reductions.values + 4 * start + j * width);

                    return;
                }

                storeAsRows (lanes, work.reductions, start);
            }

            // 10^((1 - s) / 20) is 2^e with this e, scaled by the stage's constant.
            static Floats aggressiveGainExponent (Floats smoothedReductionDb) noexcept
            {
                return (Floats (1.0f) - smoothedReductionDb) * Floats (0.05f) * Floats (3.3219281f);
            }

            static constexpr float aggressiveGainScale = 0.8912537f;

            static Floats aggressiveGainOf (Floats smoothedReductionDb) noexcept
            {
                return simdmath::exp2 (aggressiveGainExponent (smoothedReductionDb)) * Floats (aggressiveGainScale);
            }

            // What does not change within a call: the gain of no reduction, and for each unit whether its gains
            // are needed one by one. When no stage mixes and no caller asks for them, only their product is: the
            // exponents add up and one exponential serves all stages.
            template <size_t numStages, size_t numUnits>
            struct AggressiveGainPlan
            {
                float unreducedGain;
                float unreducedProduct;
                bool productOnly[numUnits];

                AggressiveGainPlan (const AggressiveStage* stages) noexcept
                    : unreducedGain (aggressiveGainOf (Floats (0.0f)).get (0))
                    , unreducedProduct (productGainOf ({ Floats (0.0f), Floats (0.0f), Floats (0.0f), Floats (0.0f) }, 0).get (0))
                {
                    for (size_t u = 0; u < numUnits; ++u)
                    {
                        productOnly[u] = true;

                        for (size_t k = 0; k < numStages; ++k)
                        {
                            const auto& stage = stages[AggressiveLayout<numStages, numUnits>::laneOf (u, k)];
                            productOnly[u] = productOnly[u] && stage.gains == nullptr && stage.mix == 1.0f;
                        }
                    }
                }

                static Floats productGainOf (const Floats (&smoothed)[4], size_t unit) noexcept
                {
                    auto exponent = aggressiveGainExponent (smoothed[AggressiveLayout<numStages, numUnits>::laneOf (unit, 0)]);
                    auto scale = Floats (aggressiveGainScale);

                    for (size_t k = 1; k < numStages; ++k)
                    {
                        exponent += aggressiveGainExponent (smoothed[AggressiveLayout<numStages, numUnits>::laneOf (unit, k)]);
                        scale *= Floats (aggressiveGainScale);
                    }

                    return simdmath::exp2 (exponent) * scale;
                }
            };

            // With no reduction before or during a group nothing moves, and its rows are left unwritten.
            static void smoothReductions (LaneSmoothers& smoothers, const SmootherSettings& s, AggressiveWork& work, size_t start, size_t count,
                float (&kept)[4]) noexcept
            {
                if (work.groupAtRest[start / width] && smoothers.resting())
                {
                    if (count < width)
                        smoothers.storeState (s, kept);

                    return;
                }

                work.groupAtRest[start / width] = false;
                runGroup (smoothers, s, work.reductions, work.smoothed, start, count, kept);
            }

            // Turns one vector of smoothed reductions of each stage into gains and applies each unit's stages in
            // turn, each mixed with what it receives.
            template <size_t numStages, size_t numUnits>
            static void applyAggressiveGains (const Block& block, AggressiveStage* stages, const SmootherSettings& s, const AggressiveWork& work,
                size_t start, const AggressiveGainPlan<numStages, numUnits>& plan) noexcept
            {
                using Layout = AggressiveLayout<numStages, numUnits>;
                const auto atRest = work.groupAtRest[start / width];
                Floats smoothed[4] { Floats (0.0f), Floats (0.0f), Floats (0.0f), Floats (0.0f) };

                if (! atRest)
                {
                    loadFromRows (work.smoothed, start, smoothed);
                    restoreSigns (s, smoothed);
                }

                const float* inputs[] { block.inputA, block.inputB };
                float* outputs[] { block.outputA, block.outputB };

                for (size_t u = 0; u < numUnits; ++u)
                {
                    Floats product (plan.unreducedProduct);
                    Floats gains[numStages];
                    std::fill (std::begin (gains), std::end (gains), Floats (plan.unreducedGain));

                    if (plan.productOnly[u])
                    {
                        if (! atRest)
                            product = plan.productGainOf (smoothed, u);
                    }
                    else
                    {
                        for (size_t k = 0; k < numStages; ++k)
                        {
                            auto& stage = stages[Layout::laneOf (u, k)];
                            const auto& reduction = smoothed[Layout::laneOf (u, k)];
                            if (! atRest && ! xsimd::all (reduction == Floats (0.0f)))
                                gains[k] = aggressiveGainOf (reduction);

                            if (stage.gains != nullptr)
                                gains[k].store_aligned (stage.gains + start);
                        }
                    }

                    // One unit processes every channel; two each process their own.
                    const auto firstChannel = numUnits == 1 ? 0 : u;
                    const auto endChannel = numUnits == 1 ? 2 : u + 1;

                    for (auto ch = firstChannel; ch < endChannel; ++ch)
                    {
                        if (inputs[ch] == nullptr)
                            continue;

                        auto v = loadAt (inputs[ch], start, block.numSamples);

                        if (plan.productOnly[u])
                        {
                            v = v * product;
                        }
                        else
                        {
                            for (size_t k = 0; k < numStages; ++k)
                            {
                                const auto mix = stages[Layout::laneOf (u, k)].mix;
                                v = gains[k] * v * Floats (mix) + Floats (1.0f - mix) * v;
                            }
                        }

                        storeAt (v, outputs[ch], start, block.numSamples);
                    }
                }
            }

            // A vector at a time, in three overlapping steps: while the recursions run on one vector, the
            // reductions of one further ahead and the gains of the previous one are computed beside them.
            template <size_t numStages, size_t numUnits>
            static void processAggressiveStages (const Block& block, AggressiveStage* stages) noexcept
            {
                constexpr auto numLanes = numStages * numUnits;
                const auto numSamples = block.numSamples;

                if (numSamples == 0)
                    return;

                AggressiveWork work;
                const AggressiveGainPlan<numStages, numUnits> plan (stages);
                const auto padded = (numSamples + width - 1) / width * width;
                SmootherSettings s;

                for (size_t lane = 0; lane < numLanes; ++lane)
                {
                    s.attack[lane] = stages[lane].attack;
                    s.release[lane] = stages[lane].release;
                    s.state[lane] = stages[lane].smoothedReductionDb;
                }

                LaneSmoothers smoothers (s);
                float kept[4] {};

                for (size_t start = 0; start < padded && start < lookahead * width; start += width)
                    storeReductions<numStages, numUnits> (block, stages, start, work);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + lookahead * width < padded)
                        storeReductions<numStages, numUnits> (block, stages, start + lookahead * width, work);

                    smoothReductions (smoothers, s, work, start, std::min (width, numSamples - start), kept);

                    if (start > 0)
                        applyAggressiveGains<numStages, numUnits> (block, stages, s, work, start - width, plan);
                }

                applyAggressiveGains<numStages, numUnits> (block, stages, s, work, padded - width, plan);

                if (numSamples % width == 0)
                    smoothers.storeState (s, kept);

                for (size_t lane = 0; lane < numLanes; ++lane)
                {
                    stages[lane].smoothedReductionDb = kept[lane];
                    stages[lane].lastGain = aggressiveGainOf (Floats (kept[lane])).get (0);
                }
            }

            //==============================================================================
            // Lane k * numChannels + ch is stage k on channel ch: channel A, and channel B when the block has two.
            // The channels share their stages, or each has a unit of its own (stage k of channel ch at
            // ch * numStages + k).
            template <size_t numStages, size_t numChannels, bool unitPerChannel>
            struct NormalLayout
            {
                static constexpr size_t laneOf (size_t channel, size_t stage) noexcept { return stage * numChannels + channel; }

                template <typename Stage>
                static Stage& stageOf (Stage* stages, size_t channel, size_t stage) noexcept
                {
                    return stages[unitPerChannel ? channel * numStages + stage : stage];
                }
            };

            struct NormalWork
            {
                Rows levels;
                Rows envelopes;
            };

            template <size_t numStages, size_t numChannels>
            static void storeLevels (const Block& block, size_t start, NormalWork& work) noexcept
            {
                const float* keys[] { block.keyA, block.keyB };
                Floats lanes[4] { Floats (0.0f), Floats (0.0f), Floats (0.0f), Floats (0.0f) };

                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    const auto level = xsimd::abs (loadAt (keys[ch], start, block.numSamples));

                    for (size_t k = 0; k < numStages; ++k)
                        lanes[k * numChannels + ch] = level;
                }

                storeAsRows (lanes, work.levels, start);
            }

            // Adds the base-2 logarithm of a stage's gain, (envelope / threshold)^(1 / ratio - 1) or 1 below the
            // threshold, to gainLog; false when every lane lies below. The stages' gains multiply, so their
            // logarithms add up and one exponential serves them all.
            static bool addGainLog (Floats envelope, const NormalStage& stage, Floats& gainLog) noexcept
            {
                const auto below = envelope < Floats (stage.threshold);

                if (xsimd::all (below))
                    return false;

                const auto stageLog = Floats (stage.exponent) * simdmath::log2 (envelope * Floats (stage.thresholdInverse));
                gainLog += xsimd::select (below, Floats (0.0f), stageLog);
                return true;
            }

            static float normalGainOf (float envelope, const NormalStage& stage) noexcept
            {
                Floats gainLog (0.0f);
                return addGainLog (Floats (envelope), stage, gainLog) ? simdmath::exp2 (gainLog).get (0) : 1.0f;
            }

            template <size_t numStages, size_t numChannels, bool unitPerChannel>
            static void applyNormalGains (const Block& block, const NormalStage* stages, const SmootherSettings& s, const NormalWork& work,
                size_t start) noexcept
            {
                using Layout = NormalLayout<numStages, numChannels, unitPerChannel>;
                const float* inputs[] { block.inputA, block.inputB };
                float* outputs[] { block.outputA, block.outputB };
                Floats envelopes[4];
                loadFromRows (work.envelopes, start, envelopes);
                restoreSigns (s, envelopes);

                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    Floats gainLog (0.0f);
                    auto reduced = false;

                    for (size_t k = 0; k < numStages; ++k)
                        reduced = addGainLog (envelopes[Layout::laneOf (ch, k)], Layout::stageOf (stages, ch, k), gainLog) || reduced;

                    const auto v = loadAt (inputs[ch], start, block.numSamples);
                    storeAt (reduced ? v * simdmath::exp2 (gainLog) : v, outputs[ch], start, block.numSamples);
                }
            }

            // As for the "Aggressive" stage; every envelope of every stage and channel has its own lane.
            template <size_t numStages, size_t numChannels, bool unitPerChannel>
            static void normalPipeline (const Block& block, NormalStage* stages) noexcept
            {
                using Layout = NormalLayout<numStages, numChannels, unitPerChannel>;
                NormalWork work;
                const auto numSamples = block.numSamples;
                const auto padded = (numSamples + width - 1) / width * width;
                SmootherSettings s;

                for (size_t k = 0; k < numStages; ++k)
                {
                    for (size_t ch = 0; ch < numChannels; ++ch)
                    {
                        const auto& stage = Layout::stageOf (stages, ch, k);
                        const auto lane = Layout::laneOf (ch, k);
                        s.attack[lane] = stage.attack;
                        s.release[lane] = stage.release;
                        s.state[lane] = ch == 0 || unitPerChannel ? stage.envelopeA : stage.envelopeB;
                    }
                }

                LaneSmoothers smoothers (s);
                float kept[4] {};

                for (size_t start = 0; start < padded && start < lookahead * width; start += width)
                    storeLevels<numStages, numChannels> (block, start, work);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + lookahead * width < padded)
                        storeLevels<numStages, numChannels> (block, start + lookahead * width, work);

                    runGroup (smoothers, s, work.levels, work.envelopes, start, std::min (width, numSamples - start), kept);

                    if (start > 0)
                        applyNormalGains<numStages, numChannels, unitPerChannel> (block, stages, s, work, start - width);
                }

                applyNormalGains<numStages, numChannels, unitPerChannel> (block, stages, s, work, padded - width);

                if (numSamples % width == 0)
                    smoothers.storeState (s, kept);

                // A unit of one channel keeps its envelope as both; shared stages publish the last channel's gain.
                for (size_t k = 0; k < numStages; ++k)
                {
                    for (size_t ch = 0; ch < numChannels; ++ch)
                    {
                        auto& stage = Layout::stageOf (stages, ch, k);
                        const auto envelope = kept[Layout::laneOf (ch, k)];

                        if (unitPerChannel || ch == 0)
                            stage.envelopeA = envelope;

                        if (unitPerChannel || ch == numChannels - 1)
                        {
                            stage.envelopeB = envelope;
                            stage.lastGain = normalGainOf (envelope, stage);
                        }
                    }
                }
            }

            template <size_t numStages>
            static void processNormalStages (const Block& block, NormalStage* stages) noexcept
            {
                if (block.numSamples == 0)
                    return;

                if (block.keyB == nullptr)
                    normalPipeline<numStages, 1, false> (block, stages);
                else
                    normalPipeline<numStages, 2, false> (block, stages);
            }

            static void processNormalUnitPair (const Block& block, NormalStage* stages) noexcept
            {
                if (block.numSamples > 0)
                    normalPipeline<2, 2, true> (block, stages);
            }

            static const Kernels& table() noexcept
            {
                static constexpr Kernels kernels { &processAggressiveStages<1, 1>, &processAggressiveStages<2, 1>, &processAggressiveStages<2, 2>,
                    &processNormalStages<1>, &processNormalStages<2>, &processNormalUnitPair };
                return kernels;
            }
        };
    }
}
