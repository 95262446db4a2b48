/*
 * Manages the frame's current tool, from the command that makes it to its deletion. The frame owns
 * at most two tools: a drawing tool in m_pOperator and, laid over it, a zoom tool in
 * m_pTempOperator, whose end brings the drawing tool back. Tools are made without a view, which
 * binds them later. Text and node editing are modes in m_nEditMode instead, entered through
 * OnSelectTool, which ends both tools first. m_nCurToolID follows these changes and decides which
 * tool command is checked.
 */
#include "MainFrame.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <panelkit/Operator.h>
#include <panelkit/ShowView.h>
#include <panelkit/ViewMessages.h>
#include <panelkit/ArcOperators.h>
#include <panelkit/CutOperators.h>
#include <panelkit/EllipseOperators.h>
#include <panelkit/LineArcOperator.h>
#include <panelkit/LineOperators.h>
#include <panelkit/ProjectiveOperator.h>
#include <panelkit/PlaceOperators.h>
#include <panelkit/PolyOperators.h>
#include <panelkit/RectOperators.h>
#include <panelkit/RulerOperator.h>
#include <panelkit/ShapeParaDialogs.h>
#include <panelkit/ZoomOperators.h>

namespace {

// Whether the tool's window still exists, so that ending it may draw there.
BOOL ToolViewAlive(COperator* pTool)
{
    // A tool that no view has bound yet has nothing to end on screen. The handle is read through
    // the view pointer, so the view object itself must still exist here.
    CShowView* pView = pTool->GetView();
    return pView != nullptr && ::IsWindow(pView->m_hWnd);
}

} // namespace

void CMainFrame::EndOperator()
{
    // With no drawing tool, nothing changes, m_nEditMode included. OnSelectTool depends on this to
    // see which mode was on before.
    if (m_pOperator == nullptr)
        return;
    COperator* pTool = m_pOperator;
    // The slot is emptied before the tool is told to end, so a call that comes back here meanwhile
    // finds no tool and cannot delete it a second time.
    m_pOperator = nullptr;
    if (ToolViewAlive(pTool))
        pTool->EndOperator(1);
    delete pTool;
    m_nEditMode = EDITMODE_SELECT;
    m_nCurToolID = 0;
}

void CMainFrame::LeaveNodeEditing()
{
    // Going through OnSelectTool, rather than just setting the mode, also hides the editing bars.
    if (m_nEditMode == EDITMODE_KNOT)
        OnSelectTool(ID_MODE_SELECT);
}

void CMainFrame::EndTempOperator()
{
    if (m_pTempOperator == nullptr)
        return;
    if (ToolViewAlive(m_pTempOperator))
        m_pTempOperator->EndOperator(1);
    delete m_pTempOperator;
    m_pTempOperator = nullptr;
    // The drawing tool underneath was only covered, so its id becomes the current one again. The
    // edit mode is not touched.
    m_nCurToolID = m_pOperator != nullptr ? m_pOperator->GetOperator() : 0;
}

// A tool that no document window can take is deleted: the sender gave it away.
int CMainFrame::InstallOperator(UINT nCommand, COperator* pTool)
{
    EndTempOperator();
    EndOperator();
    // Set only after both calls above, because each of them can overwrite the id.
    m_nCurToolID = nCommand;
    CShowView* pView = GetActiveDesignView();
    // On a return of 0 the tool is already gone and the caller must not use its pointer; on 1 the
    // frame owns it.
    if (pView == nullptr) {
        delete pTool;
        m_nCurToolID = 0;
        return 0;
    }
    pView->SendMessage(VM_HIDECARET);
    m_pOperator = pTool;
    return 1;
}

namespace {

// The node-edit bar docks at the left-hand edge: when it comes or goes, the document window and
// its view move sideways on the screen. Where the view's client area started before, so that
// the page can be scrolled back to where the user sees it.
class PageOnScreen {
public:
    explicit PageOnScreen(CShowView* pView) : m_pView(pView), m_corner(Corner()) {}
    void Keep() const
    {
        // The difference is how far the view has moved since construction: a corner that went from
        // x = 100 to x = 140 gives a shift of 40. The object must therefore be made before any bar
        // changes.
        if (m_pView != nullptr)
            m_pView->KeepPageOnScreen(Corner() - m_corner);
    }

private:
    CPoint Corner() const
    {
        CPoint corner(0, 0);
        if (m_pView != nullptr)
            m_pView->ClientToScreen(&corner);
        return corner;
    }

    // m_pView has to stay declared before m_corner: members are initialised in this order, and
    // Corner() reads the pointer.
    CShowView* m_pView;
    CPoint m_corner;
};

} // namespace

