// Stroke outlines of Bezier curves: from fitted offsets with round caps, or
// from the flattened curve segment by segment.
#include <geomstore/BezierOffset.h>
#include <geomstore/StrokeOutline.h>

#include "OffsetSplit.h"

#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GraphSpace.h>

#include <classlib/Array.h>
#include <geomath/ArcBezier.h>
#include <geomath/BezierPiece.h>
#include <geomath/BezierSpline.h>
#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bezieroutline {

// Builds the outline of a stroked Bezier curve as closed rings, in two ways. The fitted way
// offsets the curve to both sides and joins the two sides with arcs or caps, for a whole piece or
// for parts cut at split parameters. The flattening way turns the curve into points, outlines each
// segment between them as a line, and unites the overlapping outlines into one set of rings.
const double CHAIN_TOL_FACTOR = 0.05;
const double PIECE_TOL_FACTOR = 0.1;
const double MIN_FLAT_TOL = 0.2;
// A cap fitted worse than this share of its radius is drawn straight.
const double CAP_FIT_SHARE = 0.01;

tagFIGURE ReversedBezier(const CDPoint* q)
{
    // The same curve walked backwards, so that a side fitted in the direction of the piece can
    // lead back to its start and close the ring.
    return MakeBezierFigure(q[3], q[2], q[1], q[0]);
}

// The cap from p to q about the centre, turning with falling angle: one
// Bezier when the arc fits one, else the straight line.
tagFIGURE MakeCap(const CDPoint& p, const CDPoint& q, const CDPoint& centre, double radius)
{
    CDPoint ctrl[4];
    // The arc is asked for from q to p, so its inner control points are swapped below to run from
    // p to q. With a radius of 5 an error up to 0.05 is accepted; an error of zero or less counts
    // as no fit.
    const double error = GetStandArcCtrl(ctrl, centre, radius, radius, q, p, 0.0);
    if (error > 0.0 && error <= CAP_FIT_SHARE * radius)
        return MakeBezierFigure(p, ctrl[2], ctrl[1], q);
    return MakeLineFigure(p, q);
}

// The points the flattened curve is outlined between: from the first point
// to each point at least 0.00001 further on, and always to the last one.
std::vector<CDPoint> GetSegmentEnds(const CArray<CDPoint, CDPoint>& pts)
{
    std::vector<CDPoint> ends;
    if (pts.GetSize() == 0)
        return ends;
    ends.push_back(pts[0]);
    for (INT_PTR i = 1; i < pts.GetSize(); ++i) {
        // The gap is measured from the last point kept, not from the previous one, so a run of
        // tiny steps adds up until it counts.
        const bool bLast = i == pts.GetSize() - 1;
        if (bLast || (pts[i] - ends.back()).GetLength() >= GEO_EPS)
            ends.push_back(pts[i]);
    }
    return ends;
}

// The tolerance grows with the width but has a floor: with factor 0.05 a width of 10 gives 0.5,
// while a width of 2 gives 0.1 and is raised to 0.2.
double FlatTolerance(double width, double factor)
{
    return std::max(factor * std::fabs(width), MIN_FLAT_TOL);
}

// A piece with a handle of no length counts as straight as well; the caller then outlines just the
// line between its ends.
bool IsStraightPiece(CDPoint* piece)
{
    return SplineIsLine(piece) || piece[0] == piece[1] || piece[2] == piece[3];
}

// The line outlines of the segments, each in its own set, united into rings.
void UniteSegmentOutlines(CRingArray& rings, const std::vector<CDPoint>& ends, tagELEATTRIBUTE* pAttr)
{
    // One segment fewer than points, so an empty list or a single point gives no segment and
    // leaves rings as they are.
    const int n = static_cast<int>(ends.size()) - 1;
    if (n < 1)
        return;
    std::unique_ptr<CRingArray[]> sets(new CRingArray[n]);
    for (int i = 0; i < n; ++i)
        GetBoundaryLine(sets[i], ends[i], ends[i + 1], pAttr);
    if (n == 1)
        rings.Add(sets[0]);
    else
        GetRingArrayCombine(rings, sets.get(), n);
}

} // namespace bezieroutline

// The ring runs along side a, round the end of the piece, back along side b and round its start. A
// side whose fit returns 0 is left out, and the arc after the other side then goes to that side's
// own far end.
int GetSingleBezierOffset(CRingArray& rings, CDPoint* piece, double width)
{
    using namespace bezieroutline;
    CDPoint a[4];
    CDPoint b[4];
    const bool bLeft = GetBezierOffset(a, piece, width, 1) != 0;
    const bool bRight = GetBezierOffset(b, piece, width, 0) != 0;
    CFigureArray ring;
    if (bLeft) {
        ring.Add(MakeBezierFigure(a[0], a[1], a[2], a[3]));
        ring.Add(MakeArcFigure(a[3], piece[3], piece[3], bRight ? b[3] : a[0], 0));
    }
    if (bRight) {
        ring.Add(ReversedBezier(b));
        ring.Add(MakeArcFigure(b[0], piece[0], piece[0], bLeft ? a[0] : b[3], 0));
    }
    rings.AddNewRing(ring);
    return 1;
}

