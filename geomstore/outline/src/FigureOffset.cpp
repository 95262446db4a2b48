// Offsets of circles, arcs, ellipses, lines, single figures and paths.
#include <geomstore/FigureOffset.h>

#include <geomstore/BezierOffset.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/GraphSpace.h>

#include <classlib/Array.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/ShapePoints.h>

#include <cmath>

namespace figureoffset {

typedef CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> CInterList;

// The point with the same parametric angle on the ellipse with the new radii.
CDPoint KeepParameter(const CDPoint& centre, const CDPoint& p, double a, double b, double newA, double newB,
                      double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const CDPoint d = p - centre;
    const double lx = c * d.x + s * d.y;
    const double ly = c * d.y - s * d.x;
    // On the old ellipse lx is a*cos(t) and ly is b*sin(t), so both arguments carry the same
    // factor a*b and atan2 drops it. No division by a radius is needed.
    const double t = std::atan2(a * ly, b * lx);
    const double x = newA * std::cos(t);
    const double y = newB * std::sin(t);
    return centre + CDPoint(x * c - y * s, x * s + y * c);
}

// Relies on result being a copy of figure, made by GetFigOffset: p1 and the type carry over, and
// just the focus and the start point are rewritten.
int OffsetEllipseFigure(tagFIGURE& result, tagFIGURE figure, double distance)
{
    CDPoint centre;
    double a = 0, b = 0, angle = 0;
    GetEllipseParas(figure, centre, a, b, angle);
    double newA = 0, newB = 0;
    if (!GetEllipseOffset(centre, newA, newB, a, b, distance))
        return 0;
    result.p2 = GetFocusPoint(centre, newA, newB, angle);
    // The start moves to the vertex whatever point of the curve it was before; p3 repeats it so
    // that the ellipse stays closed.
    result.p0 = centre + GetEllipseVertex(newA, angle);
    result.p3 = result.p0;
    return 1;
}

int OffsetArcFigure(tagFIGURE& result, tagFIGURE figure, double distance)
{
    CDPoint centre;
    double a = 0, b = 0, angle = 0;
    GetEllipseParas(figure, centre, a, b, angle);
    double newA = 0, newB = 0;
    // The signed distance goes in unchanged, since GetEllipseArcOffset itself turns the sign by
    // nDirect.
    if (!GetEllipseArcOffset(centre, result.p0, result.p3, newA, newB, figure.p0, figure.p3, a, b, angle,
                             figure.nDirect, distance))
        return 0;
    result.p2 = GetFocusPoint(centre, newA, newB, angle);
    return 1;
}

int OffsetBezierFigure(tagFIGURE& result, tagFIGURE figure, double distance)
{
    CDPoint in[4] = {figure.p0, figure.p1, figure.p2, figure.p3};
    CDPoint out[4];
    // GetBezierOffset gets twice the distance as a magnitude and the side as a flag: distance -3
    // is passed as 6 and 0.
    if (GetBezierOffset(out, in, std::fabs(2 * distance), distance > 0 ? 1 : 0)) {
        result.p0 = out[0];
        result.p1 = out[1];
        result.p2 = out[2];
        result.p3 = out[3];
        return 1;
    }
    // When the curve offset fails, the chord from p0 to p3 is offset as a line instead, so this
    // method still reports success. The type must change too, or p1 and p2, which keep their
    // copied values, would be read as control points.
    result.nType = FIGURE_LINE;
    result.p0 = figure.p0;
    result.p3 = figure.p3;
    GetLineOffset(result.p0, result.p3, figure.p0, figure.p3, distance);
    return 1;
}

// ProcessJoinPoint trims lines and arcs to a common point; a pair with another kind in it keeps
// its ends.
bool IsJoinable(const tagFIGURE& fig)
{
    return fig.nType == FIGURE_LINE || fig.nType == FIGURE_ARC;
}

struct tagARCFRAME {
    CDPoint centre;
    double a;
    double b;
    double angle;
    CDPoint start;
    CDPoint end;
};

// The arc's ellipse with its ends in growing-angle order.
tagARCFRAME ArcFrame(tagFIGURE fig)
{
    tagARCFRAME f;
    GetEllipseParas(fig, f.centre, f.a, f.b, f.angle);
    f.start = fig.nDirect ? fig.p0 : fig.p3;
    f.end = fig.nDirect ? fig.p3 : fig.p0;
    return f;
}

// Returns the number of crossings put in out. Whatever is not a line is treated as an arc here, so
// callers must check IsJoinable first.
int GetCarrierCrossings(CInterList& out, tagFIGURE prev, tagFIGURE next)
{
    out.RemoveAll();
    if (prev.nType == FIGURE_LINE && next.nType == FIGURE_LINE)
        return GetPointsofLineLineIntersect(out, prev.p0, prev.p3, next.p0, next.p3);
    if (prev.nType == FIGURE_LINE || next.nType == FIGURE_LINE) {
        // prev and next are copies, so the line and the arc can be picked in either order without
        // touching the caller's figures.
        tagFIGURE& line = prev.nType == FIGURE_LINE ? prev : next;
        tagARCFRAME arc = ArcFrame(prev.nType == FIGURE_LINE ? next : prev);
        return GetPointsofLineEArcIntersect(out, line.p0, line.p3, arc.centre, arc.a, arc.b, arc.angle, arc.start,
                                            arc.end);
    }
    const tagARCFRAME a1 = ArcFrame(prev);
    const tagARCFRAME a2 = ArcFrame(next);
    return GetPointsofEArcEArcIntersect(out, a1.centre, a1.a, a1.b, a1.angle, a1.start, a1.end, a2.centre, a2.a, a2.b,
                                        a2.angle, a2.start, a2.end);
}

// Chooses, among the crossings of two offset figures, the one nearest to the corner the original
// figures shared. A line and an arc can cross twice, and the far crossing would cut away or add a
// long stretch.
bool FindJoinPoint(CDPoint& join, const tagFIGURE& prev, const tagFIGURE& next, const CDPoint& corner)
{
    CInterList crossings;
    const int n = GetCarrierCrossings(crossings, prev, next);
    if (n == 0) {
        if (prev.nType != FIGURE_LINE || next.nType != FIGURE_LINE)
            return false;
        // Two lines without a crossing meet halfway between their facing ends: (4, 1) and (4.002,
        // 1) give (4.001, 1). With an arc in the pair there is no such substitute and the join
        // fails.
        join = (prev.p3 + next.p0) / 2;
        return true;
    }
    double best = (crossings[0].pt - corner).GetLength();
    join = crossings[0].pt;
    for (int k = 1; k < n; ++k) {
        const double dist = (crossings[k].pt - corner).GetLength();
        if (dist < best) {
            best = dist;
            join = crossings[k].pt;
        }
    }
    return true;
}

int AppendChain(CRingArray& result, CFigureArray& path, int bClosed, double distance)
{
    // The chain is built apart, so a failed offset adds no half-finished ring to result.
    CFigureArray chain;
    if (!GetFigOffset(chain, path, bClosed, distance))
        return 0;
    result.AddNewRing(chain);
    return 1;
}

// The square end of an open band. Line offsets and joins work from p0 and p3, so p1 and p2 can
// hold the path's end point that this line passes.
tagFIGURE ButtLine(const CDPoint& from, const CDPoint& to, const CDPoint& pathPoint)
{
    tagFIGURE line = MakeLineFigure(from, to, 1);
    line.p1 = pathPoint;
    line.p2 = pathPoint;
    return line;
}

// An open path: the chain at -d, a square end, the chain at +d backwards and
// the other square end, as one ring.
int AppendOpenBand(CRingArray& result, CFigureArray& path, double distance)
{
    CFigureArray right;
    CFigureArray left;
    // For a path from (0, 0) to (10, 0) and distance 2, right runs along y = -2 and left along y =
    // 2. The ring then goes (0, -2), (10, -2), (10, 2), (0, 2) and back.
    if (!GetFigOffset(right, path, 0, -distance) || !GetFigOffset(left, path, 0, distance))
        return 0;
    const CDPoint first = path.GetAt(0).p0;
    const CDPoint last = path.GetAt(path.GetSizes() - 1).p3;
    const CDPoint rightStart = right.GetAt(0).p0;
    const CDPoint rightEnd = right.GetAt(right.GetSizes() - 1).p3;
    const CDPoint leftStart = left.GetAt(0).p0;
    const CDPoint leftEnd = left.GetAt(left.GetSizes() - 1).p3;
    // The four ends must be read before this, while left still runs the way of the path;
    // afterwards its first figure starts at leftEnd, where the first butt line arrives.
    ReverseFigureArray(left);
    CFigureArray band;
    for (int i = 0; i < right.GetSizes(); ++i)
        band.Add(right.GetAt(i));
    band.Add(ButtLine(rightEnd, leftEnd, last));
    for (int i = 0; i < left.GetSizes(); ++i)
        band.Add(left.GetAt(i));
    band.Add(ButtLine(leftStart, rightStart, first));
    result.AddNewRing(band);
    return 1;
}

bool IsSingleEllipse(CFigureArray& path)
{
    return path.GetSizes() == 1 && path.GetAt(0).nType == FIGURE_ELLIPSE;
}

// One Bezier is enough to make GetFigArrayOffset refuse the whole path.
bool HoldsBezier(CFigureArray& path)
{
    for (int i = 0; i < path.GetSizes(); ++i) {
        if (path.GetAt(i).nType == FIGURE_BEZIER)
            return true;
    }
    return false;
}

// The angle from u to w folded into [0, pi]; 1 when it is below a right angle.
int SetsOutAlong(const CDPoint& u, const CDPoint& w)
{
    double angle = u.GetIncludeAngle(w);
    while (angle < 0)
        angle += GEO_TWO_PI;
    while (angle >= GEO_TWO_PI)
        angle -= GEO_TWO_PI;
    // An angle of 350 degrees becomes 10 and counts as along; exactly 90 degrees does not.
    if (angle >= GEO_PI)
        angle = GEO_TWO_PI - angle;
    return angle < GEO_HALF_PI ? 1 : 0;
}

// The radius from centre p1 to p0, turned a quarter to growing angle: centre (0, 0) and p0 (5, 0)
// give (0, 5). The arc's own nDirect plays no part.
CDPoint GrowingTangentAtStart(const tagFIGURE& arc)
{
    return CDPoint(arc.p1.y - arc.p0.y, arc.p0.x - arc.p1.x);
}

} // namespace figureoffset

