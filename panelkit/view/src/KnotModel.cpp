// The node editor's model: construction, the hit test, neighbours, the selection rules, its
// undo ring and the return of the outlines to the document.
#include <panelkit/KnotEditOperator.h>
#include <panelkit/NodeDialogs.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <geomath/Distance.h>
#include <geomath/LineRelation.h>
#include <geomstore/FigureMeasure.h>

namespace {

// Holds the state of the node editor and the rules for finding and selecting knots.
// GetPointRealPos turns a point into a ring, a figure and a kind, and the ResetSlctKnots overloads
// turn such a hit or a rectangle into selection records. Records live in slctKnots, while
// slctIndex maps a ring to their positions there, so both must be filled and emptied together.
// Records name figures by number, so a command that changes a ring's shape has to empty the
// selection or let its readers filter stale records through IsValidRecord or GetRingKnots.
const int FULL_UNDO_SIZE = 128;
const int SMALL_UNDO_SIZE = 32;
// The selection index is reset for this many ring keys.
const int SELECT_INDEX_GROW = 128;

// Only the kind marks the record as empty. Ring 0 and figure 0 are ordinary numbers that
// IsValidRecord accepts when that figure exists, so test the kind first.
tagKNOTPOINT NoKnot()
{
    tagKNOTPOINT knot;
    knot.pt = CDPoint(0, 0);
    knot.ring = 0;
    knot.fig = 0;
    knot.kind = KNOT_NONE;
    return knot;
}

// The knot number a start or end record stands for.
int KnotNumberOf(const tagKNOTPOINT& knot)
{
    // Figure t runs from knot t to knot t + 1: a start record on figure 2 is knot 2, an end record
    // on figure 2 is knot 3.
    return knot.kind == KNOT_END ? knot.fig + 1 : knot.fig;
}

} // namespace

CKnotPointCollect::CKnotPointCollect() = default;
CKnotPointCollect::CKnotPointCollect(int nBlockBytes) : CTypedCollect<tagKNOTPOINT>(nBlockBytes) {}
CKnotPointCollect::~CKnotPointCollect() = default;

// This form has neither view nor document, which is why GetPointRealPos, SendRefresh and
// SetDocModified test those pointers.
CKnotEditOperator::CKnotEditOperator() : CKnotEditOperator(nullptr, nullptr, 0, SMALL_UNDO_SIZE) {}

CKnotEditOperator::CKnotEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CKnotEditOperator(pView, pDoc, nOperator, FULL_UNDO_SIZE)
{
}

// The other constructors delegate here. The command values set below are what each dialog shows
// the first time; the Ask methods then replace them with the last confirmed ones. In percent mode,
// for example, 20 gives lines of length 50 and 80 a corner radius of 10, a fifth of the shorter.
CKnotEditOperator::CKnotEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nUndoSize)
    : CBaseEditOperator(pView, pDoc, nOperator, nUndoSize),
      m_nAlignDirect(0),
      m_nRoundMode(ROUND_ABSOLUTE),
      m_dRoundRadius(2.0),
      m_dRoundPercent(20.0),
      m_dRoundError(1.0),
      m_dReduceError(0.0254),
      m_dSmoothAngle(135.0),
      m_dSmoothError(1.0),
      downPoint(0, 0),
      lastPoint(0, 0),
      buttonDown(0),
      pressKnot(NoKnot()),
      hoverKnot(NoKnot()),
      pressPara(0.0),
      smoothStatus(SMOOTH_SHARP),
      drawStatus(KNOTDRAW_SELECT)
{
    slctIndex.Reset(SELECT_INDEX_GROW);
    // No points yet, but the array grows by 1024 at a time, so a long freehand stroke seldom
    // reallocates.
    strokePoints.SetSize(0, 1024);
}

CKnotEditOperator::~CKnotEditOperator() = default;

void CKnotEditOperator::SetInitRingArray(CRingArray& rings)
{
    CBaseEditOperator::SetInitRingArray(rings);
    // Comes after the base class has taken the rings, so that the undo ring starts from the
    // initial outlines.
    AddUndo();
    // With no outline to edit, the editor starts in freehand drawing.
    drawStatus = rings.GetRingNumbers() == 0 ? KNOTDRAW_FREEHAND : KNOTDRAW_SELECT;
}

int CKnotEditOperator::CanbeChangeView()
{
    return 0;
}