void CMainFrame::HideEditingBars()
{
    const PageOnScreen page(GetActiveDesignView());
    // The last FALSE applies each change at once instead of delaying it, so the layout is already
    // new when Keep() measures it.
    ShowControlBar(&m_wndKnotEditBar, FALSE, FALSE);
    ShowControlBar(&m_wndPathEditBar, FALSE, FALSE);
    ShowControlBar(&m_wndOpenRingBar, FALSE, FALSE);
    page.Keep();
}

// The node-edit bar for node and engraving-path editing, with the path bar floating for the
// latter; the open-ring bar alone, floating, for gap cutting.
void CMainFrame::ShowEditingBars(int nKind)
{
    const PageOnScreen page(GetActiveDesignView());
    // Kinds 0 and 1 show the node-edit bar, kind 2 hides it. Kind 0 leaves the two floating bars
    // as they are.
    ShowControlBar(&m_wndKnotEditBar, nKind != 2, FALSE);
    if (nKind == 1) {
        ShowControlBar(&m_wndOpenRingBar, FALSE, FALSE);
        FloatAtClientCorner(&m_wndPathEditBar);
    } else if (nKind == 2) {
        ShowControlBar(&m_wndPathEditBar, FALSE, FALSE);
        FloatAtClientCorner(&m_wndOpenRingBar);
    }
    page.Keep();
}

BOOL CMainFrame::OnSelectTool(UINT nID)
{
    // The order matters: ending the zoom tool may restore the drawing tool's id, which ending the
    // drawing tool then clears.
    EndTempOperator();
    EndOperator();
    m_nCurToolID = 0;
    CShowView* pView = GetActiveDesignView();
    // m_nEditMode still holds the mode being left, unless a drawing tool has just ended and reset
    // it to selection.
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
    // Asking for the mode that is already on switches it off. All three node commands share
    // EDITMODE_KNOT, so choosing gap cutting during node editing, with no drawing tool up, leads
    // back to selection and not to gap cutting.
    if (nMode != EDITMODE_SELECT && m_nEditMode == nMode)
        nMode = EDITMODE_SELECT;
    m_nNodeEditKind = nKind;
    m_nEditMode = nMode;
    if (nMode != EDITMODE_KNOT) {
        // The view may refuse node editing by answering 0. The bars are then hidden and the mode
        // falls back to selection, so the mode and the bars agree.
        HideEditingBars();
    } else if (pView != nullptr && pView->SendMessage(VM_STARTKNOTEDIT, static_cast<WPARAM>(nKind)) != 0) {
        ShowEditingBars(nKind);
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
    // A tool in either slot takes the check away from text and selection, although m_nEditMode may
    // still name one of them. The node commands below do not look at the tools.
    const BOOL bNoTool = m_pTempOperator == nullptr && m_pOperator == nullptr;
    switch (pCmdUI->m_nID) {
    case ID_MODE_TEXT:
        pCmdUI->SetCheck(bNoTool && m_nEditMode == EDITMODE_TEXT);
        break;
    case ID_MODE_SELECT:
        pCmdUI->SetCheck(bNoTool && m_nEditMode == EDITMODE_SELECT);
        break;
    case ID_MODE_KNOTEDIT:
        // Engraving-path editing, kind 1, also checks the node-edit command; only kind 2 belongs
        // to the default case.
        pCmdUI->SetCheck(m_nEditMode == EDITMODE_KNOT && m_nNodeEditKind != 2);
        break;
    default:
        pCmdUI->SetCheck(m_nEditMode == EDITMODE_KNOT && m_nNodeEditKind == 2);
        break;
    }
}

BOOL CMainFrame::IsZoomCommand(UINT nCommand) const
{
    // This relies on the numeric order of the command ids: an id placed between these two counts
    // as a zoom command and its tool goes to the temporary slot.
    return nCommand >= ID_TOOL_ZOOMIN2 && nCommand <= ID_TOOL_ZOOMMOVE;
}

// The tool of a drawing command, with no view and no document until the view binds it;
// null for a mode value outside its range.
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
    case ID_TOOL_LINE:
        return new CLineOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_POLYLINE:
        return new CPolylineOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_BEZIER:
        return new CBezierOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_RECT:
        return new CRectOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_RDRECT:
        // Both round-rectangle commands use one class; the last argument, 1 or 0, tells them
        // apart.
        return new CRoundRectOperator(nullptr, nullptr, nCommand, 1);
    case ID_TOOL_INVRDRECT:
        return new CRoundRectOperator(nullptr, nullptr, nCommand, 0);
    case ID_TOOL_POLYGON:
        return new CArbtrPolygonOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_ELLIPSE:
    case ID_TOOL_SPLITELLIPSE:
        return CreateEllipseTool(nCommand);
    case ID_TOOL_ARC:
    case ID_TOOL_SECTOR:
    case ID_TOOL_SEGMENT:
        return CreateArcTool(nCommand);
    case ID_TOOL_CONTINUOUS:
        return CreateLineArcTool(nCommand);
    case ID_TOOL_REGPOLYGON:
        return CreateRegPolygonTool(nCommand);
    case ID_TOOL_STAR:
        return CreateStarTool(nCommand);
    case ID_TOOL_PARTFILL:
        return new CPartFillOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_PERSPECTIVE:
        return new CPerspectiveOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_SPLITLINE:
        return new CLineCutOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_SPLITRECT:
        return new CRectCutOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_RULER:
        return new CRulerOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_HCUTLINE:
        return new CHCutLineOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_VCUTLINE:
        return new CVCutLineOperator(nullptr, nullptr, nCommand);
    case ID_TOOL_ORIGIN:
        // The origin tool shows the move tool's cursor.
        return new CDefPosOperator(nullptr, nullptr, ID_TOOL_ZOOMMOVE);
    // OnCreateOperator takes null as "no tool" and clears the current id, whether the command is
    // unknown, a mode is out of range or a dialog was cancelled.
    default:
        return nullptr;
    }
}

