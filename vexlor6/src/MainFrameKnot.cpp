// The node-edit commands: passed to the outline editor that is the current tool.
#include "MainFrame.h"

#include "Vexlor6Res.h"

#include <panelkit/KnotEditOperator.h>

namespace {

// One row ties a command id to the editor methods that carry it out and that tell whether it can
// be done. pAction is null for the commands that go through SetSmoothStatus; pTest must be set in
// each row, since OnUpdateKnotCommand calls it without a check.
struct KnotCommand {
    UINT nID;
    void (CKnotEditOperator::*pAction)();
    int (CKnotEditOperator::*pTest)();
};

// ID_KNOT_TOCURVE, ID_KNOT_HVLINE and ID_KNOT_ROUND share the test CanbeCurve. Ids handled ahead
// of the lookup, such as ID_PATH_SPLIT, have no row. A new row takes effect only with its own pair
// of entries in the frame's message map.
const KnotCommand KNOT_COMMANDS[] = {
    {ID_KNOT_ADD, &CKnotEditOperator::AddKnot, &CKnotEditOperator::CanbeAddKnot},
    {ID_KNOT_DELETE, &CKnotEditOperator::DeleteKnot, &CKnotEditOperator::CanbeDeleteKnot},
    {ID_KNOT_JOIN, &CKnotEditOperator::Join, &CKnotEditOperator::CanbeJoin},
    {ID_KNOT_SPLIT, &CKnotEditOperator::Split, &CKnotEditOperator::CanbeSplit},
    {ID_KNOT_JOINLINE, &CKnotEditOperator::JoinByAddLine, &CKnotEditOperator::CanbeJoinByAddLine},
    {ID_KNOT_TOLINE, &CKnotEditOperator::ChangeToLine, &CKnotEditOperator::CanbeLine},
    {ID_KNOT_TOCURVE, &CKnotEditOperator::ChangeToCurve, &CKnotEditOperator::CanbeCurve},
    {ID_KNOT_SMOOTH, nullptr, &CKnotEditOperator::CanbeSmooth},
    {ID_KNOT_SHARP, nullptr, &CKnotEditOperator::CanbeSharp},
    {ID_KNOT_SYMMETRY, nullptr, &CKnotEditOperator::CanbeSymmetry},
    {ID_KNOT_HVLINE, &CKnotEditOperator::ChangeToHVLine, &CKnotEditOperator::CanbeCurve},
    {ID_KNOT_AUTOCLOSE, &CKnotEditOperator::AutoClose, &CKnotEditOperator::CanbeAutoClose},
    {ID_KNOT_EXTEND, &CKnotEditOperator::Extend, &CKnotEditOperator::CanbeExtend},
    {ID_KNOT_CUT, &CKnotEditOperator::Cut, &CKnotEditOperator::CanbeCut},
    {ID_KNOT_AUTODELETE, &CKnotEditOperator::AutoDelete, &CKnotEditOperator::CanbeAutoDelete},
    {ID_KNOT_SUBPATH, &CKnotEditOperator::GetSubPath, &CKnotEditOperator::CanbeGetSubPath},
    {ID_KNOT_ZOOM, &CKnotEditOperator::Zoom, &CKnotEditOperator::CanbeZoom},
    {ID_KNOT_ROTATE, &CKnotEditOperator::Rotate, &CKnotEditOperator::CanbeRotate},
    {ID_KNOT_ALIGN, &CKnotEditOperator::Align, &CKnotEditOperator::CanbeAlign},
    {ID_KNOT_ROUND, &CKnotEditOperator::RoundAngle, &CKnotEditOperator::CanbeCurve},
    {ID_KNOT_ACUTE, &CKnotEditOperator::AcuteAngle, &CKnotEditOperator::CanbeLine},
    {ID_KNOT_MINUSPT, &CKnotEditOperator::MinusPt, &CKnotEditOperator::CanbeMinusPt},
    {ID_KNOT_AUTOSMOOTH, &CKnotEditOperator::AutoSmooth, &CKnotEditOperator::CanbeAutoSmooth},
    {ID_PATH_SELECT, &CKnotEditOperator::SelectPath, &CKnotEditOperator::CanbeSlctPath},
    {ID_PATH_START, &CKnotEditOperator::DefineStart, &CKnotEditOperator::CanbeDefineStart},
    {ID_PATH_REVERSE, &CKnotEditOperator::Reverse, &CKnotEditOperator::CanbeGravePathEdit},
    {ID_PATH_SORT, &CKnotEditOperator::SortPath, &CKnotEditOperator::CanbeGravePathEdit},
    {ID_PATH_SAVE, &CKnotEditOperator::SavePath, &CKnotEditOperator::CanbeSave},
};

const KnotCommand* FindKnotCommand(UINT nID)
{
    for (const KnotCommand& command : KNOT_COMMANDS) {
        if (command.nID == nID)
            return &command;
    }
    return nullptr;
}

// The knot kind a smoothing command sets; -1 for the other commands.
int SmoothStatusOf(UINT nID)
{
    // An id whose row has a null pAction must have a case here, or OnKnotCommand would call
    // through the null pointer.
    switch (nID) {
    case ID_KNOT_SHARP:
        return 0;
    case ID_KNOT_SMOOTH:
        return 1;
    case ID_KNOT_SYMMETRY:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// Under node-edit kinds 0 and 1 the current tool of id 32851 is the node editor or the
// engraving-path editor built on it; kind 2 holds the gap-cutting editor.
CKnotEditOperator* CMainFrame::GetKnotEditor() const
{
    // The cast is unchecked, so these tests are what make it valid. GetOpenRingEditor asks for
    // kind 2 where this turns it down, so at most one of the two gives an editor.
    if (m_nCurToolID != ID_MODE_KNOTEDIT || m_nNodeEditKind == 2 || m_pOperator == nullptr)
        return nullptr;
    return static_cast<CKnotEditOperator*>(m_pOperator);
}

// FALSE lets the framework offer the command to other handlers, TRUE ends its routing.
BOOL CMainFrame::OnKnotCommand(UINT nID)
{
    CKnotEditOperator* pTool = GetKnotEditor();
    if (pTool == nullptr)
        return FALSE;
    // The tool learns the id before the branches below, whichever of them then carries the command
    // out.
    pTool->SetCurrOperatorID(static_cast<int>(nID));
    if (nID == ID_KNOT_FREEHAND || nID == ID_KNOT_SELECTDRAW) {
        pTool->ChangeDrawStatus(nID == ID_KNOT_FREEHAND ? 1 : 0);
        return TRUE;
    }
    if (nID == ID_PATH_SPLIT) {
        pTool->SplitPath(m_wndPathEditBar.GetSplitDist());
        return TRUE;
    }
    const KnotCommand* pCommand = FindKnotCommand(nID);
    if (pCommand == nullptr)
        return FALSE;
    // Tested ahead of the action because the three smoothing rows have no pAction.
    if (SmoothStatusOf(nID) >= 0)
        pTool->SetSmoothStatus(SmoothStatusOf(nID));
    else
        (pTool->*pCommand->pAction)();
    return TRUE;
}

void CMainFrame::OnUpdateKnotCommand(CCmdUI* pCmdUI)
{
    CKnotEditOperator* pTool = GetKnotEditor();
    if (pTool == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pCmdUI->m_nID == ID_KNOT_FREEHAND || pCmdUI->m_nID == ID_KNOT_SELECTDRAW) {
        pCmdUI->Enable(TRUE);
        // The two commands act as a pair: with a draw status of 1 the comparison is true for
        // ID_KNOT_FREEHAND and false for ID_KNOT_SELECTDRAW, with 0 the other way round.
        pCmdUI->SetCheck((pTool->GetDrawStatus() != 0) == (pCmdUI->m_nID == ID_KNOT_FREEHAND));
        return;
    }
    if (pCmdUI->m_nID == ID_PATH_SPLIT) {
        pCmdUI->Enable(pTool->CanbeSplit());
        return;
    }
    const KnotCommand* pCommand = FindKnotCommand(pCmdUI->m_nID);
    // The null test comes first, so an id without a row is greyed and no test is called for it.
    pCmdUI->Enable(pCommand != nullptr && (pTool->*pCommand->pTest)() != 0);
}
