#pragma once

// The kernels for one instruction set; included by one source file per instruction set, so every function here
// has internal linkage and no code compiled for one set is shared with another.

#include "dsp/SimdMath.h"
#include "dsp/StageKernels.h"

namespace stagekernels
{
    namespace
    {
        template <class Arch, bool useFma>
        struct KernelsFor
        {
            using Floats = xsimd::batch<float, Arch>;
            static constexpr size_t width = Floats::size;

            static float multiplyAdd (float a, float b, float c) noexcept
            {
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
            static float pickSmoothed (float attacked, float released) noexcept
            {
                if constexpr (attackIsFaster)
                    return attacked > released ? attacked : released;
                else
                    return attacked < released ? attacked : released;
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
            struct AggressiveWork
            {
                alignas (bufferAlignment) float attackInput[maxSamples]; // (1 - attack) * reduction
                alignas (bufferAlignment) float releaseInput[maxSamples];
            };

            // Writes the static curve's reduction of one vector of detector values, times (1 - c) for each coefficient.
            static void storeReductionInputs (const AggressiveBlock& block, size_t start, AggressiveWork& work, const AggressiveCurve& curve) noexcept
            {
                auto d = loadAt (block.keyA, start, block.numSamples);

                if (block.keyB != nullptr)
                    d = (d + loadAt (block.keyB, start, block.numSamples)) * Floats (0.5f); // the same as dividing by 2

                const auto power = d * d;
                Floats reduction (0.0f);

                // Below the knee there is no reduction; the logarithm is needed only when a level may lie above it.
                if (xsimd::any (power >= Floats (curve.kneeStartPower)))
                {
                    const auto level = xsimd::select (power > Floats (1.0e-6f), simdmath::log2 (power) * Floats (3.0103000f), Floats (-60.0f));
                    const Floats kneeStart (curve.kneeStart);
                    const Floats ratio (curve.ratio);
                    Floats compressed;

                    if (curve.softKnee)
                    {
                        const auto clamped = xsimd::min (xsimd::max (level, kneeStart), Floats (curve.kneeTop));
                        const auto u = (clamped - kneeStart) / Floats (curve.kneeWidth);
                        const auto effectiveRatio = (Floats (1.0f) - u) * ratio + u;
                        compressed = kneeStart + (level - kneeStart) * effectiveRatio / ratio;
                    }
                    else
                    {
                        compressed = kneeStart + (level - kneeStart) / ratio;
                    }

                    reduction = level - xsimd::select (level < kneeStart, level, compressed);
                }

                (Floats (1.0f - curve.attack) * reduction).store_aligned (work.attackInput + start);
                (Floats (1.0f - curve.release) * reduction).store_aligned (work.releaseInput + start);
            }

            static Floats aggressiveGainOf (Floats smoothedReductionDb) noexcept
            {
                // 10^((1 - s) / 20), scaled by the stage's constant
                const auto exponent = (Floats (1.0f) - smoothedReductionDb) * Floats (0.05f);
                return simdmath::exp2 (exponent * Floats (3.3219281f)) * Floats (0.8912537f);
            }

            template <bool attackIsFaster>
            static float smoothGroup (const AggressiveWork& work, float* smoothedOut, size_t start, size_t count, float smoothed,
                float attack, float release) noexcept
            {
                // With no reduction before or during these samples nothing moves.
                if (smoothed == 0.0f && xsimd::all (Floats::load_aligned (work.attackInput + start) == Floats (0.0f))
                    && xsimd::all (Floats::load_aligned (work.releaseInput + start) == Floats (0.0f)))
                {
                    Floats (0.0f).store_aligned (smoothedOut + start);
                    return smoothed;
                }

                for (auto i = start; i < start + count; ++i)
                {
                    const auto attacked = multiplyAdd (attack, smoothed, work.attackInput[i]);
                    const auto released = multiplyAdd (release, smoothed, work.releaseInput[i]);
                    smoothed = pickSmoothed<attackIsFaster> (attacked, released);
                    smoothedOut[i] = smoothed;
                }

                return smoothed;
            }

            // Turns one vector of smoothed reductions into gains and applies them, mixed with the dry signal.
            static void applyAggressiveGains (const AggressiveBlock& block, float* gains, size_t start, float unreducedGain) noexcept
            {
                const auto smoothed = Floats::load_aligned (gains + start);
                const auto gain = xsimd::all (smoothed == Floats (0.0f)) ? Floats (unreducedGain) : aggressiveGainOf (smoothed);
                gain.store_aligned (gains + start);

                const Floats mix (block.mix);
                const Floats dry (1.0f - block.mix);
                const auto inputA = loadAt (block.inputA, start, block.numSamples);
                storeAt (gain * inputA * mix + dry * inputA, block.outputA, start, block.numSamples);

                if (block.inputB != nullptr)
                {
                    const auto inputB = loadAt (block.inputB, start, block.numSamples);
                    storeAt (gain * inputB * mix + dry * inputB, block.outputB, start, block.numSamples);
                }
            }

            // The reductions of a vector take longer to compute than the recursion takes to run through one, so
            // they are computed this many vectors ahead.
            static constexpr size_t lookahead = 2;

            // A vector at a time, in three overlapping steps: while the recursion runs on one vector, the
            // reductions of one further ahead and the gains of the previous one are computed beside it.
            template <bool attackIsFaster>
            static float aggressivePipeline (const AggressiveBlock& block, const AggressiveCurve& curve, float smoothed, float* gains) noexcept
            {
                AggressiveWork work;
                const auto unreducedGain = aggressiveGainOf (Floats (0.0f)).get (0);
                const auto numSamples = block.numSamples;
                const auto padded = (numSamples + width - 1) / width * width;

                for (size_t start = 0; start < padded && start < lookahead * width; start += width)
                    storeReductionInputs (block, start, work, curve);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + lookahead * width < padded)
                        storeReductionInputs (block, start + lookahead * width, work, curve);

                    const auto count = numSamples - start < width ? numSamples - start : width;
                    smoothed = smoothGroup<attackIsFaster> (work, gains, start, count, smoothed, curve.attack, curve.release);

                    if (start > 0)
                        applyAggressiveGains (block, gains, start - width, unreducedGain);
                }

                applyAggressiveGains (block, gains, padded - width, unreducedGain);
                return smoothed;
            }

