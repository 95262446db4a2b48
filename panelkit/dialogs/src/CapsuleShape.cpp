/*
 * Draws a capsule from two straight sides and two elliptic arcs, and returns the geometry it used.
 * The proportions are integer fractions of the frame, worked out once and then applied across or
 * upright.
 */
#include "CapsuleShape.h"

namespace {

void CapsuleSide(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

CapsuleOutline DrawCapsuleOutline(CDC& dc, const CRect& frame, bool bUpright)
{
    const int w = frame.Width();
    const int h = frame.Height();
    const int nLength = bUpright ? h : w;
    CapsuleOutline capsule = {};
    capsule.nInsetAlong = nLength / 6;
    capsule.nInsetAcross = (bUpright ? w : h) / 4;
    // The end ellipse reaches a little less past the side's end than the inset, so its centre lies
    // near that end: a length of 96 gives an inset of 16 and a reach of 14, an ellipse from 0 to
    // 30 centred at 15.
    const int nReach = nLength * 7 / 48;
    if (!bUpright) {
        const int yTop = frame.top + capsule.nInsetAcross;
        const int yBottom = frame.bottom - capsule.nInsetAcross;
        const int xLeft = frame.left + capsule.nInsetAlong;
        const int xRight = frame.right - capsule.nInsetAlong;
        CapsuleSide(dc, xLeft, yTop, xRight, yTop);
        CapsuleSide(dc, xLeft, yBottom, xRight, yBottom);
        capsule.ends[0] = CRect(frame.left, yTop, xLeft + nReach, yBottom);
        capsule.ends[1] = CRect(xRight - nReach, yTop, frame.right, yBottom);
        // Arc runs counterclockwise by default, so the left end goes from top to bottom and the
        // right end from bottom to top; swapped points would draw the inner halves.
        capsule.sideEnds[0][0] = {xLeft, yTop};
        capsule.sideEnds[0][1] = {xLeft, yBottom};
        capsule.sideEnds[1][0] = {xRight, yBottom};
        capsule.sideEnds[1][1] = {xRight, yTop};
    } else {
        const int xLeft = frame.left + capsule.nInsetAcross;
        const int xRight = frame.right - capsule.nInsetAcross;
        const int yTop = frame.top + capsule.nInsetAlong;
        const int yBottom = frame.bottom - capsule.nInsetAlong;
        CapsuleSide(dc, xLeft, yTop, xLeft, yBottom);
        CapsuleSide(dc, xRight, yTop, xRight, yBottom);
        capsule.ends[0] = CRect(xLeft, frame.top, xRight, yTop + nReach);
        capsule.ends[1] = CRect(xLeft, yBottom - nReach, xRight, frame.bottom);
        // Same turning sense as above: the top end runs from right to left, the bottom end from
        // left to right.
        capsule.sideEnds[0][0] = {xRight, yTop};
        capsule.sideEnds[0][1] = {xLeft, yTop};
        capsule.sideEnds[1][0] = {xLeft, yBottom};
        capsule.sideEnds[1][1] = {xRight, yBottom};
    }
    for (int k = 0; k < 2; ++k)
        dc.Arc(capsule.ends[k], capsule.sideEnds[k][0], capsule.sideEnds[k][1]);
    return capsule;
}
