// Grouping, the selection turned into plain graphs (all outlines in one, or one per outline),
// placing by numbers, and the dialog transforms: move, scale, rotate, mirror and skew, sent to the
// view as a matrix or handed to the main window as an interactive tool.
#include "Vexlor6View.h"

#include "Angles.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <geomath/Matric.h>
#include <geomstore/RingArray.h>
#include <panelkit/MirrorRotateOperators.h>
#include <panelkit/PlaceDialogs.h>
#include <panelkit/TransformDialogs.h>
#include <panelkit/ViewMessages.h>

#include <cmath>

namespace {


// Carries out the menu commands that regroup, combine, break, place or transform the selected
// elements. Grouping, combining, breaking and placing by numbers change the pool directly inside
// one undo step. The dialog transforms change nothing themselves: they build a matrix and send it
// to the view, or install a tool when the dialog gives no fixed angle. Scale, rotate, mirror and
// skew take their centre from the box of the first selected element, while a move is asked for
// with the box of the whole selection.
CDPoint Centre(const CDRect& rect)
{
    return CDPoint((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

// A rectangle without extent along an axis cannot be brought to a size there.
double SizeFactor(double dNew, double dOld)
{
    return dOld != 0.0 ? dNew / dOld : 1.0;
}

} // namespace

// The matrix travels as the address of a caller's local variable. That works because SendMessage
// returns only after the handler has run; a posted message would arrive when the matrix is gone.
void CVexlor6View::SendTransform(int bCopy, CMatric& matrix)
{
    SendMessage(VM_TRANSFORM, static_cast<WPARAM>(bCopy), reinterpret_cast<LPARAM>(&matrix));
}

// Grouping changes only the elements' records; each record of the page is kept in the undo step.
void CVexlor6View::OnGroup()
{
    if (Pool().GetSelEleNumbers() < 2)
        return;
    const int nBefore = StartUndoStep();
    // Taken before CombineSelEle runs, while the records still show the elements ungrouped;
    // EndPlacesStep needs that earlier state.
    const PagePlaces places = RecordPagePlaces(m_nCurrPage);
    Pool().CombineSelEle();
    EndPlacesStep(nBefore, places);
}

void CVexlor6View::OnUngroup()
{
    CItemPool& pool = Pool();
    // Leaves before a step is opened, so a selection with nothing to split starts no undo step.
    if (!SelectionIsGrouped())
        return;
    // The ids are copied first, so the loop does not depend on what SplitEle does to the
    // selection.
    CWordArray ids;
    GetSelectedIDs(ids);
    const int nBefore = StartUndoStep();
    const PagePlaces places = RecordPagePlaces(m_nCurrPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        pool.SplitEle(ids[i]);
    EndPlacesStep(nBefore, places);
}

void CVexlor6View::OnUpdateGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Pool().GetSelEleNumbers() > 1);
}

// One element that can be split is enough: with two plain elements and one group selected the
// answer is 1. An empty selection gives 0.
int CVexlor6View::SelectionIsGrouped()
{
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        if (pool.CanBeSplit(pool.GetSelEleID(i)))
            return 1;
    }
    return 0;
}

void CVexlor6View::OnUpdateUngroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectionIsGrouped());
}

// Collects the outlines of the selected elements into one ring array and adds that as a single
// graph. The sources are removed only afterwards, in the same undo step, because their outlines
// are read from the pool.
void CVexlor6View::OnCombineToGraph()
{
    CItemPool& pool = Pool();
    CWordArray ids;
    pool.GetRealSelEleArray(ids);
    const int nBefore = StartUndoStep();
    CRingArray all;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, ids[i]);
        all.Add(rings);
    }
    // With no ids gathered there are no outlines, and a graph without any would be added.
    if (ids.GetSize() > 0)
        AddRecordedGraph(all, nullptr);
    pool.RemoveAllSlct();
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnUpdateCombineToGraph(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Pool().GetSelEleNumbers() > 1);
}

// A text is first turned into graphs by the conversion command; breaking comes after that.
void CVexlor6View::OnBreakToGraphs()
{
    CItemPool& pool = Pool();
    CWordArray ids;
    pool.GetRealSelEleArray(ids);
    // One text anywhere in the selection diverts the whole command: the conversion is sent and
    // this call ends with nothing broken, not even the plain graphs selected beside the text.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (pool.GetRelTextSet(ids[i]) != nullptr) {
            SendMessage(WM_COMMAND, ID_TEXT_TOGRAPH);
            return;
        }
    }
    // Every ring's graph comes in before the elements go, so all their ids are needed at once.
    long long nRings = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, ids[i]);
        nRings += rings.GetRingNumbers();
    }
    // Two elements with 3 and 2 rings ask for 5 ids. On refusal the command ends before a step is
    // open or a graph added, so it cannot stop halfway.
    if (!pool.ReserveEleIDs(nRings))
        return;
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, ids[i]);
        AddGraphPerRing(rings);
    }
    pool.RemoveAllSlct();
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnUpdateHasSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CVexlor6View::OnDefByNumber()
{
    CItemPool& pool = Pool();
    if (!HasSelection())
        return;
    const int nID = pool.GetSelEleID(0);
    const CDRect rect = pool.GetEleRectOut(nID);
    CDPoint corner(rect.left, rect.top);
    PPtoUP(corner);
    CDlgDefbyNumber dialog(this);
    dialog.m_dLeft = corner.x;
    dialog.m_dTop = corner.y;
    dialog.m_dWidth = rect.right - rect.left;
    dialog.m_dHeight = rect.bottom - rect.top;
    if (dialog.DoModal() != IDOK)
        return;
    // The stretch is about the left top corner, which therefore stays put, and the offset measured
    // from it still holds afterwards. An element at 10, 20 of size 40 by 30, given width 80 and a
    // target of 15, 20, is stretched by 2 and 1, then moved by 5, 0.
    const CDPoint fixed(rect.left, rect.top);
    const double sx = SizeFactor(dialog.m_dWidth, rect.right - rect.left);
    const double sy = SizeFactor(dialog.m_dHeight, rect.bottom - rect.top);
    CDPoint target(dialog.m_dLeft, dialog.m_dTop);
    UPtoPP(target);
    const CDPoint offset(target.x - fixed.x, target.y - fixed.y);
    const int nBefore = StartUndoStep();
    // The stretch comes before the move because its fixed point is the old corner. After the move
    // that point would no longer be the element's corner, and stretching about it would shift the
    // element again.
    Undo().AddStretchUndo(nID, fixed, sx, sy);
    pool.StretchEle(nID, fixed, sx, sy);
    MoveRecorded(nID, offset);
    EndUndoStep(nBefore);
    Refresh(1);
}

