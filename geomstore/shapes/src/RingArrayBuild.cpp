// The ring container's shape builders and the conversion to lines and Beziers.
#include <geomstore/RingArray.h>

#include "BuiltRing.h"

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/OutlineSpacing.h>

#include <geomath/ArcBezier.h>
#include <geomath/GeoConst.h>
#include <geomath/ShapePoints.h>

#include <cmath>

namespace {

// Beziers are split at their special points only on the way in.
const double PURE_SPLIT_DISTANCE = -10.0;

// Links neighbouring points, so n points give n - 1 lines and fewer than two give none; closing
// the outline is left to the caller.
void AddLines(CBuiltRing& figures, const CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 1; i < points.GetSize(); ++i)
        figures.Add(MakeLineFigure(points[i - 1], points[i]));
}

// Each group of four control points is one Bezier; reversed, the groups come
// last first and each runs from its end to its start.
int AppendControlGroups(CFigureArray& out, const CArray<CDPoint, CDPoint>& ctrl, bool bReversed)
{
    const INT_PTR nGroups = ctrl.GetSize() / 4;
    for (INT_PTR g = 0; g < nGroups; ++g) {
        // With three groups reversed, g = 0, 1, 2 reads from k = 8, 4, 0.
        const INT_PTR k = 4 * (bReversed ? nGroups - 1 - g : g);
        if (bReversed)
            out.Add(MakeBezierFigure(ctrl[k + 3], ctrl[k + 2], ctrl[k + 1], ctrl[k]));
        else
            out.Add(MakeBezierFigure(ctrl[k], ctrl[k + 1], ctrl[k + 2], ctrl[k + 3]));
    }
    // Counts the groups handed over, not the figures stored, which lets AddNewPureRing notice a
    // refused one.
    return static_cast<int>(nGroups);
}

int AppendBezierPieces(CFigureArray& out, const tagFIGURE& fig)
{
    CDPoint piece[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    // The split decides how many pieces come out, so their number is read from the growth of the
    // list.
    const int nBefore = out.GetSizes();
    SplitBezierForOffset(out, piece, PURE_SPLIT_DISTANCE);
    return out.GetSizes() - nBefore;
}

} // namespace

int AppendEllipseAsBeziers(CFigureArray& out, tagFIGURE fig)
{
    CDPoint centre;
    double ra = 0.0;
    double rb = 0.0;
    double theta = 0.0;
    GetEllipseParas(fig, centre, ra, rb, theta);
    CArray<CDPoint, CDPoint> ctrl;
    const bool bWhole = fig.nType == FIGURE_ELLIPSE;
    if (bWhole || fig.nDirect) {
        GetEArcCtrl(ctrl, centre, ra, rb, theta, fig.p0, bWhole ? fig.p0 : fig.p3);
        return AppendControlGroups(out, ctrl, false);
    }
    // With nDirect zero the control points are made from p3 to p0 and then reversed, so the
    // Beziers still run from p0 to p3, as the arc does in its ring.
    GetEArcCtrl(ctrl, centre, ra, rb, theta, fig.p3, fig.p0);
    return AppendControlGroups(out, ctrl, true);
}

int CRingArray::AddNewPureRing(CFigureArray& figures)
{
    // The new figures go behind those already stored; StartRing later needs the index of the first
    // one.
    const int nStart = m_FigureArray.GetSizes();
    int nAdded = 0;
    for (int i = 0; i < figures.GetSizes(); ++i) {
        const tagFIGURE fig = figures.GetAt(i);
        switch (fig.nType) {
        case FIGURE_LINE:
            m_FigureArray.Add(fig);
            ++nAdded;
            break;
        case FIGURE_ELLIPSE:
        case FIGURE_ARC:
            nAdded += AppendEllipseAsBeziers(m_FigureArray, fig);
            break;
        case FIGURE_BEZIER:
            nAdded += AppendBezierPieces(m_FigureArray, fig);
            break;
        // Other types are dropped uncounted, so they do not make the ring fail.
        default:
            break;
        }
    }
    // A figure the store refused (memory ran out) leaves the ring out.
    if (m_FigureArray.GetSizes() - nStart != nAdded)
        return -1;
    StartRing(nStart, nAdded);
    // This is the index of the last stored figure, not of the ring: 10 figures before and 4 added
    // give 13.
    return m_FigureArray.GetSizes() - 1;
}

