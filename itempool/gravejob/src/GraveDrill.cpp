// Drilling paths of the engraving manager: one hole, holes along a contour,
// a matrix of holes over an area and rows of plunges in every region.
#include <itempool/GraveManager.h>

#include "GravePathAppend.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/GraveResults.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/PathPlace.h>

#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>

#include <cmath>

namespace gravedrill {

// Tolerance handed to GetEllipsePoints for each widening circle, whatever its radius.
const double DRILL_CIRCLE_PRECISION = 0.01;
// Placement modes along a contour; any other value places a given number of holes.
const int PLACE_BY_SPACING = 1;
const int PLACE_AT_NODES = 2;

// Whether a hole of radius R can be made: either the tool alone cuts it, or
// the widening circles step by a width the path operations accept, and not
// endlessly many of them.
bool IsHoleDrillable(double R, double b, double c)
{
    // The tool alone fills the hole, so c is never used as a step and needs no check.
    if (b > R - GEO_EPS)
        return true;
    return IsGraveStepValid(c) && (R - b) / c <= GRAVE_MAX_SCAN_LINES;
}

// Adds one turn at depth d, entered at the circle's rightmost point. The circle array is only a
// work buffer the caller lends, so that it is not built anew for each radius.
void AppendCircle(CGravePointArray& points, CDPointArray& circle, const CDPoint& centre, double t, double d)
{
    points.Add(C3DDPoint(centre.x + t, centre.y, d));
    GetEllipsePoints(circle, centre, t, t, 0.0, DRILL_CIRCLE_PRECISION);
    for (INT_PTR i = 0; i < circle.GetSize(); ++i)
        points.Add(C3DDPoint(circle[i].x, circle[i].y, d));
}

// The hole template at (0, 0), moved to (x, y), with the region number n.
void AppendMovedHole(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers,
                     const CGravePointArray& hole, const CWordArray& holeCounts, double x, double y, int n)
{
    for (INT_PTR i = 0; i < hole.GetSize(); ++i)
        points.Add(C3DDPoint(hole[i].x + x, hole[i].y + y, hole[i].z));
    // The counts hold for the moved copy as they stand, because it has as many points per path as
    // the template.
    pathCounts.Append(holeCounts);
    AppendGraveRegion(regionNumbers, holeCounts.GetSize(), n);
}

// The distances along the run at which the holes of the contour lie.
void ContourHoleDistances(CDoubleArray& at, double L, bool bClosed, const tagGRAVEKNIFESTYLE& style)
{
    int n = 0;
    double s = 0.0;
    if (style.thirdMode == PLACE_BY_SPACING) {
        // With L = 10 and s = 3 the quotient gives 3, and the remainder raises it to 4 holes at 0,
        // 3, 6 and 9. With L = 9 the holes are 0, 3 and 6: the end itself is left to the caller.
        // The caller must have checked s before this division.
        s = style.secondStep;
        n = static_cast<int>(L / s);
        if (std::fabs(n * s - L) > GEO_EPS)
            ++n;
    } else {
        // n counts gaps here. Four holes on a closed run of 12 lie 3 apart at 0, 3, 6 and 9; on an
        // open run three gaps of 4 give 0, 4, 8 and 12, so the last hole falls on the end.
        n = bClosed ? style.extraOption : style.extraOption - 1;
        if (n < 1)
            n = 1;
        s = L / n;
        if (!bClosed)
            ++n;
    }
    for (int k = 0; k < n; ++k)
        at.Add(k * s);
}

// Rows of the matrix: the crossings of each row, left to right, in pairs.
struct tagDRILLROW {
    // nEnd is one past the row's last crossing and also where the next row starts.
    INT_PTR nFirst;
    INT_PTR nEnd;
};

// Each pair bounds one stretch inside the outline: with crossings 0, 10, 20 and 30, x = 5 is in
// and x = 15 is not. A centre on the outline counts as inside, within GEO_EPS.
bool IsInRow(const CDPointArray& cross, const tagDRILLROW& row, double x)
{
    for (INT_PTR i = row.nFirst; i + 1 < row.nEnd; i += 2) {
        if (cross[i].x - GEO_EPS <= x && x <= cross[i + 1].x + GEO_EPS)
            return true;
    }
    return false;
}

// Relies on the crossings being grouped by row, with exactly equal y within a row. Past the end it
// returns an empty row without reading the array, which is what stops the caller's loop.
tagDRILLROW NextRow(const CDPointArray& cross, INT_PTR nFirst)
{
    tagDRILLROW row = {nFirst, nFirst};
    while (row.nEnd < cross.GetSize() && cross[row.nEnd].y == cross[nFirst].y)
        row.nEnd += 2;
    return row;
}

} // namespace gravedrill