void CVexlor6View::OnTransMove()
{
    CDPoint offset;
    if (!AskMoveOffset(Pool().GetAllSlctRectOut(), offset))
        return;
    CMatric matrix = GetOffsetMatric(offset);
    SendTransform(0, matrix);
}

void CVexlor6View::OnTransScale()
{
    if (!HasSelection())
        return;
    const CDRect rect = Pool().GetEleRectOut(Pool().GetSelEleID(0));
    CDlg2DEnlarge dialog(this);
    dialog.m_dOldWidth = dialog.m_dWidth = rect.right - rect.left;
    dialog.m_dOldHeight = dialog.m_dHeight = rect.bottom - rect.top;
    dialog.m_dHRatio = dialog.m_dVRatio = 1.0;
    if (dialog.DoModal() != IDOK)
        return;
    // The matrix is built from the ratios alone, 1.0 keeping a size and 2.0 doubling it; the
    // dialog's widths and heights are not read back.
    CMatric matrix = GetStretchMatric(Centre(rect), dialog.m_dHRatio, dialog.m_dVRatio);
    SendTransform(dialog.m_nKeepSource, matrix);
}

void CVexlor6View::OnTransRotate()
{
    if (!HasSelection())
        return;
    const int nID = Pool().GetSelEleID(0);
    const CDRect rect = Pool().GetEleRectOut(nID);
    CDlg2DRotate dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_nMode == ROTATE_FIXED_ANGLE) {
        CMatric matrix = GetRotateMatric(Centre(rect), Radians(dialog.m_dAngle));
        SendTransform(dialog.m_nKeepSource, matrix);
        return;
    }
    // Without a fixed angle the turning is left to a tool, which gets the outlines of the first
    // selected element to start with.
    CRingArray rings;
    Pool().GetRealPureGraphRing(rings, nID);
    auto* pTool = new CRotateOperator(this, GetDocument(), ID_TOOL_LINE);
    pTool->SetCopyStatus(dialog.m_nKeepSource);
    pTool->SetInitRing(rings);
    InstallTool(ID_TOOL_LINE, pTool);
}

void CVexlor6View::OnTransMirror()
{
    if (!HasSelection())
        return;
    CDRect rect = Pool().GetEleRectOut(Pool().GetSelEleID(0));
    CDlg2DMirror dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_nMode == MIRROR_FIXED_ANGLE) {
        const CDPoint centre = Centre(rect);
        const double dAngle = Radians(dialog.m_dAngle);
        // The axis is given as two points, so the distance of 10 only has to differ from zero. At
        // 0 degrees the axis is level, at 90 degrees it runs straight along y.
        const CDPoint second(centre.x + 10.0 * std::cos(dAngle), centre.y + 10.0 * std::sin(dAngle));
        CMatric matrix = GetMirrorMatric(centre, second);
        SendTransform(dialog.m_nKeepSource, matrix);
        return;
    }
    auto* pTool = new CMirrorOperator(this, GetDocument(), ID_TOOL_LINE);
    pTool->SetCopyStatus(dialog.m_nKeepSource);
    pTool->SetRectOut(rect);
    pTool->SetMirrorStatus(dialog.m_nMode);
    InstallTool(ID_TOOL_LINE, pTool);
}

void CVexlor6View::OnTransSkew()
{
    // The dialog opens even without a selection; the empty rectangle then puts the centre of the
    // skew at 0, 0.
    const CDRect rect = HasSelection() ? Pool().GetEleRectOut(Pool().GetSelEleID(0)) : CDRect(0.0, 0.0, 0.0, 0.0);
    CDlg2DSlop dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The tangent turns an angle into a shift per unit of length: 45 degrees gives 1. A direction
    // switched off gives 0, whatever angle its box holds.
    const double kx = dialog.m_nHorzOn ? std::tan(Radians(dialog.m_dHorzAngle)) : 0.0;
    const double ky = dialog.m_nVertOn ? std::tan(Radians(dialog.m_dVertAngle)) : 0.0;
    CMatric matrix = GetKrewmatric(Centre(rect), kx, ky);
    SendTransform(dialog.m_nKeepSource, matrix);
}

void CVexlor6View::OnUpdateSelectMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(EditMode() == EDITMODE_SELECT && HasSelection());
}
