// Node commands that reshape outlines at the selected knots: alignment, rounded and sharp
// corners, closing open outlines and automatic smoothing.
#include <panelkit/KnotEditOperator.h>

#include <geomath/Intersect.h>
#include <geomath/LineRelation.h>
#include <geomstore/AutoSmooth.h>
#include <geomstore/FigureBuild.h>

#include "KnotShared.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace knotshared;

namespace {

// The rounding of the corner K between the line P that ends there and the line N that
// starts there.
struct Rounding {
    tagFIGURE arc;
    CDPoint t1;
    CDPoint t2;
    // How far the tangent points lie from the corner.
    double dReach;
};

// The arc of radius R tangent to both lines. Fails when a line is too short for it, when the
// lines run straight on or fold back onto each other, or when the radius is not positive.
// lengthP and lengthN are what is left of the two lines after roundings at their far ends.
bool RoundCorner(const tagFIGURE& p, const tagFIGURE& n, int nMode, double v, double lengthP, double lengthN,
                 Rounding& out)
{
    const CDPoint k = n.p0;
    const CDPoint b = p.p0 - k;
    const CDPoint c = n.p3 - k;
    const double lb = b.GetLength();
    const double lc = c.GetLength();
    if (lb < GEO_EPS || lc < GEO_EPS)
        return false;
    double radius = v;
    if (nMode == ROUND_ABSOLUTE && (lb < v || lc < v))
        return false;
    if (nMode == ROUND_PERCENT)
        radius = std::min(lb, lc) * v / 100.0;
    CDPoint u2 = c * (1.0 / lc);
    CDPoint a = (b * (1.0 / lb) + u2) * 0.5;
    const double la = a.GetLength();
    if (la < GEO_EPS)
        return false;
    a = a * (1.0 / la);
    CDPoint foot;
    const double s = GetDistPtToInfineLine(a, CDPoint(0, 0), u2, foot);
    if (s < GEO_EPS)
        return false;
    if (nMode == ROUND_ERROR)
        radius = v * s / (1.0 - s);
    out.dReach = radius * std::sqrt(std::max(0.0, 1.0 - s * s)) / s;
    if (radius < GEO_EPS || out.dReach > lengthP + 1e-9 || out.dReach > lengthN + 1e-9)
        return false;
    const CDPoint m = k + a * (radius / s);
    GetDistPtToInfineLine(m, p.p0, p.p3, out.t1);
    GetDistPtToInfineLine(m, n.p0, n.p3, out.t2);
    double la2 = 0.0, lb2 = 0.0, lc2 = 0.0;
    GetLineEquation(out.t1, out.t2, la2, lb2, lc2);
    const CDPoint d = out.t2 - out.t1;
    const CDPoint q = out.t1 + CDPoint(-d.y, d.x);
    const double sideQ = la2 * q.x + lb2 * q.y - lc2;
    const double sideM = la2 * m.x + lb2 * m.y - lc2;
    out.arc = MakeArcFigure(out.t1, m, m, out.t2, sideQ * sideM > 0 ? 1 : 0);
    return true;
}

// The ring's figures with each arc turned into Bezier pieces whose ends are the arc's own.
void AppendWithArcsAsBeziers(CFigureArray& out, const CFigureArray& figs)
{
    for (int i = 0; i < figs.GetSizes(); ++i) {
        const tagFIGURE f = figs.GetAt(i);
        if (f.nType != FIGURE_ARC) {
            out.Add(f);
            continue;
        }
        const int nFirst = out.GetSizes();
        AppendEllipseAsBeziers(out, f);
        if (out.GetSizes() == nFirst)
            continue;
        out.ElementAt(nFirst).p0 = f.p0;
        out.ElementAt(out.GetSizes() - 1).p3 = f.p3;
    }
}

} // namespace

int CKnotEditOperator::CanbeZoom()
{
    return CountSelEnds() > 1 ? 1 : 0;
}

int CKnotEditOperator::CanbeAlign()
{
    return CanbeZoom();
}

