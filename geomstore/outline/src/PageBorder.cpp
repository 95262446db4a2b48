// Page border shapes and the material blank.
#include <geomstore/BorderRing.h>

#include <geomstore/OutlineSpacing.h>
#include <geomstore/StrokeOutline.h>

#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <cmath>

namespace pageborder {

// Builds the outline of a page border, and of the material blank behind it, as closed rings in a
// box whose corner is at 0,0. GetBorderRing picks the shape by nKind, and the helpers append the
// outer ring first, then an inner ring when the band is wider than GEO_EPS and the shape has room
// for one. GetMaterialRing goes down the same path with a changed copy of the parameters: the
// material's size, no band and a simpler kind. Rings are appended and those already in the array
// stay, so the caller decides when it starts empty.
void AddFigureRing(CRingArray& rings, const tagFIGURE* figs, int n)
{
    CFigureArray ring;
    for (int i = 0; i < n; ++i)
        ring.Add(figs[i]);
    rings.AddNewRing(ring);
}

// The closed polygon through the points, one line a side.
void AddLineRing(CRingArray& rings, CFigureArray& ring, const CDPoint* pts, int n)
{
    // Emptied first, so a caller can pass the same array for several rings, as AddDiamondBorder
    // does; afterwards it holds the ring just added.
    ring.RemoveAll();
    // The modulus closes the ring: with n = 3 the last side runs from pts[2] back to pts[0].
    for (int i = 0; i < n; ++i)
        ring.Add(MakeLineFigure(pts[i], pts[(i + 1) % n]));
    rings.AddNewRing(ring);
}

// An ellipse of half-axes ax and ay about the centre, its focus along the
// longer axis.
void AddEllipse(CRingArray& rings, const CDPoint& centre, double ax, double ay)
{
    // Half-axes 5 and 3 give a focal distance of 4. fabs keeps the root real when ay is the longer
    // one, and equal axes give 0, which puts the focus on the centre: a circle.
    const double focal = std::sqrt(std::fabs(ax * ax - ay * ay));
    const CDPoint focus = ax > ay ? CDPoint(centre.x + focal, centre.y) : CDPoint(centre.x, centre.y + focal);
    const tagFIGURE fig = MakeEllipseFigure(CDPoint(centre.x + ax, centre.y), centre, focus, 1);
    AddFigureRing(rings, &fig, 1);
}

void AddRectangle(CRingArray& rings, double left, double top, double right, double bottom)
{
    CDRect rect(left, top, right, bottom);
    rings.Add(rect, nullptr);
}

void AddRoundRect(CRingArray& rings, CDPoint a, CDPoint b, double radius)
{
    CFigureArray ring;
    GetSlantRdRect(ring, a, b, radius, 0.0, 1);
    rings.AddNewRing(ring);
}

void AddRoundRectBorder(CRingArray& rings, const tagBORDERPARA& p)
{
    const double w = p.dWidth, h = p.dHeight, s = p.dShape, b = p.dBandWidth;
    // Without a corner radius both rings are plain rectangles, and the room test further down is
    // not applied.
    if (s < GEO_EPS) {
        AddRectangle(rings, 0, 0, w, h);
        if (b > GEO_EPS)
            AddRectangle(rings, b, b, w - b, h - b);
        return;
    }
    AddRoundRect(rings, CDPoint(0, 0), CDPoint(w, h), s);
    // The inner ring needs the outer corner diameter to be shorter than both inner sides. With w =
    // 100, h = 60 and b = 5, a radius of 10 passes (20 < 50) and gives inner corners of radius 5,
    // while 26 fails (52 > 50) and leaves the outline alone. A radius no larger than the band
    // gives square inner corners.
    if (b > GEO_EPS && 2 * s < w - 2 * b && 2 * s < h - 2 * b)
        AddRoundRect(rings, CDPoint(b, b), CDPoint(w - b, h - b), s > b ? s - b : 0.0);
}

// The rounded end from one point to the other: the arc whose middle lies the
// bulge beyond the chord at the apex, its centre on the chord's perpendicular
// bisector, toward the chord; the straight chord when there is no bulge.
tagFIGURE PillEnd(const CDPoint& from, const CDPoint& to, const CDPoint& apex, const CDPoint& towardChord,
                  double bulge, int nDirect)
{
    // Also keeps the division by the bulge below away from zero.
    if (bulge <= GEO_EPS)
        return MakeLineFigure(from, to);
    const double chord = (to - from).GetLength();
    // The radius from chord and bulge: chord 8 and bulge 2 give 1 + 64 / 16 = 5. towardChord must
    // have length 1, or the centre lands at the wrong distance from the apex.
    const CDPoint centre = apex + towardChord * (bulge / 2 + chord * chord / (8 * bulge));
    return MakeArcFigure(from, centre, centre, to, nDirect);
}

// dShape is how far each rounded end reaches beyond the straight sides. With w = 100, h = 40 and s
// = 20 the sides run from x = 20 to 80 and the ends are half circles of radius 20; s = 10 gives
// flatter ends of radius 25. Each figure starts where the one before ends, and the last returns to
// a.
void BuildPill(CFigureArray& ring, const tagBORDERPARA& p)
{
    const double w = p.dWidth, h = p.dHeight, s = p.dShape;
    ring.RemoveAll();
    if (p.nKind == BORDER_PILL_ACROSS) {
        const CDPoint a(s, 0), b(w - s, 0), c(w - s, h), d(s, h);
        ring.Add(MakeLineFigure(a, b));
        ring.Add(PillEnd(b, c, CDPoint(w, h / 2), CDPoint(-1, 0), s, 1));
        ring.Add(MakeLineFigure(c, d));
        ring.Add(PillEnd(d, a, CDPoint(0, h / 2), CDPoint(1, 0), s, 1));
        return;
    }
    // These corners go round the opposite way to those of the pill across, so the ends take
    // direction 0 instead of 1.
    const CDPoint a(0, s), b(0, h - s), c(w, h - s), d(w, s);
    ring.Add(MakeLineFigure(a, b));
    ring.Add(PillEnd(b, c, CDPoint(w / 2, h), CDPoint(0, -1), s, 0));
    ring.Add(MakeLineFigure(c, d));
    ring.Add(PillEnd(d, a, CDPoint(w / 2, 0), CDPoint(0, 1), s, 0));
}

// The pill's inner ring is its outline spaced by the band (half of it, as
// spacing takes full widths), worked on its Bezier form.
void AddPillBorder(CRingArray& rings, const tagBORDERPARA& p)
{
    CFigureArray outline;
    BuildPill(outline, p);
    rings.AddNewRing(outline);
    if (p.dBandWidth <= GEO_EPS)
        return;
    CRingArray pure;
    pure.AddNewPureRing(outline);
    CFigureArray work;
    pure.GetNoPointRing(work, 0);
    ChangeFigSpace(rings, work, p.dBandWidth, 1, 0);
}

void AddTriangleBorder(CRingArray& rings, const tagBORDERPARA& p)
{
    const double w = p.dWidth, h = p.dHeight;
    const bool bUp = p.nKind == BORDER_TRIANGLE_UP;
    // The apex is at y = 0 for the upward triangle and at y = h for the downward one, so the two
    // also turn in opposite senses.
    const CDPoint pts[3] = {CDPoint(0, bUp ? h : 0), CDPoint(w, bUp ? h : 0), CDPoint(w / 2, bUp ? 0 : h)};
    CFigureArray outline;
    AddLineRing(rings, outline, pts, 3);
    if (p.dBandWidth > GEO_EPS)
        ChangeFigSpace(rings, outline, 2 * p.dBandWidth, 1, 0);
}

void AddDiamondBorder(CRingArray& rings, const tagBORDERPARA& p)
{
    const double w = p.dWidth, h = p.dHeight, b = p.dBandWidth;
    CFigureArray ring;
    const CDPoint outer[4] = {CDPoint(0, h / 2), CDPoint(w / 2, h), CDPoint(w, h / 2), CDPoint(w / 2, 0)};
    AddLineRing(rings, ring, outer, 4);
    if (b <= GEO_EPS)
        return;
    // The band is measured along the axes, not square to the sides: with w = h = 100 and b = 10
    // the corners move in by 10, but the sides by only about 7.1.
    const CDPoint inner[4] = {CDPoint(b, h / 2), CDPoint(w / 2, h - b), CDPoint(w - b, h / 2), CDPoint(w / 2, b)};
    AddLineRing(rings, ring, inner, 4);
}

} // namespace pageborder

