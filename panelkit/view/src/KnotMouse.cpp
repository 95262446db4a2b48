// The node editor's mouse and key protocol: pressing, hovering, dragging knots, segments and
// control points, rubber bands, freehand strokes and moving the selection with the keys.
#include <panelkit/KnotEditOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/PolylineSmooth.h>

#include "KnotShared.h"
#include "RubberPen.h"

namespace {

// Turns mouse and key input into edits of the rings' figures. A press stores what was hit in
// pressKnot, DragTo then reshapes that figure and its neighbours on each move, and the release
// settles the selection or, in freehand mode, fits the collected stroke. downPoint, lastPoint and
// buttonDown carry state between these calls, so a drag relies on the press that set them. Screen
// feedback is drawn in pairs: the same drawing call before a change removes the old picture and
// after it shows the new one. The two calls must therefore see matching state.
const COLORREF MOVE_BLACK = RGB(0, 0, 0);
const COLORREF MOVE_BLUE = RGB(0, 0, 255);

// A dragged handle turns the opposite handle of the same knot: it keeps its length
// (smooth) or becomes the mirror image (symmetric). d runs from the dragged control
// point through the knot.
void TurnOppositeHandle(CDPoint& handle, const CDPoint& knot, const CDPoint& d, int nStatus, int bBezier)
{
    // With the knot at (10,10) and the dragged control point at (7,10), d is (3,0) and the
    // mirrored handle lands at (13,10).
    if (nStatus == SMOOTH_SYMMETRY) {
        handle = knot + d;
        return;
    }
    const double len = d.GetLength();
    // Scaling d by old length over len keeps the handle's length: if it was 6 long and d is (3,0),
    // it ends 6 beyond the knot. The test on len avoids dividing by zero when the control point
    // sits on the knot.
    if (nStatus == SMOOTH_SMOOTH && bBezier && len > GEO_EPS)
        handle = knot + d * ((handle - knot).GetLength() / len);
}

} // namespace

void CKnotEditOperator::MoveFigToPassPoint(tagFIGURE& figure, CDPoint& point, double dPara)
{
    const double t = dPara;
    const double u = 1.0 - t;
    // At either end no curve through the point exists.
    if (2.0 * t * u < 1e-9)
        return;
    // Solves point = u²·p0 + 2tu·c + t²·p3 for the control point c of a quadratic curve. For p0
    // (0,0), p3 (10,0), point (5,4) and t 0.5, c is ((5,4) - (2.5,0)) * 2 = (5,8).
    const CDPoint c = (point - figure.p0 * (u * u) - figure.p3 * (t * t)) * (1.0 / (2.0 * t * u));
    const CDPoint quad[3] = {figure.p0, c, figure.p3};
    CDPoint cubic[4];
    GetSpline3Points(cubic, quad);
    // The former control points are discarded and a straight line becomes a curve here; only the
    // two end points survive.
    figure.nType = FIGURE_BEZIER;
    figure.p1 = cubic[1];
    figure.p2 = cubic[2];
}

void CKnotEditOperator::OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (m_pView == nullptr)
        m_pView = pView;
    m_pView->SetCapture();
    // Besides marking the button as held, the value 1 tells DragTo that no rubber band has been
    // drawn yet.
    buttonDown = 1;
    lastPoint = downPoint = point;
    if (drawStatus == KNOTDRAW_FREEHAND) {
        strokePoints.RemoveAll();
        // Size 0 with a growth step of 1024 keeps the array from reallocating at nearly every
        // point of a long stroke.
        strokePoints.SetSize(0, 1024);
        strokePoints.Add(point);
        return;
    }
    CDPoint hit = pressKnot.pt;
    pressKnot.kind = GetPointRealPos(point, pressKnot.ring, pressKnot.fig, hit);
    pressKnot.pt = hit;
    // The undo state is taken at the press, before DragTo can change a figure, so a whole drag is
    // one undo step.
    AddUndo();
    if (pressKnot.kind == KNOT_SEGMENT) {
        tagFIGURE f = Fig(pressKnot.ring, pressKnot.fig);
        // The parameter is fixed here for the whole drag, so that the same place on the curve
        // follows the mouse although the figure is reshaped at each move.
        pressPara = GetFigurePara(f, hit);
    }
}

void CKnotEditOperator::OnMouseMove(CShowView*, UINT nFlags, CDPoint point)
{
    m_nFlags = nFlags;
    if (point == lastPoint)
        return;
    if (drawStatus == KNOTDRAW_FREEHAND && buttonDown) {
        if (strokePoints.GetSize() > 0) {
            CClientDC dc(m_pView);
            CDrawOutput* pOutput = m_pView->GetDrawOutput();
            dc.MoveTo(pOutput->PPtoCP(point));
            dc.LineTo(pOutput->PPtoCP(strokePoints[strokePoints.GetSize() - 1]));
        }
        strokePoints.Add(point);
        lastPoint = point;
        return;
    }
    if (!(nFlags & MK_LBUTTON)) {
        HoverAt(point);
        return;
    }
    DragTo(point);
}

