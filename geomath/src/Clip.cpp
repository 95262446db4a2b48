/*
 * Clips segments, ellipses, elliptical arcs and Bezier splines against an upright rectangle. A
 * segment is trimmed in place, side after side. The curves are instead cut where they cross the
 * four sides, and a middle point of each stretch decides whether that stretch is kept. The curve
 * functions return 0 for a curve wholly inside, -1 for one outside and a positive count when
 * stretches were written to out. GetLineClip differs: its 0 means rejected and 1 means that a
 * segment remains.
 */
#include <geomath/Clip.h>

#include <geomath/BezierPiece.h>
#include <geomath/BezierSpline.h>
#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>
#include <geomath/IntersectList.h>
#include <geomath/SplineCurveIntersect.h>

#include <algorithm>
#include <cmath>

namespace {

typedef CArray<CDPoint, CDPoint> PointArray;
typedef CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> InterArray;

struct Side {
    CDPoint from, to;
};

// Top, right, bottom and left side, running round the rectangle.
void SidesOf(const CDRect& r, Side* sides)
{
    sides[0] = {CDPoint(r.left, r.top), CDPoint(r.right, r.top)};
    sides[1] = {CDPoint(r.right, r.top), CDPoint(r.right, r.bottom)};
    sides[2] = {CDPoint(r.right, r.bottom), CDPoint(r.left, r.bottom)};
    sides[3] = {CDPoint(r.left, r.bottom), CDPoint(r.left, r.top)};
}

// Clips against one side; `inward` gives the signed distance of a point into the rectangle.
// Returns false when both ends lie outside that side.
template <class Inward, class Cross>
bool ClipSide(CDPoint& p1, CDPoint& p2, Inward inward, double across, Cross cross)
{
    // Negative distances lie outside. With the left side at 10 and ends at x = 4 and x = 16 the
    // distances are -6 and 6, so only p1 is moved, to x = 10.
    const double e1 = inward(p1);
    const double e2 = inward(p2);
    const bool out1 = e1 < -GEO_EPS;
    const bool out2 = e2 < -GEO_EPS;
    if (out1 && out2)
        return false;
    // The product is negative for ends on opposite sides and near zero for an end on the side
    // itself. The across test keeps the division in cross() away from a segment parallel to the
    // side.
    if (e1 * e2 < GEO_EPS && across > GEO_EPS) {
        // The crossing has to be computed before either end is overwritten, because cross() reads
        // p1 and p2 by reference.
        const CDPoint x = cross();
        if (out1)
            p1 = x;
        if (out2)
            p2 = x;
    }
    return true;
}

// Crossings that lie on both the side and the curve, side after side.
template <class Intersect>
void CollectCrossings(InterArray& crossings, const CDRect& rect, Intersect intersect)
{
    Side sides[4];
    SidesOf(rect, sides);
    InterArray local;
    for (const Side& s : sides) {
        local.RemoveAll();
        // The callback takes its ends by non-const reference, so it gets copies and the side
        // itself stays unchanged.
        CDPoint from = s.from;
        CDPoint to = s.to;
        intersect(local, from, to);
        for (INT_PTR i = 0; i < local.GetSize(); ++i)
            if ((local[i].flag & 3) == 3)
                crossings.Add(local[i]);
    }
}

// A curve that crosses or touches the rectangle with nothing of it inside lies outside.
int InsideCount(const PointArray& out) { return out.GetSize() > 0 ? static_cast<int>(out.GetSize()) : -1; }

CDRect PieceBox(const PointArray& spline, INT_PTR start)
{
    // The last piece may have fewer than four points, so the index is capped at the end of the
    // spline.
    const INT_PTR last = std::min(start + 3, spline.GetSize() - 1);
    CDRect box(spline[start], spline[start]);
    for (INT_PTR i = start + 1; i <= last; ++i) {
        box.left = std::min(box.left, spline[i].x);
        box.right = std::max(box.right, spline[i].x);
        box.top = std::min(box.top, spline[i].y);
        box.bottom = std::max(box.bottom, spline[i].y);
    }
    return box;
}

} // namespace

