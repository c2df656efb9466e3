#pragma once

#include <atomic>

// Placeholder until the loudness engine is built.
class LoudnessAnalyzer
{
public:
    std::atomic<bool> resetRequested { false };
};