int CKnotEditOperator::CanbeRotate()
{
    return CanbeZoom();
}

int CKnotEditOperator::CanbeAutoClose()
{
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        if (!IsRingClosed(records[i].ring))
            return 1;
    }
    return 0;
}

int CKnotEditOperator::CanbeAutoSmooth()
{
    return CanbeAddKnot();
}

// The first selected knot gives the line the others are moved onto: horizontal for
// direction 0, vertical for 1.
void CKnotEditOperator::Align()
{
    if (!AskAlignPara())
        return;
    AddUndo();
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    const int bVertical = m_nAlignDirect == 1;
    auto coordinate = [bVertical](CDPoint& p) -> double& { return bVertical ? p.x : p.y; };
    int bFound = 0;
    double dRef = 0.0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const tagKNOTPOINT knot = records[i];
        if (knot.kind != KNOT_START && knot.kind != KNOT_END)
            continue;
        tagFIGURE f = Fig(knot.ring, knot.fig);
        if (!bFound) {
            bFound = 1;
            dRef = coordinate(knot.kind == KNOT_START ? f.p0 : f.p3);
            continue;
        }
        if (knot.kind == KNOT_END) {
            coordinate(f.p3) = dRef;
            SetFig(knot.ring, knot.fig, f);
            continue;
        }
        // Whether a segment ends at knot 0 is decided before the knot moves.
        const int bClosed = IsRingClosed(knot.ring);
        coordinate(f.p0) = dRef;
        SetFig(knot.ring, knot.fig, f);
        if (knot.fig == 0 && !bClosed)
            continue;
        const int g = knot.fig == 0 ? m_RingArray.GetRingFigureNumber(knot.ring) - 1 : knot.fig - 1;
        tagFIGURE in = Fig(knot.ring, g);
        coordinate(in.p3) = dRef;
        SetFig(knot.ring, g, in);
    }
    if (!bFound)
        return;
    SendRefresh(1);
    SetDocModified();
}

// Each rounded corner takes its tangent points from the lengths its two lines have left,
// so that the arcs of neighbouring corners never overlap and no line turns round.
void CKnotEditOperator::RoundAngle()
{
    if (!AskRoundPara())
        return;
    const double v = m_nRoundMode == ROUND_PERCENT ? m_dRoundPercent
                     : m_nRoundMode == ROUND_ERROR ? m_dRoundError
                                                   : m_dRoundRadius;
    AddUndo();
    CRingArray result;
    CFigureArray figs;
    CFigureArray out;
    CFigureArray pure;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        CWordArray list;
        GetRingKnots(r, list);
        if (list.GetSize() == 0) {
            result.AddNewRing(figs);
            continue;
        }
        const int n = figs.GetSizes();
        std::vector<double> usedAtStart(n, 0.0);
        std::vector<double> usedAtEnd(n, 0.0);
        out.RemoveAll();
        INT_PTR m = 0;
        for (int j = 0; j < n; ++j) {
            const int nP = (j - 1 + n) % n;
            const tagFIGURE p = figs.GetAt(nP);
            tagFIGURE next = figs.GetAt(j);
            Rounding rounding;
            const bool bSelected = m < list.GetSize() && list[m] == j;
            if (bSelected)
                ++m;
            if (bSelected && p.nType == FIGURE_LINE && next.nType == FIGURE_LINE && p.p3 == next.p0 &&
                RoundCorner(p, next, m_nRoundMode, v, GetDistPtToPt(p.p0, p.p3) - usedAtStart[nP],
                            GetDistPtToPt(next.p0, next.p3) - usedAtEnd[j], rounding)) {
                usedAtStart[j] = rounding.dReach;
                usedAtEnd[nP] = rounding.dReach;
                if (out.GetSizes() > 0)
                    out.ElementAt(out.GetSizes() - 1).p3 = rounding.t1;
                out.Add(rounding.arc);
                next.p0 = rounding.t2;
            }
            out.Add(next);
        }
        if (IsRingClosed(r))
            out.ElementAt(out.GetSizes() - 1).p3 = out.GetAt(0).p0;
        pure.RemoveAll();
        AppendWithArcsAsBeziers(pure, out);
        result.AddNewRing(pure);
    }
    m_RingArray.RemoveAll();
    m_RingArray.Add(result);
    SendRefresh(1);
    SetDocModified();
}

