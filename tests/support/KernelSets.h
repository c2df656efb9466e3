#pragma once

#include "dsp/kernels/KernelChoice.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The kernel sets this machine can run: the baseline everywhere, and the wide set where the build and the
// processor have it. The product runs only one of them, so kernel tests run each.
inline std::vector<const kernelchoice::KernelSet*> kernelSetsOfThisMachine()
{
    std::vector<const kernelchoice::KernelSet*> sets { &kernelchoice::baselineSet() };

    if (const auto* wide = kernelchoice::wideSet())
        sets.push_back (wide);

    return sets;
}

// Names a test that runs on one set after that set.
inline std::string kernelSetName (const testing::TestParamInfo<const kernelchoice::KernelSet*>& info)
{
    return info.param->name;
}

namespace kernelchoice
{
    // Failure messages name the set instead of giving its address.
    inline void PrintTo (const KernelSet* set, std::ostream* stream)
    {
        *stream << set->name;
    }
}
