/*
 * Builds figures from lines and elliptic arcs: slanted rectangles, whole ellipses, arcs and a
 * border ring beside a line, and works out circles through three points. Ellipses and arcs are
 * first checked and stored as a BuildEllipse, then cut at the ends of the axes so that no piece
 * spans more than a quarter. The ellipse and arc builders append to the array they are given,
 * while GetSlantRect empties it first.
 */
#include <geomstore/FigureBuild.h>
#include <geomstore/RingArray.h>

#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomath/ShapePoints.h>

#include <algorithm>
#include <cmath>

namespace {

void AddClosedLines(CFigureArray& out, const CDPoint* corners)
{
    // The index wraps at 4, so the last line runs from corner 3 back to corner 0 and closes the
    // outline.
    for (int i = 0; i < 4; ++i)
        out.Add(MakeLineFigure(corners[i], corners[(i + 1) % 4]));
}

// The ellipse's shape as the builders take it.
struct BuildEllipse {
    CDPoint centre;
    double ra;
    double rb;
    double theta;
    CDPoint focus;

    CDPoint At(double phi) const
    {
        const double u = ra * std::cos(phi);
        const double v = rb * std::sin(phi);
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        return CDPoint(centre.x + u * c - v * s, centre.y + u * s + v * c);
    }

    // The point k quarter turns along the ellipse from the end of the major axis. k may be 4,
    // which comes back to the point of k = 0 but for rounding.
    CDPoint AxisPoint(int k) const { return At(k * GEO_HALF_PI); }
};

// False for radii the builders refuse: below 0.00001, or the minor one first.
bool MakeBuildEllipse(BuildEllipse& e, const CDPoint& centre, double ra, double rb, double theta)
{
    if (ra < GEO_EPS || rb < GEO_EPS || ra < rb)
        return false;
    e.centre = centre;
    e.ra = ra;
    e.rb = rb;
    // An angle beyond a full turn is clamped to it, not wrapped.
    e.theta = std::max(-GEO_TWO_PI, std::min(GEO_TWO_PI, theta));
    e.focus = centre;
    // The focus lies sqrt(ra^2 - rb^2) from the centre along the major axis: 4 for radii 5 and 3.
    // For radii equal within the tolerance it stays on the centre.
    if (ra - rb > GEO_EPS)
        e.focus = centre + CDPoint(std::sqrt(ra * ra - rb * rb), 0.0).GetRotate(e.theta);
    return true;
}

void AddArc(CFigureArray& out, const BuildEllipse& e, const CDPoint& from, const CDPoint& to)
{
    out.Add(MakeArcFigure(from, e.centre, e.focus, to, 1));
}

// The point taken into the ellipse's own frame.
CDPoint ToFrame(const BuildEllipse& e, const CDPoint& p)
{
    return (p - e.centre).GetRotate(-e.theta);
}

} // namespace

// The centre is where the perpendicular bisectors of the two chords cross. Unless exactly one
// crossing is found, as when the points lie on one line, the result is 0 and the centre falls back
// to m1, so centre and radius are set either way.
int GetCircleCenterbyPassPoints(CDPoint* pts, CDPoint& centre, double& radius)
{
    CDPoint m1 = (pts[0] + pts[1]) / 2.0;
    CDPoint m2 = (pts[1] + pts[2]) / 2.0;
    const CDPoint d1 = pts[1] - pts[0];
    const CDPoint d2 = pts[2] - pts[1];
    CDPoint n1 = m1 + CDPoint(-d1.y, d1.x);
    CDPoint n2 = m2 + CDPoint(-d2.y, d2.x);
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> cross;
    const int found = GetPointsofLineLineIntersect(cross, m1, n1, m2, n2);
    const int result = found == 1 ? 1 : 0;
    centre = result ? cross[0].pt : m1;
    radius = (centre - pts[0]).GetLength();
    return result;
}

// The arc spans the rectangle's width, with its ends on one horizontal edge and its middle on the
// opposite one. For left 0, right 2, top 0, bottom 1 and upper set, it runs from (0, 0) through
// (1, 1) to (2, 0), giving centre (1, 0) and radius 1.
int GetQuickArcPara(CDRect rect, int upper, CDPoint& centre, double& radius, CDPoint& start, CDPoint& end)
{
    const double edge = upper ? rect.top : rect.bottom;
    const double apex = upper ? rect.bottom : rect.top;
    CDPoint pts[3] = {CDPoint(rect.left, edge), CDPoint((rect.left + rect.right) / 2.0, apex),
                      CDPoint(rect.right, edge)};
    GetCircleCenterbyPassPoints(pts, centre, radius);
    start = pts[0];
    end = pts[2];
    return IsRealInterPointOfCircleLine(pts[1], centre, radius, start, end, 1);
}