void CRingArray::AddLine(const CDPoint& a, const CDPoint& b)
{
    CBuiltRing figures;
    figures.Add(MakeLineFigure(a, b));
    AddBuiltRing(*this, figures);
}

void CRingArray::AddRectangle(const CDPoint& a, const CDPoint& b, double dSlant)
{
    CDPoint corners[4];
    GetSlantRectVertex(corners, a, b, dSlant);
    CBuiltRing figures;
    // The modulo closes the outline: for i = 3 the line runs from corners[3] to corners[0].
    for (int i = 0; i < 4; ++i)
        figures.Add(MakeLineFigure(corners[i], corners[(i + 1) % 4]));
    AddBuiltRing(*this, figures);
}

void CRingArray::AddEllipse(const CDPoint& centre, double a, double b, double dAngle)
{
    CBuiltRing figures;
    figures.Add(MakeEllipseFigure(centre + GetEllipseVertex(a, dAngle), centre, GetFocusPoint(centre, a, b, dAngle), 1));
    AddBuiltRing(*this, figures);
}

void CRingArray::AddRdRect(const CDPoint& a, const CDPoint& b, double d1, double d2, int nKind)
{
    CDPoint ends[8];
    CDPoint centres[4];
    GetRdRect(ends, centres, a, b, d1, d2, nKind);
    CBuiltRing figures;
    // Sides and corner arcs alternate, each arc ending where the next side starts; for i = 3 that
    // index is 8 % 8 = 0, which closes the ring.
    for (int i = 0; i < 4; ++i) {
        figures.Add(MakeLineFigure(ends[2 * i], ends[2 * i + 1]));
        // The centre is passed as the focus too, which makes the arc circular.
        figures.Add(MakeArcFigure(ends[2 * i + 1], centres[i], centres[i], ends[(2 * i + 2) % 8], nKind));
    }
    AddBuiltRing(*this, figures);
}

void CRingArray::AddPolyline(const CArray<CDPoint, CDPoint>& points)
{
    CBuiltRing figures;
    AddLines(figures, points);
    AddBuiltRing(*this, figures);
}

void CRingArray::AddPolygon(const CArray<CDPoint, CDPoint>& points)
{
    CBuiltRing figures;
    AddLines(figures, points);
    const INT_PTR n = points.GetSize();
    // A list that repeats its first point at the end is closed already. Testing n first keeps an
    // empty list from being read.
    if (n > 1 && points[n - 1] != points[0])
        figures.Add(MakeLineFigure(points[n - 1], points[0]));
    AddBuiltRing(*this, figures);
}

void CRingArray::AddArc(int nKind, CDPoint centre, double a, double b, double dAngle, const CDPoint& start,
                        const CDPoint& end, int nSense)
{
    CBuiltRing figures;
    figures.Add(MakeArcFigure(start, centre, GetFocusPoint(centre, a, b, dAngle), end, nSense));
    // Kind 8 closes the arc through the centre, kind 9 by the chord from end to start; with other
    // kinds the arc stands alone.
    if (nKind == 8) {
        figures.Add(MakeLineFigure(end, centre, nSense));
        figures.Add(MakeLineFigure(centre, start, nSense));
    } else if (nKind == 9) {
        figures.Add(MakeLineFigure(end, start, nSense));
    }
    AddBuiltRing(*this, figures);
}

// A trailing group of fewer than four points has no Bezier to make.
void CRingArray::AddBezier(const CArray<CDPoint, CDPoint>& points)
{
    CBuiltRing figures;
    const INT_PTR n = points.GetSize();
    // Neighbouring Beziers share an end point, hence the step of three: 7 points give curves from
    // 0 and 3, 6 points only the one from 0.
    for (INT_PTR i = 0; i + 3 < n; i += 3)
        figures.Add(MakeBezierFigure(points[i], points[i + 1], points[i + 2], points[i + 3]));
    AddBuiltRing(*this, figures);
}
