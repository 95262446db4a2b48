/*
 * Measures single figures and paths: lengths, points at a length, distances, bounding boxes,
 * reversal and flattening. The functions branch on nType and turn the record into what the
 * geometry kernel takes. p0 and p3 are the ends of lines, arcs and Beziers; p1 and p2 are inner
 * control points for a Bezier, but centre and focus for an ellipse or arc. An arc with nDirect 0
 * runs against the kernel's angle, so its ends are handed over swapped and results that depend on
 * direction are turned back.
 */
#include <geomstore/FigureMeasure.h>

#include <geomath/BezierPiece.h>
#include <geomath/BezierSpline.h>
#include <geomath/Distance.h>
#include <geomath/Flatten.h>
#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Measure.h>
#include <geomath/ShapePoints.h>
#include <geomath/SplineSplineIntersect.h>

#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Half the width given to a box that would otherwise have no extent.
const double FLAT_BOX_GROW = 2e-5;

// Ends in the kernel's order, which for an arc with nDirect 0 is the reverse of p0 and p3. Handing
// over the record's own order there would describe the rest of the ellipse instead of the arc.
struct ArcEnds {
    CDPoint start;
    CDPoint end;
};

// The kernel's arcs run from start to end with growing angle.
ArcEnds KernelArcEnds(const tagFIGURE& figure)
{
    if (figure.nDirect != 0)
        return {figure.p0, figure.p3};
    return {figure.p3, figure.p0};
}

// The box must already be normalized; the point can only widen it.
void GrowToPoint(CDRect& box, const CDPoint& p)
{
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
}

// A vertical line at x = 10 gets a box from 9.99998 to 10.00002, and a line shrunk to a point is
// widened both ways.
CDRect LineBox(const tagFIGURE& figure)
{
    CDRect box(figure.p0, figure.p3);
    if (box.Width() < GEO_EPS) {
        box.left -= FLAT_BOX_GROW;
        box.right += FLAT_BOX_GROW;
    }
    if (box.Height() < GEO_EPS) {
        box.top -= FLAT_BOX_GROW;
        box.bottom += FLAT_BOX_GROW;
    }
    return box;
}

CDRect MeasureEllipseBox(tagFIGURE& figure)
{
    CDPoint c;
    double ra, rb, theta;
    GetEllipseParas(figure, c, ra, rb, theta);
    if (figure.nType == FIGURE_ELLIPSE)
        return GetEllipseExtent(c, ra, rb, theta);
    const ArcEnds ends = KernelArcEnds(figure);
    return GetArcExtent(c, ra, rb, theta, ends.start, ends.end, FIGURE_ARC);
}

// The boxes of the arcs measured last, by their records: a Boolean run asks
// for each of its arcs' boxes several times over (the sets, their indices,
// their measures), and the kernel works each out with a dozen trigonometric
// calls. A record is known by its bytes, so the box handed back is the one
// the kernel gives.
struct ArcBoxMemo {
    // Must stay in step with ArcBoxSlot, whose shift by 58 leaves six bits, 0 to 63.
    static const int kSlots = 64;
    tagFIGURE figures[kSlots];
    CDRect boxes[kSlots];
    // A slot's record and box mean nothing until its flag is set, so the flag is tested before the
    // bytes are compared.
    bool used[kSlots] = {};
};

// Only the ends and the direction are hashed. Arcs that differ just in centre or focus share a
// slot and are told apart by the full comparison in EllipseBox. The multiplication carries
// differences upwards, so the top bits choose the slot.
size_t ArcBoxSlot(const tagFIGURE& figure)
{
    const double ends[4] = {figure.p0.x, figure.p0.y, figure.p3.x, figure.p3.y};
    unsigned long long bits[4];
    std::memcpy(bits, ends, sizeof bits);
    unsigned long long h = static_cast<unsigned long long>(figure.nDirect);
    for (unsigned long long b : bits)
        h = (h ^ b) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 58) % ArcBoxMemo::kSlots;
}

CDRect EllipseBox(tagFIGURE& figure)
{
    ArcBoxMemo& memo = ThreadObject<ArcBoxMemo>();
    const size_t slot = ArcBoxSlot(figure);
    // Each slot keeps one record, and a newcomer replaces it. Records that are equal in value but
    // not in bytes, such as 0.0 against -0.0, only cost another measurement.
    if (memo.used[slot] && std::memcmp(&memo.figures[slot], &figure, sizeof figure) == 0)
        return memo.boxes[slot];
    memo.figures[slot] = figure;
    memo.boxes[slot] = MeasureEllipseBox(figure);
    memo.used[slot] = true;
    return memo.boxes[slot];
}

