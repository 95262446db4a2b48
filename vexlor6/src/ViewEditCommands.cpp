// Copy, cut, delete and paste, the grid of copies and the copies along an outline, and undo and
// redo. Copied elements are kept in the main window's element set, shared by every document, and
// go to the system clipboard as well for another running instance of the program.
#include "Vexlor6View.h"

#include "ElementClipboard.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/WinApp.h>
#include <geomath/Matric.h>
#include <geomstore/PathPlace.h>
#include <geomstore/RingArray.h>
#include <itempool/TextSet.h>
#include <panelkit/BaseEditOperator.h>
#include <panelkit/DlgProgress.h>
#include <panelkit/SplitCopyDialogs.h>
#include <panelkit/TextArcEditOperator.h>
#include <panelkit/TransformDialogs.h>

// Handles the view's clipboard, duplication and undo commands. OnEditCopy fills the main frame's
// pool and selects there the head of each copied group; paste and the copies along an outline
// later read that selection as the list of what to insert. Changes to the page run between
// StartUndoStep and EndUndoStep, so one undo takes back a whole paste, grid or row of copies. Ids
// are reserved before copying begins, so a refusal leaves no partial result. StepBack and
// CanStepBack first decide whether a node editor or the document owns the history.
int CVexlor6View::AskMoveOffset(const CDRect& bound, CDPoint& offset)
{
    CDPoint corner(bound.left, bound.top);
    PPtoUP(corner);
    CDlg2DSMove dialog(this);
    dialog.m_dAbsX = corner.x;
    dialog.m_dAbsY = corner.y;
    dialog.m_dRelX = 0.0;
    dialog.m_dRelY = 0.0;
    dialog.m_nMode = MOVE_RELATIVE;
    if (dialog.DoModal() != IDOK)
        return 0;
    // A relative offset is used as entered; only an absolute target has to be turned back into
    // page coordinates.
    offset = CDPoint(dialog.m_dRelX, dialog.m_dRelY);
    if (dialog.m_nMode == MOVE_ABSOLUTE) {
        // The offset is the way from the box's left and top to the target: a corner at page (10,
        // 20) and a target that converts to (15, 50) give (5, 30).
        CDPoint target(dialog.m_dAbsX, dialog.m_dAbsY);
        UPtoPP(target);
        offset = CDPoint(target.x - bound.left, target.y - bound.top);
    }
    return 1;
}

// Copies of the source's selected elements on the current page, moved by the offset; the number made.
int CVexlor6View::CopyElementsMoved(CItemPool& source, CDPoint offset)
{
    CItemPool& pool = Pool();
    // Reserves for the whole selection before the first copy, so a refusal returns 0 with nothing
    // added.
    if (!pool.ReserveEleIDs(IDsToCopySelection(source)))
        return 0;
    const int nCount = source.GetSelEleNumbers();
    int nMade = 0;
    for (int i = 0; i < nCount; i++) {
        CWordArray copies;
        CopyGroupTo(source, source.GetSelEleID(i), pool, copies, 1);
        if (copies.GetSize() == 0)
            continue;
        // CopyGroupTo puts the head first and groups the other copies under it, so one recorded
        // move is made per group, and nMade counts groups rather than elements.
        MoveRecorded(copies[0], offset);
        nMade++;
    }
    return nMade;
}

// Adds up the ids per selected entry, because CopyGroupTo brings a whole group for one selected
// id. Entries that need 1 and 4 ids give 5; an empty selection gives 0.
int CVexlor6View::IDsToCopySelection(CItemPool& source)
{
    int count = 0;
    for (int i = 0; i < source.GetSelEleNumbers(); i++)
        count += source.IDsToCopyGroup(source.GetSelEleID(i));
    return count;
}

// The pool belongs to the frame, so callers must not delete it, and they have to test for null
// because a view may have no frame.
CItemPool* CVexlor6View::ClipboardPool() const
{
    CMainFrame* pFrame = Frame();
    return pFrame != nullptr ? &pFrame->GetFramePool() : nullptr;
}

