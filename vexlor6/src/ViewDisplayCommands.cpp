// How the design view shows the page (filled preview, text base lines, background grid), how the
// pointer snaps, the stacking order of the selected elements, and the draw styles of continuous
// drawing.
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <panelkit/LineArcOperator.h>

namespace {

// The snap kinds' bits in the order of the snap dialog's boxes.
const DWORD SNAP_KIND_BITS = SNAP_HINTCROSS | SNAP_HINTLINE | SNAP_ENDPOINT | SNAP_MIDPOINT | SNAP_CENTRE |
                             SNAP_ARCEXTREME;

// The draw style or sub-command of the line and arc tool for a command.
int LineArcStyleOf(UINT nID)
{
    // The other commands' IDs must follow ID_LINEARC_HORZ in the order of the tool's styles, since
    // the distance from it is the style: the first gives 0, the next ID 1. ID_LINEARC_END is
    // mapped to 7 whatever its ID.
    return nID == ID_LINEARC_END ? 7 : static_cast<int>(nID - ID_LINEARC_HORZ);
}

} // namespace

void CVexlor6View::OnViewPreview()
{
    // Filling is turned on only outside knot editing. In that mode the result is 0 whatever the
    // present state, so the command can switch the filling off but not on.
    const int bFill = !m_DrawOutput.IsFillOut() && EditMode() != EDITMODE_KNOT;
    m_DrawOutput.SetFillOut(bFill);
    OnRedrawAll();
}

void CVexlor6View::OnUpdateViewPreview(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_DrawOutput.IsFillOut() ? 1 : 0);
}

void CVexlor6View::OnViewBaseLine()
{
    m_DrawOutput.SetDrawBaseLine(!m_DrawOutput.IsDrawBaseLine());
    OnRedrawAll();
}

void CVexlor6View::OnUpdateViewBaseLine(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_DrawOutput.IsDrawBaseLine() ? 1 : 0);
}

// The grid's switch is kept in the document file, so turning it is a change of the document.
void CVexlor6View::OnViewBackground()
{
    CVexlor6Doc* pDoc = GetDocument();
    pDoc->m_nShowGrid = !pDoc->m_nShowGrid;
    pDoc->SetModifiedFlag(TRUE);
    Refresh(2);
}

void CVexlor6View::OnUpdateViewBackground(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetDocument()->m_nShowGrid ? 1 : 0);
}

// Collects the document's grid settings for the dialog; ApplyGridChoice takes the same fields
// back. The centre and its candidates are turned into user coordinates, while the page rectangle
// is left as the document gives it.
void CVexlor6View::FillGridChoice(tagGRIDCHOICE& choice)
{
    CVexlor6Doc* pDoc = GetDocument();
    GetColorList(choice.colors, choice.names);
    choice.nColorIndex = pDoc->m_BackGrid.nColorIndex;
    // The dialog works in whole units, so fractions are cut off: a spacing of 12.7 is shown as 12.
    choice.nHorzSpace = static_cast<int>(pDoc->m_BackGrid.dHorzLineDist);
    choice.nVertSpace = static_cast<int>(pDoc->m_BackGrid.dVertLineDist);
    choice.nCentreKind = pDoc->m_BackGrid.nCenterKind;
    // Converted in a copy, so the document's own origin stays in page coordinates.
    CDPoint centre = pDoc->m_BackGrid.ptOrigin;
    PPtoUP(centre);
    choice.nCentreX = static_cast<int>(centre.x);
    choice.nCentreY = static_cast<int>(centre.y);
    choice.nFollowZoom = pDoc->m_nGridFollowZoom;
    pDoc->GetPageRect(&choice.page);
    pDoc->GetInitMaybeCenter(choice.candidates);
    for (INT_PTR i = 0; i < choice.candidates.GetSize(); ++i)
        PPtoUP(choice.candidates[i]);
}

