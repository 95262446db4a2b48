// Settings of the document that the design view's commands change: locks, guide lines, the base
// line of the user coordinates, the no-layout area of elements; and smoothing of an outline,
// rotation cancelled, the template manager and a fresh start of the document.
#include "Vexlor6View.h"

#include "Angles.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/MessageBox.h>
#include <geomath/Matric.h>
#include <geomstore/AutoSmooth.h>
#include <geomstore/RingArray.h>
#include <panelkit/DlgHelpLine.h>
#include <panelkit/NodeDialogs.h>
#include <panelkit/Operator.h>
#include <panelkit/PlaceDialogs.h>

#include <cmath>

namespace {

// Guide-line positions between page and user coordinates: kind 1 the y of horizontal lines,
// kind 0 the x of vertical ones.
void ConvertGuideLines(CShowView& view, CArray<double, double>& positions, int nKind, int bToUser)
{
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        // A guide line has only one meaningful coordinate, so the other is set to 0 for the
        // conversion and dropped afterwards. The array is changed in place.
        CDPoint point = nKind == 1 ? CDPoint(0.0, positions[i]) : CDPoint(positions[i], 0.0);
        if (bToUser)
            view.PPtoUP(point);
        else
            view.UPtoPP(point);
        positions[i] = nKind == 1 ? point.y : point.x;
    }
}

} // namespace

void CVexlor6View::ApplyLockChoice(const tagLOCKCHOICE& choice)
{
    CItemPool& pool = Pool();
    CVexlor6Doc* pDoc = GetDocument();
    // In the choice, 0 stands for locking and any other value for unlocking, the reverse of the
    // lock status that is stored.
    const int nLock = choice.nGuideLines == 0 ? 1 : 0;
    // The document is marked as modified here only if the guide lines' lock really changes.
    if (pDoc->m_HintLineSet.GetLockStatus() != nLock) {
        pDoc->m_HintLineSet.SetLockStatus(nLock);
        pDoc->SetModifiedFlag(TRUE);
    }
    const int nBefore = StartUndoStep();
    const PagePlaces places = RecordPagePlaces(m_nCurrPage);
    // The two directions differ in reach: locking affects the selected elements, unlocking affects
    // every element of the current page.
    if (choice.nObjects == 0)
        pool.SetSelLockStatus(1);
    else
        pool.ClearAllObjLock(m_nCurrPage);
    EndPlacesStep(nBefore, places);
    Refresh(2);
}

void CVexlor6View::OnLockUnlock()
{
    tagLOCKCHOICE choice;
    // The inverse of the mapping in ApplyLockChoice, so an unchanged choice leaves the guide
    // lines' lock as it is.
    choice.nGuideLines = GetDocument()->m_HintLineSet.GetLockStatus() == 1 ? 0 : 1;
    choice.nObjects = 1;
    if (AskLockChoice(this, choice) == IDOK)
        ApplyLockChoice(choice);
}

// Snap types and capture area are set with the snap settings command.
void CVexlor6View::OnSnapTypes()
{
}

void CVexlor6View::OnGuideLines()
{
    CVexlor6Doc* pDoc = GetDocument();
    CDlgHelpLine dialog(this);
    pDoc->m_HintLineSet.GetHintLinePos(dialog.m_HorzPos, 1);
    pDoc->m_HintLineSet.GetHintLinePos(dialog.m_VertPos, 0);
    // The dialog shows user coordinates while the document keeps page coordinates. The conversion
    // works on the dialog's own arrays, so cancelling leaves the document's lines alone, and the
    // reverse conversion must run before the positions are stored.
    ConvertGuideLines(*this, dialog.m_HorzPos, 1, 1);
    ConvertGuideLines(*this, dialog.m_VertPos, 0, 1);
    if (dialog.DoModal() != IDOK)
        return;
    ConvertGuideLines(*this, dialog.m_HorzPos, 1, 0);
    ConvertGuideLines(*this, dialog.m_VertPos, 0, 0);
    pDoc->m_HintLineSet.SetHintLinePos(dialog.m_HorzPos, 1);
    pDoc->m_HintLineSet.SetHintLinePos(dialog.m_VertPos, 0);
    pDoc->SetModifiedFlag(TRUE);
    Refresh(3);
}

