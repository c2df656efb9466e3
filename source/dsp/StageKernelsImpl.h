/*
 * Turns key samples into limiter gains and applies them to one or two channels, through one or two
 * stages in series. Control enters by the function pointers of table(), passes a dispatch on which
 * stages have the faster attack, and ends in a pipeline compiled for that case. The pipeline fills
 * a work buffer with smoother inputs a vector at a time, runs the recursion over it, and converts
 * the smoothed values to gains one vector later. State between calls lives in the stage structs,
 * read at the start and written back at the end, so successive blocks must pass the same structs
 * in signal order.
 */
#pragma once

// The kernels for one instruction set; included by one source file per instruction set, so every function here
// has internal linkage and no code compiled for one set is shared with another.

#include "dsp/SimdMath.h"
#include "dsp/StageKernels.h"

#include <utility>

namespace stagekernels
{
    namespace
    {
        // useFma has to agree with the instruction set the including source is compiled for: the
        // vector code follows Arch, but the scalar recursion picks its multiply-add by this flag
        // alone.
        template <class Arch, bool useFma>
        struct KernelsFor
        {
            using Floats = xsimd::batch<float, Arch>;
            // Work buffers are filled in whole vectors, so this has to divide maxSamples: 250
            // samples at a width of 8 are padded to 256 and still fit.
            static constexpr size_t width = Floats::size;

            // Vectors ahead of the recursion whose inputs are computed: those take longer than the recursion
            // takes to run through one vector.
            static constexpr size_t lookahead = 2;

            static float multiplyAdd (float a, float b, float c) noexcept
            {
                // The fused form rounds once and the other may round twice, so results can differ
                // in the last bits between instruction sets. Without FMA enabled the builtin can
                // become a library call, too slow for the recursion.
                if constexpr (useFma)
                    return __builtin_fmaf (a, b, c);
                else
                    return a * b + c;
            }

            // A smoother follows a rising target with the attack coefficient and a falling one with the release
            // coefficient: c * previous + (1 - c) * target. The two candidates differ by
            // (attack - release) * (previous - target), so the right one is the larger when the attack is the
            // faster, else the smaller: no branch, and only a multiply-add and a comparison on the recursive path.
            template <bool attackIsFaster>
            static float smoothingStep (float previous, float attack, float release, float attackInput, float releaseInput) noexcept
            {
                // With attack 0.5, release 0.9 and a target rising from 0 to 10, the inputs are 5
                // and 1, the candidates 5 and 1, and the larger is the attack's. Falling from 10
                // to 0 the inputs are 0, the candidates 5 and 9, and the larger is the release's.
                const auto attacked = multiplyAdd (attack, previous, attackInput);
                const auto released = multiplyAdd (release, previous, releaseInput);

                if constexpr (attackIsFaster)
                    return attacked > released ? attacked : released;
                else
                    return attacked < released ? attacked : released;
            }

            // Calls f with each stage index as a compile-time constant, so per-stage choices cost nothing per sample.
            template <size_t numStages, typename Function>
            static void forEachStage (Function&& f) noexcept
            {
                forEachIndex (f, std::make_index_sequence<numStages> {});
            }

            // The comma fold calls f for index 0 first and then upwards. The argument has a
            // different type at each index, so f has to accept any of them, as a generic lambda
            // does.
            template <typename Function, size_t... indices>
            static void forEachIndex (Function& f, std::index_sequence<indices...>) noexcept
            {
                (f (std::integral_constant<size_t, indices> {}), ...);
            }

            // Bit k set when stage k's attack is the faster; each combination has its own compiled recursion.
            template <size_t numStages, typename Stage>
            static unsigned fasterAttacks (const Stage* stages) noexcept
            {
                unsigned mask = 0;

                // The smaller coefficient is the faster one, since it keeps less of the previous
                // value. Equal coefficients may set the bit or not: both candidates of
                // smoothingStep are then the same.
                for (size_t k = 0; k < numStages; ++k)
                    mask |= stages[k].attack <= stages[k].release ? 1u << k : 0u;

                return mask;
            }