void CKnotEditOperator::HoverAt(CDPoint point)
{
    // The old highlight must be removed while hoverKnot still names the old figure; the hit test
    // below overwrites it.
    if (hoverKnot.kind != KNOT_NONE)
        DrawRelativeFigs(hoverKnot.ring, GetPrevFig(hoverKnot), hoverKnot.fig, GetNextFig(hoverKnot), 0);
    CDPoint hit = hoverKnot.pt;
    hoverKnot.kind = GetPointRealPos(point, hoverKnot.ring, hoverKnot.fig, hit);
    hoverKnot.pt = hit;
    if (hoverKnot.kind != KNOT_NONE)
        DrawRelativeFigs(hoverKnot.ring, GetPrevFig(hoverKnot), hoverKnot.fig, GetNextFig(hoverKnot), 0);
}

// Each change reads the figure from the rings and writes it back, so that a ring of one
// figure, whose neighbours are itself, sees every change.
void CKnotEditOperator::DragTo(CDPoint point)
{
    // The neighbour indices are negative where an open ring has no figure on that side, hence the
    // tests against 0 below.
    const int nRing = pressKnot.ring;
    const int nFig = pressKnot.fig;
    const int nPrev = GetPrevFig(pressKnot);
    const int nNext = GetNextFig(pressKnot);
    const int nKind = pressKnot.kind;

    // Removes the feedback of the previous move, which needs the old lastPoint. On the first move
    // of a rubber band there is nothing to remove, so only buttonDown is cleared; later moves find
    // 0 and take the old rectangle away.
    if (nKind != KNOT_NONE)
        DrawRelativeFigs(nRing, nPrev, nFig, nNext, 1);
    else if (buttonDown == 0)
        DrawSlctRect(downPoint, lastPoint);
    else
        buttonDown = 0;

    lastPoint = point;
    if (nKind == KNOT_START || nKind == KNOT_END || nKind == KNOT_CTRL1 || nKind == KNOT_CTRL2) {
        // Shift holds the drag horizontal and Ctrl vertical, measured from the press; Shift wins
        // if both are down. A press at (100,50) dragged to (130,57) with Shift gives (130,50).
        if (m_nFlags & MK_SHIFT)
            lastPoint.y = downPoint.y;
        else if (m_nFlags & MK_CONTROL)
            lastPoint.x = downPoint.x;
    }

    tagFIGURE f = nKind != KNOT_NONE ? Fig(nRing, nFig) : tagFIGURE();
    switch (nKind) {
    case KNOT_START:
    case KNOT_END: {
        // The knot is the start of the pressed figure and the end of the one before it, or
        // the end of an open ring's last figure.
        const int bStart = nKind == KNOT_START;
        (bStart ? f.p0 : f.p3) = lastPoint;
        // The control points stay where they are, so dragging a knot also changes the direction in
        // which the curve leaves it.
        SetFig(nRing, nFig, f);
        pressKnot.pt = lastPoint;
        const int nOther = bStart ? nPrev : nNext;
        if (nOther >= 0) {
            tagFIGURE g = Fig(nRing, nOther);
            (bStart ? g.p3 : g.p0) = lastPoint;
            SetFig(nRing, nOther, g);
        }
        break;
    }
    case KNOT_SEGMENT:
        if (m_nFlags & MK_SHIFT) {
            const CDPoint d = lastPoint - downPoint;
            f.p0 += d;
            f.p1 += d;
            f.p2 += d;
            f.p3 += d;
            SetFig(nRing, nFig, f);
            pressKnot.pt += d;
            // The neighbours' touching ends and handles follow, to keep the ring joined. A ring of
            // one figure is skipped because it has already moved as a whole. In a closed ring of
            // two, both blocks change the same figure, and the second reads what the first wrote.
            if (nPrev >= 0 && nPrev != nFig) {
                tagFIGURE p = Fig(nRing, nPrev);
                p.p2 += d;
                p.p3 += d;
                SetFig(nRing, nPrev, p);
            }
            if (nNext >= 0 && nNext != nFig) {
                tagFIGURE n = Fig(nRing, nNext);
                n.p0 += d;
                n.p1 += d;
                SetFig(nRing, nNext, n);
            }
            // d is a step from the last position, not from the press. Without this reset, moves to
            // 3 and then 5 units away would shift the figure by 8.
            downPoint = lastPoint;
        } else {
            MoveFigToPassPoint(f, lastPoint, pressPara);
            SetFig(nRing, nFig, f);
            pressKnot.pt = lastPoint;
        }
        break;
    case KNOT_CTRL1:
    case KNOT_CTRL2: {
        // The other handle of the same knot: the previous figure's second, or the next
        // figure's first.
        const int bFirst = nKind == KNOT_CTRL1;
        (bFirst ? f.p1 : f.p2) = lastPoint;
        SetFig(nRing, nFig, f);
        const int nOther = bFirst ? nPrev : nNext;
        // A sharp knot lets its two handles move independently, so the opposite one is left alone.
        if (nOther >= 0 && smoothStatus != SMOOTH_SHARP) {
            tagFIGURE g = Fig(nRing, nOther);
            TurnOppositeHandle(bFirst ? g.p2 : g.p1, bFirst ? g.p3 : g.p0, (bFirst ? f.p0 : f.p3) - lastPoint,
                               smoothStatus, g.nType == FIGURE_BEZIER);
            SetFig(nRing, nOther, g);
        }
        break;
    }
    default:
        break;
    }

    if (nKind != KNOT_NONE)
        DrawRelativeFigs(nRing, nPrev, nFig, nNext, 1);
    else
        DrawSlctRect(downPoint, lastPoint);
    SetDocModified();
}