            static float processAggressive (const AggressiveBlock& block, const AggressiveCurve& curve, float smoothed, float* gains) noexcept
            {
                if (block.numSamples == 0)
                    return smoothed;

                return curve.attack <= curve.release ? aggressivePipeline<true> (block, curve, smoothed, gains)
                                                     : aggressivePipeline<false> (block, curve, smoothed, gains);
            }

            //==============================================================================
            struct NormalWork
            {
                // (1 - c) * |key| for each coefficient and channel, then the envelopes and gains
                alignas (bufferAlignment) float attackInputA[maxSamples];
                alignas (bufferAlignment) float releaseInputA[maxSamples];
                alignas (bufferAlignment) float attackInputB[maxSamples];
                alignas (bufferAlignment) float releaseInputB[maxSamples];
                alignas (bufferAlignment) float gainsA[maxSamples];
                alignas (bufferAlignment) float gainsB[maxSamples];
            };

            static void storeEnvelopeInputs (const NormalBlock& block, size_t start, NormalWork& work, const NormalCurve& curve) noexcept
            {
                const Floats attackInput (1.0f - curve.attack);
                const Floats releaseInput (1.0f - curve.release);
                const auto a = xsimd::abs (loadAt (block.keyA, start, block.numSamples));
                const auto b = xsimd::abs (loadAt (block.keyB, start, block.numSamples));
                (attackInput * a).store_aligned (work.attackInputA + start);
                (releaseInput * a).store_aligned (work.releaseInputA + start);
                (attackInput * b).store_aligned (work.attackInputB + start);
                (releaseInput * b).store_aligned (work.releaseInputB + start);
            }