// Makes one path: a plunge at the centre, then circles of growing radius t, all at depth d. R is
// the hole's radius, b the tool's and c the widening step.
int CGraveManager::GetDrillPoint(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers,
                                 int nRegion, CDPoint& centre, double R, double b, double c, double d)
{
    using namespace gravedrill;
    if (!IsHoleDrillable(R, b, c))
        return 0;
    // The margin stops rounding from adding a second circle at the final radius when the steps
    // come out even.
    const double L = R - GEO_EPS;
    const INT_PTR nStart = points.GetSize();
    const INT_PTR nPaths = pathCounts.GetSize();
    points.Add(C3DDPoint(centre.x, centre.y, d));
    CDPointArray circle;
    // A tool at least as wide as the hole cuts it with the plunge alone.
    for (double t = c; b <= L; t += c) {
        // The last circle is pulled in so that the tool's edge meets R. With R = 5, b = 1 and c =
        // 1.5 the radii are 1.5, 3 and then 4 instead of 4.5.
        const bool bLast = t + b > L;
        if (bLast)
            t = R - b;
        AppendCircle(points, circle, centre, t, d);
        if (bLast)
            break;
    }
    EndGravePath(points, pathCounts, nStart);
    AppendGraveRegion(regionNumbers, pathCounts.GetSize() - nPaths, nRegion);
    return 1;
}

// Collects the hole centres first, then drills them in order. nRegion goes up by one per hole and
// is handed back, so the caller can number on from it. An empty contour succeeds without holes.
int CGraveManager::GetDrillContour(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers,
                                   int& nRegion, CFigureArray& contour, tagGRAVEKNIFESTYLE& style, double R, double b,
                                   double c, double d)
{
    using namespace gravedrill;
    const int nFigures = contour.GetSizes();
    const bool bBySpacing = style.thirdMode == PLACE_BY_SPACING;
    if (!IsHoleDrillable(R, b, c) || (bBySpacing && !IsGraveStepValid(style.secondStep)))
        return 0;
    if (nFigures == 0)
        return 1;
    const CDPoint E = contour.GetAt(nFigures - 1).p3;
    const bool bClosed = contour.GetAt(0).p0 == E;
    CDPointArray holes;
    if (style.thirdMode == PLACE_AT_NODES) {
        // Each figure gives its start point; only an open run still lacks its end, as a closed one
        // would get its first hole twice.
        for (int i = 0; i < nFigures; ++i)
            holes.Add(contour.GetAt(i).p0);
        if (!bClosed)
            holes.Add(E);
    } else {
        CDoubleArray at;
        ContourHoleDistances(at, GetLineLength(contour), bClosed, style);
        int index = 0;
        double used = 0.0;
        double rest = GetLineLength(contour.GetAt(0));
        CDPoint pt;
        CDPoint direction;
        for (INT_PTR k = 0; k < at.GetSize(); ++k) {
            // The walk goes on from the previous hole through index, used and rest, so it is given
            // the distance between neighbours, not the distance from the start.
            GetWordCenterPos(contour, pt, direction, k == 0 ? 0.0 : at[k] - at[k - 1], index, used, rest);
            holes.Add(pt);
        }
        // An open run gets its end hole when asked, unless a hole is there already;
        // a closed run ends where its first hole is.
        if (style.inlay && !bClosed && (holes.GetSize() == 0 || !(holes[holes.GetSize() - 1] == E)))
            holes.Add(E);
    }
    for (INT_PTR k = 0; k < holes.GetSize(); ++k)
        GetDrillPoint(points, pathCounts, regionNumbers, ++nRegion, holes[k], R, b, c, d);
    return 1;
}

