#include "MainFrame.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <panelkit/Operator.h>
#include <panelkit/ShowView.h>
#include <panelkit/ViewMessages.h>
#include <panelkit/ZoomOperators.h>

namespace {

// Whether the tool's window still exists, so that ending it may draw there.
BOOL ToolViewAlive(COperator* pTool)
{
    CShowView* pView = pTool->GetView();
    return pView != nullptr && ::IsWindow(pView->m_hWnd);
}

} // namespace

void CMainFrame::EndOperator()
{
    if (m_pOperator == nullptr)
        return;
    COperator* pTool = m_pOperator;
    m_pOperator = nullptr;
    if (ToolViewAlive(pTool))
        pTool->EndOperator(1);
    delete pTool;
    m_nEditMode = EDITMODE_SELECT;
    m_nCurToolID = 0;
}

void CMainFrame::EndTempOperator()
{
    if (m_pTempOperator == nullptr)
        return;
    if (ToolViewAlive(m_pTempOperator))
        m_pTempOperator->EndOperator(1);
    delete m_pTempOperator;
    m_pTempOperator = nullptr;
    m_nCurToolID = m_pOperator != nullptr ? m_pOperator->GetOperator() : 0;
}

// A tool that no document window can take is deleted: the sender gave it away.
int CMainFrame::InstallOperator(UINT nCommand, COperator* pTool)
{
    EndTempOperator();
    EndOperator();
    m_nCurToolID = nCommand;
    CShowView* pView = GetActiveDesignView();
    if (pView == nullptr) {
        delete pTool;
        m_nCurToolID = 0;
        return 0;
    }
    pView->SendMessage(VM_HIDECARET);
    m_pOperator = pTool;
    return 1;
}

void CMainFrame::HideEditingBars()
{
    ShowControlBar(&m_wndKnotEditBar, FALSE, FALSE);
}

BOOL CMainFrame::OnSelectTool(UINT nID)
{
    EndTempOperator();
    EndOperator();
    m_nCurToolID = 0;
    CShowView* pView = GetActiveDesignView();
    if (nID != ID_MODE_TEXT && m_nEditMode == EDITMODE_TEXT) {
        SendMessage(VM_REFRESH, 0, 0);
        if (pView != nullptr)
            pView->SendMessage(WM_COMMAND, ID_VIEW_REDRAWALL);
    }
    int nMode = EDITMODE_SELECT;
    int nKind = 0;
    if (nID == ID_MODE_TEXT)
        nMode = EDITMODE_TEXT;
    else if (nID == ID_MODE_KNOTEDIT || nID == ID_MODE_GRAVEPATH || nID == ID_MODE_OPENRING) {
        nMode = EDITMODE_KNOT;
        nKind = nID == ID_MODE_GRAVEPATH ? 1 : (nID == ID_MODE_OPENRING ? 2 : 0);
    }
    if (nMode != EDITMODE_SELECT && m_nEditMode == nMode)
        nMode = EDITMODE_SELECT;
    m_nNodeEditKind = nKind;
    m_nEditMode = nMode;
    if (nMode != EDITMODE_KNOT) {
        HideEditingBars();
    } else if (pView != nullptr && pView->SendMessage(VM_STARTKNOTEDIT, static_cast<WPARAM>(nKind)) != 0) {
        ShowControlBar(&m_wndKnotEditBar, nKind != 2, FALSE);
    } else {
        HideEditingBars();
        m_nEditMode = EDITMODE_SELECT;
    }
    if (pView != nullptr)
        pView->SendMessage(VM_HIDECARET);
    return TRUE;
}

void CMainFrame::OnUpdateSelectTool(CCmdUI* pCmdUI)
{
    const BOOL bNoTool = m_pTempOperator == nullptr && m_pOperator == nullptr;
    switch (pCmdUI->m_nID) {
    case ID_MODE_TEXT:
        pCmdUI->SetCheck(bNoTool && m_nEditMode == EDITMODE_TEXT);
        break;
    case ID_MODE_SELECT:
        pCmdUI->SetCheck(bNoTool && m_nEditMode == EDITMODE_SELECT);
        break;
    case ID_MODE_KNOTEDIT:
        pCmdUI->SetCheck(m_nEditMode == EDITMODE_KNOT && m_nNodeEditKind != 2);
        break;
    default:
        pCmdUI->SetCheck(m_nEditMode == EDITMODE_KNOT && m_nNodeEditKind == 2);
        break;
    }
}

BOOL CMainFrame::IsZoomCommand(UINT nCommand) const
{
    return nCommand >= ID_TOOL_ZOOMIN2 && nCommand <= ID_TOOL_ZOOMMOVE;
}

COperator* CMainFrame::CreateDrawingTool(UINT nCommand)
{
    switch (nCommand) {
    case ID_TOOL_ZOOMIN2:
        return new CZoomOut2Operator(nullptr, nullptr, nCommand);
    case ID_TOOL_ZOOMOUT2:
        return new CZoomIn2Operator(nullptr, nullptr, nCommand);
    case ID_TOOL_ZOOMRECT:
        return new CZoomRectOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_ZOOMMOVE:
        return new CZoomMoveOperator(nullptr, nullptr, nCommand);
    default:
        return nullptr;
    }
}

BOOL CMainFrame::OnCreateOperator(UINT nID)
{
    EndTempOperator();
    if (!IsZoomCommand(nID))
        EndOperator();
    m_nCurToolID = nID;
    CShowView* pView = GetActiveDesignView();
    if (pView == nullptr)
        return FALSE;
    pView->SendMessage(VM_HIDECARET);
    COperator* pTool = CreateDrawingTool(nID);
    if (pTool == nullptr)
        return TRUE;
    if (IsZoomCommand(nID))
        m_pTempOperator = pTool;
    else
        m_pOperator = pTool;
    if (m_pOperator != nullptr)
        m_pOperator->SetRotateStyle(m_nRotateStyle);
    return TRUE;
}

void CMainFrame::OnUpdateTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nCurToolID == pCmdUI->m_nID);
}
