/*
 * Measures how far points lie from two-point lines, circles, ellipses, arcs and cubic splines. The
 * circle has a closed formula. The arc, ellipse and spline cases gather candidate points, such as
 * feet of normals and curve ends, and let Nearest pick the closest, which gives both the distance
 * and its point.
 */
#include <geomath/Distance.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/SegmentDistance.h>
#include <geomath/SplineNormal.h>
#include <geomath/TangentPoints.h>

#include <algorithm>
#include <cmath>

namespace {

using SegmentMeasure = CSegmentDistance;

// Keeps the candidate strictly nearer than the best so far.
struct Nearest {
    double dist = GEO_NO_CANDIDATE;
    CDPoint pt;
    bool found = false;

    void Offer(const CDPoint& p, const CDPoint& candidate)
    {
        const double d = (candidate - p).GetLength();
        // The first candidate is taken whatever its distance; after that a tie keeps the earlier
        // one.
        if (found && !(d < dist))
            return;
        dist = d;
        pt = candidate;
        found = true;
    }
};

Nearest NearestOf(const CDPoint& p, const CArray<CDPoint, CDPoint>& candidates)
{
    Nearest best;
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
        best.Offer(p, candidates[i]);
    return best;
}

} // namespace

// dist must have room for one value per entry of pts.
void GetDistMultiPtToDefineLine(double* dist, CArray<CDPoint, CDPoint>& pts, CDPoint a, CDPoint b)
{
    const SegmentMeasure measure(a, b);
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
        dist[i] = measure(pts[i]);
}

// Searches from first up to but not including last, cut to the array: with 5 points, first = -2
// and last = 10 visit 0 to 4. An empty range returns -1 and leaves maxDist untouched.
int GetMaxDistMultiPtToDefineLine(double& maxDist, CArray<CDPoint, CDPoint>& pts, CDPoint a, CDPoint b, int first,
                                  int last)
{
    const SegmentMeasure measure(a, b);
    const int begin = std::max(first, 0);
    const int end = static_cast<int>(std::min<INT_PTR>(last, pts.GetSize()));
    int index = -1;
    for (int i = begin; i < end; ++i) {
        const double d = measure(pts[i]);
        // The test on index lets the first point replace whatever maxDist held on entry.
        if (index < 0 || d > maxDist) {
            maxDist = d;
            index = i;
        }
    }
    return index;
}

double GetDistPtToCircle(CDPoint p, CDPoint c, double r) { return std::fabs((p - c).GetLength() - r); }

double GetDistPtToArc(CDPoint p, CDPoint c, double r, CDPoint p1, CDPoint p2, CDPoint& nearest)
{
    // At the centre no line through p and c exists and the whole arc is r away, so p1 serves as
    // well as another point.
    if ((p - c).GetLength() < GEO_EPS) {
        nearest = p1;
        return r;
    }
    Nearest best;
    best.Offer(p, p1);
    best.Offer(p, p2);
    // The nearest point of the whole circle lies on the line through p and c.
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> cuts;
    GetPointsofLineArcIntersect(cuts, p, c, c, r, p1, p2);
    for (INT_PTR i = 0; i < cuts.GetSize(); ++i)
        if (cuts[i].flag & 2)
            best.Offer(p, cuts[i].pt);
    nearest = best.pt;
    return best.dist;
}

double GetDistPtToEllipse(CDPoint p, CDPoint c, double a, double b, double theta, CDPoint& nearest)
{
    CArray<CDPoint, CDPoint> feet;
    GetPointofNormalEllipse(feet, p, c, a, b, theta);
    const Nearest best = NearestOf(p, feet);
    // Without a foot, nearest keeps the caller's value and GEO_NO_CANDIDATE is returned.
    if (best.found)
        nearest = best.pt;
    return best.dist;
}

double GetDistPtToEllipseArc(CDPoint p, CDPoint c, double a, double b, double theta, CDPoint p1, CDPoint p2,
                             CDPoint& nearest)
{
    CArray<CDPoint, CDPoint> feet;
    GetPointofNormalEllipse(feet, p, c, a, b, theta);
    const Nearest foot = NearestOf(p, feet);
    if (foot.found && IsPtOnEArc(foot.pt, c, a, b, theta, p1, p2)) {
        nearest = foot.pt;
        return foot.dist;
    }
    Nearest end;
    end.Offer(p, p1);
    end.Offer(p, p2);
    nearest = end.pt;
    return end.dist;
}

double GetDistPtToSpline(CDPoint p, CDPoint* ctrl, CDPoint& nearest)
{
    if (SplineIsLine(ctrl))
        return GetDistPtToDefineLine(p, ctrl[0], ctrl[3], nearest);
    CArray<CDPoint, CDPoint> feet;
    GetPointofNormalSpline(feet, p, ctrl);
    Nearest best = NearestOf(p, feet);
    // An open curve can come nearest at an end, where the line to p need not be normal to it.
    best.Offer(p, ctrl[0]);
    best.Offer(p, ctrl[3]);
    nearest = best.pt;
    return best.dist;
}
