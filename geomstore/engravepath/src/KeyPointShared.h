#pragma once
// Helpers shared by the key-point files.
#include <geomstore/KeyGravePoint.h>

#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>

#include <cmath>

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

// Lowers the inset of the points from index first on to their distance from
// the nearest figure of the whole outline, so that a tool centred at one of
// them reaches no part of it, not only the figures its corner skipped.
inline void LimitToOutline(CArray<C3DDPoint>& points, INT_PTR first, CRingArray& rings)
{
    CFigureArray figures;
    CDPoint foot;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        for (INT_PTR k = first; k < points.GetSize(); ++k) {
            C3DDPoint& p = points.ElementAt(k);
            const CDPoint q(p.x, p.y);
            for (int i = 0; i < figures.GetSizes(); ++i)
                p.z = std::fmin(p.z, GetDistPtToDefineLine(q, figures[i].p0, figures[i].p3, foot));
        }
    }
}

} // namespace keypointshared
