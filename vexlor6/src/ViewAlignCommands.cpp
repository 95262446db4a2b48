// The selected elements arranged against the first of them or against the page: edges and
// centres aligned, sizes made equal, elements centred and spaced evenly; closed outlines welded,
// intersected and subtracted; and the three split tools started with their patterns.
#include "Vexlor6View.h"

#include "Angles.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <panelkit/SplitCopyDialogs.h>
#include <panelkit/SplitOperators.h>

#include <cmath>
#include <vector>

namespace {


// Commands that change elements read the selection from the item pool by index, work out an offset
// or a stretch factor from the elements' outer rectangles, and apply it between StartUndoStep and
// EndUndoStep, followed by Refresh. Aligning and same-size take index 0 as the fixed reference, so
// their loops begin at 1; page centring and spacing take in the whole selection. The split
// commands change no element here: they copy dialog values into an operator and hand it to
// InstallTool. The update handlers enable the commands by what is selected.
CDRect Normalised(const CDRect& rect)
{
    // Swapped edges come out in order: left 30 and right 10 give left 10 and right 30. SameSize
    // needs this, since it holds the left and top corner fixed.
    return CDRect(std::fmin(rect.left, rect.right), std::fmin(rect.top, rect.bottom),
                  std::fmax(rect.left, rect.right), std::fmax(rect.top, rect.bottom));
}

double Width(const CDRect& rect)
{
    return std::fabs(rect.right - rect.left);
}

double Height(const CDRect& rect)
{
    return std::fabs(rect.bottom - rect.top);
}

// An element without extent along an axis keeps its size there: no factor makes it as wide
// or as tall as the reference.
double SameSizeFactor(double dReference, double dSize)
{
    // A reference 50 wide and an element 20 wide give 2.5. The test also keeps a zero size out of
    // the division.
    return dSize > 0.0 ? dReference / dSize : 1.0;
}

// The edge along the spacing axis, and the extent along it.
double LowEdge(const CDRect& rect, int bHorizontal)
{
    return bHorizontal ? rect.left : rect.top;
}

// Signed, unlike Width and Height, so that the low edge plus the extent gives exactly the high
// edge.
double Extent(const CDRect& rect, int bHorizontal)
{
    return bHorizontal ? rect.right - rect.left : rect.bottom - rect.top;
}

double HighEdge(const CDRect& rect, int bHorizontal)
{
    return bHorizontal ? rect.right : rect.bottom;
}

} // namespace

// Offsets are reference minus element: a reference left of 10 and an element left of 25 give -15
// on x. An id without a case yields no movement.
CDPoint CVexlor6View::GetAlignOffset(UINT nID, const CDRect& reference, const CDRect& rect)
{
    const double dCentreX = (reference.left + reference.right) / 2.0 - (rect.left + rect.right) / 2.0;
    const double dCentreY = (reference.top + reference.bottom) / 2.0 - (rect.top + rect.bottom) / 2.0;
    switch (nID) {
    case ID_ALIGN_LEFT:
        return CDPoint(reference.left - rect.left, 0.0);
    case ID_ALIGN_RIGHT:
        return CDPoint(reference.right - rect.right, 0.0);
    // The centres are brought onto a common vertical line, so the movement is along x;
    // ID_ALIGN_HCENTRE is the counterpart along y.
    case ID_ALIGN_VCENTRE:
        return CDPoint(dCentreX, 0.0);
    case ID_ALIGN_TOP:
        return CDPoint(0.0, reference.top - rect.top);
    case ID_ALIGN_BOTTOM:
        return CDPoint(0.0, reference.bottom - rect.bottom);
    case ID_ALIGN_HCENTRE:
        return CDPoint(0.0, dCentreY);
    case ID_ALIGN_CENTRE:
        return CDPoint(dCentreX, dCentreY);
    default:
        return CDPoint(0.0, 0.0);
    }
}

// Runs inside the undo step that OnAlignCommand has opened. The axis not asked for keeps a factor
// of 1.
void CVexlor6View::SameSize(UINT nID, const CDRect& reference)
{
    CItemPool& pool = Pool();
    const int bWidth = nID == ID_SAMESIZE_WIDTH || nID == ID_SAMESIZE_ALL;
    const int bHeight = nID == ID_SAMESIZE_HEIGHT || nID == ID_SAMESIZE_ALL;
    for (int i = 1; i < pool.GetSelEleNumbers(); i++) {
        const int nElement = pool.GetSelEleID(i);
        const CDRect rect = Normalised(pool.GetEleRectOut(nElement));
        const CDPoint fixed(rect.left, rect.top);
        const double sx = bWidth ? SameSizeFactor(Width(reference), Width(rect)) : 1.0;
        const double sy = bHeight ? SameSizeFactor(Height(reference), Height(rect)) : 1.0;
        // The undo record and the stretch take the same fixed point and factors; they must stay in
        // step, or undoing would not match what was done.
        Undo().AddStretchUndo(nElement, fixed, sx, sy);
        pool.StretchEle(nElement, fixed, sx, sy);
    }
}