            // Chooses the recursion once per block, so the coefficients of a stage must stay fixed
            // while the block runs.
            template <size_t numStages, template <unsigned> class Pipeline, typename Stage>
            static void runWithFasterAttacks (const Block& block, Stage* stages) noexcept
            {
                switch (fasterAttacks<numStages> (stages))
                {
                    case 0: Pipeline<0>::run (block, stages); break;
                    case 1: Pipeline<1>::run (block, stages); break;
                    case 2: Pipeline<2>::run (block, stages); break;
                    // Reached by mask 3 when there are two stages. A third stage would produce
                    // masks from 4 up, which would land here with its bit ignored, so more stages
                    // need more cases.
                    default: Pipeline<3>::run (block, stages); break;
                }
            }

            // A vector of samples from start on; past the end of the signal it holds zeros.
            static Floats loadAt (const float* samples, size_t start, size_t numSamples) noexcept
            {
                if (start + width <= numSamples)
                    return Floats::load_unaligned (samples + start);

                // For 20 samples at a width of 8, the vector at 16 gets samples 16 to 19 and four
                // zeros. Reading it directly would run past the caller's buffer.
                alignas (bufferAlignment) float tail[width] = {};

                for (auto i = start; i < numSamples; ++i)
                    tail[i - start] = samples[i];

                return Floats::load_aligned (tail);
            }

            // The counterpart of loadAt: lanes past the end of the signal are dropped, so the
            // caller's buffer needs no padding.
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
            template <size_t numStages>
            struct AggressiveWork
            {
                // (1 - c) * reduction for each coefficient and stage
                alignas (bufferAlignment) float attackInput[numStages][maxSamples];
                alignas (bufferAlignment) float releaseInput[numStages][maxSamples];
            };