// A curved segment becomes the two lines along its handles to where they meet, or its
// control polygon when they do not meet in one point.
void CKnotEditOperator::AcuteAngle()
{
    AddUndo();
    CRingArray result;
    CFigureArray figs;
    CFigureArray out;
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        CWordArray listed;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            if (records[i].ring == r && figs.GetAt(records[i].fig).nType == FIGURE_BEZIER)
                listed.Add(static_cast<WORD>(records[i].fig));
        }
        QuitSortIntArray(listed);
        if (listed.GetSize() == 0) {
            result.AddNewRing(figs);
            continue;
        }
        out.RemoveAll();
        for (int j = 0; j < figs.GetSizes(); ++j) {
            tagFIGURE f = figs.GetAt(j);
            if (f.nType == FIGURE_LINE || !IsSelEnd(j, listed)) {
                out.Add(f);
                continue;
            }
            CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> crossings;
            if (GetPointsofLineLineIntersect(crossings, f.p0, f.p1, f.p2, f.p3) == 1 && crossings.GetSize() == 1) {
                out.Add(MakeLineFigure(f.p0, crossings[0].pt));
                out.Add(MakeLineFigure(crossings[0].pt, f.p3));
                continue;
            }
            AddIfLong(out, MakeLineFigure(f.p0, f.p1));
            AddIfLong(out, MakeLineFigure(f.p1, f.p2));
            AddIfLong(out, MakeLineFigure(f.p2, f.p3));
        }
        result.AddNewRing(out);
    }
    m_RingArray.RemoveAll();
    m_RingArray.Add(result);
    SendRefresh(1);
    SetDocModified();
}

// A ring with several selected records is closed by the first; the others find it closed.
void CKnotEditOperator::AutoClose()
{
    if (!CanbeAutoClose())
        return;
    AddUndo();
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const int r = records[i].ring;
        if (IsRingClosed(r))
            continue;
        const int n = m_RingArray.GetRingFigureNumber(r);
        const CDPoint m = MidPoint(Fig(r, 0).p0, Fig(r, n - 1).p3);
        tagFIGURE first = Fig(r, 0);
        first.p0 = m;
        SetFig(r, 0, first);
        tagFIGURE last = Fig(r, n - 1);
        last.p3 = m;
        SetFig(r, n - 1, last);
    }
    SendRefresh(2);
}

void CKnotEditOperator::RefitSelectedRings(CRingArray& result,
                                           void (*refit)(CKnotEditOperator& editor, CFigureArray& out,
                                                         CFigureArray& figs, int bClosed))
{
    CFigureArray figs;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        if (slctIndex.GetFirstKeyPos(r) == 0) {
            result.AddNewRing(figs);
            continue;
        }
        CFigureArray fitted;
        refit(*this, fitted, figs, IsRingClosed(r));
        result.AddNewRing(fitted);
    }
}

void CKnotEditOperator::AutoSmooth()
{
    if (!AskSmoothPara() || slctKnots.GetSizes() == 0)
        return;
    CRingArray result;
    RefitSelectedRings(result, [](CKnotEditOperator& editor, CFigureArray& out, CFigureArray& figs, int) {
        AutoSmoothFigArray(out, figs, editor.m_dSmoothAngle, editor.m_dSmoothError);
    });
    ReplaceRings(result);
    EmptySelection();
    SendRefresh(2);
}

void CKnotEditOperator::Zoom() {}
void CKnotEditOperator::Rotate() {}
void CKnotEditOperator::AutoDelete() {}
void CKnotEditOperator::GetSubPath() {}

int CKnotEditOperator::CanbeAutoDelete()
{
    return 1;
}

int CKnotEditOperator::CanbeGetSubPath()
{
    return 1;
}