// Holds the curve but may be larger: for (0,0), (0,10), (10,10), (10,0) it is 10 high, while the
// curve rises only to 7.5. No roots are needed.
CDRect BezierControlBox(const tagFIGURE& figure)
{
    CDRect box(figure.p0, figure.p3);
    GrowToPoint(box, figure.p1);
    GrowToPoint(box, figure.p2);
    return box;
}

// Points on the edge count as inside, so a level Bezier whose inner points lie between its ends
// needs no roots.
bool BoxHolds(const CDRect& box, const CDPoint& p)
{
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// Turning points are evaluated on the piece moved to p3 at the origin, which
// keeps the B-spline form well conditioned far from the page origin. A piece
// lies within the hull of its control points, so when both inner ones are in
// the ends' box there is nothing to grow it by and the roots are not needed:
// most pieces of a glyph's outline are such.
CDRect BezierExactBox(const tagFIGURE& figure)
{
    CDRect box(figure.p0, figure.p3);
    if (BoxHolds(box, figure.p1) && BoxHolds(box, figure.p2))
        return box;
    CDPoint piece[4];
    GetBezierParas(figure, piece);
    double params[6];
    // Moving a piece does not change the parameters of its turning points, so they can be found
    // before the move and used after it.
    const int count = GetSplineSpecPoint(params, piece);
    if (count <= 0)
        return box;
    const CDPoint origin = figure.p3;
    for (CDPoint& p : piece)
        p = p - origin;
    CDPoint ctrl[4];
    GetSplineCtrlPoints(ctrl, piece);
    // The origin is added back because the box is in page coordinates while the control points are
    // relative to p3.
    for (int i = 0; i < count; ++i)
        GrowToPoint(box, GetSplinePoint(ctrl, params[i]) + origin);
    return box;
}

void LinePoint(const tagFIGURE& figure, CDPoint& point, double length)
{
    // The point stays on the segment, as for the other kinds.
    const double clamped = std::clamp(length, 0.0, GetLengthLine(figure.p0, figure.p3));
    GetLinePointByDistance(point, figure.p0, figure.p3, clamped);
}

void EllipsePoint(tagFIGURE& figure, CDPoint& point, CDPoint& direction, double length)
{
    CDPoint c;
    double ra, rb, theta;
    GetEllipseParas(figure, c, ra, rb, theta);
    // The kernel measures from the start of growing angle, which is p3 for an arc with nDirect 0.
    // A length of 3 from p0 on such an arc of length 10 is therefore asked for as 7 from p3.
    if (figure.nType == FIGURE_ELLIPSE || figure.nDirect != 0)
        GetEArcPointByDistance(point, c, ra, rb, figure.p0, figure.p3, theta, length);
    else
        GetEArcPointByDistance(point, c, ra, rb, figure.p3, figure.p0, theta, GetLineLength(figure) - length);
    // The kernel's tangent points the way of falling angle.
    direction = GetEllipseRate(point, c, ra, rb, theta);
    // The flag works in opposite ways here: an arc's tangent is turned when nDirect is set, an
    // ellipse's when it is 0.
    const bool negate = figure.nType == FIGURE_ELLIPSE ? figure.nDirect == 0 : figure.nDirect != 0;
    if (negate)
        direction = -direction;
}

void BezierPoint(const tagFIGURE& figure, CDPoint& point, CDPoint& direction, double length)
{
    CDPoint piece[4];
    GetBezierParas(figure, piece);
    const double total = GetLengthSpline(piece);
    double t;
    // Lengths within GEO_EPS of an end, and negative ones, take the stored end point itself, so no
    // rounding from a split creeps in and no empty half is made.
    if (length < GEO_EPS) {
        point = figure.p0;
        t = 0.0;
    } else if (std::fabs(total - length) < GEO_EPS) {
        point = figure.p3;
        t = 1.0;
    } else {
        CDPoint halves[7];
        t = SplitByLength(halves, piece, length);
        // The two halves share their joint, so seven points hold both and the fourth is the point
        // looked for.
        point = halves[3];
    }
    CDPoint ctrl[4];
    GetSplineCtrlPoints(ctrl, piece);
    direction = GetSplineRate(ctrl, t);
}

} // namespace