void CVexlor6View::OnEditCopy()
{
    CItemPool* pClip = ClipboardPool();
    if (pClip == nullptr)
        return;
    pClip->ClearMyself();
    pClip->ClearSelElements();
    CItemPool& pool = Pool();
    if (EditMode() == EDITMODE_TEXT) {
        CTextSet* pText = pool.GetTextSet();
        // Text mode returns before PutElements, so copied words go only into the frame pool's text
        // set.
        if (pText->IsSelected())
            pText->CopySelWordTo(pClip->GetTextSet());
        return;
    }
    if (EditMode() != EDITMODE_SELECT)
        return;
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        CWordArray copies;
        // The last argument is 0 because these copies land in the clipboard pool and must not
        // enter the document's undo history.
        CopyGroupTo(pool, pool.GetSelEleID(i), *pClip, copies, 0);
        if (copies.GetSize() > 0)
            pClip->AppendNewSelEleID(copies[0]);
    }
    CWordArray blocks;
    CStringArray texts;
    GetSelectedTexts(blocks, texts);
    CString plain;
    // The line break goes before each text but the first, so "A" and "B" become "A\r\nB" with no
    // break at the end.
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        plain += (i > 0 ? "\r\n" : "") + texts[i];
    elementclipboard::PutElements(m_hWnd, *pClip, m_nCurrPage, plain);
}

// Copy must come first, since it reads the selection that the deletion removes.
void CVexlor6View::OnEditCut()
{
    OnEditCopy();
    OnEditDelete();
}

void CVexlor6View::OnEditDelete()
{
    if (EditMode() == EDITMODE_SELECT) {
        DeleteSelection();
        return;
    }
    if (EditMode() != EDITMODE_TEXT)
        return;
    const int nBefore = StartUndoStep();
    // The text set gets the same key it would get from the keyboard; the surrounding step keeps
    // the change undoable, and EndUndoStep leaves the document unmarked if nothing was recorded.
    Pool().GetTextSet()->OnKeyDown(this, &m_DrawOutput, VK_DELETE, 0, 0, m_nCurrPage);
    EndUndoStep(nBefore);
}

void CVexlor6View::OnEditPaste()
{
    CItemPool* pClip = ClipboardPool();
    if (pClip == nullptr)
        return;
    if (EditMode() == EDITMODE_TEXT) {
        const int nBefore = StartUndoStep();
        Pool().GetTextSet()->PasteFrom(this, &m_DrawOutput, pClip->GetTextSet(), m_nCurrPage);
        EndUndoStep(nBefore);
        return;
    }
    if (EditMode() != EDITMODE_SELECT)
        return;
    // Must run before the selection is tested: the command is also enabled when only the system
    // clipboard has elements and the frame's pool is still empty.
    elementclipboard::TakeElements(m_hWnd, *pClip);
    CDPoint offset;
    // The dialog opens only when there is something to paste, and cancelling it leaves before an
    // undo step is opened.
    if (pClip->GetSelEleNumbers() == 0 || !AskMoveOffset(pClip->GetAllSlctRectOut(), offset))
        return;
    const int nBefore = StartUndoStep();
    const int nPasted = CopyElementsMoved(*pClip, offset);
    EndUndoStep(nBefore);
    if (nPasted > 0)
        Refresh(2);
}

void CVexlor6View::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    if (EditMode() == EDITMODE_TEXT)
        pCmdUI->Enable(Pool().GetTextSet()->IsSelected());
    else if (EditMode() == EDITMODE_SELECT)
        pCmdUI->Enable(HasSelection());
}

void CVexlor6View::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    CItemPool* pClip = ClipboardPool();
    if (EditMode() == EDITMODE_TEXT)
        pCmdUI->Enable(Pool().GetTextSet()->GetActiveStatus());
    else if (EditMode() == EDITMODE_SELECT)
        pCmdUI->Enable((pClip != nullptr && pClip->GetSelEleNumbers() > 0) || elementclipboard::HasElements());
}