int GetCircleOffset(CDPoint, double& newRadius, double radius, double distance)
{
    if (std::fabs(distance) < GEO_EPS)
        return 0;
    // Shrinking by the whole radius or more leaves no circle: radius 5 takes -4 but not -5. On
    // failure newRadius is not written.
    if (distance <= 0 && std::fabs(distance) >= radius)
        return 0;
    newRadius = radius + distance;
    return 1;
}

int GetArcOffset(CDPoint centre, CDPoint& newStart, CDPoint& newEnd, double& newRadius, CDPoint start, CDPoint end,
                 double radius, int nDirect, double distance)
{
    // A positive distance shifts to the left of travel, as in GetLineOffset. An arc running with
    // growing angle has its centre on the left, so it shrinks: radius 10 and distance 2 give 8
    // with nDirect set and 12 without.
    const double h = nDirect ? -distance : distance;
    if (std::fabs(distance) < GEO_EPS || (h <= 0 && std::fabs(h) >= radius))
        return 0;
    const double startLen = (start - centre).GetLength();
    const double endLen = (end - centre).GetLength();
    if (startLen < GEO_EPS || endLen < GEO_EPS)
        return 0;
    newRadius = radius + h;
    // Each end is scaled by its own distance from the centre, so both land on the new radius even
    // if they were slightly off the old one.
    newStart = centre + (start - centre) * (newRadius / startLen);
    newEnd = centre + (end - centre) * (newRadius / endLen);
    return 1;
}

