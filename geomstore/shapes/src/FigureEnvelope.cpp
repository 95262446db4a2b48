/*
 * Sends lines and Beziers through envelope maps and returns the results as Beziers. Each path
 * moves the points so that the box's top left corner is the origin, calls the matching map with
 * the box's width and height, and moves the fitted Bezier back. The preset shapes cut a figure
 * into pieces and append one Bezier for each, while the complex and perspective maps give one
 * Bezier per figure, so any finer cutting for those is up to the caller.
 */
#include <geomstore/FigureEnvelope.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include "EnvelopePieces.h"

#include <geomath/GeoConst.h>
#include <warpkit/ArtShapes.h>
#include <warpkit/Envelope.h>

#include <cmath>

namespace {

// Half a degree in radians, for the ball's half angles.
const double HALF_DEG_TO_RAD = 0.008726646250000001;

// The box as the maps take it: its top left corner on the page and its size. The same frame must
// serve both ways, or the result lands shifted.
struct BoxFrame {
    CDPoint origin;
    double w;
    double h;
};

BoxFrame FrameOf(const CDRect& box)
{
    return {box.TopLeft(), box.Width(), box.Height()};
}

CDPoint ToBox(const BoxFrame& frame, const CDPoint& p) { return p - frame.origin; }

_Bezier ToBoxBezier(const BoxFrame& frame, const tagFIGURE& fig)
{
    const CDPoint pts[4] = {ToBox(frame, fig.p0), ToBox(frame, fig.p1), ToBox(frame, fig.p2),
                            ToBox(frame, fig.p3)};
    _Bezier bez;
    for (int i = 0; i < 4; ++i) {
        bez.x[i] = pts[i].x;
        bez.y[i] = pts[i].y;
    }
    return bez;
}

CDPoint BezierPoint(const _Bezier& bez, int i) { return CDPoint(bez.x[i], bez.y[i]); }

// The fitted Bezier back on the page, its control points kept.
tagFIGURE FromBox(const BoxFrame& frame, const _Bezier& bez)
{
    return MakeBezierFigure(BezierPoint(bez, 0) + frame.origin, BezierPoint(bez, 1) + frame.origin,
                        BezierPoint(bez, 2) + frame.origin, BezierPoint(bez, 3) + frame.origin);
}

// The preset shapes bend the fitted pieces too far between their ends, so the
// control points are drawn together to the thirds between them.
tagFIGURE FromBoxArt(const BoxFrame& frame, const _Bezier& bez)
{
    // Control points at 0 and 9 along an axis become 3 and 6. The end points are left as fitted,
    // so neighbouring pieces that met still meet.
    const CDPoint c1 = BezierPoint(bez, 1);
    const CDPoint c2 = BezierPoint(bez, 2);
    return MakeBezierFigure(BezierPoint(bez, 0) + frame.origin, (c1 * 2.0 + c2) / 3.0 + frame.origin,
                        (c1 + c2 * 2.0) / 3.0 + frame.origin, BezierPoint(bez, 3) + frame.origin);
}

// A length of 50 in a box of 200 by 100 gives 1 + trunc(2.5) = 3 pieces. The count is at least 1
// for a figure of no length or a box of no size, so the callers can divide by it.
int ArtPieceCount(double length, const BoxFrame& frame)
{
    return EnvelopePieceCount(length, frame.w > frame.h ? frame.w : frame.h);
}

double Rad(double degrees) { return degrees * GEO_DEG_TO_RAD; }

// The meaning of the values depends on nKind. dValue3, for one, is an angle in degrees for kinds 0
// to 2 but is passed on unconverted for the last. Callers check the kind first, so default stands
// for kind 3.
_Bezier ComplexLine(const CDPoint& a, const CDPoint& b, const tagTRANSCOMPLEXPARA& para, const BoxFrame& frame)
{
    const double w = frame.w;
    const double h = frame.h;
    switch (para.nKind) {
    case 0:
        return GetCylLine(a.x, a.y, b.x, b.y, w, h, para.dValue1, para.dValue2, Rad(para.dValue3));
    case 1:
        return GetYTLine(a.x, a.y, b.x, b.y, Rad(para.dValue4), para.dValue1, para.dValue2, w, h,
                         Rad(para.dValue3));
    case 2:
        // The ball takes two ranges, each given by its full angle and split in half about its
        // middle: dValue3 = 180 gives -90 to 90 degrees, and dValue2 = 90 gives 135 and 45
        // degrees, the larger one first.
        return GetBallLine(a.x, a.y, b.x, b.y, w, h, para.dValue1, -para.dValue3 * HALF_DEG_TO_RAD,
                           para.dValue3 * HALF_DEG_TO_RAD, GEO_HALF_PI + para.dValue2 * HALF_DEG_TO_RAD,
                           GEO_HALF_PI - para.dValue2 * HALF_DEG_TO_RAD);
    default:
        return GetRingLine(a.x, a.y, b.x, b.y, w, h, Rad(para.dValue1), Rad(para.dValue2), para.dValue3,
                           para.dValue4);
    }
}

// Must read the values just as ComplexLine does for each kind; otherwise lines and curves of one
// outline would be mapped differently and come apart where they join.
_Bezier ComplexBezier(const _Bezier& bez, const tagTRANSCOMPLEXPARA& para, const BoxFrame& frame)
{
    const double w = frame.w;
    const double h = frame.h;
    switch (para.nKind) {
    case 0:
        return GetCylBezier(bez, w, h, para.dValue1, para.dValue2, Rad(para.dValue3));
    case 1:
        return GetYTBezier(bez, Rad(para.dValue4), para.dValue1, para.dValue2, w, h, Rad(para.dValue3));
    case 2:
        return GetBallBezier(bez, w, h, para.dValue1, -para.dValue3 * HALF_DEG_TO_RAD,
                             para.dValue3 * HALF_DEG_TO_RAD, GEO_HALF_PI + para.dValue2 * HALF_DEG_TO_RAD,
                             GEO_HALF_PI - para.dValue2 * HALF_DEG_TO_RAD);
    default:
        return GetRingBezier(bez, w, h, Rad(para.dValue1), Rad(para.dValue2), para.dValue3, para.dValue4);
    }
}

// False for a null pointer or a kind outside 0 to 3; the callers then hand the figure back
// unmapped, still as a Bezier.
bool IsComplexKind(const tagTRANSCOMPLEXPARA* pPara) { return pPara && pPara->nKind >= 0 && pPara->nKind <= 3; }

// A line as the Bezier of the same straight curve.
tagFIGURE StraightBezier(const tagFIGURE& line)
{
    // Control points at the thirds make the curve run evenly along the line: from 0 to 9 they lie
    // at 3 and 6.
    const CDPoint step = (line.p3 - line.p0) / 3.0;
    return MakeBezierFigure(line.p0, line.p0 + step, line.p3 - step, line.p3);
}

// The number tells the perspective map which corner this is, and the callers number them 1 to 4 in
// array order.
_dian Corner(const BoxFrame& frame, const CDPoint& corner, int nNumber)
{
    const CDPoint p = ToBox(frame, corner);
    return {p.x, p.y, nNumber};
}

} // namespace