void CVexlor6View::OnMultiCopy()
{
    CItemPool& pool = Pool();
    const CDRect bound = pool.GetAllSlctRectOut();
    CDlgMultiCopy dialog(this);
    GetDocument()->GetPageRect(&dialog.m_AreaRect);
    dialog.m_SlctRect = bound;
    if (dialog.DoModal() != IDOK)
        return;
    // A step is the selection's size plus the gap: a box 40 wide with a gap of 10 gives 50, so the
    // third column lies 100 from the original.
    const double dStepX = bound.right - bound.left + dialog.m_dHorzSpace;
    const double dStepY = bound.bottom - bound.top + dialog.m_dVertSpace;
    // The whole array or none of it: a table full halfway would leave part of it.
    const long long copies = static_cast<long long>(dialog.m_nHorzCount) * dialog.m_nVertCount - 1;
    // The original fills one cell, so 3 by 4 needs 11 copies; at 5 ids each that is 55. A 1 by 1
    // grid needs none and skips the reservation.
    if (copies > 0 && !pool.ReserveEleIDs(copies * IDsToCopySelection(pool)))
        return;
    CWinApp* pApp = AfxGetApp();
    // The wait cursor is counted: this call needs its matching -1 below, so a return added in
    // between would have to restore it and also close the undo step.
    pApp->DoWaitCursor(1);
    CDlgProgress progress(this);
    ShowProgress(progress);
    const int nBefore = StartUndoStep();
    for (int i = 0; i < dialog.m_nHorzCount; i++) {
        progress.SendMessage(WM_PROGRESS_REPORT, 0, i * 100 / dialog.m_nHorzCount);
        for (int j = 0; j < dialog.m_nVertCount; j++) {
            // Cell (0, 0) is the original itself.
            if (i == 0 && j == 0)
                continue;
            progress.SendMessage(WM_PROGRESS_REPORT, 1, j * 100 / dialog.m_nVertCount);
            // Offsets are measured from the selected originals, not from the preceding copy, so
            // they grow with i and j.
            CopyElementsMoved(pool, CDPoint(i * dStepX, j * dStepY));
        }
    }
    EndUndoStep(nBefore);
    progress.DestroyWindow();
    pApp->DoWaitCursor(-1);
    GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
}

void CVexlor6View::OnUpdateMultiCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(EditMode() == EDITMODE_SELECT && HasSelection());
}

void CVexlor6View::OnPasteAlongLine()
{
    CDlgPastebyLine dialog(this);
    if (dialog.DoModal() != IDOK || !HasSelection())
        return;
    CItemPool& pool = Pool();
    CRingArray rings;
    // The first selected element on the page is the path, and only its first ring is followed; the
    // element placed on it comes from the clipboard pool.
    pool.GetRealPureGraphRing(rings, pool.GetSelEleID(0));
    CItemPool* pClip = ClipboardPool();
    if (rings.GetRingNumbers() == 0 || pClip == nullptr)
        return;
    elementclipboard::TakeElements(m_hWnd, *pClip);
    if (pClip->GetSelEleNumbers() == 0)
        return;
    CFigureArray path;
    rings.GetRing(path, 0);
    const int nSource = pClip->GetSelEleID(0);
    CDRect box = pClip->GetEleRectOut(nSource);
    const CDPoint centre((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    CArray<CDPoint, CDPoint> positions;
    CArray<CDPoint, CDPoint> directions;
    if (dialog.m_nGradual)
        GetPastebyGLineParas(path, positions, directions, dialog.m_nCount, dialog.m_nRotateMode, dialog.m_nAngle, box,
                             dialog.m_fRatio, dialog.m_nEqualSpace);
    else
        GetPastebyLineParas(path, positions, directions, dialog.m_nCount, dialog.m_nRotateMode, dialog.m_nAngle);
    if (!pool.ReserveEleIDs(static_cast<long long>(positions.GetSize()) * pClip->IDsToCopyGroup(nSource)))
        return;
    const int nBefore = StartUndoStep();
    double dScale = 1.0;
    for (INT_PTR k = 0; k < positions.GetSize(); ++k) {
        CWordArray copies;
        CopyGroupTo(*pClip, nSource, pool, copies, 1);
        const CDPoint at = positions[k];
        // The copy's centre is brought onto the position first, because the stretch and the turn
        // that follow both use that position as their fixed point.
        CMatric matrix = GetOffsetMatric(at.x - centre.x, at.y - centre.y);
        if (dialog.m_nGradual)
            matrix *= GetStretchMatric(at, dScale, dScale);
        matrix *= GetRotateMatric(at, -directions[k].GetAngle());
        // The matrix is applied to each member of the group, not just the head. If nothing was
        // copied, the loop does nothing.
        for (INT_PTR i = 0; i < copies.GetSize(); ++i)
            pool.Trans2DimEle(&matrix, copies[i]);
        // The factor builds up from 1: a ratio of 0.5 gives 1, 0.5, 0.25 for the first three
        // positions.
        if (dialog.m_nGradual)
            dScale *= dialog.m_fRatio;
    }
    EndUndoStep(nBefore);
    GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
}

void CVexlor6View::OnUpdatePasteAlongLine(CCmdUI* pCmdUI)
{
    // Two selections are needed: one in the clipboard pool to supply the element and one on the
    // page to supply the path.
    CItemPool* pClip = ClipboardPool();
    if (EditMode() == EDITMODE_TEXT)
        pCmdUI->Enable(FALSE);
    else if (EditMode() == EDITMODE_SELECT)
        pCmdUI->Enable(pClip != nullptr && pClip->GetSelEleNumbers() > 0 && HasSelection());
}

// While a node editor of this view runs, undo and redo are its own.
int CVexlor6View::IsNodeEditing() const
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr || (pFrame->GetCurToolID() != ID_MODE_KNOTEDIT && pFrame->GetEditMode() != EDITMODE_KNOT))
        return 0;
    COperator* pTool = pFrame->GetOperator();
    // The frame has one current operator for its views, so an editor working in another view does
    // not count here.
    return pTool != nullptr && pTool->GetView() == this;
}