void CVexlor6View::ApplyGridChoice(tagGRIDCHOICE& choice)
{
    CVexlor6Doc* pDoc = GetDocument();
    tagBACKGRID& grid = pDoc->m_BackGrid;
    grid.nColorIndex = static_cast<short>(choice.nColorIndex);
    // The grid keeps both the index and the colour it stands for, so the two have to be set
    // together.
    grid.nColor = static_cast<int>(Pool().GetRGBColor(choice.nColorIndex));
    grid.dHorzLineDist = choice.nHorzSpace;
    grid.dVertLineDist = choice.nVertSpace;
    grid.nCenterKind = static_cast<short>(choice.nCentreKind);
    // The dialog's centre is in user coordinates and has to go back through UPtoPP before it is
    // stored. The result is cut to whole page units.
    CDPoint centre(choice.nCentreX, choice.nCentreY);
    UPtoPP(centre);
    grid.ptOrigin = CDPoint(static_cast<int>(centre.x), static_cast<int>(centre.y));
    pDoc->m_nGridFollowZoom = choice.nFollowZoom;
    // Confirming the dialog also shows the grid, even if it was switched off before.
    pDoc->m_nShowGrid = 1;
    pDoc->SetModifiedFlag(TRUE);
    Refresh(2);
}

void CVexlor6View::OnBackGrid()
{
    tagGRIDCHOICE choice;
    FillGridChoice(choice);
    if (AskBackGrid(this, choice) == IDOK)
        ApplyGridChoice(choice);
}

void CVexlor6View::FillCaptureChoice(tagCAPTURECHOICE& choice)
{
    CVexlor6Doc* pDoc = GetDocument();
    GetColorList(choice.colors, choice.names);
    // The first colour stands in when the document's mark colour is not in the list. The loop does
    // not stop at a match, so among equal colours the last one is chosen.
    choice.nColorIndex = 0;
    for (INT_PTR i = 0; i < choice.colors.GetSize(); ++i) {
        if (choice.colors[i] == static_cast<unsigned long>(pDoc->m_nSnapMarkColor))
            choice.nColorIndex = static_cast<int>(i);
    }
    choice.nPixels = pDoc->m_nCaptureRadius;
    choice.dwKinds = pDoc->m_dwSnapKinds & SNAP_KIND_BITS;
}

void CVexlor6View::ApplyCaptureChoice(tagCAPTURECHOICE& choice)
{
    CVexlor6Doc* pDoc = GetDocument();
    pDoc->m_nSnapMarkColor = static_cast<int>(Pool().GetRGBColor(choice.nColorIndex));
    pDoc->m_nCaptureRadius = choice.nPixels;
    // The mask is applied on the way in and on the way out, so only kinds that have a box in the
    // dialog are stored. A new snap kind has to be added to SNAP_KIND_BITS or it is dropped here.
    pDoc->m_dwSnapKinds = choice.dwKinds & SNAP_KIND_BITS;
}

void CVexlor6View::OnSnapSettings()
{
    tagCAPTURECHOICE choice;
    FillCaptureChoice(choice);
    if (AskCaptureChoice(this, choice) == IDOK)
        ApplyCaptureChoice(choice);
}

void CVexlor6View::OnUpdateSnapSettings(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetDocument()->m_nGridSnap == 1 ? 1 : 0);
}

void CVexlor6View::OnSnapKeyPoints()
{
    CVexlor6Doc* pDoc = GetDocument();
    // Any value other than 0 turns into 0, so the command leaves exactly 0 or 1, which the check
    // mark's test for 1 relies on.
    pDoc->m_nKeyPointSnap = pDoc->m_nKeyPointSnap == 0 ? 1 : 0;
    pDoc->SetModifiedFlag(TRUE);
}

void CVexlor6View::OnUpdateSnapKeyPoints(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetDocument()->m_nKeyPointSnap == 1 ? 1 : 0);
}

void CVexlor6View::ApplyCaptureDistance(int nMillimetres)
{
    GetDocument()->m_dMinSnapDist = nMillimetres;
    GetDocument()->SetModifiedFlag(TRUE);
}