// Knots win over the segments and handles of every later figure: the first hit answers.
int CKnotEditOperator::GetPointRealPos(CDPoint point, int& nRing, int& nFig, CDPoint& out)
{
    // The tolerance is a full handle size, twice the half side of the drawn knot square. Without a
    // view it is 0, and since the tests are strict nothing is hit.
    const double tol = m_pView != nullptr ? m_pView->GetHandleSize() : 0.0;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        // Set before any test, so after a miss nRing holds the last ring tried while nFig and out
        // are untouched. Callers must go by the returned kind.
        nRing = r;
        const int n = m_RingArray.GetRingFigureNumber(r);
        for (int t = 0; t < n; ++t) {
            tagFIGURE f = Fig(r, t);
            CDPoint nearest;
            if (GetDistPtToPt(point, f.p0) < tol) {
                nFig = t;
                out = f.p0;
                return KNOT_START;
            }
            if (GetDistPtToPt(point, f.p3) < tol) {
                out = f.p3;
                // An inner knot is reported as the start of the following figure, so it has one
                // form only. With 3 figures, the end of figure 0 becomes KNOT_START of figure 1;
                // only the end of figure 2 gives KNOT_END.
                nFig = t < n - 1 ? t + 1 : t;
                return t < n - 1 ? KNOT_START : KNOT_END;
            }
            if (f.nType == FIGURE_BEZIER) {
                CDPoint ctrl[4] = {f.p0, f.p1, f.p2, f.p3};
                if (GetDistPtToSpline(point, ctrl, nearest) < tol) {
                    nFig = t;
                    out = nearest;
                    return KNOT_SEGMENT;
                }
                // A hit anywhere along the handle line counts, but out receives the control point
                // itself, not the nearest point. The curve is tested first and wins where both are
                // in reach.
                if (GetDistPtToDefineLine(point, f.p0, f.p1, nearest) < tol) {
                    nFig = t;
                    out = f.p1;
                    return KNOT_CTRL1;
                }
                if (GetDistPtToDefineLine(point, f.p2, f.p3, nearest) < tol) {
                    nFig = t;
                    out = f.p2;
                    return KNOT_CTRL2;
                }
            } else if (f.nType == FIGURE_LINE && GetDistPtToDefineLine(point, f.p0, f.p3, nearest) < tol) {
                nFig = t;
                out = nearest;
                return KNOT_SEGMENT;
            }
        }
    }
    return KNOT_NONE;
}

int CKnotEditOperator::GetPrevFig(tagKNOTPOINT knot)
{
    if (knot.kind == KNOT_NONE)
        return -1;
    if (knot.fig - 1 >= 0)
        return knot.fig - 1;
    // On a closed ring of 4 figures, figure 0 is preceded by figure 3; on an open one it has no
    // predecessor. A closed ring of one figure is its own neighbour.
    return IsRingClosed(knot.ring) ? m_RingArray.GetRingFigureNumber(knot.ring) - 1 : -1;
}

int CKnotEditOperator::GetNextFig(tagKNOTPOINT knot)
{
    if (knot.kind == KNOT_NONE)
        return -1;
    if (knot.fig + 1 < m_RingArray.GetRingFigureNumber(knot.ring))
        return knot.fig + 1;
    return IsRingClosed(knot.ring) ? 0 : -1;
}

int CKnotEditOperator::IsRingClosed(int nRing) const
{
    const int n = m_RingArray.GetRingFigureNumber(nRing);
    // The count is tested first because an empty ring has no figure 0 or n - 1 to read; it counts
    // as open.
    return n > 0 && Fig(nRing, 0).p0 == Fig(nRing, n - 1).p3 ? 1 : 0;
}

int CKnotEditOperator::IsValidRecord(const tagKNOTPOINT& knot) const
{
    // The order matters: the ring number must be known to be good before its figure count is asked
    // for.
    return knot.ring >= 0 && knot.ring < m_RingArray.GetRingNumbers() && knot.fig >= 0 &&
                   knot.fig < m_RingArray.GetRingFigureNumber(knot.ring)
               ? 1
               : 0;
}

int CKnotEditOperator::GetSelEndIndex(int nRing, CWordArray& list)
{
    // Knot numbers are appended without clearing the list, in index order and possibly with
    // duplicates. Records of other kinds, such as segments, are left out. GetRingKnots gives the
    // cleaned and sorted form.
    for (int pos = slctIndex.GetFirstKeyPos(nRing); pos != 0; pos = slctIndex.GetNextKeyPos(pos)) {
        const tagKNOTPOINT knot = slctKnots[slctIndex.GetNextKey(pos)];
        if (knot.kind == KNOT_START || knot.kind == KNOT_END)
            list.Add(static_cast<WORD>(KnotNumberOf(knot)));
    }
    return 1;
}