void CVexlor6View::OnBaseDirection()
{
    CVexlor6Doc* pDoc = GetDocument();
    CDlgBaseAngle dialog(nullptr);
    // The angle is stored in radians and shown in degrees rounded to two decimals: 12.3456 becomes
    // 1234.56, then 1235, and is shown as 12.35.
    dialog.m_dAngle = std::floor(Degrees(pDoc->m_dAxisAngle) * 100.0 + 0.5) / 100.0;
    dialog.m_nAxis = pDoc->m_nAxisDirect;
    dialog.m_nShowAxes = pDoc->m_nShowCenter;
    if (dialog.DoModal() != IDOK)
        return;
    pDoc->m_dAxisAngle = Radians(dialog.m_dAngle);
    pDoc->m_nAxisDirect = dialog.m_nAxis;
    pDoc->m_nShowCenter = dialog.m_nShowAxes;
    MessageBeep(MB_OK);
    // The rulers are reset once the new axis settings are stored in the document.
    ResetRulerBar();
    Invalidate(TRUE);
}

void CVexlor6View::ApplyForbidPara(tagFORBIDPARA& para)
{
    CItemPool& pool = Pool();
    const int nBefore = StartUndoStep();
    const PagePlaces places = RecordPagePlaces(m_nCurrPage);
    // All selected elements get the same values, and one undo step covers them all.
    for (int i = 0; i < pool.GetSelEleNumbers(); i++)
        pool.SetForbidPara(pool.GetSelEleID(i), para);
    EndPlacesStep(nBefore, places);
}

void CVexlor6View::OnForbidAttr()
{
    tagFORBIDPARA para = {};
    if (AskForbidArea(this, para) == IDOK)
        ApplyForbidPara(para);
}

// The first selected element is replaced by its smoothed outline, which becomes the selection.
void CVexlor6View::OnSmoothAll()
{
    if (!HasSelection())
        return;
    CDlgAutoSmooth dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    CItemPool& pool = Pool();
    const int nID = pool.GetSelEleID(0);
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    // An element that yields no rings is left as it is, before any undo step is opened.
    if (rings.GetRingNumbers() == 0)
        return;
    CRingArray smoothed;
    for (int i = 0; i < rings.GetRingNumbers(); i++) {
        CFigureArray figures;
        rings.GetRing(figures, i);
        CFigureArray result;
        // Each ring is smoothed on its own with the same angle and error, so inner and outer
        // outlines are not joined.
        AutoSmoothFigArray(result, figures, dialog.m_dAngle, dialog.m_dError);
        smoothed.AddNewRing(result);
    }
    const int nBefore = StartUndoStep();
    // Adding the smoothed graph and removing the old element share one undo step, so a single undo
    // takes back both.
    const int nNew = AddRecordedGraph(smoothed, nullptr);
    RemoveRecorded(nID);
    EndUndoStep(nBefore);
    CWordArray selection;
    if (nNew >= 0)
        selection.Add(static_cast<WORD>(nNew));
    SelectOnly(selection);
    Refresh(2);
}

void CVexlor6View::OnCancelRotate()
{
    CItemPool& pool = Pool();
    CMatric matrix;
    // The order of the tests matters: the selection is checked before its first element is asked
    // for, and the matrix is inverted only once it has been obtained. Reverse works in place, so
    // the transformation applied below is the inverse that cancels the element's own. A matrix
    // without an inverse ends the command.
    if (!HasSelection() || pool.GetTransMatric(matrix, pool.GetSelEleID(0)) != 1 || !matrix.Reverse())
        return;
    const int nBefore = StartUndoStep();
    pool.Trans2DimEle(&matrix, pool.GetSelEleID(0));
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnUpdateCancelRotate(CCmdUI* pCmdUI)
{
    CMatric matrix;
    pCmdUI->Enable(HasSelection() && Pool().GetTransMatric(matrix, Pool().GetSelEleID(0)) == 1);
}

void CVexlor6View::OnTemplateManage()
{
    CDRect page;
    GetDocument()->GetPageRect(&page);
    RunTemplateManager(this, Pool(), page);
}

// The document starts anew but stays the file it was: its path is kept.
void CVexlor6View::OnRestart()
{
    if (AfxMessageBox(IDS_RESTART_QUESTION, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    COperator* pTool = ToolOfThisView();
    // A running tool is ended before the pool is emptied, so that it does not go on working with
    // elements that are gone.
    if (pTool != nullptr)
        pTool->EndOperator(TRUE);
    CVexlor6Doc* pDoc = GetDocument();
    // Copied now because OnNewDocument clears the document's path.
    const CString path = pDoc->GetPathName();
    Pool().ClearMyself();
    pDoc->OnNewDocument();
    // FALSE keeps the path out of the recent file list. SetPathName also sets the title from the
    // file name, so the untitled title has to be set after it.
    if (!path.IsEmpty())
        pDoc->SetPathName(path, FALSE);
    CString title;
    title.LoadString(IDS_UNTITLED);
    pDoc->SetTitle(title);
    Refresh(2);
}