void ChangeLineArt(CFigureArray& out, tagFIGURE line, const CDRect& box, int nShape, double dDepth,
                   double dPosition)
{
    const BoxFrame frame = FrameOf(box);
    const int n = ArtPieceCount((line.p3 - line.p0).GetLength(), frame);
    const CDPoint start = ToBox(frame, line.p0);
    // A difference of two page points needs no shift into the box. A line of length 100 in a box
    // whose larger side is 100 is cut into 11 steps.
    const CDPoint step = (line.p3 - line.p0) / static_cast<double>(n);
    for (int i = 1; i <= n; ++i) {
        // Both ends are worked out from the start, not by adding up steps, so the end of one piece
        // and the start of the next come from the same sum and agree exactly.
        const CDPoint a = start + step * static_cast<double>(i - 1);
        const CDPoint b = start + step * static_cast<double>(i);
        const _Bezier bez = TransLine(a.x, a.y, b.x, b.y, frame.w, frame.h, nShape, static_cast<float>(dDepth),
                                      static_cast<float>(dPosition));
        out.Add(FromBoxArt(frame, bez));
    }
}

void ChangeBezierArt(CFigureArray& out, tagFIGURE bezier, const CDRect& box, int nShape, double dDepth,
                     double dPosition)
{
    const BoxFrame frame = FrameOf(box);
    const int n = ArtPieceCount(GetLineLength(bezier), frame);
    for (int i = 1; i <= n; ++i) {
        // GetPartFig cuts the figure it is given, and the fractions refer to the whole Bezier, so
        // every pass begins with a fresh copy.
        tagFIGURE piece = bezier;
        GetPartFig(piece, static_cast<double>(i - 1) / n, static_cast<double>(i) / n);
        const _Bezier bez = TransBezier(ToBoxBezier(frame, piece), frame.w, frame.h, nShape,
                                        static_cast<float>(dDepth), static_cast<float>(dPosition));
        out.Add(FromBoxArt(frame, bez));
    }
}

tagFIGURE ChangeLineComplex(const tagFIGURE& line, const tagTRANSCOMPLEXPARA* pPara, const CDRect& box)
{
    if (!IsComplexKind(pPara))
        return StraightBezier(line);
    const BoxFrame frame = FrameOf(box);
    // Only the line's two end points go into the map, which fits one Bezier for the whole line.
    return FromBox(frame, ComplexLine(ToBox(frame, line.p0), ToBox(frame, line.p3), *pPara, frame));
}

tagFIGURE ChangeBezierComplex(const tagFIGURE& bezier, const tagTRANSCOMPLEXPARA* pPara, const CDRect& box)
{
    if (!IsComplexKind(pPara))
        return MakeBezierFigure(bezier.p0, bezier.p1, bezier.p2, bezier.p3);
    const BoxFrame frame = FrameOf(box);
    return FromBox(frame, ComplexBezier(ToBoxBezier(frame, bezier), *pPara, frame));
}

// pCorners must hold four page points, which are moved into the box's frame like the line itself.
// None of the pointers may be null.
tagFIGURE PerspectiveLine(const CDRect* pBox, const tagFIGURE* pLine, const CDPoint* pCorners)
{
    const BoxFrame frame = FrameOf(*pBox);
    const CDPoint a = ToBox(frame, pLine->p0);
    const CDPoint b = ToBox(frame, pLine->p3);
    return FromBox(frame, GetTSLine(a.x, a.y, b.x, b.y, frame.w, frame.h, Corner(frame, pCorners[0], 1),
                                    Corner(frame, pCorners[1], 2), Corner(frame, pCorners[2], 3),
                                    Corner(frame, pCorners[3], 4)));
}

// Needs the corners in the same order as PerspectiveLine, so that lines and curves of one figure
// are mapped alike.
tagFIGURE PerspectiveBezier(const CDRect* pBox, const tagFIGURE* pBezier, const CDPoint* pCorners)
{
    const BoxFrame frame = FrameOf(*pBox);
    return FromBox(frame, GetTSBezier(ToBoxBezier(frame, *pBezier), frame.w, frame.h,
                                      Corner(frame, pCorners[0], 1), Corner(frame, pCorners[1], 2),
                                      Corner(frame, pCorners[2], 3), Corner(frame, pCorners[3], 4)));
}