void CKnotEditOperator::OnLButtonUp(CShowView*, UINT nFlags, CDPoint)
{
    m_nFlags = nFlags;
    ReleaseCapture();
    if (drawStatus == KNOTDRAW_FREEHAND && buttonDown) {
        buttonDown = 0;
        FinishStroke();
        return;
    }
    SelectOnRelease(nFlags);
}

// The stroke becomes a new ring fitted within half a pixel; it counts as closed when it
// ends within one pixel of its start.
void CKnotEditOperator::FinishStroke()
{
    if (strokePoints.GetSize() >= 2) {
        // CPtoPP(1) is the size of one pixel in page units, so the fit gets finer as the view is
        // enlarged. If a pixel is 0.5 units, tol is 0.25 and the stroke closes when its ends are
        // less than 0.5 apart.
        const double tol = m_pView->GetDrawOutput()->CPtoPP(1) / 2.0;
        const CDPoint first = strokePoints[0];
        const CDPoint last = strokePoints[strokePoints.GetSize() - 1];
        const int bClosed = GetDistPtToPt(first, last) < 2.0 * tol ? 1 : 0;
        CFigureArray lines;
        knotshared::LinesThrough(lines, strokePoints);
        CFigureArray fitted;
        if (lines.GetSizes() > 0)
            Get3DCurveFromLine(m_pView, fitted, lines, bClosed, tol);
        if (fitted.GetSizes() > 0)
            m_RingArray.AddNewRing(fitted);
    }
    // Runs for a stroke of a single point too, which adds no ring.
    strokePoints.RemoveAll();
}

void CKnotEditOperator::SelectOnRelease(UINT nFlags)
{
    CClientDC dc(m_pView);
    CInvertingRop rop(&dc);
    CDRect clip = GetClientPageRect();
    // Drawn in inverting mode, this call removes the old knot marks and the one at the end draws
    // the new ones, so the selection may change only between them.
    DrawKnotPoint(&dc, clip);
    if (pressKnot.kind == KNOT_NONE) {
        DrawSlctRect(downPoint, lastPoint);
        CDRect band(downPoint, lastPoint);
        ResetSlctKnots(band, static_cast<int>(nFlags));
    } else if (lastPoint == downPoint) {
        // Only a press and release at the same point selects; after dragging a knot to another
        // place the selection stays as it was.
        ResetSlctKnots(pressKnot, static_cast<int>(nFlags));
    }
    DrawKnotPoint(&dc, clip);
}

// Leaves freehand mode and returns 0; in the other modes it changes nothing and returns 1.
int CKnotEditOperator::OnRButtonDown(CShowView*, UINT, CDPoint)
{
    if (drawStatus != KNOTDRAW_FREEHAND)
        return 1;
    drawStatus = KNOTDRAW_SELECT;
    return 0;
}

void CKnotEditOperator::OnKeyDown(CShowView*, UINT nChar, UINT)
{
    // One arrow key press moves the selection by one pixel on screen, whatever that is in page
    // units; y grows downwards.
    const double step = m_pView->GetDrawOutput()->CPtoPP(1);
    CDPoint offset;
    switch (nChar) {
    case VK_LEFT:
        offset = CDPoint(-step, 0);
        break;
    case VK_UP:
        offset = CDPoint(0, -step);
        break;
    case VK_RIGHT:
        offset = CDPoint(step, 0);
        break;
    case VK_DOWN:
        offset = CDPoint(0, step);
        break;
    case VK_DELETE:
        if (CanbeDeleteKnot())
            DeleteKnot();
        return;
    default:
        return;
    }
    MoveKnot(offset);
}

