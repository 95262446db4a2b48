// The path of text laid along the page border: one figure on the top, the
// bottom or a side of the border, drawn in from the border's outline by its
// band, the distance asked and the text's ascent (or descent at the bottom),
// so that the characters stay inside the band. The border is worked in its own
// box (0, 0)-(W, H) with y growing downward and the path is then centred on
// the material like the border itself.
#include <itempool/ItemPool.h>

#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <geomath/GeoConst.h>
#include <geomath/Measure.h>

#include <cmath>
#include <utility>

namespace curveborder {

enum { STYLE_TOP = 2, STYLE_BOTTOM = 3, STYLE_FIRST_SIDE = 4, STYLE_SECOND_SIDE = 5 };

// The text ellipse of a circle or ellipse border and the frame the kernel's
// elliptic measures take: the major semi-axis along theta.
struct TextEllipse {
    CDPoint centre;
    double a; // horizontal semi-axis
    double b; // vertical semi-axis
    double major;
    double minor;
    double theta;
};

TextEllipse MakeTextEllipse(double w, double h, double d)
{
    if (d > w / 2 || d > h / 2)
        d = 0.0;
    TextEllipse e;
    e.centre = CDPoint(w / 2, h / 2);
    e.a = w / 2 - d;
    e.b = h / 2 - d;
    const bool vertical = w + GEO_EPS < h;
    e.major = vertical ? e.b : e.a;
    e.minor = vertical ? e.a : e.b;
    e.theta = vertical ? GEO_HALF_PI : 0.0;
    return e;
}

// The focus on the major axis on the side of smaller x (or smaller y); the
// centre for a circle.
CDPoint FocusOf(const TextEllipse& e)
{
    const double square = e.major * e.major - e.minor * e.minor;
    if (square <= GEO_EPS)
        return e.centre;
    const double f = std::sqrt(square);
    return e.theta != 0.0 ? CDPoint(e.centre.x, e.centre.y - f) : CDPoint(e.centre.x - f, e.centre.y);
}

// Ends of an arc of the given angle (radians) centred on the top or the bottom.
void EndsByAngle(const TextEllipse& e, int nStyle, double angle, CDPoint& start, CDPoint& end)
{
    const double dx = e.a * std::sin(angle / 2);
    const double dy = e.b * std::cos(angle / 2) * (nStyle == STYLE_TOP ? -1 : 1);
    start = CDPoint(e.centre.x - dx, e.centre.y + dy);
    end = CDPoint(e.centre.x + dx, e.centre.y + dy);
}

// Ends where a horizontal chord at the depth below the top (or height above
// the bottom) cuts the ellipse, left one first.
void EndsByDepth(const TextEllipse& e, int nStyle, double depth, CDPoint& start, CDPoint& end)
{
    depth = std::fmin(depth, 2 * e.b);
    const double u = nStyle == STYLE_TOP ? depth - e.b : e.b - depth;
    const double q = 1 - (u / e.b) * (u / e.b);
    const double dx = e.a * std::sqrt(std::fmax(q, 0.0));
    start = CDPoint(e.centre.x - dx, e.centre.y + u);
    end = CDPoint(e.centre.x + dx, e.centre.y + u);
}

// Without a bound the text's length is centred on the point of the ellipse
// that the style names; returns the direction flag.
int EndsByLength(const TextEllipse& e, int nStyle, double length, CDPoint& start, CDPoint& end)
{
    const CDPoint& c = e.centre;
    CDPoint reference;
    switch (nStyle) {
    case STYLE_TOP:
        reference = CDPoint(c.x, c.y - e.b);
        break;
    case STYLE_BOTTOM:
        reference = CDPoint(c.x, c.y + e.b);
        break;
    case STYLE_FIRST_SIDE:
        reference = CDPoint(c.x - e.a, c.y);
        break;
    default:
        reference = CDPoint(c.x + e.a, c.y);
        break;
    }
    const CDPoint opposite(2 * c.x - reference.x, 2 * c.y - reference.y);
    const double perimeter = GetLengthEllipse(c, e.major, e.minor);
    GetEArcPointByDistance(start, c, e.major, e.minor, reference, opposite, e.theta, length / 2);
    GetEArcPointByDistance(end, c, e.major, e.minor, opposite, reference, e.theta, (perimeter - length) / 2);
    const bool acrossTopOrBottom = nStyle == STYLE_TOP || nStyle == STYLE_BOTTOM;
    const bool swap = acrossTopOrBottom ? end.x < start.x : end.y < start.y;
    if (!swap)
        return 0;
    std::swap(start, end);
    return 1;
}

// Circle and ellipse borders. Returns the length of the arc built, or -1 when
// the style has no arc (a side with an angle or chord bound, a border
// without size).
double AddEllipseText(CFigureArray& path, double w, double h, double d, const tagCURVELAYOUTPARA& para,
                      double length)
{
    const TextEllipse e = MakeTextEllipse(w, h, d);
    if (e.minor <= GEO_EPS)
        return -1.0;
    const bool acrossTopOrBottom = para.nStyle == STYLE_TOP || para.nStyle == STYLE_BOTTOM;
    const bool bounded = para.dArcAngle > GEO_EPS || para.dArcDepth > GEO_EPS;
    if (bounded && !acrossTopOrBottom)
        return -1.0;
    CDPoint start, end;
    int nDirect = para.nStyle == STYLE_TOP ? 1 : 0;
    if (para.dArcAngle > GEO_EPS)
        EndsByAngle(e, para.nStyle, para.dArcAngle * GEO_DEG_TO_RAD, start, end);
    else if (para.dArcDepth > GEO_EPS)
        EndsByDepth(e, para.nStyle, para.dArcDepth, start, end);
    else
        nDirect = EndsByLength(e, para.nStyle, length, start, end);
    path.Add(MakeArcFigure(start, e.centre, FocusOf(e), end, nDirect));
    if (nDirect != 0)
        return GetLengthEllipseArc(e.centre, e.major, e.minor, start, end, e.theta);
    return GetLengthEllipseArc(e.centre, e.major, e.minor, end, start, e.theta);
}

// A side of a rounded border: the chord ends lo and hi bound the arc through
// the apex of the bulge, running from lo to hi with growing angle; with
// bRising the text runs that way too, else the other way.
struct RoundSide {
    CDPoint centre;
    double radius;
    CDPoint lo;
    CDPoint hi;
    CDPoint apex;
    bool bRising;
};

CDPoint OnCircle(const CDPoint& centre, double radius, const CDPoint& toward)
{
    CDPoint v = toward - centre;
    const double len = v.GetLength();
    if (len <= GEO_EPS)
        return centre;
    return centre + v * (radius / len);
}

// The text's length centred on the middle of the side's arc, drawn in by d
// (not at all when d reaches the radius).
void AddArcSideText(CFigureArray& path, const RoundSide& side, double d, double length)
{
    const double k = d < side.radius ? side.radius - d : side.radius;
    const CDPoint lo = OnCircle(side.centre, k, side.lo);
    const CDPoint hi = OnCircle(side.centre, k, side.hi);
    // Toward the apex rather than the chord's middle: a bulge of more than
    // half the side puts the chord's middle behind the centre.
    const CDPoint middle = OnCircle(side.centre, k, side.apex);
    const double arc = GetLengthArc(side.centre, k, lo, hi);
    CDPoint toHi, toLo;
    GetArcPointByDistance(toHi, side.centre, k, middle, hi, length / 2);
    GetArcPointByDistance(toLo, side.centre, k, lo, middle, (arc - length) / 2);
    if (side.bRising)
        path.Add(MakeArcFigure(toLo, side.centre, side.centre, toHi, 1));
    else
        path.Add(MakeArcFigure(toHi, side.centre, side.centre, toLo, 0));
}

// A side without bulge is straight: the text's length centred on the side
// drawn in by d, kept within the side's ends.
void AddStraightSideText(CFigureArray& path, CDPoint from, CDPoint to, const CDPoint& inward, double length)
{
    from = from + inward;
    to = to + inward;
    const double side = (to - from).GetLength();
    if (side <= GEO_EPS)
        return;
    const CDPoint unit = (to - from) * (1 / side);
    const double first = std::fmax(0.0, (side - length) / 2);
    const double last = std::fmin(side, (side + length) / 2);
    path.Add(MakeLineFigure(from + unit * first, from + unit * last));
}

// Shape 5: the left (bFirst) or right side bulges outward by s; the text runs
// downward on both.
void AddSideArcText(CFigureArray& path, double w, double h, double s, double d, bool bFirst, double length)
{
    if (s <= GEO_EPS) {
        const double x = bFirst ? d : -d;
        const double edge = bFirst ? 0.0 : w;
        AddStraightSideText(path, CDPoint(edge, 0), CDPoint(edge, h), CDPoint(x, 0), length);
        return;
    }
    const double r = h * h / (8 * s) + s / 2;
    RoundSide side;
    if (bFirst) {
        side = {CDPoint(r, h / 2), r, CDPoint(s, h), CDPoint(s, 0), CDPoint(0, h / 2), false};
    } else {
        side = {CDPoint(w - r, h / 2), r, CDPoint(w - s, 0), CDPoint(w - s, h), CDPoint(w, h / 2), true};
    }
    AddArcSideText(path, side, d, length);
}

// Shape 6: the top (bFirst) or bottom bulges outward by s; the text runs from
// left to right on both.
void AddTopArcText(CFigureArray& path, double w, double h, double s, double d, bool bFirst, double length)
{
    if (s <= GEO_EPS) {
        const double y = bFirst ? d : -d;
        const double edge = bFirst ? 0.0 : h;
        AddStraightSideText(path, CDPoint(0, edge), CDPoint(w, edge), CDPoint(0, y), length);
        return;
    }
    const double r = w * w / (8 * s) + s / 2;
    RoundSide side;
    if (bFirst) {
        side = {CDPoint(w / 2, r), r, CDPoint(0, s), CDPoint(w, s), CDPoint(w / 2, 0), true};
    } else {
        side = {CDPoint(w / 2, h - r), r, CDPoint(w, h - s), CDPoint(0, h - s), CDPoint(w / 2, h), false};
    }
    AddArcSideText(path, side, d, length);
}

// A line on the edge from a to b moved by the offset, between the points of
// the moved edge at the two heights; nothing on a level edge.
void AddEdgeText(CFigureArray& path, CDPoint a, CDPoint b, const CDPoint& offset, double y1, double y2)
{
    a = a + offset;
    b = b + offset;
    const double rise = b.y - a.y;
    if (std::fabs(rise) <= GEO_EPS)
        return;
    const CDPoint v = b - a;
    path.Add(MakeLineFigure(a + v * ((y1 - a.y) / rise), a + v * ((y2 - a.y) / rise)));
}

// The vector scaled to length d; a vector shorter than 1e-5 stays as it is.
CDPoint ScaledTo(const CDPoint& v, double d)
{
    const double len = v.GetLength();
    if (len < GEO_EPS)
        return v;
    return v * (d / len);
}

void AddDiamondText(CFigureArray& path, double w, double h, double d, int nStyle)
{
    const CDPoint top(w / 2, 0), right(w, h / 2), bottom(w / 2, h), left(0, h / 2);
    CDPoint from, to;
    bool bLeftTurn = true;
    switch (nStyle) {
    case STYLE_TOP:
        from = top;
        to = right;
        break;
    case STYLE_BOTTOM:
        from = bottom;
        to = right;
        bLeftTurn = false;
        break;
    case STYLE_FIRST_SIDE:
        from = left;
        to = top;
        break;
    default:
        from = left;
        to = bottom;
        bLeftTurn = false;
        break;
    }
    const CDPoint v = to - from;
    const CDPoint normal = bLeftTurn ? CDPoint(-v.y, v.x) : CDPoint(v.y, -v.x);
    const bool bUpperHalf = nStyle == STYLE_TOP || nStyle == STYLE_FIRST_SIDE;
    AddEdgeText(path, from, to, ScaledTo(normal, d), bUpperHalf ? d : h / 2, bUpperHalf ? h / 2 : h - d);
}

// Shapes 9 and 10: styles 4 and 5 run down one slanted side, moved inward.
void AddTriangleText(CFigureArray& path, double w, double h, double d, bool bApexUp, int nStyle)
{
    if (nStyle != STYLE_FIRST_SIDE && nStyle != STYLE_SECOND_SIDE)
        return;
    const bool bFirst = nStyle == STYLE_FIRST_SIDE;
    CDPoint from, to, third;
    if (bApexUp) {
        from = CDPoint(w / 2, 0);
        to = bFirst ? CDPoint(0, h) : CDPoint(w, h);
        third = bFirst ? CDPoint(w, h) : CDPoint(0, h);
    } else if (bFirst) {
        from = CDPoint(0, 0);
        to = CDPoint(w / 2, h);
        third = CDPoint(w, 0);
    } else {
        from = CDPoint(w / 2, h);
        to = CDPoint(w, 0);
        third = CDPoint(0, 0);
    }
    const CDPoint v = to - from;
    CDPoint normal(-v.y, v.x);
    const CDPoint inside = third - from;
    if (normal.x * inside.x + normal.y * inside.y < 0)
        normal = CDPoint(v.y, -v.x);
    AddEdgeText(path, from, to, ScaledTo(normal, d), d, h);
}

// The distance from the border's outline to the text's baseline.
double InsetOf(const tagBORDERPARA& border, const tagCURVELAYOUTPARA& para, double dAscent, double dDescent)
{
    const double extent = para.nStyle == STYLE_BOTTOM ? dDescent : dAscent;
    return border.dBandWidth + para.dDistance + extent;
}

} // namespace curveborder

