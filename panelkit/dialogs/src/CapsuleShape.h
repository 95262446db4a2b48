#pragma once
// The capsule of the border pictures: two straight sides joined by elliptic ends that bulge
// out to the frame's edge, lying across the frame or standing in it. The border list and the
// text arrangement list draw it in the same proportions.
#include <classlib/Gdi.h>
#include <classlib/Types.h>

struct CapsuleOutline {
    // The ellipses of the two ends and where each end's arc starts and stops.
    CRect ends[2];
    POINT sideEnds[2][2];
    // Inset of the sides from the frame along the capsule and across it.
    int nInsetAlong;
    int nInsetAcross;
};

// Draws the sides and the ends with the device context's pen and answers where they lie.
CapsuleOutline DrawCapsuleOutline(CDC& dc, const CRect& frame, bool bUpright);