int GetEllipseOffset(CDPoint, double& newA, double& newB, double a, double b, double distance)
{
    // The limit is b, the smaller semi-axis, which would reach zero first: a 5 and b 3 refuse -3.
    if (std::fabs(distance) < GEO_EPS || (distance < 0 && std::fabs(distance) >= b))
        return 0;
    // Adding the distance to both semi-axes is exact at the four vertices and an approximation
    // between them, since the true parallel of an ellipse is not an ellipse.
    newA = a + distance;
    newB = b + distance;
    return 1;
}

int GetEllipseArcOffset(CDPoint centre, CDPoint& newStart, CDPoint& newEnd, double& newA, double& newB, CDPoint start,
                        CDPoint end, double a, double b, double angle, int nDirect, double distance)
{
    const double g = nDirect ? -distance : distance;
    if (std::fabs(g) < GEO_EPS || (g < 0 && std::fabs(g) >= b))
        return 0;
    newA = a + g;
    newB = b + g;
    // With a 5, b 3, angle 0 and g 1, an end at (0, 3) moves to (0, 4). Between the vertices an
    // end does not move exactly along the normal, so neighbours may still need ProcessJoinPoint.
    newStart = figureoffset::KeepParameter(centre, start, a, b, newA, newB, angle);
    newEnd = figureoffset::KeepParameter(centre, end, a, b, newA, newB, angle);
    return 1;
}

