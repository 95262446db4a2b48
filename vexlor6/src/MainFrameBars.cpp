// The main window's commands and answers that go through its text and graph bars: the
// graph parameter command, the even-spacing switch, the gap-cutting editor's commands with
// the open-ring bar's width, and the floating of the editing bars.
#include "MainFrame.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <panelkit/DlgGraphPara.h>
#include <panelkit/KnotEditOperator.h>
#include <panelkit/OpenRingEditOperator.h>

namespace {

// Graph kinds whose parameters the detail dialog cannot change.
int HasDetail(int nKind)
{
    return nKind != -1 && nKind != 1 && nKind != 8 && nKind != 11 && nKind != 12;
}

// The gap-cutting editor's modes of the commands that choose one; 0 for the others.
UINT OpenRingMode(UINT nID)
{
    switch (nID) {
    case ID_RING_HRECT:
        return 1;
    case ID_RING_VRECT:
        return 2;
    case ID_RING_SLANTRECT:
        return 3;
    case ID_RING_SELECT:
        return 4;
    default:
        return 0;
    }
}

} // namespace

void CMainFrame::OnGraphParam()
{
    if (HasDetail(m_wndGraphBar.m_GraphPara.nType))
        RunGraphDetail(m_wndGraphBar.m_GraphPara, this);
}

void CMainFrame::OnUpdateGraphParam(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveDesignView() != nullptr && HasDetail(m_wndGraphBar.m_GraphPara.nType));
}

void CMainFrame::OnForbidRule()
{
    m_wndArrangeBar.m_nEvenSpace = m_wndArrangeBar.m_nEvenSpace ? 0 : 1;
    m_wndArrangeBar.m_StringInput.nReserved = m_wndArrangeBar.m_nEvenSpace;
    SendMessage(MM_ARRANGE, ARRANGE_FORBID, m_wndArrangeBar.m_nEvenSpace);
}

void CMainFrame::OnUpdateForbidRule(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndArrangeBar.m_nEvenSpace == 1);
}

// Under node-edit kind 2 the current tool of id 32851 is the gap-cutting editor.
COpenRingEditOperator* CMainFrame::GetOpenRingEditor() const
{
    if (m_nCurToolID != ID_MODE_KNOTEDIT || m_nNodeEditKind != 2 || m_pOperator == nullptr)
        return nullptr;
    return static_cast<COpenRingEditOperator*>(m_pOperator);
}

BOOL CMainFrame::OnOpenRingCommand(UINT nID)
{
    COpenRingEditOperator* pTool = GetOpenRingEditor();
    if (pTool == nullptr)
        return FALSE;
    const double dWidth = m_wndOpenRingBar.GetSplitDist();
    switch (nID) {
    case ID_RING_WIDTH:
        pTool->ResetSplitWidth(dWidth);
        return TRUE;
    case ID_RING_OPEN:
        pTool->OpenRing();
        return TRUE;
    case ID_RING_SELECT:
        pTool->SetCurrOperatorID(OpenRingMode(nID));
        return TRUE;
    default:
        pTool->SetSplitWidth(dWidth);
        pTool->SetCurrOperatorID(OpenRingMode(nID));
        return TRUE;
    }
}

void CMainFrame::OnUpdateOpenRingCommand(CCmdUI* pCmdUI)
{
    COpenRingEditOperator* pTool = GetOpenRingEditor();
    pCmdUI->Enable(pTool != nullptr);
    const UINT nMode = OpenRingMode(pCmdUI->m_nID);
    if (pTool != nullptr && nMode != 0)
        pCmdUI->SetCheck(pTool->GetCurrOperatorID() == nMode);
}

// An editing bar floats at the top-left corner of the frame's client area.
void CMainFrame::FloatAtClientCorner(CControlBar* pBar)
{
    CPoint corner(0, 0);
    ClientToScreen(&corner);
    FloatControlBar(pBar, corner, CBRS_ALIGN_TOP);
    ShowControlBar(pBar, TRUE, FALSE);
}
