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

            //==============================================================================
            struct AggressiveWork
            {
                alignas (bufferAlignment) float attackInput[maxSamples]; // (1 - attack) * reduction
                alignas (bufferAlignment) float releaseInput[maxSamples];
            };

            // Writes the static curve's reduction of one vector of detector values, times (1 - c) for each coefficient.
            static void storeReductionInputs (const float* detector, size_t start, AggressiveWork& work, const AggressiveCurve& curve) noexcept
            {
                const auto d = Floats::load_aligned (detector + start);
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

            static void storeAggressiveGains (float* values, size_t start, float unreducedGain) noexcept
            {
                const auto smoothed = Floats::load_aligned (values + start);

                if (xsimd::all (smoothed == Floats (0.0f)))
                    Floats (unreducedGain).store_aligned (values + start);
                else
                    aggressiveGainOf (smoothed).store_aligned (values + start);
            }

            // Three passes: the vector math before and after the recursion has no dependency from one vector to
            // the next, so each pass runs at the processor's full throughput.
            template <bool attackIsFaster>
            static float aggressivePasses (float* values, size_t numSamples, const AggressiveCurve& curve, float smoothed) noexcept
            {
                AggressiveWork work;
                const auto unreducedGain = aggressiveGainOf (Floats (0.0f)).get (0);
                const auto padded = (numSamples + width - 1) / width * width;

                storeReductionInputs (values, 0, work, curve);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + width < padded)
                        storeReductionInputs (values, start + width, work, curve);

                    const auto count = numSamples - start < width ? numSamples - start : width;
                    smoothed = smoothGroup<attackIsFaster> (work, values, start, count, smoothed, curve.attack, curve.release);

                    if (start > 0)
                        storeAggressiveGains (values, start - width, unreducedGain);
                }

                storeAggressiveGains (values, padded - width, unreducedGain);
                return smoothed;
            }

            static float aggressiveGains (float* values, size_t numSamples, const AggressiveCurve& curve, float smoothed) noexcept
            {
                if (numSamples == 0)
                    return smoothed;

                return curve.attack <= curve.release ? aggressivePasses<true> (values, numSamples, curve, smoothed)
                                                     : aggressivePasses<false> (values, numSamples, curve, smoothed);
            }

            //==============================================================================
            struct NormalWork
            {
                // (1 - c) * |key| for each coefficient and channel
                alignas (bufferAlignment) float attackInputA[maxSamples];
                alignas (bufferAlignment) float releaseInputA[maxSamples];
                alignas (bufferAlignment) float attackInputB[maxSamples];
                alignas (bufferAlignment) float releaseInputB[maxSamples];
            };

            // Rectified key samples; the vector past the end of the key is filled with zeros.
            static Floats magnitudesAt (const float* key, size_t start, size_t numSamples) noexcept
            {
                if (start + width <= numSamples)
                    return xsimd::abs (Floats::load_unaligned (key + start));

                alignas (bufferAlignment) float tail[width] = {};

                for (auto i = start; i < numSamples; ++i)
                    tail[i - start] = key[i];

                return xsimd::abs (Floats::load_aligned (tail));
            }

            static void storeEnvelopeInputs (const float* keyA, const float* keyB, size_t start, size_t numSamples, NormalWork& work,
                const NormalCurve& curve) noexcept
            {
                const Floats attackInput (1.0f - curve.attack);
                const Floats releaseInput (1.0f - curve.release);
                const auto a = magnitudesAt (keyA, start, numSamples);
                const auto b = magnitudesAt (keyB, start, numSamples);
                (attackInput * a).store_aligned (work.attackInputA + start);
                (releaseInput * a).store_aligned (work.releaseInputA + start);
                (attackInput * b).store_aligned (work.attackInputB + start);
                (releaseInput * b).store_aligned (work.releaseInputB + start);
            }

            static void storeNormalGains (float* values, const NormalCurve& curve) noexcept
            {
                const auto envelope = Floats::load_aligned (values);
                const auto below = envelope < Floats (curve.threshold);

                if (xsimd::all (below))
                {
                    Floats (1.0f).store_aligned (values);
                    return;
                }

                // (envelope / threshold)^(1 / ratio - 1)
                const auto gain = simdmath::exp2 (Floats (curve.exponent) * simdmath::log2 (envelope * Floats (curve.thresholdInverse)));
                xsimd::select (below, Floats (1.0f), gain).store_aligned (values);
            }

            // As for the "Aggressive" stage; the two envelopes share one loop, so each one's latency hides the other's.
            template <bool attackIsFaster>
            static void normalPipeline (const float* keyA, const float* keyB, float* gainsA, float* gainsB, size_t numSamples,
                const NormalCurve& curve, float& envelopeA, float& envelopeB) noexcept
            {
                NormalWork work;
                const auto padded = (numSamples + width - 1) / width * width;
                const auto attack = curve.attack;
                const auto release = curve.release;
                auto a = envelopeA;
                auto b = envelopeB;
                storeEnvelopeInputs (keyA, keyB, 0, numSamples, work, curve);

                for (size_t start = 0; start < padded; start += width)
                {
                    if (start + width < padded)
                        storeEnvelopeInputs (keyA, keyB, start + width, numSamples, work, curve);

                    const auto end = numSamples - start < width ? numSamples : start + width;

                    for (auto i = start; i < end; ++i)
                    {
                        a = pickSmoothed<attackIsFaster> (multiplyAdd (attack, a, work.attackInputA[i]), multiplyAdd (release, a, work.releaseInputA[i]));
                        b = pickSmoothed<attackIsFaster> (multiplyAdd (attack, b, work.attackInputB[i]), multiplyAdd (release, b, work.releaseInputB[i]));
                        gainsA[i] = a;
                        gainsB[i] = b;
                    }

                    // the padding of the last vector holds silence
                    for (auto i = end; i < start + width; ++i)
                        gainsA[i] = gainsB[i] = 0.0f;

                    if (start > 0)
                    {
                        storeNormalGains (gainsA + start - width, curve);
                        storeNormalGains (gainsB + start - width, curve);
                    }
                }

                storeNormalGains (gainsA + padded - width, curve);
                storeNormalGains (gainsB + padded - width, curve);
                envelopeA = a;
                envelopeB = b;
            }

            static void normalGains (const float* keyA, const float* keyB, float* gainsA, float* gainsB, size_t numSamples,
                const NormalCurve& curve, float& envelopeA, float& envelopeB) noexcept
            {
                if (numSamples == 0)
                    return;

                if (curve.attack <= curve.release)
                    normalPipeline<true> (keyA, keyB, gainsA, gainsB, numSamples, curve, envelopeA, envelopeB);
                else
                    normalPipeline<false> (keyA, keyB, gainsA, gainsB, numSamples, curve, envelopeA, envelopeB);
            }

            static const Kernels& table() noexcept
            {
                static constexpr Kernels kernels { &aggressiveGains, &normalGains };
                return kernels;
            }
        };
    }
}