// Expects p1 as centre, p2 as one focus and p0 on the curve, whose distances to the two foci add
// up to twice the larger semi-axis. With centre (0,0), focus (3,0) and p0 (0,4) both distances are
// 5, so ra = 5 and rb = sqrt(25 - 9) = 4. For a circle the focus falls on the centre, ra and rb
// are both the radius, and theta is set to 0 because the axis has no direction.
void GetEllipseParas(tagFIGURE& figure, CDPoint& centre, double& ra, double& rb, double& theta)
{
    centre = figure.p1;
    const CDPoint axis = figure.p2 - figure.p1;
    const double focal = axis.GetLength();
    theta = focal >= GEO_EPS ? axis.GetAngle() : 0.0;
    const CDPoint otherFocus = figure.p1 * 2.0 - figure.p2;
    // A focus lies on the axis along theta, so this semi-axis is the larger one.
    ra = ((figure.p0 - figure.p2).GetLength() + (figure.p0 - otherFocus).GetLength()) / 2;
    // On a very thin ellipse rounding can take the difference just below 0; the absolute value
    // keeps the root from becoming NaN.
    rb = std::sqrt(std::fabs(ra * ra - focal * focal));
}

// Gives the point at the angle on a circle of radius a about the origin. The quarter turns are
// handled apart because the cosine of a rounded half pi is not exactly 0, and such points should
// lie exactly on the axes.
CDPoint GetEllipseVertex(double a, double angle)
{
    const auto isAt = [angle](double target) { return std::fabs(angle - target) < GEO_EPS; };
    if (isAt(GEO_HALF_PI))
        return CDPoint(0.0, a);
    if (isAt(GEO_PI))
        return CDPoint(-a, 0.0);
    if (isAt(GEO_THREE_HALF_PI) || isAt(-GEO_HALF_PI))
        return CDPoint(0.0, -a);
    if (isAt(0.0) || isAt(GEO_TWO_PI))
        return CDPoint(a, 0.0);
    return CDPoint(a * std::cos(angle), a * std::sin(angle));
}

// The caller provides room for four points.
void GetBezierParas(tagFIGURE figure, CDPoint* out)
{
    out[0] = figure.p0;
    out[1] = figure.p1;
    out[2] = figure.p2;
    out[3] = figure.p3;
}

// Appends to the array without emptying it, so a caller that wants just this piece passes an empty
// one.
void GetBezierParas(tagFIGURE figure, CArray<CDPoint, CDPoint>& out)
{
    out.Add(figure.p0);
    out.Add(figure.p1);
    out.Add(figure.p2);
    out.Add(figure.p3);
}

// Works for every known kind of figure, not only lines; an unknown type counts as 0, so it adds
// nothing to a path's total.
double GetLineLength(tagFIGURE figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return GetLengthLine(figure.p0, figure.p3);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC: {
        CDPoint c;
        double ra, rb, theta;
        GetEllipseParas(figure, c, ra, rb, theta);
        if (figure.nType == FIGURE_ELLIPSE)
            return GetLengthEllipse(c, ra, rb);
        const ArcEnds ends = KernelArcEnds(figure);
        return GetLengthEllipseArc(c, ra, rb, ends.start, ends.end, theta);
    }
    case FIGURE_BEZIER: {
        CDPoint piece[4];
        GetBezierParas(figure, piece);
        return GetLengthSpline(piece);
    }
    default:
        return 0.0;
    }
}

double GetLineLength(CFigureArray& path)
{
    double total = 0.0;
    const int count = path.GetSizes();
    for (int i = 0; i < count; ++i)
        total += GetLineLength(path.GetAt(i));
    return total;
}

void GetFigurePoint(tagFIGURE& figure, CDPoint& point, CDPoint& direction, double length)
{
    // These values stand for an unknown type, and a line keeps the direction: it is the whole
    // chord, not a unit vector.
    point = figure.p0;
    direction = figure.p3 - figure.p0;
    switch (figure.nType) {
    case FIGURE_LINE:
        LinePoint(figure, point, length);
        return;
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        EllipsePoint(figure, point, direction, length);
        return;
    case FIGURE_BEZIER:
        BezierPoint(figure, point, direction, length);
        return;
    default:
        return;
    }
}

// The nearest point the kernel finds is dropped. An unknown type gives 0, the same value as a
// point lying on the figure.
double GetDistToFigure(CDPoint& point, tagFIGURE& figure)
{
    CDPoint nearest;
    switch (figure.nType) {
    case FIGURE_LINE:
        return GetDistPtToDefineLine(point, figure.p0, figure.p3, nearest);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC: {
        CDPoint c;
        double ra, rb, theta;
        GetEllipseParas(figure, c, ra, rb, theta);
        if (figure.nType == FIGURE_ELLIPSE)
            return GetDistPtToEllipse(point, c, ra, rb, theta, nearest);
        const ArcEnds ends = KernelArcEnds(figure);
        return GetDistPtToEllipseArc(point, c, ra, rb, theta, ends.start, ends.end, nearest);
    }
    case FIGURE_BEZIER: {
        CDPoint piece[4];
        GetBezierParas(figure, piece);
        return GetDistPtToSpline(point, piece, nearest);
    }
    default:
        return 0.0;
    }
}