double CItemPool::GetCurveBorder(CFigureArray& path, tagCURVELAYOUTPARA& para, CFigureArray&,
                                 double dAscent, double dDescent, double dLength)
{
    using namespace curveborder;
    path.RemoveAll();
    const tagBORDERPARA& border = m_BorderPara;
    const double w = border.dWidth, h = border.dHeight, s = border.dShape;
    if (para.nStyle < STYLE_TOP || para.nStyle > STYLE_SECOND_SIDE || !(w > GEO_EPS) || !(h > GEO_EPS))
        return dLength;
    const double d = InsetOf(border, para, dAscent, dDescent);
    const bool bFirst = para.nStyle == STYLE_TOP || para.nStyle == STYLE_FIRST_SIDE;
    double result = dLength;
    switch (border.nKind) {
    case BORDER_CIRCLE:
    case BORDER_ELLIPSE: {
        const double arc = AddEllipseText(path, w, h, d, para, dLength);
        if (arc >= 0)
            result = arc;
        break;
    }
    case BORDER_PILL_ACROSS:
        AddSideArcText(path, w, h, s, d, bFirst, dLength);
        break;
    case BORDER_PILL_UPRIGHT:
        AddTopArcText(path, w, h, s, d, bFirst, dLength);
        break;
    case BORDER_DIAMOND:
        AddDiamondText(path, w, h, d, para.nStyle);
        break;
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        AddTriangleText(path, w, h, d, border.nKind == BORDER_TRIANGLE_UP, para.nStyle);
        break;
    default:
        break;
    }
    if (path.GetSizes() == 0)
        return result;
    CRingArray ring;
    ring.AddNewRing(path);
    path.RemoveAll();
    ring.MoveGraph((border.dMaterialWidth - w) / 2, (border.dMaterialHeight - h) / 2, 0);
    ring.GetRing(path, 0);
    return result;
}
