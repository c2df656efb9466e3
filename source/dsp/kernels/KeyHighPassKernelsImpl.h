#pragma once

// The key high-pass loop for one instruction set; included by one source file per instruction set, so every
// function here has internal linkage and no code compiled for one set is shared with another.

#include "dsp/kernels/KeyHighPassKernels.h"

#include <xsimd/xsimd.hpp>

namespace keyhighpasskernels
{
    namespace
    {
        // Lanes moves samples between the two channels' floats and pairs of doubles, four samples at a time, and
        // rounds multiply-adds once or twice as the instruction set allows.
        template <class Lanes>
        struct KernelsFor
        {
            using Pair = typename Lanes::Pair;

            static Pair pairOf (const Filter& first, const Filter& second, double Filter::*value) noexcept
            {
                return Lanes::make (first.*value, second.*value);
            }

            static void processPair (Filter& first, const float* firstInput, float* firstOutput, Filter& second, const float* secondInput,
                float* secondOutput, size_t numSamples) noexcept
            {
                const auto b0 = pairOf (first, second, &Filter::b0);
                const auto minusA1 = pairOf (first, second, &Filter::minusA1);
                const auto minusA2 = pairOf (first, second, &Filter::minusA2);
                const auto stepB1 = pairOf (first, second, &Filter::stepB1);
                const auto stepB2 = pairOf (first, second, &Filter::stepB2);
                const auto a11 = pairOf (first, second, &Filter::twoStepA11);
                const auto a12 = pairOf (first, second, &Filter::twoStepA12);
                const auto a21 = pairOf (first, second, &Filter::twoStepA21);
                const auto a22 = pairOf (first, second, &Filter::twoStepA22);
                const auto firstInput1 = pairOf (first, second, &Filter::twoStepFirstInput1);
                const auto firstInput2 = pairOf (first, second, &Filter::twoStepFirstInput2);
                auto state1 = pairOf (first, second, &Filter::state1);
                auto state2 = pairOf (first, second, &Filter::state2);

                // Two samples: the second output needs the state after one step; the state after two comes
                // straight from this one, so the recursion waits on two multiply-adds per two samples.
                const auto twoSteps = [&] (Pair x, Pair nextX, Pair& y, Pair& nextY) noexcept {
                    y = Lanes::multiplyAdd (b0, x, state1);
                    nextY = Lanes::multiplyAdd (b0, nextX, Lanes::multiplyAdd (stepB1, x, Lanes::multiplyAdd (minusA1, state1, state2)));
                    const auto inputs1 = Lanes::multiplyAdd (firstInput1, x, stepB1 * nextX);
                    const auto inputs2 = Lanes::multiplyAdd (firstInput2, x, stepB2 * nextX);
                    const auto nextState1 = Lanes::multiplyAdd (a11, state1, Lanes::multiplyAdd (a12, state2, inputs1));
                    state2 = Lanes::multiplyAdd (a21, state1, Lanes::multiplyAdd (a22, state2, inputs2));
                    state1 = nextState1;
                };

                size_t i = 0;

                for (; i + 4 <= numSamples; i += 4)
                {
                    Pair x[4], y[4];
                    Lanes::loadFour (firstInput + i, secondInput + i, x);
                    twoSteps (x[0], x[1], y[0], y[1]);
                    twoSteps (x[2], x[3], y[2], y[3]);
                    Lanes::storeFour (y, firstOutput + i, secondOutput + i);
                }

                for (; i < numSamples; ++i)
                {
                    const auto x = Lanes::make ((double) firstInput[i], (double) secondInput[i]);
                    Lanes::store (Lanes::multiplyAdd (b0, x, state1), firstOutput[i], secondOutput[i]);
                    const auto nextState1 = Lanes::multiplyAdd (minusA1, state1, state2) + stepB1 * x;
                    state2 = Lanes::multiplyAdd (minusA2, state1, stepB2 * x);
                    state1 = nextState1;
                }

                first.state1 = Lanes::lane (state1, 0);
                second.state1 = Lanes::lane (state1, 1);
                first.state2 = Lanes::lane (state2, 0);
                second.state2 = Lanes::lane (state2, 1);
            }

            static const Kernels& table() noexcept
            {
                static constexpr Kernels kernels { &processPair };
                return kernels;
            }
        };
    }
}