COperator* CMainFrame::CreateEllipseTool(UINT nCommand)
{
    // The command chooses between drawing and cutting, m_nCircleMode how the points are taken. The
    // casts give both branches of the conditional one common pointer type, without which it would
    // not compile.
    const int bCut = nCommand == ID_TOOL_SPLITELLIPSE;
    switch (m_nCircleMode) {
    case 0:
        return bCut ? static_cast<COperator*>(new CEllipseCutOperator(nullptr, nullptr, nCommand))
                    : new CEllipseOperator(nullptr, nullptr, nCommand);
    case 1:
        return bCut ? static_cast<COperator*>(new CEllpCenterCutOperator(nullptr, nullptr, nCommand))
                    : new CEllpCenterOperator(nullptr, nullptr, nCommand);
    case 2:
        return bCut ? static_cast<COperator*>(new CEllp3PtCutOperator(nullptr, nullptr, nCommand))
                    : new CEllp3PtOperator(nullptr, nullptr, nCommand);
    default:
        return nullptr;
    }
}

namespace {

// One arc family: the tools of the four arc modes.
template <class TFrame, class TQuick, class TCentre, class TThree>
COperator* ArcOfMode(int nMode, UINT nCommand)
{
    switch (nMode) {
    case 0:
        return new TFrame(nullptr, nullptr, nCommand);
    case 1:
        return new TQuick(nullptr, nullptr, nCommand);
    case 2:
        return new TCentre(nullptr, nullptr, nCommand);
    case 3:
        return new TThree(nullptr, nullptr, nCommand);
    default:
        return nullptr;
    }
}

} // namespace

COperator* CMainFrame::CreateArcTool(UINT nCommand)
{
    if (nCommand == ID_TOOL_ARC)
        return ArcOfMode<CArcOperator, CArcQuickRectOperator, CArcCenterOperator, CArc3PtOperator>(m_nArcMode,
                                                                                                  nCommand);
    if (nCommand == ID_TOOL_SECTOR)
        return ArcOfMode<CFanShapeOperator, CFanQuickRectOperator, CFanCenterOperator, CFan3PtOperator>(m_nArcMode,
                                                                                                       nCommand);
    // Everything that is neither arc nor sector ends here; CreateDrawingTool sends only
    // ID_TOOL_SEGMENT this way.
    return ArcOfMode<CBowShapeOperator, CBowQuickRectOperator, CBowCenterOperator, CBow3PtOperator>(m_nArcMode,
                                                                                                   nCommand);
}

// The shape's dialog first; a cancel makes no tool.
COperator* CMainFrame::CreateRegPolygonTool(UINT nCommand)
{
    CDlgRegPolyPara dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto* pTool = new CRegPolygonOperator(nullptr, nullptr, nCommand);
    pTool->SetEdgeNumber(static_cast<int>(dialog.m_nCount));
    // A radius or angle that is not switched on in the dialog is not passed on, so the tool keeps
    // its own value.
    if (dialog.m_nRadiusOn)
        pTool->SetRadius(dialog.m_dRadius);
    if (dialog.m_nAngleOn)
        pTool->SetStartAngle(dialog.m_dAngle);
    return pTool;
}

