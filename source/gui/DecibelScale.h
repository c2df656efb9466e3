#pragma once

// A decibel axis along one pixel coordinate, linear in decibels: the scale a meter or a plot draws its levels on,
// which a control laid over it shares.
class DecibelScale
{
public:
    // The axis through two levels and the positions where they lie.
    static DecibelScale through (float decibelsA, float positionA, float decibelsB, float positionB)
    {
        const auto pixelsPerDecibel = (positionB - positionA) / (decibelsB - decibelsA);
        return { positionA - decibelsA * pixelsPerDecibel, pixelsPerDecibel };
    }

    float positionOf (float decibels) const { return zeroDecibelPosition + decibels * pixelsPerDecibel; }
    float decibelsAt (float position) const { return (position - zeroDecibelPosition) / pixelsPerDecibel; }

    // The same axis in other coordinates, where every position lies offset further along.
    DecibelScale movedBy (float offset) const { return { zeroDecibelPosition + offset, pixelsPerDecibel }; }

private:
    DecibelScale (float zeroPosition, float pixelsPerDb)
        : zeroDecibelPosition (zeroPosition)
        , pixelsPerDecibel (pixelsPerDb)
    {
    }

    float zeroDecibelPosition;
    float pixelsPerDecibel;
};
