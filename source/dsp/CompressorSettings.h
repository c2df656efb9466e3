#pragma once

// Parameters of one limiter stage; the limiter chain rewrites a copy for every stage before each block.
struct CompressorSettings
{
    float threshold = 0.0f; // linear amplitude, 1 = 0 dBFS
    float ratio = 1.0f;
    float knee = 0.0f; // dB, 0 = hard knee
    float attackMs = 0.0f;
    float releaseMs = 0.0f;
    float mix = 0.0f; // in-stage dry/wet of the "Aggressive" stage
    bool autoGain = false;
    bool useSideChain = true;
    float sideChainFrequency = 20.0f;
    bool normalType = false;
};