void CVexlor6View::AlignCircleCentres()
{
    CItemPool& pool = Pool();
    CDPoint target;
    // Without a centre for the first element there is no target, and nothing moves. Later elements
    // without one are skipped singly.
    if (!pool.GetRadiusCenter(pool.GetSelEleID(0), target))
        return;
    for (int i = 1; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        CDPoint centre;
        if (!pool.GetRadiusCenter(nID, centre))
            continue;
        MoveRecorded(nID, CDPoint(target.x - centre.x, target.y - centre.y));
    }
}

BOOL CVexlor6View::OnAlignCommand(UINT nID)
{
    CItemPool& pool = Pool();
    // Checked before the undo step is opened, so a selection without a second element leaves no
    // step behind.
    if (pool.GetSelEleNumbers() < 2)
        return FALSE;
    const CDRect reference = pool.GetEleRectOut(pool.GetSelEleID(0));
    const int nBefore = StartUndoStep();
    if (nID == ID_SAMESIZE_WIDTH || nID == ID_SAMESIZE_HEIGHT || nID == ID_SAMESIZE_ALL) {
        SameSize(nID, reference);
    } else if (nID == ID_ALIGN_CIRCLE) {
        AlignCircleCentres();
    } else {
        for (int i = 1; i < pool.GetSelEleNumbers(); i++) {
            const int nElement = pool.GetSelEleID(i);
            MoveRecorded(nElement, GetAlignOffset(nID, reference, pool.GetEleRectOut(nElement)));
        }
    }
    EndUndoStep(nBefore);
    Refresh(1);
    return TRUE;
}

// Each element is centred by itself: the selection is not kept together.
void CVexlor6View::CentreOnPage(int bHorizontal)
{
    CItemPool& pool = Pool();
    CDRect page;
    GetDocument()->GetPageRect(&page);
    const int nBefore = StartUndoStep();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        const CDRect rect = pool.GetEleRectOut(nID);
        // Half the difference of the edge sums is the distance between the centres: a page from 0
        // to 200 and an element from 20 to 60 give (200 - 80) / 2 = 60, which puts the element at
        // 80 to 120.
        MoveRecorded(nID, bHorizontal ? CDPoint((page.left + page.right - rect.left - rect.right) / 2.0, 0.0)
                                       : CDPoint(0.0, (page.top + page.bottom - rect.top - rect.bottom) / 2.0));
    }
    EndUndoStep(nBefore);
    Refresh(1);
}

void CVexlor6View::OnCenterHorz()
{
    CentreOnPage(1);
}

void CVexlor6View::OnCenterVert()
{
    CentreOnPage(0);
}

// The first and the last element by their low edges stay; the ones between are spread so that
// the gaps between neighbours are equal.
void CVexlor6View::SpaceEvenly(int bHorizontal)
{
    CItemPool& pool = Pool();
    const int nCount = pool.GetSelEleNumbers();
    // A single element would make the divisor nCount - 1 zero below.
    if (nCount <= 1)
        return;
    struct Slot {
        int nID;
        CDRect rect;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < nCount; i++) {
        const int nID = pool.GetSelEleID(i);
        slots.push_back({nID, pool.GetEleRectOut(nID)});
    }
    // Sorted by low edge, so the order in which the elements were selected has no influence on the
    // spacing.
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t j = i + 1; j < slots.size(); ++j) {
            if (LowEdge(slots[j].rect, bHorizontal) < LowEdge(slots[i].rect, bHorizontal))
                std::swap(slots[i], slots[j]);
        }
    }
    double dTotal = 0.0;
    for (const Slot& slot : slots)
        dTotal += Extent(slot.rect, bHorizontal);
    const double dSpan = HighEdge(slots.back().rect, bHorizontal) - LowEdge(slots.front().rect, bHorizontal);
    // Extents 10, 20 and 10 over a span of 100 leave 60 for two gaps, 30 each, with low edges at
    // 0, 40 and 90. When the extents add up to more than the span, the gap is negative and
    // neighbours overlap evenly.
    const double dGap = (dSpan - dTotal) / (nCount - 1);
    const int nBefore = StartUndoStep();
    double dEdge = LowEdge(slots[0].rect, bHorizontal);
    for (const Slot& slot : slots) {
        // Measured from the rectangle stored before any movement, so earlier moves do not affect
        // it.
        const double dShift = dEdge - LowEdge(slot.rect, bHorizontal);
        MoveRecorded(slot.nID, bHorizontal ? CDPoint(dShift, 0.0) : CDPoint(0.0, dShift));
        dEdge += Extent(slot.rect, bHorizontal) + dGap;
    }
    EndUndoStep(nBefore);
    Refresh(1);
}