// Builds the hole once and copies it to each place on the scan rows. In mode 0 each stretch inside
// the outline centres its own holes; otherwise all rows share one grid, and places outside the
// outline are dropped.
int CGraveManager::GetDrillMatrix(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                                  CWordArray& regionNumbers, int& nRegion, tagGRAVEKNIFESTYLE& style, double b,
                                  double c, double)
{
    using namespace gravedrill;
    const double dRowSpacing = style.secondStep;
    const double dPitch = style.thirdStep;
    if (!IsHoleDrillable(style.mainStep, b, c) || !IsGraveStepValid(dPitch) || !IsGraveStepValid(dRowSpacing))
        return 0;
    CGravePointArray hole;
    CWordArray holeCounts;
    CWordArray holeRegions;
    CDPoint origin(0.0, 0.0);
    // Made at the origin so that a copy only needs an offset. Its region numbers are discarded,
    // since each copy gets its own.
    GetDrillPoint(hole, holeCounts, holeRegions, 1, origin, style.mainStep, b, c, style.depth);

    CDRect rect = rings.GetOutRect();
    rect.NormalizeRect();
    CGraveRingArray engine(0);
    engine.Add(rings);
    CDPointArray cross;
    if (rings.GetRingNumbers() > 0 && !engine.GetDrawLines(nullptr, cross, rect.top, dRowSpacing))
        return 0;
    const double W = rect.Width();
    // m whole pitches fit, giving m + 1 places with the remainder split between both sides: W = 25
    // and a pitch of 10 give 2.5, 12.5 and 22.5 from the left.
    const double m = std::floor(W / dPitch);
    const double o = (W - m * dPitch) / 2;
    for (tagDRILLROW row = NextRow(cross, 0); row.nFirst < cross.GetSize(); row = NextRow(cross, row.nEnd)) {
        const double y = cross[row.nFirst].y;
        if (style.thirdMode == 0) {
            for (INT_PTR i = row.nFirst; i + 1 < row.nEnd; i += 2) {
                const double x1 = cross[i].x;
                const double w = std::fabs(cross[i + 1].x - x1);
                // A stretch from 4 to 17 with pitch 5 gets holes at 5.5, 10.5 and 15.5; one
                // shorter than the pitch gets a single hole in its middle.
                const double mi = std::floor(w / dPitch);
                const double oi = (w - mi * dPitch) / 2;
                for (double k = 0; k <= mi; ++k)
                    AppendMovedHole(points, pathCounts, regionNumbers, hole, holeCounts, x1 + oi + k * dPitch, y,
                                    ++nRegion);
            }
            continue;
        }
        // The row number comes from y rather than from counting loop turns, so rows without
        // crossings still count and the half-pitch stagger keeps alternating. Adding 0.5 absorbs
        // rounding in y.
        const int nRow = static_cast<int>((y - rect.top) / dRowSpacing + 0.5);
        const double shift = style.extraOption && nRow % 2 == 1 ? dPitch / 2 : 0.0;
        for (double k = 0; k <= m; ++k) {
            const double x = rect.left + o + k * dPitch + shift;
            // This also drops a shifted last place that has moved beyond the right edge.
            if (IsInRow(cross, row, x))
                AppendMovedHole(points, pathCounts, regionNumbers, hole, holeCounts, x, y, ++nRegion);
        }
    }
    return 1;
}

int CGraveManager::GetSetHoleResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                                    CWordArray& regionNumbers, int n, double dPitch, double dRowSpacing,
                                    double dDepth, double dAngle, int nRowMode)
{
    using namespace gravedrill;
    if (!IsGraveStepValid(dPitch) || !IsGraveStepValid(dRowSpacing))
        return 0;
    // Gathers the points of all regions, while the path counts go straight to the caller's list.
    // The points must therefore be appended in this same order for the counts to match them.
    C3DDPointArray holes;
    RunOnGraveRegions(rings, pathCounts, regionNumbers, n, [&](CWordArray& region) {
        ::GetSetHoleResult(holes, pathCounts, rings, region, dPitch, dRowSpacing, dDepth, dAngle, nRowMode);
    });
    for (INT_PTR i = 0; i < holes.GetSize(); ++i)
        points.Add(holes[i]);
    return 1;
}