            // Takes a level in dB and returns how many dB the stage's curve takes off it, 0 for a
            // level below the knee.
            static Floats reductionOf (Floats level, const AggressiveStage& stage) noexcept
            {
                const Floats kneeStart (stage.kneeStart);
                const Floats ratio (stage.ratio);
                Floats compressed;

                if (stage.softKnee)
                {
                    // Clamping keeps u between 0 and 1, so the effective ratio runs from the full
                    // ratio at the knee's start, where the slope is 1, to 1 at its top, where the
                    // slope is 1 / ratio. For a knee from -10 to -4 dB with ratio 4, a level of -7
                    // gives u = 0.5, an effective ratio of 2.5, a compressed level of -8.125 and a
                    // reduction of 1.125 dB.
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

                // Below the knee the level is subtracted from itself, which gives an exact zero;
                // the resting test in smoothGroup compares with exactly that.
                return level - xsimd::select (level < kneeStart, level, compressed);
            }

            // The detector level of one vector, once for all stages, and each stage's reduction times (1 - c).
            template <size_t numStages>
            static void storeReductionInputs (const Block& block, const AggressiveStage* stages, size_t start, AggressiveWork<numStages>& work) noexcept
            {
                // The channels are summed with their signs, so keys of 0.5 and -0.5 cancel and
                // cause no reduction.
                auto d = loadAt (block.keyA, start, block.numSamples);

                if (block.keyB != nullptr)
                    d = (d + loadAt (block.keyB, start, block.numSamples)) * Floats (0.5f); // the same as dividing by 2

                const auto power = d * d;
                // The logarithm is shared by the stages, so the lowest knee decides whether it can
                // be skipped.
                auto lowestKneePower = stages[0].kneeStartPower;

                for (size_t k = 1; k < numStages; ++k)
                    lowestKneePower = stages[k].kneeStartPower < lowestKneePower ? stages[k].kneeStartPower : lowestKneePower;

                // Below the knee there is no reduction; the logarithm is needed only when a level may lie above it.
                const auto anyAboveKnee = xsimd::any (power >= Floats (lowestKneePower));
                // 10 * log10 (power) written as a base-2 logarithm: a power of 0.25 gives -2 *
                // 3.0103, about -6.02 dB. The floor meets the curve, as a power of 1.0e-6 is -60
                // dB, and it replaces whatever the logarithm yields for a power of zero.
                const auto level = anyAboveKnee ? xsimd::select (power > Floats (1.0e-6f), simdmath::log2 (power) * Floats (3.0103000f), Floats (-60.0f))
                                                : Floats (0.0f);

                for (size_t k = 0; k < numStages; ++k)
                {
                    const auto reduction = anyAboveKnee ? reductionOf (level, stages[k]) : Floats (0.0f);
                    (Floats (1.0f - stages[k].attack) * reduction).store_aligned (work.attackInput[k] + start);
                    (Floats (1.0f - stages[k].release) * reduction).store_aligned (work.releaseInput[k] + start);
                }
            }

            // Converts through base 2, as 10^x is 2^(x * log2 (10)). A reduction of 20 dB gives
            // about 0.1. No reduction gives about 1.000003 rather than exactly 1, which is why the
            // pipeline computes its resting gain here instead of writing 1.
            static Floats aggressiveGainOf (Floats smoothedReductionDb) noexcept
            {
                // 10^((1 - s) / 20), scaled by the stage's constant
                const auto exponent = (Floats (1.0f) - smoothedReductionDb) * Floats (0.05f);
                return simdmath::exp2 (exponent * Floats (3.3219281f)) * Floats (0.8912537f);
            }

            // Per-stage values the recursion reads at every sample, held apart from anything it writes.
            template <size_t numStages>
            struct Recursion
            {
                float attack[numStages];
                float release[numStages];
                float* out[numStages];
                float state[numStages];
            };

            // Advances the stages over one vector of inputs and leaves smoothed reductions, still
            // in dB, where the gains will go. count stops at the last sample, since running on
            // through the zero padding would release the state carried to the next block.
            template <size_t numStages, unsigned fasterMask>
            static void smoothGroup (const AggressiveWork<numStages>& work, Recursion<numStages>& r, size_t start, size_t count) noexcept
            {
                // With no reduction before or during these samples nothing moves.
                auto resting = true;

                // The stages rest together or not at all: one with a reduction still fading sends
                // them all through the loop. The state has to be exactly zero, as a small
                // remainder still decays.
                for (size_t k = 0; k < numStages; ++k)
                    resting = resting && r.state[k] == 0.0f && xsimd::all (Floats::load_aligned (work.attackInput[k] + start) == Floats (0.0f))
                              && xsimd::all (Floats::load_aligned (work.releaseInput[k] + start) == Floats (0.0f));

                if (resting)
                {
                    for (size_t k = 0; k < numStages; ++k)
                        Floats (0.0f).store_aligned (r.out[k] + start);

                    return;
                }

                // Local copies, because a store through r.out could, as far as the compiler can
                // tell, change r.state and force a reload at every sample.
                float smoothed[numStages];

                for (size_t k = 0; k < numStages; ++k)
                    smoothed[k] = r.state[k];

                for (auto i = start; i < start + count; ++i)
                {
                    // k converts to a constant here, so the choice of the larger or smaller
                    // candidate is settled at compile time.
                    forEachStage<numStages> ([&] (auto k)
                    {
                        smoothed[k] = smoothingStep<((fasterMask >> k) & 1u) != 0> (smoothed[k], r.attack[k], r.release[k], work.attackInput[k][i],
                            work.releaseInput[k][i]);
                        r.out[k][i] = smoothed[k];
                    });
                }

                for (size_t k = 0; k < numStages; ++k)
                    r.state[k] = smoothed[k];
            }

            // Turns one vector of smoothed reductions of each stage into gains and applies the stages in turn,
            // each mixed with what it receives.
            template <size_t numStages>
            static void applyAggressiveGains (const Block& block, AggressiveStage* stages, size_t start, float unreducedGain) noexcept
            {
                Floats gains[numStages];

                for (size_t k = 0; k < numStages; ++k)
                {
                    // The array holds reductions in dB until this point and gains after it. Each
                    // vector must therefore pass through here once, after its smoothing; a second
                    // pass would read gains as decibels.
                    const auto smoothed = Floats::load_aligned (stages[k].gains + start);
                    gains[k] = xsimd::all (smoothed == Floats (0.0f)) ? Floats (unreducedGain) : aggressiveGainOf (smoothed);
                    gains[k].store_aligned (stages[k].gains + start);
                }

                const auto applyTo = [&] (const float* input, float* output)
                {
                    auto v = loadAt (input, start, block.numSamples);

                    // A mix of 0 passes the signal on unchanged and 1 applies the full gain; a
                    // gain of 0.5 at a mix of 0.5 gives 0.75. The second stage scales the first
                    // one's output, though its detector saw the same key as the first.
                    for (size_t k = 0; k < numStages; ++k)
                        v = gains[k] * v * Floats (stages[k].mix) + Floats (1.0f - stages[k].mix) * v;

                    storeAt (v, output, start, block.numSamples);
                };

                // Channel A is stored before channel B is loaded, so an input may share memory
                // with its own output, but inputB must not overlap outputA.
                applyTo (block.inputA, block.outputA);

                if (block.inputB != nullptr)
                    applyTo (block.inputB, block.outputB);
            }

            // A vector at a time, in three overlapping steps: while the recursions run on one vector, the
            // reductions of one further ahead and the gains of the previous one are computed beside them.
            template <size_t numStages, unsigned fasterMask>
            static void aggressivePipeline (const Block& block, AggressiveStage* stages) noexcept
            {
                const auto numSamples = block.numSamples;

                AggressiveWork<numStages> work;
                const auto unreducedGain = aggressiveGainOf (Floats (0.0f)).get (0);
                // Rounded up to whole vectors: 20 samples at a width of 8 give 24. Zero samples
                // would give 0, and padded - width below would wrap around, so callers must not
                // pass an empty block.
                const auto padded = (numSamples + width - 1) / width * width;
                Recursion<numStages> recursion;

                for (size_t k = 0; k < numStages; ++k)
                {
                    recursion.attack[k] = stages[k].attack;
                    recursion.release[k] = stages[k].release;
                    recursion.out[k] = stages[k].gains;
                    recursion.state[k] = stages[k].smoothedReductionDb;
                }

                // Primes the first vectors; the loop then keeps the inputs this far ahead. For 24
                // padded samples at a width of 8, this covers 0 and 8, and the first pass of the
                // loop adds 16.
                for (size_t start = 0; start < padded && start < lookahead * width; start += width)
                    storeReductionInputs (block, stages, start, work);

                for (size_t start = 0; start < padded; start += width)
                {
                    // Keys are read here well before the output at the same position is written,
                    // so processing in place does not feed reduced samples back into the detector.
                    if (start + lookahead * width < padded)
                        storeReductionInputs (block, stages, start + lookahead * width, work);

                    smoothGroup<numStages, fasterMask> (work, recursion, start, numSamples - start < width ? numSamples - start : width);

                    if (start > 0)
                        applyAggressiveGains<numStages> (block, stages, start - width, unreducedGain);
                }

                // The gains trail the recursion by one vector, so the last vector is still to be
                // applied when the loop ends.
                applyAggressiveGains<numStages> (block, stages, padded - width, unreducedGain);

                for (size_t k = 0; k < numStages; ++k)
                    stages[k].smoothedReductionDb = recursion.state[k];
            }

            // Fixes the number of stages and leaves a template over the mask alone, the shape
            // runWithFasterAttacks expects.
            template <size_t numStages>
            struct AggressivePipeline
            {
                template <unsigned fasterMask>
                struct With
                {
                    static void run (const Block& block, AggressiveStage* stages) noexcept { aggressivePipeline<numStages, fasterMask> (block, stages); }
                };
            };

            template <size_t numStages>
            static void processAggressiveStages (const Block& block, AggressiveStage* stages) noexcept
            {
                // The pipeline relies on at least one sample; an empty block leaves the states and
                // gains untouched.
                if (block.numSamples > 0)
                    runWithFasterAttacks<numStages, AggressivePipeline<numStages>::template With> (block, stages);
            }

            //==============================================================================
            // Channel A, and channel B when the block has two.
            template <size_t numStages, size_t numChannels>
            struct NormalWork
            {
                // (1 - c) * |key| for each coefficient, channel and stage, then the envelopes and gains
                alignas (bufferAlignment) float attackInput[numChannels][numStages][maxSamples];
                alignas (bufferAlignment) float releaseInput[numChannels][numStages][maxSamples];
                alignas (bufferAlignment) float gains[numChannels][numStages][maxSamples];
            };

            // Each channel has its own level here, where the other stage type detects on a mean.
            // With one channel the null second key is in the array but is not read.
            template <size_t numStages, size_t numChannels>
            static void storeEnvelopeInputs (const Block& block, const NormalStage* stages, size_t start, NormalWork<numStages, numChannels>& work) noexcept
            {
                const float* keys[] { block.keyA, block.keyB };

                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    const auto level = xsimd::abs (loadAt (keys[ch], start, block.numSamples));

                    for (size_t k = 0; k < numStages; ++k)
                    {
                        (Floats (1.0f - stages[k].attack) * level).store_aligned (work.attackInput[ch][k] + start);
                        (Floats (1.0f - stages[k].release) * level).store_aligned (work.releaseInput[ch][k] + start);
                    }
                }
            }