void GetLineOffset(CDPoint& newStart, CDPoint& newEnd, CDPoint& start, CDPoint& end, double distance)
{
    const CDPoint v = end - start;
    const double len = v.GetLength();
    // A line too short to have a direction leaves newStart and newEnd as the caller set them;
    // GetFigOffset has preset them to the old ends.
    if (len < GEO_EPS)
        return;
    const CDPoint shift = CDPoint(-v.y, v.x) * (distance / len);
    newStart = start + shift;
    newEnd = end + shift;
}

int GetFigOffset(tagFIGURE& result, tagFIGURE figure, double distance)
{
    using namespace figureoffset;
    // The helpers below write just the fields that change, so this copy must come first.
    result = figure;
    switch (figure.nType) {
    case FIGURE_LINE:
        GetLineOffset(result.p0, result.p3, figure.p0, figure.p3, distance);
        return 1;
    case FIGURE_ELLIPSE:
        return OffsetEllipseFigure(result, figure, distance);
    case FIGURE_ARC:
        return OffsetArcFigure(result, figure, distance);
    case FIGURE_BEZIER:
        return OffsetBezierFigure(result, figure, distance);
    default:
        return 0;
    }
}

// Offsets every figure on its own, then joins neighbours at the corners of the original path, and
// last with first when bClosed is set.
int GetFigOffset(CFigureArray& result, CFigureArray& path, int bClosed, double distance)
{
    const int n = path.GetSizes();
    if (n == 0)
        return 0;
    // All offsets are made before result is touched, so a figure that cannot be offset leaves it
    // as it was. A join that fails later does not, which is why callers here pass a fresh array.
    CFigureArray offsets;
    for (int i = 0; i < n; ++i) {
        tagFIGURE fig;
        if (!GetFigOffset(fig, path.GetAt(i), distance))
            return 0;
        offsets.Add(fig);
    }
    // result may already hold figures, so the chain's first figure is remembered by index for the
    // closing join.
    const int nFirst = result.Add(offsets.GetAt(0));
    int nPrev = nFirst;
    for (int i = 1; i < n; ++i) {
        tagFIGURE next = offsets.GetAt(i);
        tagFIGURE extra;
        int bExtra = 0;
        // The join trims prev in place inside result and next before it is added, so each figure
        // enters the following join with its start already settled.
        if (!ProcessJoinPoint(result.ElementAt(nPrev), next, extra, bExtra, path.GetAt(i - 1).p3, distance))
            return 0;
        if (bExtra)
            result.Add(extra);
        nPrev = result.Add(next);
    }
    if (!bClosed)
        return 1;
    tagFIGURE extra;
    int bExtra = 0;
    // The closing join moves the end of the last figure and the start of the first, both already
    // in result.
    if (!ProcessJoinPoint(result.ElementAt(nPrev), result.ElementAt(nFirst), extra, bExtra, path.GetAt(n - 1).p3,
                          distance))
        return 0;
    if (bExtra)
        result.Add(extra);
    return 1;
}