void CVexlor6View::OnSnapDistance()
{
    // The dialog takes whole millimetres, so a stored 2.8 is offered as 2. The document changes
    // only on OK.
    int nMillimetres = static_cast<int>(GetDocument()->m_dMinSnapDist);
    if (AskCaptureDistance(this, nMillimetres) == IDOK)
        ApplyCaptureDistance(nMillimetres);
}

// Every element of the page keeps its place in the undo step: moving one element between
// layers renumbers the layers of the others.
BOOL CVexlor6View::OnOrderCommand(UINT nID)
{
    CItemPool& pool = Pool();
    // FALSE reports the command as not handled. With the right mode but an empty selection, the
    // answer below is TRUE: handled, with nothing to do and no undo step opened.
    if (EditMode() != EDITMODE_SELECT || pool.GetRGBColorNumbers() == 0)
        return FALSE;
    CWordArray ids;
    GetSelectedIDs(ids);
    if (ids.GetSize() == 0)
        return TRUE;
    const int nBefore = StartUndoStep();
    // Has to be taken before the first move, because EndPlacesStep needs the places as they were.
    const PagePlaces places = RecordPagePlaces(m_nCurrPage);
    // The elements are moved one after another in the order of the ID list, so each move starts
    // from the layers the previous one left.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        switch (nID) {
        case ID_ORDER_TOP:
            pool.MoveEleTopLayer(ids[i]);
            break;
        case ID_ORDER_UP:
            pool.MoveEleNextLayer(ids[i]);
            break;
        case ID_ORDER_DOWN:
            pool.MoveElePrevLayer(ids[i]);
            break;
        // Any other command ID that is routed here sends the elements to the bottom.
        default:
            pool.MoveEleBottomLayer(ids[i]);
            break;
        }
    }
    EndPlacesStep(nBefore, places);
    // Stacking shows where filled shapes overlap, so a repaint is asked for only in the filled
    // preview.
    if (m_DrawOutput.IsFillOut())
        Invalidate(TRUE);
    return TRUE;
}

void CVexlor6View::OnUpdateOrder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(EditMode() == EDITMODE_SELECT && HasSelection());
}

BOOL CVexlor6View::OnLineArcStyle(UINT nID)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr || pFrame->GetCurToolID() != ID_TOOL_CONTINUOUS)
        return FALSE;
    // The tool ID alone is not enough: the active operator must really be the line and arc tool,
    // or the cast gives null and the command counts as not handled.
    auto* pTool = dynamic_cast<CLineArcOperator*>(pFrame->GetActiveOperator());
    if (pTool == nullptr)
        return FALSE;
    // A nonzero answer means that the drawing ends with this command. The operator is ended first
    // and the frame is then sent to selection mode; the tool pointer is not used after that.
    if (pTool->SetDrawStyle(LineArcStyleOf(nID))) {
        pFrame->EndOperator();
        pFrame->SendMessage(WM_COMMAND, ID_MODE_SELECT);
    }
    return TRUE;
}

void CVexlor6View::OnUpdateLineArcStyle(CCmdUI* pCmdUI)
{
    CMainFrame* pFrame = Frame();
    auto* pTool = pFrame != nullptr && pFrame->GetCurToolID() == ID_TOOL_CONTINUOUS
                      ? dynamic_cast<CLineArcOperator*>(pFrame->GetActiveOperator())
                      : nullptr;
    pCmdUI->Enable(pTool != nullptr);
    if (pTool == nullptr)
        return;
    const UINT nID = pCmdUI->m_nID;
    // Close and open act as a pair of which exactly one is checked. With m_bClose set, the close
    // item compares true with true and is checked, while the open item compares true with false
    // and is not. The other items are compared with the current draw style.
    if (nID == ID_LINEARC_CLOSE || nID == ID_LINEARC_OPEN)
        pCmdUI->SetCheck((pTool->m_bClose != 0) == (nID == ID_LINEARC_CLOSE));
    else
        pCmdUI->SetCheck(pTool->m_nDrawStyle == LineArcStyleOf(nID));
}
