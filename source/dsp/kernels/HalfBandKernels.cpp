#include "dsp/kernels/HalfBandKernels.h"

#include <xsimd/xsimd.hpp>

namespace halfbandkernels
{
    namespace
    {
        // The four paths (left direct, left delayed, right direct, right delayed) side by side in the lanes of one
        // vector of the baseline instruction set.
        using Lanes = xsimd::make_sized_batch_t<float, numLanes>;
        using Pairs = xsimd::batch<uint64_t, Lanes::arch_type>; // two lanes as one, for moving halves

        Lanes makeLanes (float a, float b, float c, float d) noexcept
        {
            alignas (16) const float values[] { a, b, c, d };
            return Lanes::load_aligned (values);
        }

        Lanes lowHalves (Lanes a, Lanes b) noexcept
        {
            return xsimd::bitwise_cast<Lanes> (xsimd::zip_lo (xsimd::bitwise_cast<Pairs> (a), xsimd::bitwise_cast<Pairs> (b)));
        }

        Lanes highHalves (Lanes a, Lanes b) noexcept
        {
            return xsimd::bitwise_cast<Lanes> (xsimd::zip_hi (xsimd::bitwise_cast<Pairs> (a), xsimd::bitwise_cast<Pairs> (b)));
        }

        // Each section is the allpass y = a x + s, s' = x - a y of juce::dsp::Oversampling, with its state update
        // written as s' = (1 - a^2) x - a s: the same filter, whose recursion waits on one multiply-add per sample
        // instead of two.
        template <typename CascadeType>
        class LaneCascade
        {
        public:
            explicit LaneCascade (const CascadeType& cascade) noexcept
            {
                for (size_t n = 0; n < numSections; ++n)
                {
                    const auto direct = cascade.direct[n];
                    const auto delayed = n < CascadeType::delayedSections ? cascade.delayed[n] : 0.0f;
                    alphas[n] = makeLanes (direct, delayed, direct, delayed);
                    minusAlphas[n] = -alphas[n];
                    inputGains[n] = makeLanes (inputGainOf (direct), inputGainOf (delayed), inputGainOf (direct), inputGainOf (delayed));
                    states[n] = Lanes::load_unaligned (cascade.state[n].data());
                }
            }

            void storeStates (CascadeType& cascade) const noexcept
            {
                for (size_t n = 0; n < numSections; ++n)
                    states[n].store_unaligned (cascade.state[n].data());
            }

            Lanes run (Lanes input) noexcept
            {
                for (size_t n = 0; n < CascadeType::delayedSections; ++n)
                    input = section (n, input);

                if constexpr (numSections > CascadeType::delayedSections)
                {
                    // The direct path's last section; the delayed lanes pass unchanged, and their state lanes,
                    // never read, are left to run along.
                    const auto directLanes = makeLanes (1.0f, 0.0f, 1.0f, 0.0f) != Lanes (0.0f);
                    input = xsimd::select (directLanes, section (numSections - 1, input), input);
                }

                return input;
            }

        private:
            static constexpr size_t numSections = CascadeType::directSections;

            static float inputGainOf (float alpha) noexcept
            {
                return (float) (1.0 - (double) alpha * (double) alpha);
            }

            Lanes section (size_t n, Lanes input) noexcept
            {
                const auto output = alphas[n] * input + states[n];
                states[n] = minusAlphas[n] * states[n] + inputGains[n] * input;
                return output;
            }

            std::array<Lanes, numSections> alphas;
            std::array<Lanes, numSections> minusAlphas;
            std::array<Lanes, numSections> inputGains;
            std::array<Lanes, numSections> states;
        };