int ProcessJoinPoint(tagFIGURE& prev, tagFIGURE& next, tagFIGURE&, int& bExtra, CDPoint corner, double)
{
    using namespace figureoffset;
    bExtra = 0;
    // Ends that already meet, as between lines in one direction, need no crossing.
    if (prev.p3 == next.p0)
        return 1;
    if (!IsJoinable(prev) || !IsJoinable(next))
        return 1;
    CDPoint join;
    if (!FindJoinPoint(join, prev, next, corner))
        return 0;
    // A join at the far end of either figure would shrink it to nothing, so the offset counts as
    // failed.
    if (join == prev.p0 || join == next.p3)
        return 0;
    prev.p3 = join;
    next.p0 = join;
    return 1;
}

int GetFigArrayOffset(CRingArray& result, CFigureArray& path, double distance)
{
    using namespace figureoffset;
    const int n = path.GetSizes();
    if (n == 0)
        return 0;
    if (IsSingleEllipse(path)) {
        CFigureArray ring;
        for (double d : {distance, -distance}) {
            tagFIGURE fig;
            ring.RemoveAll();
            // A side that cannot be offset is left out: with b 3 and distance 4 just the outer
            // ellipse is added, and the result is still 1.
            if (GetFigOffset(fig, path.GetAt(0), d)) {
                ring.Add(fig);
                result.AddNewRing(ring);
            }
        }
        return 1;
    }
    if (HoldsBezier(path))
        return 0;
    // Closed means that the ends are equal under CDPoint's comparison. Such a path gives two
    // separate rings, one on each side, while an open one gives a single band.
    if (path.GetAt(0).p0 == path.GetAt(n - 1).p3)
        return AppendChain(result, path, 1, distance) && AppendChain(result, path, 1, -distance);
    return AppendOpenBand(result, path, distance);
}

int GetRingArrayOffset(CRingArray& result, CRingArray& rings, double distance)
{
    bool bFailed = false;
    CFigureArray ring;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(ring, r);
        if (!GetFigArrayOffset(result, ring, distance))
            bFailed = true;
    }
    // One ring that fails is enough to pass the whole set to ChangeGraphSpace, with the full width
    // across both sides: distance 1.5 becomes 3.
    if (bFailed)
        ChangeGraphSpace(result, rings, 2 * distance, 0, 1);
    return 1;
}

// Gives 1 when the line sets out less than a right angle away from the growing-angle direction at
// the arc's start. For centre (0, 0) and p0 (5, 0), a line going up gives 1, one going down or
// straight outward gives 0.
int GetArcEleClcokWiseByLine(tagFIGURE arc, CDPoint lineStart, CDPoint lineEnd)
{
    using namespace figureoffset;
    return SetsOutAlong(GrowingTangentAtStart(arc), lineEnd - lineStart);
}

int GetArcEleClcokWiseByArc(tagFIGURE arc, CDPoint centre2, CDPoint, CDPoint pointOn2, double, int nDirect2)
{
    using namespace figureoffset;
    const CDPoint r = pointOn2 - centre2;
    // The second arc's direction of travel at pointOn2: a radius of (2, 0) gives (0, 2) with
    // nDirect2 set and (0, -2) without.
    const CDPoint w = nDirect2 ? CDPoint(-r.y, r.x) : CDPoint(r.y, -r.x);
    return SetsOutAlong(GrowingTangentAtStart(arc), w);
}