            // With a threshold of 0.5 and a ratio of 4 the exponent is -0.75, so an envelope of 1
            // gives 2^-0.75, about 0.595: 6 dB over the threshold become 1.5. At the threshold
            // itself the power is 1, so the curve has no step there.
            static Floats normalGainOf (Floats envelope, const NormalStage& stage) noexcept
            {
                const auto below = envelope < Floats (stage.threshold);

                if (xsimd::all (below))
                    return Floats (1.0f);

                // (envelope / threshold)^(1 / ratio - 1)
                const auto gain = simdmath::exp2 (Floats (stage.exponent) * simdmath::log2 (envelope * Floats (stage.thresholdInverse)));
                // In a mixed vector the logarithm also runs on lanes below the threshold, even on
                // an envelope of 0; their results are discarded here.
                return xsimd::select (below, Floats (1.0f), gain);
            }

            template <size_t numStages, size_t numChannels>
            static void applyNormalGains (const Block& block, const NormalStage* stages, NormalWork<numStages, numChannels>& work, size_t start) noexcept
            {
                const float* inputs[] { block.inputA, block.inputB };
                float* outputs[] { block.outputA, block.outputB };

                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    auto v = loadAt (inputs[ch], start, block.numSamples);

                    for (size_t k = 0; k < numStages; ++k)
                    {
                        // Replaces the envelopes by the gains in the same place, so this too may
                        // run once per vector, after its recursion.
                        const auto gain = normalGainOf (Floats::load_aligned (work.gains[ch][k] + start), stages[k]);
                        gain.store_aligned (work.gains[ch][k] + start);
                        v = v * gain;
                    }

                    storeAt (v, outputs[ch], start, block.numSamples);
                }
            }