int CKnotEditOperator::IsSelEnd(int nKnot, CWordArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == nKnot)
            return 1;
    }
    return 0;
}

// Records that outlived a change of the ring's shape may name knots it no longer has; the
// closing knot of a closed ring is knot 0.
void CKnotEditOperator::GetRingKnots(int nRing, CWordArray& list)
{
    CWordArray found;
    GetSelEndIndex(nRing, found);
    const int n = m_RingArray.GetRingFigureNumber(nRing);
    const int bClosed = IsRingClosed(nRing);
    list.RemoveAll();
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        int k = found[i];
        if (bClosed && k == n)
            k = 0;
        // With 4 figures, a closed ring turns knot 4 into 0 and drops 5, while an open ring keeps
        // 4 as its end knot. Folding can produce a knot already listed, hence the second test.
        if (k <= (bClosed ? n - 1 : n) && !IsSelEnd(k, list))
            list.Add(static_cast<WORD>(k));
    }
    // RoundAngle steps through this list once while it walks the figures, so the numbers must
    // ascend.
    QuitSortIntArray(list);
}

void CKnotEditOperator::GetRingRecords(int nRing, CDWordArray& records)
{
    // The results are positions in slctKnots, not knot or figure numbers.
    records.RemoveAll();
    slctIndex.GetRelativeKeys(nRing, records);
}

void CKnotEditOperator::QuitSortIntArray(CWordArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // After each outer pass, position i holds the smallest of the remaining values. Duplicates
        // stay in the list.
        for (INT_PTR j = i + 1; j < list.GetSize(); ++j) {
            if (list[j] < list[i]) {
                const WORD w = list[i];
                list[i] = list[j];
                list[j] = w;
            }
        }
    }
}

void CKnotEditOperator::ClearSelection()
{
    // The index stores positions in slctKnots, so clearing one without the other would leave it
    // pointing at records that are gone.
    slctKnots.RemoveAll();
    slctIndex.Reset(SELECT_INDEX_GROW);
}

void CKnotEditOperator::EmptySelection()
{
    ClearSelection();
    // The pressed and hovered knots name figures by number too, so they are dropped along with the
    // records.
    pressKnot.kind = KNOT_NONE;
    hoverKnot.kind = KNOT_NONE;
}

int CKnotEditOperator::AddSlctRecord(const tagKNOTPOINT& knot)
{
    const int nIndex = slctKnots.Add(knot);
    // A record that could not be added gets no index entry.
    if (nIndex >= 0)
        slctIndex.AddAnKey(knot.ring, nIndex);
    return nIndex;
}

void CKnotEditOperator::ResetSlctKnots(CDRect& rect, int nFlags)
{
    if (!(nFlags & MK_SHIFT))
        ClearSelection();
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        const int n = m_RingArray.GetRingFigureNumber(r);
        CWordArray list;
        // Read once per ring, before anything is added. Each knot is visited once below, so the
        // list need not be refreshed to keep duplicates out.
        GetSelEndIndex(r, list);
        for (int t = 0; t < n; ++t) {
            const CDPoint p = Fig(r, t).p0;
            if (rect.PtInRect(p) && !IsSelEnd(t, list))
                AddSlctRecord({p, r, t, KNOT_START});
        }
        // The end of a closed ring is its knot 0, which the loop has already handled.
        if (n == 0 || IsRingClosed(r))
            continue;
        const CDPoint end = Fig(r, n - 1).p3;
        if (rect.PtInRect(end) && !IsSelEnd(n, list))
            AddSlctRecord({end, r, n - 1, KNOT_END});
    }
}

void CKnotEditOperator::ResetSlctKnots(tagKNOTPOINT knot, int nFlags)
{
    // Relies on the numeric order of the kinds: whatever lies above KNOT_END neither selects nor
    // triggers a command.
    if (knot.kind > KNOT_END)
        return;
    if (currOperatorID == ID_KNOT_MINUSPT || currOperatorID == ID_KNOT_EXTEND || currOperatorID == ID_KNOT_CUT) {
        if (currOperatorID == ID_KNOT_MINUSPT)
            DoMinusPt(knot);
        else if (currOperatorID == ID_KNOT_EXTEND)
            DoExtendPt(knot);
        else
            DoCutPt(knot);
        // The command may have renumbered the figures, so old records are dropped. Clearing the
        // operator makes it work for one click only; the next click selects again.
        EmptySelection();
        currOperatorID = 0;
        return;
    }
    if (knot.kind == KNOT_SEGMENT) {
        // A segment is selected alone, even with Shift held.
        ClearSelection();
        AddSlctRecord(knot);
        return;
    }
    if (!(nFlags & MK_SHIFT))
        ClearSelection();
    CWordArray list;
    GetSelEndIndex(knot.ring, list);
    // With Shift, clicking a knot that is already selected leaves it selected; it does not toggle.
    if (!IsSelEnd(KnotNumberOf(knot), list))
        AddSlctRecord(knot);
}