        void upsample (UpCascade& up, const float* left, const float* right, float* leftOut, float* rightOut, size_t numSamples) noexcept
        {
            LaneCascade<UpCascade> cascade (up);

            // The low half of a step's output is the left pair of oversampled samples, the high half the right pair.
            const auto writePairOfSteps = [&] (Lanes first, Lanes second, size_t i) {
                lowHalves (first, second).store_unaligned (leftOut + 2 * i);
                highHalves (first, second).store_unaligned (rightOut + 2 * i);
            };

            size_t i = 0;

            for (; i + 4 <= numSamples; i += 4)
            {
                const auto leftFour = Lanes::load_unaligned (left + i);
                const auto rightFour = Lanes::load_unaligned (right + i);
                const auto firstTwo = xsimd::zip_lo (leftFour, rightFour); // l0 r0 l1 r1
                const auto lastTwo = xsimd::zip_hi (leftFour, rightFour);
                const auto y0 = cascade.run (xsimd::zip_lo (firstTwo, firstTwo));
                const auto y1 = cascade.run (xsimd::zip_hi (firstTwo, firstTwo));
                writePairOfSteps (y0, y1, i);
                const auto y2 = cascade.run (xsimd::zip_lo (lastTwo, lastTwo));
                const auto y3 = cascade.run (xsimd::zip_hi (lastTwo, lastTwo));
                writePairOfSteps (y2, y3, i + 2);
            }

            alignas (16) float lanes[numLanes];

            for (; i < numSamples; ++i)
            {
                cascade.run (makeLanes (left[i], left[i], right[i], right[i])).store_aligned (lanes);
                leftOut[2 * i] = lanes[0];
                leftOut[2 * i + 1] = lanes[1];
                rightOut[2 * i] = lanes[2];
                rightOut[2 * i + 1] = lanes[3];
            }

            cascade.storeStates (up);
        }

        void downsample (DownCascade& down, DownState& carried, const float* left, const float* right, float* leftOut, float* rightOut,
            size_t numSamples) noexcept
        {
            LaneCascade<DownCascade> cascade (down);

            // Lanes (left even, left odd, right even, right odd) through (direct, delayed, direct, delayed); the
            // decimated sample of a step sits in lanes 0 and 2: the direct output plus the delayed output of the
            // step before, halved.
            auto previous = makeLanes (0.0f, carried.delayedPathOutput[0], 0.0f, carried.delayedPathOutput[1]);

            const auto step = [&] (Lanes input) {
                const auto output = cascade.run (input);
                const auto delayedBefore = xsimd::bitwise_cast<Lanes> (xsimd::bitwise_cast<Pairs> (previous) >> 32);
                previous = output;
                return (output + delayedBefore) * Lanes (0.5f);
            };

            size_t i = 0;

            for (; i + 4 <= numSamples; i += 4)
            {
                const auto leftPairs = xsimd::bitwise_cast<Pairs> (Lanes::load_unaligned (left + 2 * i));
                const auto rightPairs = xsimd::bitwise_cast<Pairs> (Lanes::load_unaligned (right + 2 * i));
                const auto nextLeftPairs = xsimd::bitwise_cast<Pairs> (Lanes::load_unaligned (left + 2 * i + 4));
                const auto nextRightPairs = xsimd::bitwise_cast<Pairs> (Lanes::load_unaligned (right + 2 * i + 4));
                const auto y0 = step (xsimd::bitwise_cast<Lanes> (xsimd::zip_lo (leftPairs, rightPairs)));
                const auto y1 = step (xsimd::bitwise_cast<Lanes> (xsimd::zip_hi (leftPairs, rightPairs)));
                const auto y2 = step (xsimd::bitwise_cast<Lanes> (xsimd::zip_lo (nextLeftPairs, nextRightPairs)));
                const auto y3 = step (xsimd::bitwise_cast<Lanes> (xsimd::zip_hi (nextLeftPairs, nextRightPairs)));

                // Lanes 0 of the four steps to the left output, lanes 2 to the right.
                const auto firstTwo = xsimd::zip_lo (y0, y1); // l0 l1 . .
                const auto lastTwo = xsimd::zip_lo (y2, y3);
                lowHalves (firstTwo, lastTwo).store_unaligned (leftOut + i);
                const auto firstTwoRight = xsimd::zip_hi (y0, y1); // r0 r1 . .
                const auto lastTwoRight = xsimd::zip_hi (y2, y3);
                lowHalves (firstTwoRight, lastTwoRight).store_unaligned (rightOut + i);
            }

            alignas (16) float lanes[numLanes];

            for (; i < numSamples; ++i)
            {
                step (makeLanes (left[2 * i], left[2 * i + 1], right[2 * i], right[2 * i + 1])).store_aligned (lanes);
                leftOut[i] = lanes[0];
                rightOut[i] = lanes[2];
            }

            previous.store_aligned (lanes);
            carried.delayedPathOutput = { lanes[1], lanes[3] };
            cascade.storeStates (down);
        }
    }

    const Kernels& baselineKernels() noexcept
    {
        static constexpr Kernels kernels { &upsample, &downsample };
        return kernels;
    }
}