void GetSlantRect(CFigureArray& out, CDPoint& a, CDPoint& b, double slant)
{
    out.RemoveAll();
    CDPoint corners[4];
    GetSlantRectVertex(corners, a, b, slant);
    AddClosedLines(out, corners);
}

// Adds four quarter arcs, each starting at the very point where the last one ended. Refused radii
// leave the array as it was.
void GetEllipseFigure(CFigureArray& out, CDPoint centre, double ra, double rb, double theta)
{
    BuildEllipse e;
    if (!MakeBuildEllipse(e, centre, ra, rb, theta))
        return;
    CDPoint from = e.AxisPoint(0);
    for (int k = 1; k <= 4; ++k) {
        const CDPoint to = e.AxisPoint(k);
        AddArc(out, e, from, to);
        from = to;
    }
}

// Returns the number of arcs added, or 0 for refused radii. The given start and end are first
// replaced by the points GetEArcRealPoint finds for them.
int GetEArcFigure(CFigureArray& out, CDPoint centre, double ra, double rb, double theta, CDPoint start,
                  CDPoint end)
{
    BuildEllipse e;
    if (!MakeBuildEllipse(e, centre, ra, rb, theta))
        return 0;
    CDPoint from;
    CDPoint to;
    GetEArcRealPoint(from, e.centre, e.ra, e.rb, e.theta, start);
    GetEArcRealPoint(to, e.centre, e.ra, e.rb, e.theta, end);
    CDPoint s = ToFrame(e, from);
    CDPoint t = ToFrame(e, to);
    // Copies are kept because GetEArcOrgPoint is handed s and t themselves, and the quarter is
    // picked from the coordinates as ToFrame gave them.
    const CDPoint sSigned = s;
    const CDPoint tSigned = t;
    const int qs = GetEArcOrgStartPoint(sSigned, GetEArcOrgPoint(s));
    const int qe = GetEArcOrgEndPoint(tSigned, GetEArcOrgPoint(t));
    // Ends in the same quarter may mean a short arc or one that goes nearly all the way round, so
    // the quarter alone does not settle it.
    if (qs == qe && IsOnlyOneRegion(t.x, s.x, qs)) {
        AddArc(out, e, from, to);
        return 1;
    }
    // Each piece starts exactly where the one before it ends, also across
    // the wrap from the fourth quarter to the first.
    int k = qs + 1;
    CDPoint axis = e.AxisPoint(k);
    AddArc(out, e, from, axis);
    int added = 1;
    // From quarter 3 to quarter 1, k starts at 4 and wraps to 0, one whole quarter is added, and
    // the result is 3 arcs. With both ends in quarter 1 and the long way round, it is 5. The loop
    // ends only if qe lies in 0 to 3.
    for (k %= 4; k != qe; k = (k + 1) % 4) {
        const CDPoint next = e.AxisPoint(k + 1);
        AddArc(out, e, axis, next);
        axis = next;
        ++added;
    }
    AddArc(out, e, axis, to);
    return added + 1;
}

// Adds one four-sided ring with a side on the line through a and b, reaching past the rectangle on
// the side of smaller x, or of smaller y for a level line.
int GetSuitableBorder(CRingArray& out, CDRect& rect, CDPoint& a, CDPoint& b)
{
    CDPoint corners[4];
    if (std::fabs(a.y - b.y) > GEO_EPS) {
        const double y1 = rect.top - 2.0;
        const double y2 = rect.bottom + 2.0;
        // The line is extended to 2 beyond the top and bottom. For a rectangle from 0 to 10 both
        // ways and a line from (4, 0) to (6, 10), x1 is 3.6, x2 is 6.4 and xOut is -5.
        const double x1 = a.x + (b.x - a.x) * (y1 - a.y) / (b.y - a.y);
        const double x2 = a.x + (b.x - a.x) * (y2 - a.y) / (b.y - a.y);
        const double xOut = std::min(std::min(x1, x2), rect.left) - 5.0;
        corners[0] = CDPoint(x1, y1);
        corners[1] = CDPoint(x2, y2);
        corners[2] = CDPoint(xOut, y2);
        corners[3] = CDPoint(xOut, y1);
    } else {
        // A level line would make the division above fail, so here the rectangle's sides set the
        // length instead.
        const double xl = rect.left - 2.0;
        const double xr = rect.right + 2.0;
        const double yOut = rect.top - 5.0;
        corners[0] = CDPoint(xl, a.y);
        corners[1] = CDPoint(xr, a.y);
        corners[2] = CDPoint(xr, yOut);
        corners[3] = CDPoint(xl, yOut);
    }
    CFigureArray ring;
    AddClosedLines(ring, corners);
    out.AddNewRing(ring);
    return 1;
}