            static Floats normalGainOf (Floats envelope, const NormalCurve& curve) noexcept
            {
                const auto below = envelope < Floats (curve.threshold);

                if (xsimd::all (below))
                    return Floats (1.0f);

                // (envelope / threshold)^(1 / ratio - 1)
                const auto gain = simdmath::exp2 (Floats (curve.exponent) * simdmath::log2 (envelope * Floats (curve.thresholdInverse)));
                return xsimd::select (below, Floats (1.0f), gain);
            }

            static void applyNormalGains (const NormalBlock& block, NormalWork& work, size_t start, const NormalCurve& curve) noexcept
            {
                const auto gainA = normalGainOf (Floats::load_aligned (work.gainsA + start), curve);
                gainA.store_aligned (work.gainsA + start);
                storeAt (gainA * loadAt (block.inputA, start, block.numSamples), block.outputA, start, block.numSamples);

                const auto gainB = normalGainOf (Floats::load_aligned (work.gainsB + start), curve);
                gainB.store_aligned (work.gainsB + start);

                if (block.outputB != nullptr)
                    storeAt (gainB * loadAt (block.inputB, start, block.numSamples), block.outputB, start, block.numSamples);
            }

            // As for the "Aggressive" stage; the two envelopes share one loop, so each one's latency hides the other's.
            template <bool attackIsFaster>
            static float normalPipeline (const NormalBlock& block, const NormalCurve& curve, float& envelopeA, float& envelopeB) noexcept
            {
                NormalWork work;
                const auto numSamples = block.numSamples;
                const auto padded = (numSamples + width - 1) / width * width;
                const auto attack = curve.attack;
                const auto release = curve.release;
                auto a = envelopeA;
                auto b = envelopeB;
                storeEnvelopeInputs (block, 0, work, curve);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + width < padded)
                        storeEnvelopeInputs (block, start + width, work, curve);

                    // The padding after the last sample runs too, on silence, so every lane has a value.
                    for (auto i = start; i < start + width; ++i)
                    {
                        a = pickSmoothed<attackIsFaster> (multiplyAdd (attack, a, work.attackInputA[i]), multiplyAdd (release, a, work.releaseInputA[i]));
                        b = pickSmoothed<attackIsFaster> (multiplyAdd (attack, b, work.attackInputB[i]), multiplyAdd (release, b, work.releaseInputB[i]));
                        work.gainsA[i] = a;
                        work.gainsB[i] = b;
                    }

                    if (start > 0)
                        applyNormalGains (block, work, start - width, curve);
                }

                envelopeA = work.gainsA[numSamples - 1];
                envelopeB = work.gainsB[numSamples - 1];
                applyNormalGains (block, work, padded - width, curve);
                return block.outputB != nullptr ? work.gainsB[numSamples - 1] : work.gainsA[numSamples - 1];
            }

            static float processNormal (const NormalBlock& block, const NormalCurve& curve, float& envelopeA, float& envelopeB) noexcept
            {
                if (block.numSamples == 0)
                    return 1.0f;

                // One channel runs as the first of a pair whose second follows the same key and writes nowhere.
                auto pair = block;
                float spareEnvelope = envelopeA;

                if (block.keyB == nullptr)
                {
                    pair.keyB = block.keyA;
                    pair.inputB = nullptr;
                    pair.outputB = nullptr;
                }

                auto& second = block.keyB == nullptr ? spareEnvelope : envelopeB;
                return curve.attack <= curve.release ? normalPipeline<true> (pair, curve, envelopeA, second)
                                                     : normalPipeline<false> (pair, curve, envelopeA, second);
            }

            static const Kernels& table() noexcept
            {
                static constexpr Kernels kernels { &processAggressive, &processNormal };
                return kernels;
            }
        };
    }
}
