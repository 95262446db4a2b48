#pragma once
// How finely a figure is cut before it goes through an envelope map: the maps
// fit one Bezier per piece, so no piece may be longer than a tenth of the
// box's larger side.

// 1 + trunc(10 length / span); a span without extent cannot be measured
// against, so the figure stays whole.
inline int EnvelopePieceCount(double length, double span)
{
    if (span <= 0.0)
        return 1;
    return 1 + static_cast<int>(10.0 * length / span);
}
