/*
 * A rectangle of four double edges with top as the smaller y: construction, tests, moving,
 * turning, and union and intersection. Edges can be stored crossed, since most setters take them
 * as given; NormalizeRect puts them in order. The containment and touch tests compare edges
 * directly and so need ordered ones, while Width, Height and IntersectRect also cope with crossed
 * edges. Tests allow GEO_EPS, but IntersectRect compares exactly. Turning or transforming yields
 * the upright box around the moved corners.
 */
#include <geomath/DRect.h>

#include <geomath/GeoConst.h>
#include <geomath/Matric.h>

#include <algorithm>
#include <cmath>

namespace {

// Bounding box of four corners, normalised.
CDRect BoxOf(const CDPoint (&c)[4])
{
    CDRect box(c[0], c[0]);
    for (const CDPoint& p : c) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

} // namespace

CDRect::CDRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
CDRect::CDRect(double l, double t, double r, double b) { SetRect(l, t, r, b); }

CDRect::CDRect(const CDPoint& p, tagSIZE s)
{
    SetRect(p.x, p.y, p.x + s.cx, p.y + s.cy);
}

CDRect::CDRect(const CDPoint& a, const CDPoint& b)
{
    // The two points may be any opposite corners; the result comes out in order.
    SetRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

CDRect::CDRect(const tagDRECT* r)
{
    left = r->left;
    right = r->right;
    top = r->top;
    bottom = r->bottom;
}

CDRect::CDRect(CDRect* r) : CDRect(static_cast<const tagDRECT*>(r)) {}

void CDRect::SetRect(int l, int t, int r, int b)
{
    SetRect(static_cast<double>(l), static_cast<double>(t), static_cast<double>(r), static_cast<double>(b));
}

void CDRect::SetRect(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void CDRect::SetRectEmpty()
{
    // Only the size is dropped; the left top corner stays where it was.
    right = left;
    bottom = top;
}

void CDRect::CopyRect(const CDRect& r) { *this = r; }

double CDRect::Width() const { return std::fabs(right - left); }
double CDRect::Height() const { return std::fabs(bottom - top); }
CDSize CDRect::Size() const { return CDSize(Width(), Height()); }
CDPoint CDRect::TopLeft() const { return CDPoint(left, top); }
CDPoint CDRect::BottomRight() const { return CDPoint(right, bottom); }

int CDRect::IsRectEmpty() const
{
    // One missing extent is enough: edges 5, 5, 5, 9 have no width and are empty, yet not null,
    // since IsRectNull wants all four edges near zero.
    return std::fabs(left - right) < GEO_EPS || std::fabs(top - bottom) < GEO_EPS;
}

int CDRect::IsRectNull() const
{
    return std::fabs(left) < GEO_EPS && std::fabs(right) < GEO_EPS && std::fabs(top) < GEO_EPS &&
           std::fabs(bottom) < GEO_EPS;
}

int CDRect::PtInRect(double px, double py) const
{
    // Points on the border count as inside, and so do those up to GEO_EPS beyond it.
    return px - left >= -GEO_EPS && px - right <= GEO_EPS && py - top >= -GEO_EPS && py - bottom <= GEO_EPS;
}

int CDRect::PtInRect(const CDPoint& p) const { return PtInRect(p.x, p.y); }
int CDRect::PtInRect(tagPOINT p) const { return PtInRect(static_cast<double>(p.x), static_cast<double>(p.y)); }

int CDRect::IsInside(const CDRect* r) const
{
    // Asks whether this rectangle lies within r, not the other way round.
    return left - r->left >= -GEO_EPS && right - r->right <= GEO_EPS && top - r->top >= -GEO_EPS &&
           bottom - r->bottom <= GEO_EPS;
}

int CDRect::IsIntersect(const CDRect& r) const
{
    // Rectangles that merely touch along an edge or at a corner count as intersecting.
    return left - r.right <= GEO_EPS && right - r.left >= -GEO_EPS && bottom - r.top >= -GEO_EPS &&
           top - r.bottom <= GEO_EPS;
}

int CDRect::EqualRect(const CDRect& r) const
{
    return std::fabs(left - r.left) < GEO_EPS && std::fabs(right - r.right) < GEO_EPS &&
           std::fabs(top - r.top) < GEO_EPS && std::fabs(bottom - r.bottom) < GEO_EPS;
}

int CDRect::operator==(const CDRect& r) const { return EqualRect(r); }
int CDRect::operator!=(const CDRect& r) const { return !EqualRect(r); }

CRect CDRect::DRToIR() const
{
    // The casts cut towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The edges must fit into an
    // int.
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

void CDRect::InflateRect(int dx, int dy) { InflateRect(static_cast<double>(dx), static_cast<double>(dy)); }
void CDRect::InflateRect(const CDSize& s) { InflateRect(s.cx, s.cy); }

void CDRect::InflateRect(double dx, double dy)
{
    // Both sides move, so the width grows by twice dx. Negative values shrink the rectangle and
    // can cross its edges.
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

void CDRect::OffsetRect(int dx, int dy) { OffsetRect(static_cast<double>(dx), static_cast<double>(dy)); }
void CDRect::OffsetRect(const CDPoint& p) { OffsetRect(p.x, p.y); }
void CDRect::OffsetRect(const CDSize& s) { OffsetRect(s.cx, s.cy); }
void CDRect::operator+=(const CDPoint& p) { OffsetRect(p.x, p.y); }
void CDRect::operator-=(const CDPoint& p) { OffsetRect(-p.x, -p.y); }

void CDRect::OffsetRect(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void CDRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CDRect::RotateRect(double angle, const CDPoint& centre)
{
    // The turn below is about the origin, so the centre is moved there first and moved back at the
    // end.
    OffsetRect(-centre.x, -centre.y);
    // The angle is in tenths of a degree: 900 / 1800 gives half of pi, a quarter turn.
    const double a = angle / 1800 * GEO_PI;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const CDPoint corners[4] = {CDPoint(left, top), CDPoint(left, bottom), CDPoint(right, top),
                                CDPoint(right, bottom)};
    // All four corners are needed, because any of them can become an extreme. A square of side 2
    // turned by 450 gets a box about 2.83 wide, so turning back does not restore the old size.
    CDPoint turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = CDPoint(corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c);
    *this = BoxOf(turned);
    OffsetRect(centre.x, centre.y);
}

void CDRect::operator*=(const CMatric& m)
{
    // The matrix may turn or mirror, so the edges cannot be transformed alone; the box of the four
    // moved corners is ordered again.
    const CDPoint corners[4] = {CDPoint(left, top) * m, CDPoint(left, bottom) * m, CDPoint(right, top) * m,
                                CDPoint(right, bottom) * m};
    *this = BoxOf(corners);
}

void CDRect::operator&=(const CDRect& r)
{
    // IntersectRect takes its arguments by value, so passing this rectangle as one of them is
    // fine. It leaves the edges untouched when nothing is shared, hence the collapse to a size of
    // zero below.
    if (IntersectRect(*this, r))
        return;
    left = right;
    bottom = top;
}

void CDRect::operator|=(const CDRect& r)
{
    // An empty rectangle is not skipped: its position still stretches the union.
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
}

int CDRect::IntersectRect(CDRect a, CDRect b)
{
    // The copies are put in order, so callers may pass crossed edges and keep them.
    a.NormalizeRect();
    b.NormalizeRect();
    // Edges that meet exactly still pass and give a rectangle without width or height. There is no
    // tolerance here, so a gap that IsIntersect still accepts is refused.
    if (b.left > a.right || a.left > b.right || a.top > b.bottom || a.bottom < b.top)
        return 0;
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return 1;
}

int CDRect::UnionRect(const CDRect& a, const CDRect& b)
{
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    // Reports 0 only when all edges of the union are near zero; a flat union elsewhere gives 1.
    return !IsRectNull();
}

int CDRect::SubtractRect(const CDRect&, const CDRect&) { return 1; }

CDRect CDRect::operator+(tagDPOINT p) const
{
    CDRect moved(*this);
    moved.OffsetRect(p.x, p.y);
    return moved;
}

CDRect CDRect::operator-(tagDPOINT p) const
{
    CDRect moved(*this);
    moved.OffsetRect(-p.x, -p.y);
    return moved;
}

CDRect CDRect::GetBoundaryRect(const CDPoint& a, const CDPoint& b) const
{
    // The current rectangle plays no part. The margin of 1 gives even a level segment an area:
    // (0,5) to (10,5) yields the edges -1, 4, 11, 6.
    CDRect box(a, b);
    box.InflateRect(1.0, 1.0);
    return box;
}