int GetLineClip(CDRect rect, CDPoint& p1, CDPoint& p2)
{
    auto crossX = [&](double s) {
        return [&p1, &p2, s]() { return CDPoint(s, p1.y + (s - p1.x) * (p2.y - p1.y) / (p2.x - p1.x)); };
    };
    auto crossY = [&](double s) {
        return [&p1, &p2, s]() { return CDPoint(p1.x + (p2.x - p1.x) * (s - p1.y) / (p2.y - p1.y), s); };
    };
    // Each side works on the ends left by the one before. Against a rectangle from 0 to 10, the
    // segment (-6,4) to (4,-6) is first trimmed to start at (0,-2); then both ends lie beyond the
    // top and it is rejected. The ends may therefore have moved even when 0 is returned.
    if (!ClipSide(p1, p2, [&](const CDPoint& p) { return p.x - rect.left; }, std::fabs(p1.x - p2.x),
                  crossX(rect.left)))
        return 0;
    if (!ClipSide(p1, p2, [&](const CDPoint& p) { return p.y - rect.top; }, std::fabs(p1.y - p2.y),
                  crossY(rect.top)))
        return 0;
    if (!ClipSide(p1, p2, [&](const CDPoint& p) { return rect.right - p.x; }, std::fabs(p1.x - p2.x),
                  crossX(rect.right)))
        return 0;
    if (!ClipSide(p1, p2, [&](const CDPoint& p) { return rect.bottom - p.y; }, std::fabs(p1.y - p2.y),
                  crossY(rect.bottom)))
        return 0;
    return 1;
}

int GetClipEllipse(PointArray& out, CDRect& rect, CDPoint c, double a, double b, double theta)
{
    // When the crossings do not divide the ellipse, the function returns before out is touched, so
    // old contents of out stay there.
    InterArray crossings;
    CollectCrossings(crossings, rect, [&](InterArray& local, CDPoint& from, CDPoint& to) {
        GetPointsofLineEllipseIntersect(local, from, to, c, a, b, theta);
    });
    if (crossings.GetSize() < 2) {
        // With fewer than two crossings the ellipse is inside or outside as a whole. A single
        // touching point may be either vertex, so both ends of the main axis must be inside.
        const CDPoint axis = CDPoint(a, 0).GetRotate(theta);
        return rect.PtInRect(c + axis) && rect.PtInRect(c - axis) ? 0 : -1;
    }
    SortEllIntersect(crossings, c, a, b, theta);
    // Repeating the first crossing closes the ring, so that the stretch from the last crossing
    // back to the first is tested too. This needs the sorted order from the line above.
    crossings.Add(tagINTERSECTPOINT(crossings[0]));
    out.RemoveAll();
    out.SetSize(0, 4);
    for (INT_PTR i = 0; i + 1 < crossings.GetSize(); ++i) {
        // Between neighbouring crossings the ellipse does not change from inside to outside, so
        // one point speaks for the whole stretch.
        const CDPoint mid = GetHalfPointOfEllipse(c, a, b, theta, crossings[i].pt, crossings[i + 1].pt, 1);
        if (!rect.PtInRect(mid))
            continue;
        out.Add(crossings[i].pt);
        out.Add(crossings[i + 1].pt);
    }
    // The count is in points, two for each kept stretch.
    return InsideCount(out);
}

