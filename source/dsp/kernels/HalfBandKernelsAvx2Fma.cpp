// Compiled with AVX2 and FMA enabled; called only when the processor has both.
#include "dsp/kernels/HalfBandKernels.h"

#include <algorithm>
#include <immintrin.h>
#include <type_traits>

namespace halfbandkernels
{
    namespace
    {
        // One path of both channels per vector, the left channel in the low 128-bit half, the right in the high
        // half, and one allpass section of the path per lane of a half. The section in lane k works on the sample
        // k * skew steps older than lane 0's, so all sections take their step together and a section's input is
        // what the section before gave skew steps earlier.
        constexpr int sectionsPerHalf = 4;
        constexpr int stepsPerGroup = 4;

        // Sample i of each channel in every lane of its half; the top lane is where it enters the pipeline.
        // Broadcasts from memory and a blend leave the shuffle units, which the pipeline keeps busy, alone.
        __m256 bothAt (const float* left, const float* right, int i) noexcept
        {
            return _mm256_blend_ps (_mm256_broadcast_ss (left + i), _mm256_broadcast_ss (right + i), 0xf0);
        }

        // Each half's lanes 1 to 3 from lanes 0 to 2 of `before`, lane 0 from the top lane of `top`.
        __m256 shiftedUp (__m256 before, __m256 top) noexcept
        {
            return _mm256_castsi256_ps (_mm256_alignr_epi8 (_mm256_castps_si256 (before), _mm256_castps_si256 (top), 12));
        }

        // The top lanes of two vectors side by side in the top pair of lanes of each half.
        __m256 topLanePair (__m256 a, __m256 b) noexcept
        {
            return _mm256_unpackhi_ps (a, b);
        }