// Saves the root finding for Beziers at the price of a box that may be too large; other kinds get
// their usual box.
CDRect GetQuickOutRect(tagFIGURE& figure)
{
    if (figure.nType == FIGURE_BEZIER)
        return BezierControlBox(figure);
    return GetOutRect(figure);
}

// Only lines have a flat box widened. A level Bezier keeps a height of 0 where the same stretch as
// a line gets 4e-5, so the box can change when a figure's type does.
CDRect GetOutRect(tagFIGURE& figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return LineBox(figure);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC:
        return EllipseBox(figure);
    case FIGURE_BEZIER:
        return BezierExactBox(figure);
    default:
        return CDRect();
    }
}

// True only for curves flat along x or y; a straight but slanted Bezier has extent both ways and
// gives false.
bool IsAxisFlatBezier(tagFIGURE& figure)
{
    if (figure.nType != FIGURE_BEZIER)
        return false;
    const CDRect box = BezierExactBox(figure);
    return box.Width() < GEO_EPS || box.Height() < GEO_EPS;
}

void ReverseFig(tagFIGURE& figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        std::swap(figure.p0, figure.p3);
        return;
    case FIGURE_ARC:
        // Both changes are needed: a quarter arc from 0 to 90 degrees becomes one from 90 back to
        // 0. With the ends swapped alone it would run on from 90 through the other three quarters.
        std::swap(figure.p0, figure.p3);
        figure.nDirect = figure.nDirect != 0 ? 0 : 1;
        return;
    case FIGURE_ELLIPSE:
        figure.nDirect = figure.nDirect != 0 ? 0 : 1;
        return;
    case FIGURE_BEZIER:
        std::swap(figure.p0, figure.p3);
        std::swap(figure.p1, figure.p2);
        return;
    default:
        return;
    }
}

// Swaps figures from the outside in and reverses each, so A, B, C becomes C, B, A with every
// figure running backwards and the path still joined up. SetAt takes the figure first and the
// index second.
void ReverseFigureArray(CFigureArray& path)
{
    const int count = path.GetSizes();
    for (int i = 0; i < count / 2; ++i) {
        tagFIGURE head = path.GetAt(i);
        tagFIGURE tail = path.GetAt(count - 1 - i);
        ReverseFig(head);
        ReverseFig(tail);
        path.SetAt(tail, i);
        path.SetAt(head, count - 1 - i);
    }
    // With an odd count the middle figure has no partner and is reversed in place.
    if (count % 2 != 0)
        ReverseFig(path.ElementAt(count / 2));
}

// Earlier points in the array are dropped, so an unknown type leaves it empty.
void FlattenFigure(const tagFIGURE& figure, double tolerance, CArray<CDPoint, CDPoint>& out)
{
    out.RemoveAll();
    switch (figure.nType) {
    case FIGURE_LINE:
        out.Add(figure.p0);
        out.Add(figure.p3);
        return;
    case FIGURE_ELLIPSE: {
        const tagELLIPSEOF e = EllipseOf(figure);
        // The flag nDirect is not looked at for a whole ellipse, so its points come in the same
        // order for either direction.
        GetEllipsePoints(out, e.centre, e.ra, e.rb, e.theta, tolerance);
        return;
    }
    case FIGURE_ARC: {
        const tagELLIPSEOF e = EllipseOf(figure);
        const ArcEnds ends = KernelArcEnds(figure);
        GetEllipseArcPoints(out, e.centre, e.ra, e.rb, e.theta, ends.start, ends.end, tolerance);
        // The kernel lists the points with growing angle, from p3 to p0 for such an arc; turning
        // them round makes the list start at p0, as for a line.
        if (!figure.nDirect)
            std::reverse(out.GetData(), out.GetData() + out.GetSize());
        return;
    }
    case FIGURE_BEZIER: {
        // The chain form flattens from the start; the four-point form runs backwards.
        CArray<CDPoint, CDPoint> piece;
        GetBezierParas(figure, piece);
        GetSplinePoint(piece, out, tolerance);
        return;
    }
    default:
        return;
    }
}