            // As for the "Aggressive" stage; every envelope of every stage and channel shares one loop, so their
            // latencies hide each other.
            template <size_t numStages, size_t numChannels, unsigned fasterMask>
            static void normalPipeline (const Block& block, NormalStage* stages) noexcept
            {
                NormalWork<numStages, numChannels> work;
                const auto numSamples = block.numSamples;
                const auto padded = (numSamples + width - 1) / width * width;
                float envelope[numChannels][numStages];
                float attack[numStages];
                float release[numStages];
                // The envelopes to carry over, held apart because the padding steps go on changing
                // envelope.
                float kept[numChannels][numStages] {};

                for (size_t k = 0; k < numStages; ++k)
                {
                    envelope[0][k] = stages[k].envelopeA;

                    if constexpr (numChannels > 1)
                        envelope[1][k] = stages[k].envelopeB;

                    attack[k] = stages[k].attack;
                    release[k] = stages[k].release;
                }

                for (size_t start = 0; start < padded && start < lookahead * width; start += width)
                    storeEnvelopeInputs (block, stages, start, work);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + lookahead * width < padded)
                        storeEnvelopeInputs (block, stages, start + lookahead * width, work);

                    // The padding after the last sample runs too, on silence, so every lane has a value; the
                    // envelopes kept are those after the last sample.
                    const auto end = numSamples - start < width ? numSamples : start + width;

