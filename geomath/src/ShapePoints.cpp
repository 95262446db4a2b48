/*
 * Derives the characteristic points of rectangles, rounded rectangles and ellipses, and the
 * axis-aligned boxes around shapes. Boxes take top as the smaller y. Shapes are laid out unrotated
 * about their middle and then turned, and the box is taken from the turned points. The arc extent
 * depends on the fixed order in which the ellipse's extreme points are delivered.
 */
#include <geomath/ShapePoints.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Needs at least one point, as the first seeds the box; GetPolylineExtent answers an empty array
// itself.
CDRect BoxOf(const CDPoint* pts, int count)
{
    CDRect box(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, pts[i].x);
        box.right = std::max(box.right, pts[i].x);
        box.top = std::min(box.top, pts[i].y);
        box.bottom = std::max(box.bottom, pts[i].y);
    }
    return box;
}

// A point of the ellipse's own frame where the tangent is parallel to an axis;
// (0, 0) for an ellipse without extent.
CDPoint TouchPoint(double x, double y, double h) { return h > 0 ? CDPoint(x / h, y / h) : CDPoint(); }

} // namespace

void GetSlantRectVertex(CDPoint* out, CDPoint p1, CDPoint p2, double angle)
{
    const CDRect r(p1, p2);
    const CDPoint m((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const CDPoint corners[4] = {CDPoint(r.left, r.top), CDPoint(r.right, r.top), CDPoint(r.right, r.bottom),
                                CDPoint(r.left, r.bottom)};
    for (int i = 0; i < 4; ++i)
        out[i] = m + (corners[i] - m).GetRotate(angle);
}

// Fills 8 tangents, in pairs that are the ends of one straight side, and 4 centres, centre i lying
// between tangents 2i + 1 and 2i + 2. For half sizes 10 and 5 with r = 2, centres[0] is (-8, 3)
// before turning for a nonzero kind, and the corner (-10, 5) for kind 0. Nothing limits r to the
// half sizes.
void GetRdRect(CDPoint* tangents, CDPoint* centres, CDPoint p1, CDPoint p2, double r, double angle, int kind)
{
    const CDRect rect(p1, p2);
    const CDPoint m((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const double w = rect.Width() / 2;
    const double h = rect.Height() / 2;
    auto place = [&](double x, double y) { return m + CDPoint(x, y).GetRotate(angle); };
    const double inset = kind ? r : 0.0;
    tangents[0] = place(w - r, h);
    tangents[1] = place(r - w, h);
    centres[0] = place(inset - w, h - inset);
    tangents[2] = place(-w, h - r);
    tangents[3] = place(-w, r - h);
    centres[1] = place(inset - w, inset - h);
    tangents[4] = place(r - w, -h);
    tangents[5] = place(w - r, -h);
    centres[2] = place(w - inset, inset - h);
    tangents[6] = place(w, r - h);
    tangents[7] = place(w, h - r);
    centres[3] = place(w - inset, h - inset);
}

CDRect GetRectExtent(CDPoint p1, CDPoint p2, double angle)
{
    CDPoint corners[4];
    GetSlantRectVertex(corners, p1, p2, angle);
    return BoxOf(corners, 4);
}

// Delivers the points of smallest x, smallest y, largest x and largest y, in that order. For a =
// 5, b = 3, theta = 0 about the origin these are (-5, 0), (0, -3), (5, 0), (0, 3).
void GetEllipseBorderPoint(CDPoint* out, const CDPoint& c, double a, double b, double theta)
{
    const double s = std::sin(theta);
    const double k = std::cos(theta);
    const double h1 = std::sqrt(a * a * k * k + b * b * s * s);
    const double h2 = std::sqrt(a * a * s * s + b * b * k * k);
    const CDPoint q0 = TouchPoint(-a * a * k, b * b * s, h1);
    const CDPoint q1 = TouchPoint(a * a * s, b * b * k, h2);
    const CDPoint q[4] = {q0, q1, -q0, -q1};
    for (int i = 0; i < 4; ++i)
        out[i] = c + q[i].GetRotate(theta);
    int left = 0;
    for (int i = 1; i < 4; ++i)
        if (out[i].x < out[left].x)
            left = i;
    std::swap(out[0], out[left]);
    int right = 0;
    for (int i = 1; i < 4; ++i)
        if (out[i].x > out[right].x)
            right = i;
    std::swap(out[2], out[right]);
    if (out[3].y < out[1].y)
        std::swap(out[1], out[3]);
}

CDRect GetEllipseExtent(CDPoint c, double a, double b, double theta)
{
    CDPoint border[4];
    GetEllipseBorderPoint(border, c, a, b, theta);
    return BoxOf(border, 4);
}

// Each side of the box comes from the ellipse's extreme point if the arc reaches it, otherwise
// from the arc's ends. A unit quarter circle from (1, 0) to (0, 1) gets the box 0 to 1 both ways.
// Coinciding ends give the whole ellipse.
CDRect GetArcExtent(CDPoint c, double a, double b, double theta, CDPoint p1, CDPoint p2, int)
{
    CDPoint border[4];
    GetEllipseBorderPoint(border, c, a, b, theta);
    auto onArc = [&](int i) { return IsPtOnEArc(border[i], c, a, b, theta, p1, p2) != 0; };
    CDRect box;
    box.left = onArc(0) ? border[0].x : std::min(p1.x, p2.x);
    box.top = onArc(1) ? border[1].y : std::min(p1.y, p2.y);
    box.right = onArc(2) ? border[2].x : std::max(p1.x, p2.x);
    box.bottom = onArc(3) ? border[3].y : std::max(p1.y, p2.y);
    return box;
}

CDRect GetPolylineExtent(CArray<CDPoint, CDPoint>& pts)
{
    if (pts.GetSize() == 0)
        return CDRect();
    return BoxOf(pts.GetData(), static_cast<int>(pts.GetSize()));
}

// Figure records find the ellipse again from the distances of a curve point
// to centre and focus, which holds only for a focus on the longer axis: with
// b the longer semi-axis the focus lies a quarter turn from theta.
CDPoint GetFocusPoint(CDPoint c, double a, double b, double theta)
{
    if (std::fabs(a - b) < GEO_EPS)
        return c;
    const double d = std::sqrt(std::fabs(a * a - b * b));
    const CDPoint offset = a > b ? CDPoint(d, 0) : CDPoint(0, d);
    return c + offset.GetRotate(theta);
}

// Folds p into the first quarter and returns the quarter it came from: (-3, 2) becomes (3, 2) with
// result 1.
int GetEArcOrgPoint(CDPoint& p)
{
    int quarter = 3;
    if (p.x >= 0 && p.y >= 0)
        quarter = 0;
    else if (p.x < 0 && p.y >= 0)
        quarter = 1;
    else if (p.x < 0 && p.y < 0)
        quarter = 2;
    p = CDPoint(std::fabs(p.x), std::fabs(p.y));
    return quarter;
}

// Folding an odd quarter mirrors it and reverses the order along the curve, so the comparison
// turns round: 100 and 150 degrees fold to 80 and 30. Equal values pass only in odd quarters.
int IsOnlyOneRegion(double u, double v, int quarter) { return quarter % 2 == 0 ? u < v : u >= v; }