void GetBezierOffset(CRingArray& rings, CDPoint* piece, double width)
{
    using namespace bezieroutline;
    std::vector<double> params;
    GetOffsetSplitParameters(params, piece, width);
    // Neighbouring parameters bound one part: 0, 0.5 and 1 give two parts. An empty list gives -1,
    // hence the lower limit on the array size below.
    const int n = static_cast<int>(params.size()) - 1;
    std::unique_ptr<CRingArray[]> sets(new CRingArray[n > 0 ? n : 1]);
    tagELEATTRIBUTE attr = {0, 0, width};
    for (int i = 0; i < n; ++i) {
        CDPoint part[4];
        GetSplitSpline(part, piece, params[i], params[i + 1]);
        if (IsStraightPiece(part))
            GetBoundaryLine(sets[i], part[0], part[3], &attr);
        else
            GetSingleBezierOffset(sets[i], part, width);
    }
    GetRingArrayCombine(rings, sets.get(), n);
}

void GetBoundaryBezier(CRingArray& rings, CArray<CDPoint, CDPoint>& points, tagELEATTRIBUTE* pAttr)
{
    using namespace bezieroutline;
    // This return comes before the clearing, so a stroke of no width leaves rings untouched; the
    // overload for a single piece clears them first.
    if (std::fabs(pAttr->dLineWidth) < GEO_EPS)
        return;
    CArray<CDPoint, CDPoint> flat;
    GetSplinePoint(points, flat, FlatTolerance(pAttr->dLineWidth, CHAIN_TOL_FACTOR));
    rings.RemoveAll();
    const std::vector<CDPoint> ends = GetSegmentEnds(flat);
    CCalcPolyRelation relation;
    for (size_t i = 1; i < ends.size(); ++i) {
        CRingArray segment;
        GetBoundaryLine(segment, ends[i - 1], ends[i], pAttr);
        if (i == 1) {
            rings.Add(segment);
            continue;
        }
        // Rings holds the union of the segments so far and is both operand and result. It may be
        // emptied only once PrepareData has run, and must be emptied before the new union is
        // collected into it.
        relation.SetInitPolygon(rings, segment);
        relation.PrepareData();
        rings.RemoveAll();
        relation.GetCombineRing(rings);
    }
}

void GetBoundaryBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr)
{
    using namespace bezieroutline;
    rings.RemoveAll();
    if (std::fabs(pAttr->dLineWidth) < GEO_EPS)
        return;
    CArray<CDPoint, CDPoint> spline;
    for (int k = 0; k < 4; ++k)
        spline.Add(piece[k]);
    CArray<CDPoint, CDPoint> flat;
    GetSplinePoint(spline, flat, FlatTolerance(pAttr->dLineWidth, PIECE_TOL_FACTOR));
    UniteSegmentOutlines(rings, GetSegmentEnds(flat), pAttr);
}

void GetBoundaryQuickBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr)
{
    GetBoundaryBezier(rings, piece, pAttr);
}

void GetSingleBoundaryBezier(CRingArray& rings, CDPoint* piece, tagELEATTRIBUTE* pAttr)
{
    using namespace bezieroutline;
    if (std::fabs(pAttr->dLineWidth) < GEO_EPS)
        return;
    // Half the absolute width, so the sign of the width makes no difference.
    const double h = std::fabs(pAttr->dLineWidth) / 2;
    CDPoint a[4];
    CDPoint b[4];
    CDPoint reversed[4] = {piece[3], piece[2], piece[1], piece[0]};
    // This overload takes the input curve first and the output second, the other way round from
    // the one with a side argument. Reversing the piece turns its normal round, so the same
    // positive distance yields the opposite side, already running from the end back to the start
    // as the ring needs.
    GetBezierOffset(piece, a, h);
    GetBezierOffset(reversed, b, h);
    CFigureArray ring;
    ring.Add(MakeBezierFigure(a[0], a[1], a[2], a[3]));
    ring.Add(MakeCap(a[3], b[0], piece[3], h));
    ring.Add(MakeBezierFigure(b[0], b[1], b[2], b[3]));
    ring.Add(MakeCap(b[3], a[0], piece[0], h));
    rings.AddNewRing(ring);
}