                    const auto runSteps = [&] (size_t from, size_t to)
                    {
                        for (auto i = from; i < to; ++i)
                        {
                            forEachStage<numStages> ([&] (auto k)
                            {
                                constexpr auto attackIsFaster = ((fasterMask >> k) & 1u) != 0;

                                for (size_t ch = 0; ch < numChannels; ++ch)
                                {
                                    envelope[ch][k] = smoothingStep<attackIsFaster> (envelope[ch][k], attack[k], release[k],
                                        work.attackInput[ch][k][i], work.releaseInput[ch][k][i]);
                                    work.gains[ch][k][i] = envelope[ch][k];
                                }
                            });
                        }
                    };

                    runSteps (start, end);

                    for (size_t ch = 0; ch < numChannels; ++ch)
                        for (size_t k = 0; k < numStages; ++k)
                            kept[ch][k] = envelope[ch][k];

                    // Empty except in a last, partly filled vector. With 20 samples at a width of
                    // 8 it runs steps 20 to 23, after the envelopes of sample 19 have been kept.
                    runSteps (end, start + width);

                    if (start > 0)
                        applyNormalGains (block, stages, work, start - width);
                }

                applyNormalGains (block, stages, work, padded - width);

                for (size_t k = 0; k < numStages; ++k)
                {
                    stages[k].envelopeA = kept[0][k];
                    // With one channel this copies A's envelope, so a later block with two
                    // channels starts B from where A stood.
                    stages[k].envelopeB = kept[numChannels - 1][k];
                    // Holds a gain only after the final applyNormalGains; before that the same
                    // element is still an envelope.
                    stages[k].lastGain = work.gains[numChannels - 1][k][numSamples - 1];
                }
            }

            template <size_t numStages, size_t numChannels>
            struct NormalPipeline
            {
                template <unsigned fasterMask>
                struct With
                {
                    static void run (const Block& block, NormalStage* stages) noexcept { normalPipeline<numStages, numChannels, fasterMask> (block, stages); }
                };
            };

            template <size_t numStages>
            static void processNormalStages (const Block& block, NormalStage* stages) noexcept
            {
                if (block.numSamples == 0)
                    return;

                // The second key alone decides the channel count, so a block that has one must
                // also have a second input and output.
                if (block.keyB == nullptr)
                    runWithFasterAttacks<numStages, NormalPipeline<numStages, 1>::template With> (block, stages);
                else
                    runWithFasterAttacks<numStages, NormalPipeline<numStages, 2>::template With> (block, stages);
            }

            static const Kernels& table() noexcept
            {
                // The entries fill the fields by position. The one-stage and two-stage functions
                // of a type share a signature, so swapping them would still compile.
                static constexpr Kernels kernels { &processAggressiveStages<1>, &processAggressiveStages<2>, &processNormalStages<1>,
                    &processNormalStages<2> };
                return kernels;
            }
        };
    }
}