void CKnotEditOperator::ReplaceRings(CRingArray& rings)
{
    // The undo step is taken before the rings are emptied. The argument must not be m_RingArray
    // itself, which is cleared before being refilled from it.
    AddUndo();
    m_RingArray.RemoveAll();
    m_RingArray.Add(rings);
}

void CKnotEditOperator::SendRefresh(WPARAM wKind)
{
    // SendMessage returns only after the view has handled the message, so rings and selection must
    // be consistent before this call.
    if (m_pView != nullptr)
        m_pView->SendMessage(VM_REFRESH, wKind, 0);
}

void CKnotEditOperator::SetDocModified()
{
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag(1);
}

void CKnotEditOperator::OnUndoStep()
{
    // The restored outlines may have other rings and figures than the records name.
    EmptySelection();
    SendRefresh(1);
}

void CKnotEditOperator::EndOperator(int)
{
    // The argument is ignored: the rings are committed whatever its value.
    CommitRings();
}

// The engraving path editor's operations.
void CKnotEditOperator::SelectPath() {}
void CKnotEditOperator::DefineStart() {}
void CKnotEditOperator::Reverse() {}
void CKnotEditOperator::SplitPath(double) {}
void CKnotEditOperator::SortPath() {}
void CKnotEditOperator::SavePath() {}

int CKnotEditOperator::CanbeSlctPath()
{
    // Answers 0 to match the empty path operations above, as do the queries that follow.
    return 0;
}

int CKnotEditOperator::CanbeDefineStart()
{
    return 0;
}

int CKnotEditOperator::CanbeGravePathEdit()
{
    return 0;
}

int CKnotEditOperator::CanbeSave()
{
    return 0;
}

// Each command asks for its values with its dialog, starting from the values used last;
// 0 when the user cancelled.
int CKnotEditOperator::AskAlignPara()
{
    CDlgKnotAlign dialog(m_pView);
    dialog.m_nDirection = m_nAlignDirect;
    if (dialog.DoModal() != IDOK)
        return 0;
    // Stored only after OK, so cancelling keeps the earlier value. Align asks before it calls
    // AddUndo, so a cancelled command leaves no undo step.
    m_nAlignDirect = dialog.m_nDirection;
    return 1;
}

int CKnotEditOperator::AskRoundPara()
{
    CDlgKnotRAngle dialog(m_pView);
    dialog.m_nMode = m_nRoundMode;
    dialog.m_dAbsRadius = m_dRoundRadius;
    dialog.m_dRelRadius = m_dRoundPercent;
    dialog.m_dMaxError = m_dRoundError;
    if (dialog.DoModal() != IDOK)
        return 0;
    // All three measures are kept whichever mode was chosen, so switching modes later brings back
    // each one's last value.
    m_nRoundMode = dialog.m_nMode;
    m_dRoundRadius = dialog.m_dAbsRadius;
    m_dRoundPercent = dialog.m_dRelRadius;
    m_dRoundError = dialog.m_dMaxError;
    return 1;
}

int CKnotEditOperator::AskReducePara()
{
    CDlgSmoothReduce dialog(m_pView);
    dialog.m_dMaxError = m_dReduceError;
    if (dialog.DoModal() != IDOK)
        return 0;
    m_dReduceError = dialog.m_dMaxError;
    return 1;
}

int CKnotEditOperator::AskSmoothPara()
{
    CDlgAutoSmooth dialog(m_pView);
    dialog.m_dError = m_dSmoothError;
    dialog.m_dAngle = m_dSmoothAngle;
    if (dialog.DoModal() != IDOK)
        return 0;
    // AutoSmooth passes both values on to the fitting of each ring that has a selected record.
    m_dSmoothError = dialog.m_dError;
    m_dSmoothAngle = dialog.m_dAngle;
    return 1;
}
