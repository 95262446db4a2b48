#pragma once
// Helpers shared by the key-point files.
#include <geomstore/KeyGravePoint.h>

#include <geomath/Intersect.h>

namespace keypointshared {

// The crossing of the unbounded lines a0-a1 and b0-b1, with its flag (1 on
// the first segment, plus 2 on the second); false when they do not cross in
// exactly one point.
inline bool CrossLines(CDPoint& out, int& flag, CDPoint a0, CDPoint a1, CDPoint b0, CDPoint b1)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
    if (GetPointsofLineLineIntersect(crossings, a0, a1, b0, b1) != 1 || crossings.GetSize() != 1)
        return false;
    out = crossings[0].pt;
    flag = crossings[0].flag;
    return true;
}

inline tagKEYGRAVEPOINT MakeRecord(const C3DDPoint& pt, const CDPoint& corner, int connect, int cornerMid, int ring,
                                   int figure, int kind)
{
    tagKEYGRAVEPOINT r = {};
    r.ptKey = pt;
    r.ptCorner = corner;
    r.nConnect = connect;
    r.nCornerMid = cornerMid;
    r.nRing = ring;
    r.nFigure = figure;
    r.nKind = kind;
    return r;
}

} // namespace keypointshared