namespace {

// The changed figures before and after, for the redraw of a key move.
struct MovedFigures {
    CFigureArray before;
    CFigureArray after;
};

void MoveStartOf(tagFIGURE& f, const CDPoint& offset)
{
    f.p0 += offset;
    // The control points of a line are left untouched, since its shape depends only on p0 and p3.
    if (f.nType == FIGURE_BEZIER)
        f.p1 += offset;
}

void MoveEndOf(tagFIGURE& f, const CDPoint& offset)
{
    f.p3 += offset;
    if (f.nType == FIGURE_BEZIER)
        f.p2 += offset;
}

} // namespace

// Unlike a drag, the keys carry a knot's own control points with it.
void CKnotEditOperator::MoveKnot(CDPoint& offset)
{
    const int bShift = GetKeyState(VK_SHIFT) < 0;
    AddUndo();
    MovedFigures moved;
    // Reads the figure afresh each time, so a segment between two selected knots keeps both moves.
    // It is then recorded twice, and its intermediate shape appears in both lists; drawn twice in
    // inverting mode, that shape cancels out.
    auto change = [&](int nRing, int nFig, void (*move)(tagFIGURE&, const CDPoint&)) {
        tagFIGURE f = Fig(nRing, nFig);
        moved.before.Add(f);
        move(f, offset);
        SetFig(nRing, nFig, f);
        moved.after.Add(f);
    };
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        const int n = m_RingArray.GetRingFigureNumber(r);
        const int bClosed = IsRingClosed(r);
        CWordArray list;
        GetRingKnots(r, list);
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            // Knot k is the end of figure k - 1 and the start of figure k. In a closed ring of 4,
            // knot 0 moves the end of figure 3 and the start of figure 0. An open ring has n + 1
            // knots, the first and last touching one figure each; on a closed ring k must stay
            // below n.
            const int k = list[i];
            if (bClosed || k > 0)
                change(r, (k - 1 + n) % n, MoveEndOf);
            if (bClosed || k < n)
                change(r, k, MoveStartOf);
        }
        tagKNOTPOINT knot;
        int nIndex = -1;
        // A selected segment is moved only when its ring has no selected knots, so the two kinds
        // of move are not added together.
        if (list.GetSize() > 0 || !GetSelPartKnot(r, knot, nIndex) || !IsValidRecord(knot))
            continue;
        const int f = knot.fig;
        if (bShift) {
            change(r, f, [](tagFIGURE& g, const CDPoint& d) {
                MoveStartOf(g, d);
                MoveEndOf(g, d);
            });
            // On an open ring these may become -1 or n, which the tests below reject.
            const int nPrev = bClosed ? (f - 1 + n) % n : f - 1;
            const int nNext = bClosed ? (f + 1) % n : f + 1;
            if (nPrev >= 0 && nPrev != f)
                change(r, nPrev, MoveEndOf);
            if (nNext < n && nNext != f)
                change(r, nNext, MoveStartOf);
            slctKnots.ElementAt(nIndex).pt += offset;
            continue;
        }
        tagFIGURE g = Fig(r, f);
        moved.before.Add(g);
        CDPoint& pt = slctKnots.ElementAt(nIndex).pt;
        // The parameter must be taken before pt moves, while the point still belongs to the old
        // shape. For a line from (0,0) to (10,0) held at (5,0), t is 0.5, and a step of (0,-1)
        // bends it through (5,-1). pt refers into slctKnots, so the selection record moves along.
        const double t = GetFigurePara(g, pt);
        pt += offset;
        MoveFigToPassPoint(g, pt, t);
        SetFig(r, f, g);
        moved.after.Add(g);
    }

    CClientDC dc(m_pView);
    CInvertingRop rop(&dc);
    CDRect clip = GetClientPageRect();
    CFigureArray* lists[2] = {&moved.before, &moved.after};
    {
        // The inner block ends this pen's life before the dashed pen for the control lines is
        // created on the same device context.
        CSelectedPen pen(&dc, PS_SOLID, MOVE_BLACK);
        for (CFigureArray* figs : lists) {
            for (int i = 0; i < figs->GetSizes(); ++i) {
                tagFIGURE& f = figs->ElementAt(i);
                if (f.nType == FIGURE_LINE)
                    m_pView->GetDrawOutput()->DrawLine(&dc, clip, f.p0, f.p3);
                else
                    m_pView->GetDrawOutput()->DrawFigure(&dc, clip, f);
            }
        }
    }
    CSelectedPen pen(&dc, PS_DASHDOT, MOVE_BLUE);
    for (CFigureArray* figs : lists) {
        for (int i = 0; i < figs->GetSizes(); ++i) {
            DrawFirstPartCtrlFig(&dc, clip, figs->ElementAt(i));
            DrawLastPartCtrlFig(&dc, clip, figs->ElementAt(i));
        }
    }
}