        // The top pairs of lanes of two vectors side by side in each half.
        __m256 topPairs (__m256 a, __m256 b) noexcept
        {
            return _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (a), _mm256_castps_pd (b)));
        }

        float leftTop (__m256 lanes) noexcept
        {
            return _mm_cvtss_f32 (_mm_permute_ps (_mm256_castps256_ps128 (lanes), 3));
        }

        float rightTop (__m256 lanes) noexcept
        {
            return _mm_cvtss_f32 (_mm_permute_ps (_mm256_extractf128_ps (lanes, 1), 3));
        }

        // The cascade's state rows, one per section, turned into one row per lane of the cascade, and back: each
        // path's states section by section, left channel in the low half, right in the high half.
        struct PathStates
        {
            __m256 direct, delayed;
        };

        template <typename CascadeType>
        PathStates loadStates (const CascadeType& cascade) noexcept
        {
            static_assert (CascadeType::directSections == (size_t) sectionsPerHalf);

            // Section rows in, named for the lane rows the transpose makes of them.
            auto leftDirect = _mm_loadu_ps (cascade.state[0].data());
            auto leftDelayed = _mm_loadu_ps (cascade.state[1].data());
            auto rightDirect = _mm_loadu_ps (cascade.state[2].data());
            auto rightDelayed = _mm_loadu_ps (cascade.state[3].data());
            _MM_TRANSPOSE4_PS (leftDirect, leftDelayed, rightDirect, rightDelayed);
            return { _mm256_set_m128 (rightDirect, leftDirect), _mm256_set_m128 (rightDelayed, leftDelayed) };
        }

        template <typename CascadeType>
        void storeStates (CascadeType& cascade, PathStates states) noexcept
        {
            // Lane rows in, named for the section rows the transpose makes of them.
            auto section0 = _mm256_castps256_ps128 (states.direct);
            auto section1 = _mm256_castps256_ps128 (states.delayed);
            auto section2 = _mm256_extractf128_ps (states.direct, 1);
            auto section3 = _mm256_extractf128_ps (states.delayed, 1);
            _MM_TRANSPOSE4_PS (section0, section1, section2, section3);
            _mm_storeu_ps (cascade.state[0].data(), section0);
            _mm_storeu_ps (cascade.state[1].data(), section1);
            _mm_storeu_ps (cascade.state[2].data(), section2);
            _mm_storeu_ps (cascade.state[3].data(), section3);
        }

        // The loops with the sections of a path skew steps apart.
        template <int skew>
        struct Pipelined
        {
            static constexpr int pipelineDepth = (sectionsPerHalf - 1) * skew; // steps from a sample's entry to its output

            // The lanes whose section has a sample of the block at this step.
            static __m256 sectionsWithSample (int step, int numSamples) noexcept
            {
                const auto sample = _mm256_sub_epi32 (_mm256_set1_epi32 (step),
                    _mm256_setr_epi32 (0, skew, 2 * skew, 3 * skew, 0, skew, 2 * skew, 3 * skew));
                const auto started = _mm256_cmpgt_epi32 (sample, _mm256_set1_epi32 (-1));
                const auto notFinished = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (numSamples), sample);
                return _mm256_castsi256_ps (_mm256_and_si256 (started, notFinished));
            }

            // One path's sections, as the baseline runs them: y = a x + s, s' = (1 - a^2) x - a s. A path with fewer
            // sections than lanes starts with one of coefficient 1, which at rest passes its input unchanged.
            template <size_t numSections>
            class SectionPipeline
            {
            public:
                SectionPipeline (const std::array<float, numSections>& coefficients, __m256 statesBySection) noexcept
                    : states (_mm256_castsi256_ps (_mm256_slli_si256 (_mm256_castps_si256 (statesBySection), 4 * firstSection)))
                {
                    const auto half = laneCoefficients (coefficients);
                    alphas = _mm256_set_m128 (half, half);
                    inputGains = _mm256_fnmadd_ps (alphas, alphas, _mm256_set1_ps (1.0f));
                }

                __m256 statesBySection() const noexcept
                {
                    return _mm256_castsi256_ps (_mm256_srli_si256 (_mm256_castps_si256 (states), 4 * firstSection));
                }

                // One step of every section; the output's top lanes are the path's output pipelineDepth steps after
                // the sample entered.
                __m256 step (__m256 enteringSample) noexcept
                {
                    return advance<false> (enteringSample, _mm256_setzero_ps());
                }

                // At the edges of a block only the sections with a sample of the block move on.
                __m256 stepAtEdge (__m256 enteringSample, __m256 sectionsToMove) noexcept
                {
                    return advance<true> (enteringSample, sectionsToMove);
                }

            private:
                template <bool atEdge>
                __m256 advance (__m256 enteringSample, __m256 sectionsToMove) noexcept
                {
                    const auto input = shiftedUp (recentOutputs[0], enteringSample);
                    const auto output = _mm256_fmadd_ps (alphas, input, states);
                    const auto nextStates = _mm256_fnmadd_ps (alphas, states, _mm256_mul_ps (inputGains, input));

                    if constexpr (atEdge)
                        states = _mm256_blendv_ps (states, nextStates, sectionsToMove);
                    else
                        states = nextStates;

                    for (size_t i = 0; i + 1 < (size_t) skew; ++i)
                        recentOutputs[i] = recentOutputs[i + 1];

                    recentOutputs[skew - 1] = output;
                    return output;
                }

                static constexpr int firstSection = sectionsPerHalf - (int) numSections;

                static __m128 laneCoefficients (const std::array<float, numSections>& coefficients) noexcept
                {
                    if constexpr (firstSection == 0)
                        return _mm_loadu_ps (coefficients.data());
                    else
                    {
                        static_assert (firstSection == 1);
                        return _mm_setr_ps (1.0f, coefficients[0], coefficients[1], coefficients[2]);
                    }
                }

                __m256 states, alphas, inputGains;

                // Before the block's first steps, only for sections that wait for their first sample.
                __m256 recentOutputs[skew] {};
            };

            // Runs the pipeline's steps of a block: stepsInside (firstStep) for groups of steps where every section has
            // a sample of the block, stepAtEdge (step, takesSample, givesSample) where it fills and drains. Step i
            // takes sample i of the block and gives sample i - pipelineDepth.
            template <typename StepAtEdge, typename StepsInside>
            static void runPipeline (int numSamples, StepAtEdge&& stepAtEdge, StepsInside&& stepsInside) noexcept
            {
                constexpr std::true_type yes;
                constexpr std::false_type no;
                int step = 0;

                for (; step < std::min (numSamples, pipelineDepth); ++step)
                    stepAtEdge (step, yes, no);

                for (; step < pipelineDepth; ++step) // blocks shorter than the pipeline
                    stepAtEdge (step, no, no);

                for (; step + stepsPerGroup <= numSamples; step += stepsPerGroup)
                    stepsInside (step);

                for (; step < numSamples; ++step)
                    stepAtEdge (step, yes, yes);

                for (; step < numSamples + pipelineDepth; ++step)
                    stepAtEdge (step, no, yes);
            }

            static void upsample (UpCascade& up, const float* left, const float* right, float* leftOut, float* rightOut, size_t numSamples) noexcept
            {
                const auto states = loadStates (up);
                SectionPipeline<UpCascade::directSections> direct (up.direct, states.direct);
                SectionPipeline<UpCascade::delayedSections> delayed (up.delayed, states.delayed);
                const auto n = (int) numSamples;

                const auto stepAtEdge = [&] (int step, auto takesSample, auto givesSample) {
                    const auto sample = decltype (takesSample)::value ? bothAt (left, right, step) : _mm256_setzero_ps();
                    const auto sectionsToMove = sectionsWithSample (step, n);
                    const auto directOutput = direct.stepAtEdge (sample, sectionsToMove);
                    const auto delayedOutput = delayed.stepAtEdge (sample, sectionsToMove);

                    if constexpr (decltype (givesSample)::value)
                    {
                        const auto i = step - pipelineDepth;
                        leftOut[2 * i] = leftTop (directOutput);
                        leftOut[2 * i + 1] = leftTop (delayedOutput);
                        rightOut[2 * i] = rightTop (directOutput);
                        rightOut[2 * i + 1] = rightTop (delayedOutput);
                    }
                };

                const auto stepsInside = [&] (int firstStep) {
                    // Direct and delayed outputs alternate in time: two steps' pairs of them in each half.
                    __m256 pairs[2];

                    for (int s = 0; s < stepsPerGroup; s += 2)
                    {
                        const auto first = bothAt (left, right, firstStep + s);
                        const auto firstPair = topLanePair (direct.step (first), delayed.step (first));
                        const auto second = bothAt (left, right, firstStep + s + 1);
                        const auto secondPair = topLanePair (direct.step (second), delayed.step (second));
                        pairs[s / 2] = topPairs (firstPair, secondPair);
                    }

                    const auto i = firstStep - pipelineDepth;
                    _mm256_storeu_ps (leftOut + 2 * i, _mm256_permute2f128_ps (pairs[0], pairs[1], 0x20));
                    _mm256_storeu_ps (rightOut + 2 * i, _mm256_permute2f128_ps (pairs[0], pairs[1], 0x31));
                };

                runPipeline (n, stepAtEdge, stepsInside);
                storeStates (up, { direct.statesBySection(), delayed.statesBySection() });
            }

            static void downsample (DownCascade& down, DownState& carried, const float* left, const float* right, float* leftOut, float* rightOut,
                size_t numSamples) noexcept
            {
                const auto states = loadStates (down);
                SectionPipeline<DownCascade::directSections> direct (down.direct, states.direct);
                SectionPipeline<DownCascade::delayedSections> delayed (down.delayed, states.delayed);
                const auto n = (int) numSamples;

                // The decimated sample is the direct path's output plus the delayed path's output of the sample
                // before, halved; the top lanes hold the delayed output of the sample before.
                auto delayedBefore = _mm256_blend_ps (_mm256_set1_ps (carried.delayedPathOutput[0]), _mm256_set1_ps (carried.delayedPathOutput[1]), 0xf0);
                const auto half = _mm256_set1_ps (0.5f);

                const auto stepAtEdge = [&] (int step, auto takesSample, auto givesSample) {
                    const auto even = decltype (takesSample)::value ? bothAt (left, right, 2 * step) : _mm256_setzero_ps();
                    const auto odd = decltype (takesSample)::value ? bothAt (left, right, 2 * step + 1) : _mm256_setzero_ps();
                    const auto sectionsToMove = sectionsWithSample (step, n);
                    const auto directOutput = direct.stepAtEdge (even, sectionsToMove);
                    const auto delayedOutput = delayed.stepAtEdge (odd, sectionsToMove);

                    if constexpr (decltype (givesSample)::value)
                    {
                        const auto i = step - pipelineDepth;
                        const auto decimated = _mm256_mul_ps (_mm256_add_ps (directOutput, delayedBefore), half);
                        leftOut[i] = leftTop (decimated);
                        rightOut[i] = rightTop (decimated);
                        delayedBefore = delayedOutput;
                    }
                };

                const auto stepsInside = [&] (int firstStep) {
                    // The direct output and the delayed output before it meet in the top lanes.
                    __m256 sums[stepsPerGroup];

                    for (int s = 0; s < stepsPerGroup; ++s)
                    {
                        const auto step = firstStep + s;
                        sums[s] = _mm256_add_ps (direct.step (bothAt (left, right, 2 * step)), delayedBefore);
                        delayedBefore = delayed.step (bothAt (left, right, 2 * step + 1));
                    }

                    const auto decimated = _mm256_mul_ps (topPairs (topLanePair (sums[0], sums[1]), topLanePair (sums[2], sums[3])), half);
                    const auto i = firstStep - pipelineDepth;
                    _mm_storeu_ps (leftOut + i, _mm256_castps256_ps128 (decimated));
                    _mm_storeu_ps (rightOut + i, _mm256_extractf128_ps (decimated, 1));
                };

                runPipeline (n, stepAtEdge, stepsInside);
                carried.delayedPathOutput = { leftTop (delayedBefore), rightTop (delayedBefore) };
                storeStates (down, { direct.statesBySection(), delayed.statesBySection() });
            }
        };

        // Long blocks run fastest with sections three steps apart: a section's input is then ready well before it
        // is needed, and a step waits only on each section's own state recursion of the step before. Short
        // blocks spend most of their steps filling and draining the pipeline, which is shortest with sections
        // one step apart.
        constexpr size_t shortBlock = 24;
        using ForLongBlocks = Pipelined<3>;
        using ForShortBlocks = Pipelined<1>;

        void upsample (UpCascade& up, const float* left, const float* right, float* leftOut, float* rightOut, size_t numSamples) noexcept
        {
            if (numSamples < shortBlock)
                ForShortBlocks::upsample (up, left, right, leftOut, rightOut, numSamples);
            else
                ForLongBlocks::upsample (up, left, right, leftOut, rightOut, numSamples);
        }

        void downsample (DownCascade& down, DownState& carried, const float* left, const float* right, float* leftOut, float* rightOut,
            size_t numSamples) noexcept
        {
            if (numSamples < shortBlock)
                ForShortBlocks::downsample (down, carried, left, right, leftOut, rightOut, numSamples);
            else
                ForLongBlocks::downsample (down, carried, left, right, leftOut, rightOut, numSamples);
        }
    }

    const Kernels& avx2FmaKernels() noexcept
    {
        static constexpr Kernels kernels { &upsample, &downsample };
        return kernels;
    }
}