void GetBorderRing(CRingArray& rings, tagBORDERPARA& para)
{
    using namespace pageborder;
    const double w = para.dWidth, h = para.dHeight, b = para.dBandWidth;
    const bool bBand = b > GEO_EPS;
    switch (para.nKind) {
    case BORDER_CIRCLE:
        // The circle takes its diameter from the width; the height is not read.
        AddEllipse(rings, CDPoint(w / 2, w / 2), w / 2, w / 2);
        if (bBand)
            AddEllipse(rings, CDPoint(w / 2, w / 2), w / 2 - b, w / 2 - b);
        break;
    case BORDER_ELLIPSE:
        AddEllipse(rings, CDPoint(w / 2, h / 2), w / 2, h / 2);
        // The inner ellipse gets a focus of its own: half-axes 50 and 30 have the focal distance
        // 40, but 40 and 20 inside them about 34.6.
        if (bBand)
            AddEllipse(rings, CDPoint(w / 2, h / 2), w / 2 - b, h / 2 - b);
        break;
    case BORDER_RECTANGLE:
    case BORDER_SQUARE: {
        const double side = para.nKind == BORDER_SQUARE ? w : h;
        AddRectangle(rings, 0, 0, w, side);
        if (bBand)
            AddRectangle(rings, b, b, w - b, side - b);
        break;
    }
    case BORDER_ROUND_RECT:
        AddRoundRectBorder(rings, para);
        break;
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
        AddPillBorder(rings, para);
        break;
    case BORDER_DIAMOND:
        AddDiamondBorder(rings, para);
        break;
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        AddTriangleBorder(rings, para);
        break;
    // BORDER_NONE ends here and adds no ring.
    default:
        break;
    }
}

void GetMaterialRing(CRingArray& rings, tagBORDERPARA& para)
{
    // Works on a copy, so the caller's parameters keep their size, band and kind.
    tagBORDERPARA blank = para;
    blank.dWidth = para.dMaterialWidth;
    blank.dHeight = para.dMaterialHeight;
    blank.dBandWidth = 0.0;
    switch (para.nKind) {
    case BORDER_NONE:
    case BORDER_ROUND_RECT:
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
        blank.nKind = BORDER_RECTANGLE;
        break;
    // A circle becomes an ellipse so that the material height counts; a square keeps its kind and
    // so still takes its side from the width alone.
    case BORDER_CIRCLE:
    case BORDER_ELLIPSE:
        blank.nKind = BORDER_ELLIPSE;
        break;
    default:
        break;
    }
    GetBorderRing(rings, blank);
}