void CVexlor6View::OnSpaceHorz()
{
    SpaceEvenly(1);
}

void CVexlor6View::OnSpaceVert()
{
    SpaceEvenly(0);
}

BOOL CVexlor6View::OnCombine(UINT nID)
{
    CItemPool& pool = Pool();
    const int nBefore = StartUndoStep();
    // Union has its own pool call; the others share one, told apart by 0 for intersection, 1 for
    // exclusive or and 2 for any other id.
    if (nID == ID_BOOL_UNION)
        pool.CombineSelEles(m_nCurrPage);
    else
        pool.CombEles(m_nCurrPage, nID == ID_BOOL_INTERSECT ? 0 : nID == ID_BOOL_XOR ? 1 : 2);
    EndUndoStep(nBefore);
    Refresh(2);
    // The elements combined have left the selection; the bars and the status bar learn so.
    ResetParas(GetDocument());
    return TRUE;
}

void CVexlor6View::StartSplitTool(UINT nTool, CSplitOperator* pTool)
{
    // The selection's bounds are stored before InstallTool receives the operator.
    pTool->slctRect = Pool().GetAllSlctRectOut();
    InstallTool(nTool, pTool);
}

void CVexlor6View::OnSplitByLines()
{
    if (!HasSelection())
        return;
    // The operator is created only after OK, so cancelling leaves the current tool in place and
    // nothing to release.
    CDlgSplitPal dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pTool = new CPalSplitOperator(this, GetDocument(), ID_TOOL_LINE);
    pTool->angle = Radians(dialog.m_dAngle);
    pTool->interval1 = dialog.m_dInterval1;
    pTool->interval2 = dialog.m_dInterval2;
    StartSplitTool(ID_TOOL_LINE, pTool);
}

void CVexlor6View::OnSplitByRays()
{
    if (!HasSelection())
        return;
    CDlgSplitRay dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pTool = new CRaySplitOperator(this, GetDocument(), ID_TOOL_ARC);
    // All three angles are converted by Radians, whereas the distances of the line and ring
    // patterns are passed on as entered.
    pTool->startAngle = Radians(dialog.m_dStartAngle);
    pTool->intervalAngle1 = Radians(dialog.m_dAngle1);
    pTool->intervalAngle2 = Radians(dialog.m_dAngle2);
    StartSplitTool(ID_TOOL_ARC, pTool);
}

void CVexlor6View::OnSplitByRings()
{
    if (!HasSelection())
        return;
    CDlgSplitRing dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pTool = new CRingSplitOperator(this, GetDocument(), ID_TOOL_ELLIPSE);
    pTool->startRadius = dialog.m_dStartRadius;
    pTool->interval1 = dialog.m_dInterval1;
    pTool->interval2 = dialog.m_dInterval2;
    pTool->evenCount = dialog.m_nEvenCount;
    StartSplitTool(ID_TOOL_ELLIPSE, pTool);
}

void CVexlor6View::OnUpdateAlign(CCmdUI* pCmdUI)
{
    // Centring on the page works with one element; the other commands need a second.
    const int nNeeded = pCmdUI->m_nID == ID_ALIGN_PAGEVERT || pCmdUI->m_nID == ID_ALIGN_PAGEHORZ ? 1 : 2;
    pCmdUI->Enable(Pool().GetSelEleNumbers() >= nNeeded);
}

void CVexlor6View::OnUpdateCombine(CCmdUI* pCmdUI)
{
    const int nCount = Pool().GetSelEleNumbers();
    // Union accepts two or more elements, the other operations exactly two. OnCombine does not
    // count them itself, so the limit is kept here.
    pCmdUI->Enable(pCmdUI->m_nID == ID_BOOL_UNION ? nCount > 1 : nCount == 2);
}

void CVexlor6View::OnUpdateSplit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}
