// Replacing paths by lines and circular arcs: the path is flattened, runs of
// points that lie on circles are found and each run is fitted with as few
// arcs as the tolerance allows.
#include <geomstore/BezierToArc.h>

#include <geomstore/LinePointArray.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>

#include <cmath>

namespace {

typedef CArray<CDPoint, CDPoint> PointArray;

const double FLATTEN_TOLERANCE = 0.0254;
const double ARC_TOLERANCE = 0.0508;
const int POINT_LIST_GROW = 1023;
const int PENDING_GROW = 512;

// The quarter-turned unit direction of b - a; false when a and b coincide.
bool BisectorDirection(const CDPoint& a, const CDPoint& b, CDPoint& dir)
{
    const CDPoint d = b - a;
    const double len = d.GetLength();
    if (len < GEO_EPS)
        return false;
    dir = CDPoint(-d.y / len, d.x / len);
    return true;
}

// The farthest deviation of P[first..last] from the straight line first-last.
double LineDeviation(PointArray& points, int first, int last, int& worst)
{
    worst = first;
    double dWorst = 0.0;
    CDPoint nearest;
    for (int i = first + 1; i <= last; ++i) {
        const double d = GetDistPtToDefineLine(points[i], points[first], points[last], nearest);
        if (d > dWorst) {
            dWorst = d;
            worst = i;
        }
    }
    return dWorst;
}

// The farthest deviation from the circle, at the points and at the middles of
// their chords.
double ArcDeviation(PointArray& points, int first, int last, const CDPoint& centre, double r, int& worst)
{
    worst = first;
    double dWorst = 0.0;
    for (int i = first + 1; i <= last; ++i) {
        const double dPoint = std::fabs((points[i] - centre).GetLength() - r);
        const double dMiddle = std::fabs(((points[i - 1] + points[i]) / 2.0 - centre).GetLength() - r);
        if (dPoint > dWorst) {
            dWorst = dPoint;
            worst = i;
        }
        if (dMiddle > dWorst) {
            dWorst = dMiddle;
            worst = i;
        }
    }
    return dWorst;
}

// One line or one circular arc from P[first] to P[last]; returns the largest
// deviation and where it lies. When no circle passes through the ends and the
// worst point, the line is returned with its own deviation, so the caller
// shortens the run there.
double FitArcToPoints(tagFIGURE& out, PointArray& points, int first, int last, int& worst, double dTolerance)
{
    CDPoint a = points[first];
    CDPoint b = points[last];
    const double dLine = LineDeviation(points, first, last, worst);
    out = MakeLineFigure(a, b);
    if (dLine < dTolerance)
        return dLine;
    CDPoint centre;
    CDPoint w = points[worst];
    if (!GetMaybeCenter(centre, a, w, b))
        return dLine;
    const double r = (a - centre).GetLength();
    out = MakeArcFigure(a, centre, centre, b, IsPtOnArc(w, centre, r, a, b) == 1 ? 1 : 0);
    const double dArc = ArcDeviation(points, first, last, centre, r, worst);
    if (worst == last)
        worst = last - 1;
    return dArc;
}

// The point after first that lies farthest from P[first].
int FarthestFrom(PointArray& points, int first, int last)
{
    int farthest = first + 1;
    double dFar = -1.0;
    for (int i = first + 1; i < last; ++i) {
        const double d = (points[i] - points[first]).GetLength();
        if (d > dFar) {
            dFar = d;
            farthest = i;
        }
    }
    return farthest;
}

// Each failed fit shortens the run to its worst point, each kept fit moves
// the start on, so the loop ends. Pending ends are held 32 bits wide: point
// lists of long paths exceed 65535.
void FitArcsToPoints(CFigureArray& out, PointArray& points, int first, int last, double dTolerance)
{
    CArray<int, int> pending;
    pending.SetSize(0, PENDING_GROW);
    if (points[first] == points[last]) {
        pending.Add(last);
        last = FarthestFrom(points, first, last);
    }
    tagFIGURE fig;
    int worst = first;
    for (;;) {
        const double d = FitArcToPoints(fig, points, first, last, worst, dTolerance);
        if (d >= dTolerance) {
            if (pending.GetSize() == 0)
                pending.Add(last);
            last = worst;
            continue;
        }
        out.Add(fig);
        if (pending.GetSize() == 0)
            return;
        first = last;
        last = pending[0];
        pending.RemoveAt(0);
    }
}

// Drops repeated points and the middles of straight runs; fills one circle
// centre per remaining segment.
void ThinByCircles(PointArray& points, PointArray& centres)
{
    CDPoint last;
    int i = 0;
    while (i < static_cast<int>(points.GetSize()) - 2) {
        CDPoint centre;
        if (GetMaybeCenter(centre, points[i], points[i + 1], points[i + 2])) {
            centres.Add(centre);
            last = centre;
            ++i;
        } else {
            points.RemoveAt(i + 1);
        }
    }
    centres.Add(last);
}

void EmitRun(CFigureArray& out, PointArray& points, int d, int j)
{
    if (j - d > 1)
        FitArcsToPoints(out, points, d, j, ARC_TOLERANCE);
    else
        out.Add(MakeLineFigure(points[d], points[j]));
}

} // namespace

int GetMaybeCenter(CDPoint& centre, CDPoint& a, CDPoint& b, CDPoint& c)
{
    CDPoint u;
    CDPoint v;
    if (!BisectorDirection(a, b, u) || !BisectorDirection(b, c, v))
        return 0;
    CDPoint m1 = (a + b) / 2.0 - b;
    CDPoint n1 = m1 + u;
    CDPoint m2 = (b + c) / 2.0 - b;
    CDPoint n2 = m2 + v;
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossing;
    if (GetPointsofLineLineIntersect(crossing, m1, n1, m2, n2) != 1)
        return 0;
    centre = crossing[0].pt + b;
    return 1;
}

int IsPartOfArc(CDPoint& centre, CDPoint& a, CDPoint& b, double dTolerance)
{
    const double r1 = (a - centre).GetLength();
    const double r2 = ((a + b) / 2.0 - centre).GetLength();
    return std::fabs(r1 - r2) < dTolerance ? 1 : 0;
}

void ChangeBezierToArc(CFigureArray& out, CFigureArray& in, double /*dUnused*/)
{
    PointArray points;
    points.SetSize(0, POINT_LIST_GROW);
    GetLinePointArray(points, in, FLATTEN_TOLERANCE, 1);
    if (points.GetSize() < 2)
        return;
    PointArray centres;
    ThinByCircles(points, centres);
    const int n = static_cast<int>(points.GetSize());
    int d = 0;
    int e = 0;
    for (int j = 0; j + 1 < n; ++j) {
        if (IsPartOfArc(centres[j], points[j], points[j + 1], ARC_TOLERANCE)) {
            e = j + 1;
            continue;
        }
        if (e != d)
            EmitRun(out, points, d, j);
        out.Add(MakeLineFigure(points[j], points[j + 1]));
        d = e = j + 1;
    }
    if (e != d)
        EmitRun(out, points, d, n - 1);
}

void ChangeBezierToArc(CRingArray& out, CRingArray& in, double dUnused)
{
    CFigureArray path;
    CFigureArray converted;
    for (int r = 0; r < in.GetRingNumbers(); ++r) {
        in.GetRing(path, r);
        converted.RemoveAll();
        ChangeBezierToArc(converted, path, dUnused);
        out.AddNewRing(converted);
    }
}
