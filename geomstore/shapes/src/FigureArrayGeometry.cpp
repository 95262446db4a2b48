// Geometry of one figure path: box, moves, matrices and winding sense.
#include <geomstore/FigureArray.h>

#include "../../engravepath/src/LineSegments.h"
#include "FigureTransform.h"

#include <geomstore/FigureMeasure.h>

#include <classlib/ThreadScratch.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <cmath>
#include <vector>

namespace {

// The flattening tolerance of the winding test, mm.
const double WINDING_FLAT_TOL = 0.001;
// How far above the line through the extreme points the probe point lies.
const double PROBE_LIFT = 5.0;

struct CExtremes {
    int iMinX = 0;
    int iMaxX = 0;
    int iMaxY = 0;
    int iMinY = 0;
};

// A later vertex must beat the stored extreme by more than the tolerance, so
// among equal extremes the first one wins.
CExtremes FindExtremes(const std::vector<CDPoint>& pts, const std::vector<bool>& use)
{
    CExtremes ex;
    CDPoint minX = pts[0];
    CDPoint maxX = pts[0];
    CDPoint maxY = pts[0];
    CDPoint minY = pts[0];
    for (size_t i = 0; i < pts.size(); ++i) {
        if (!use[i])
            continue;
        const CDPoint& p = pts[i];
        const int k = static_cast<int>(i);
        if (minX.x - GEO_EPS > p.x) {
            minX = p;
            ex.iMinX = k;
        }
        if (maxX.x + GEO_EPS < p.x) {
            maxX = p;
            ex.iMaxX = k;
        }
        if (maxY.y + GEO_EPS < p.y) {
            maxY = p;
            ex.iMaxY = k;
        }
        if (minY.y - GEO_EPS > p.y) {
            minY = p;
            ex.iMinY = k;
        }
    }
    return ex;
}

std::vector<int> DistinctIndices(const CExtremes& ex)
{
    const int order[4] = {ex.iMinX, ex.iMaxX, ex.iMaxY, ex.iMinY};
    std::vector<int> distinct;
    for (int k : order) {
        bool seen = false;
        for (int d : distinct)
            seen = seen || d == k;
        if (!seen)
            distinct.push_back(k);
    }
    return distinct;
}

// Counter-clockwise when the path meets min x, min y, max x and max y in
// this cyclic order.
int DecideByFour(const CExtremes& ex)
{
    const int k = (ex.iMinX <= ex.iMinY) + (ex.iMinY <= ex.iMaxX) + (ex.iMaxX <= ex.iMaxY) + (ex.iMaxY <= ex.iMinX);
    return k == 3 ? 1 : 0;
}

int DecideByThree(const std::vector<CDPoint>& pts, const CExtremes& ex)
{
    const int iL = ex.iMinX;
    const int iR = ex.iMaxX;
    const int iX = (ex.iMaxY == iL || ex.iMaxY == iR) ? ex.iMinY : ex.iMaxY;
    const CDPoint& left = pts[iL];
    const CDPoint& right = pts[iR];
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    GetLineEquation(left, right, a, b, c);
    const CDPoint probe((left.x + right.x) / 2, (left.y + right.y) / 2 + PROBE_LIFT);
    const double s1 = a * probe.x + b * probe.y - c;
    const double s2 = a * pts[iX].x + b * pts[iX].y - c;
    const int k = (iL <= iX) + (iX <= iR) + (iR <= iL);
    if (s1 * s2 > 0) {
        if (k == 2)
            return 0;
        return k == 1 ? 1 : 0;
    }
    if (k == 2)
        return 1;
    return 0;
}

// Turned by minus the angle, exactly at the quarter turns.
CDPoint TurnBack(const CDPoint& p, double angle)
{
    if (std::fabs(angle - GEO_HALF_PI) < GEO_EPS)
        return CDPoint(p.y, -p.x);
    if (std::fabs(angle - GEO_PI) < GEO_EPS)
        return CDPoint(-p.x, -p.y);
    if (std::fabs(angle - GEO_THREE_HALF_PI) < GEO_EPS || std::fabs(angle + GEO_HALF_PI) < GEO_EPS)
        return CDPoint(-p.y, p.x);
    if (std::fabs(angle) < GEO_EPS || std::fabs(angle - 2 * GEO_PI) < GEO_EPS)
        return p;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    return CDPoint(p.x * cs + p.y * sn, -p.x * sn + p.y * cs);
}

// Two distinct extremes: the path is seen along the line through them, and
// the extremes are taken again in that frame.
int DecideByTwo(const std::vector<CDPoint>& pts, const std::vector<int>& distinct)
{
    const CDPoint e = pts[distinct[0]];
    const CDPoint d = pts[distinct[1]];
    const double angle = (d - e).GetAngle();
    std::vector<CDPoint> turned;
    turned.reserve(pts.size());
    for (const CDPoint& p : pts)
        turned.push_back(TurnBack(p - e, angle));
    return DecideByFour(FindExtremes(turned, std::vector<bool>(pts.size(), true)));
}

int DecideWinding(const std::vector<tagFIGURE>& segments)
{
    std::vector<CDPoint> starts;
    std::vector<bool> use;
    for (const tagFIGURE& seg : segments) {
        starts.push_back(seg.p0);
        use.push_back((seg.p0 != seg.p3) != 0);
    }
    const CExtremes ex = FindExtremes(starts, use);
    const std::vector<int> distinct = DistinctIndices(ex);
    switch (distinct.size()) {
    case 1:
        return 1;
    case 2:
        return DecideByTwo(starts, distinct);
    case 3:
        return DecideByThree(starts, ex);
    default:
        return DecideByFour(ex);
    }
}

} // namespace

CDRect CFigureArray::GetOutRect() const
{
    CDRect box;
    for (int i = 0; i < GetSizes(); ++i) {
        tagFIGURE fig = GetAt(i);
        const CDRect figBox = ::GetOutRect(fig);
        if (i == 0)
            box = figBox;
        else
            box.UnionRect(CDRect(box), figBox);
    }
    return box;
}

void CFigureArray::MoveGraph(double dx, double dy)
{
    const CDPoint offset(dx, dy);
    for (int i = 0; i < GetSizes(); ++i) {
        tagFIGURE fig = GetAt(i);
        MoveFigure(fig, offset);
        SetAt(fig, i);
    }
}

void CFigureArray::operator*=(const CMatric& m)
{
    for (int i = 0; i < GetSizes(); ++i) {
        tagFIGURE fig = GetAt(i);
        if (fig.nType == FIGURE_ELLIPSE || fig.nType == FIGURE_ARC) {
            TransformEllipseFigure(fig, m);
        } else {
            fig.p0 = fig.p0 * m;
            fig.p1 = fig.p1 * m;
            fig.p2 = fig.p2 * m;
            fig.p3 = fig.p3 * m;
        }
        SetAt(fig, i);
    }
}

// Decided on the path flattened to lines, from the order in which it meets
// its extreme points. A path that flattens to two lines or fewer encloses
// nothing and counts as counter-clockwise. Asked of every ring a grouping of
// letters looks at: the lines are the thread's, kept from one path to the
// next.
int CFigureArray::GetAdvDirection()
{
    CScratchLease<std::vector<tagFIGURE>> segments;
    GetLineSegments(*segments, *this, WINDING_FLAT_TOL, 0.0);
    if (segments->empty())
        return 1;
    return DecideWinding(*segments);
}