COperator* CMainFrame::CreateStarTool(UINT nCommand)
{
    CDlgStarpara dialog(nullptr);
    // The tool is made only after OK, so a cancel has nothing to free. The previous drawing tool
    // has already been ended by OnCreateOperator and does not come back.
    if (dialog.DoModal() != IDOK)
        return nullptr;
    auto* pTool = new CStarOperator(nullptr, nullptr, nCommand);
    pTool->SetEdgeNumber(static_cast<int>(dialog.m_nCount));
    if (dialog.m_nOuterOn)
        pTool->SetRadius(dialog.m_dOuter);
    if (dialog.m_nInnerOn)
        pTool->SetInnerRadius(dialog.m_dInner);
    if (dialog.m_nAngleOn)
        pTool->SetStartAngle(dialog.m_dAngle);
    return pTool;
}

COperator* CMainFrame::CreateLineArcTool(UINT nCommand)
{
    auto* pTool = new CLineArcOperator(nullptr, nullptr, nCommand);
    pTool->m_nDrawStyle = LINEARC_AUTO;
    pTool->m_bClose = 0;
    return pTool;
}

BOOL CMainFrame::OnCreateOperator(UINT nID)
{
    EndTempOperator();
    // A zoom command leaves the drawing tool in place, so the user can zoom in the middle of
    // drawing and then go on.
    if (!IsZoomCommand(nID))
        EndOperator();
    m_nCurToolID = nID;
    CShowView* pView = GetActiveDesignView();
    if (pView == nullptr)
        return FALSE;
    pView->SendMessage(VM_HIDECARET);
    COperator* pTool = CreateDrawingTool(nID);
    if (pTool == nullptr) {
        m_nCurToolID = 0;
        return TRUE;
    }
    if (IsZoomCommand(nID))
        m_pTempOperator = pTool;
    else
        m_pOperator = pTool;
    // This tests the slot and not the new tool: after a zoom command, the drawing tool kept
    // underneath is given the current rotate style again.
    if (m_pOperator != nullptr)
        m_pOperator->SetRotateStyle(m_nRotateStyle);
    return TRUE;
}

void CMainFrame::OnUpdateTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nCurToolID == pCmdUI->m_nID);
}

LRESULT CMainFrame::OnMsgDrillPoint(WPARAM wParam, LPARAM lParam)
{
    EndTempOperator();
    EndOperator();
    m_nCurToolID = ID_TOOL_ZOOMMOVE;
    CShowView* pView = GetActiveDesignView();
    if (pView == nullptr || wParam == 0 || lParam == 0)
        return 0;
    pView->SendMessage(VM_HIDECARET);
    auto* pTool = new CDefDrillPointOperator(nullptr, nullptr, ID_TOOL_ZOOMMOVE);
    // The sender passes pointers to its two structures. Their contents are copied into the tool
    // here, so they need to last only for the duration of the message.
    pTool->m_Style = *reinterpret_cast<const tagGRAVEKNIFESTYLE*>(wParam);
    pTool->m_Knife = *reinterpret_cast<const tagGRAVEKNIFEPARA*>(lParam);
    m_pOperator = pTool;
    return 1;
}

// The picture belongs to the placing tool from here on; it frees one that is never placed. A
// scanner hands over its pictures one after another: while the placing tool still holds one,
// the next waits in that tool, so that every picture is placed and none is dropped.
LRESULT CMainFrame::OnMsgPlacePicture(WPARAM wParam, LPARAM)
{
    HDIB hPicture = reinterpret_cast<HDIB>(wParam);
    if (hPicture == nullptr)
        return 0;
    CRect size;
    GetPicRect(&size, hPicture);
    const CDRect rect(static_cast<double>(size.left), static_cast<double>(size.top),
                      static_cast<double>(size.right), static_cast<double>(size.bottom));
    auto* pPlacing = dynamic_cast<CImageDefPosOperator*>(m_pOperator);
    // If three pictures arrive before any is placed, the first makes the tool and the other two
    // join its queue. Without this branch the second would end the tool that still holds the
    // first. An empty queue or a zoom tool on top leads to a new placing tool instead.
    if (m_pTempOperator == nullptr && pPlacing != nullptr && pPlacing->GetWaitingImages() > 0) {
        pPlacing->QueueImage(hPicture, rect);
        return 0;
    }
    EndTempOperator();
    EndOperator();
    m_nCurToolID = ID_TOOL_RECT;
    auto* pTool = new CImageDefPosOperator(nullptr, nullptr, ID_TOOL_RECT);
    pTool->QueueImage(hPicture, rect);
    m_pOperator = pTool;
    return 0;
}