int GetClipEllipseArc(PointArray& out, CDRect& rect, CDPoint c, double a, double b, double theta, CDPoint p1,
                      CDPoint p2)
{
    InterArray crossings;
    CollectCrossings(crossings, rect, [&](InterArray& local, CDPoint& from, CDPoint& to) {
        GetPointsofLineEArcIntersect(local, from, to, c, a, b, theta, p1, p2);
    });
    // Without crossings the arc lies on one side of the border as a whole, and its middle point
    // decides. The return also guarantees n > 0 for the modulo below.
    if (crossings.GetSize() == 0)
        return rect.PtInRect(GetHalfPointOfEllipse(c, a, b, theta, p1, p2, 1)) ? 0 : -1;
    SortEllIntersect(crossings, c, a, b, theta);

    struct Stop {
        CDPoint pt;
        double angle;
    };
    // The stops run from the start of the arc over the crossings to its end, each with its angle
    // on the ellipse.
    CArray<Stop, const Stop&> stops;
    const double u1 = GetEllPointAngle(p1, c, a, b, theta);
    stops.Add({p1, u1});
    const INT_PTR n = crossings.GetSize();
    // The crossings are sorted by angle, but the arc may pass angle zero. With a start at 5.5 and
    // crossings at 0.4 and 5.8, first becomes 1 and the stops follow as 5.8, then 0.4. If no
    // crossing lies past the start, first equals n and the modulo begins at the smallest angle.
    INT_PTR first = 0;
    while (first < n && crossings[first].param < u1 - GEO_EPS)
        ++first;
    for (INT_PTR k = 0; k < n; ++k) {
        const tagINTERSECTPOINT& x = crossings[(first + k) % n];
        stops.Add({x.pt, x.param});
    }
    stops.Add({p2, GetEllPointAngle(p2, c, a, b, theta)});

    out.RemoveAll();
    out.SetSize(0, 4);
    for (INT_PTR i = 0; i + 1 < stops.GetSize(); ++i) {
        const Stop& from = stops[i];
        const Stop& to = stops[i + 1];
        // Stretches without length, such as a crossing that falls on an end of the arc, are
        // skipped.
        if (std::fabs(from.angle - to.angle) < GEO_EPS || !(from.pt != to.pt))
            continue;
        if (!rect.PtInRect(GetHalfPointOfEllipse(c, a, b, theta, from.pt, to.pt, 1)))
            continue;
        out.Add(from.pt);
        out.Add(to.pt);
    }
    return InsideCount(out);
}

int GetClipSplineCut(CDRect& rect, PointArray& spline, PointArray& out, CWordArray& marks)
{
    out.RemoveAll();
    marks.RemoveAll();
    if (spline.GetSize() < 2)
        return -1;
    // The boxes of the control points hold the curve, so they settle the clear cases without
    // computing crossings.
    bool meets = false;
    bool sticksOut = false;
    for (INT_PTR i = 0; i < spline.GetSize() - 1; i += 3) {
        const CDRect box = PieceBox(spline, i);
        if (rect.IsIntersect(box))
            meets = true;
        // A box that equals its overlap with the rectangle lies within it. A box that sticks out
        // proves nothing about the curve yet, so the cutting below decides.
        CDRect common;
        common.IntersectRect(rect, box);
        if (common != box)
            sticksOut = true;
    }
    if (!meets)
        return -1;
    if (!sticksOut)
        return 0;

    Side sides[4];
    SidesOf(rect, sides);
    InterArray cuts;
    InterArray found;
    CByteArray onSide;
    for (const Side& s : sides) {
        found.RemoveAll();
        GetSplineInterAllPoint(spline, found, onSide, s.from, s.to);
        for (INT_PTR k = 0; k < found.GetSize(); ++k)
            InsertSplineInterPoints(cuts, found[k]);
    }
    // The spline is cut once, with the crossings of all four sides gathered. parts and partMarks
    // run in parallel, and a run of equal marks is one part.
    PointArray parts;
    CWordArray partMarks;
    CutSpline(spline, parts, partMarks, cuts);

    int inside = 0;
    INT_PTR j = 0;
    while (j < parts.GetSize()) {
        INT_PTR end = j + 1;
        while (end < parts.GetSize() && partMarks[end] == partMarks[j])
            ++end;
        // A part is tested at the middle of its first piece; shorter parts are cut leftovers.
        if (end - j >= 4) {
            // GetSplinePoint evaluates the converted control points, so the Bezier points go
            // through GetSplineCtrlPoints first.
            CDPoint piece[4] = {parts[j], parts[j + 1], parts[j + 2], parts[j + 3]};
            CDPoint q[4];
            GetSplineCtrlPoints(q, piece);
            if (rect.PtInRect(GetSplinePoint(q, 0.5))) {
                // Kept parts are renumbered from 1 without gaps: if the first and third of three
                // parts are inside, they are marked 1 and 2.
                ++inside;
                for (INT_PTR k = j; k < end; ++k) {
                    out.Add(parts[k]);
                    marks.Add(static_cast<WORD>(inside));
                }
            }
        }
        j = end;
    }
    return inside > 0 ? inside : -1;
}
