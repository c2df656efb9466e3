#pragma once

// The spectrum analyser's transform as its tests give it: 2048 points, bins floored at -48 dB.
namespace spectrum_test
{
    constexpr int fftOrder = 11;
    constexpr int fftSize = 1 << fftOrder;
    constexpr float floorDecibels = -48.0f;
} // namespace spectrum_test