// Frame() needs no null test here, since IsNodeEditing has already returned 0 without a frame. The
// cast gives null for an operator of another class, which callers must test.
CBaseEditOperator* CVexlor6View::NodeEditorOfView() const
{
    return IsNodeEditing() ? dynamic_cast<CBaseEditOperator*>(Frame()->GetOperator()) : nullptr;
}

// Undo (bRedo 0) or redo: the node editor's own while one runs in this view, else the document's.
void CVexlor6View::StepBack(int bRedo)
{
    if (IsNodeEditing()) {
        CBaseEditOperator* pEditor = NodeEditorOfView();
        if (pEditor != nullptr && (bRedo ? pEditor->CanBeRedo() : pEditor->CanBeUndo()))
            bRedo ? pEditor->DoRedo() : pEditor->DoUndo();
        // Returns even when the editor has no step to take, so the document's history stays
        // untouched while the editor's own undo step is open.
        return;
    }
    // Tested before the tool is ended, so a command with nothing to undo or redo leaves the
    // text-on-curve tool running.
    if (!(bRedo ? Undo().CanBeRedo() : Undo().CanBeUndo()))
        return;
    // The text-on-curve tool holds its element and block by id, and a step taken back may
    // bring them back under other ids: the tool is let go first, not left on a stale id.
    CMainFrame* pFrame = Frame();
    if (pFrame != nullptr && dynamic_cast<CTextArcEditOperator*>(pFrame->GetOperator()) != nullptr)
        pFrame->EndOperator();
    bRedo ? Undo().DoRedo() : Undo().DoUndo();
    GetDocument()->SetModifiedFlag(TRUE);
    OnRedrawAll();
}

// Makes the same choice as StepBack; the two must change together, or the menu would offer a step
// that the command does not take.
BOOL CVexlor6View::CanStepBack(int bRedo)
{
    if (IsNodeEditing()) {
        CBaseEditOperator* pEditor = NodeEditorOfView();
        return pEditor != nullptr && (bRedo ? pEditor->CanBeRedo() : pEditor->CanBeUndo());
    }
    return bRedo ? Undo().CanBeRedo() : Undo().CanBeUndo();
}

void CVexlor6View::OnEditUndo()
{
    StepBack(0);
}

void CVexlor6View::OnEditRedo()
{
    StepBack(1);
}

void CVexlor6View::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanStepBack(0));
}

void CVexlor6View::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanStepBack(1));
}
