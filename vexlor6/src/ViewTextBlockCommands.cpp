// Texts edited as wholes (retyped in a plain edit box, split into smaller blocks), series of page
// copies whose texts are replaced row by row from a table, further script languages, and part
// fills cleared.
#include "Vexlor6View.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/File.h>
#include <classlib/WinApp.h>
#include <itempool/FontMetricCollect.h>
#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>
#include <panelkit/DlgProgress.h>
#include <panelkit/DlgTextBlock.h>

#include <cstdlib>

namespace {

const int ADVANCE_ALONG_CURVE = 0x10;

// The cells of the copy grid in the order they are filled: row by row when the number of columns
// is given, column by column when the number of rows is; the first cell holds the page itself.
struct CopyGrid {
    int nRows;
    int nColumns;
    int bByColumns;

    int Cells() const { return nRows * nColumns; }
    void CellOf(int nCell, int& nRow, int& nColumn) const
    {
        nRow = bByColumns ? nCell / nColumns : nCell % nRows;
        nColumn = bByColumns ? nCell % nColumns : nCell / nRows;
    }
};

// A count below one gives a grid of one line, where the page as it stands fills the first cell.
CopyGrid GridFor(const tagREPLACECOPYCHOICE& choice, int nRecords)
{
    CopyGrid grid = {};
    grid.bByColumns = choice.nByColumns;
    if (choice.nByColumns) {
        grid.nColumns = choice.nColumns > 0 ? choice.nColumns : 1;
        grid.nRows = (nRecords + grid.nColumns) / grid.nColumns;
    } else {
        grid.nRows = choice.nRows > 0 ? choice.nRows : 1;
        grid.nColumns = (nRecords + grid.nRows) / grid.nRows;
    }
    return grid;
}

// The next record's texts, one line each; 0 when the file ends first.
int ReadRecord(CStdioFile& file, int nTexts, CStringArray& texts)
{
    texts.RemoveAll();
    for (int i = 0; i < nTexts; i++) {
        CString line;
        if (!file.ReadString(line))
            return 0;
        texts.Add(line);
    }
    return 1;
}

} // namespace

void CVexlor6View::OnQuickInput()
{
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    CWordArray blocks;
    pool.GetSelTextIDArray(blocks);
    CDlgQuickInput dialog(this);
    int nOldCount = 0;
    if (blocks.GetSize() > 0) {
        pText->GetTextPara(blocks[0], dialog.m_strText);
        nOldCount = GetWordLength(dialog.m_strText);
    }
    if (dialog.DoModal() != IDOK || dialog.m_strText.IsEmpty())
        return;
    if (blocks.GetSize() == 0) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr)
            pMain->SendMessage(VM_NEWTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(dialog.m_strText)));
        return;
    }
    const int nBefore = StartUndoStep();
    pText->ReplaceTextContent(this, blocks[0], dialog.m_strText, GetWordLength(dialog.m_strText) == nOldCount);
    EndUndoStep(nBefore);
    Refresh(2);
}

// The element a split block leaves behind: the graph it runs along, or its own element.
int CVexlor6View::HolderOfTextBlock(int nBlock)
{
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    if (pText->GetBlockAdvDrct(nBlock) & ADVANCE_ALONG_CURVE) {
        const int nGraph = pText->GetRelativeGraphID(nBlock);
        if (nGraph >= 0)
            return pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), nGraph);
    }
    return pool.GetTextRelEleID(nBlock);
}

void CVexlor6View::OnSplitText()
{
    CItemPool& pool = Pool();
    CWordArray blocks;
    if (EditMode() != EDITMODE_SELECT || pool.GetSelTextIDArray(blocks) == 0)
        return;
    CDlgSpltTextBlock dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        const int nHolder = HolderOfTextBlock(blocks[i]);
        if (pool.GetTextSet()->SpltTextBlock(this, blocks[i], dialog.m_nSplitMode) && nHolder >= 0)
            RemoveRecorded(nHolder);
    }
    pool.ClearSelElements();
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnJoinedScriptInput()
{
}

void CVexlor6View::OnUpdateJoinedScriptInput(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(Pool().GetTextSet()->GetCurrCharInputStatus() ? 1 : 0);
}

int CVexlor6View::CanReplaceCopy()
{
    return SelectionHoldsText() && Pool().GetBorderID() < 0;
}

void CVexlor6View::OnReplaceCopy()
{
    if (!CanReplaceCopy())
        return;
    tagREPLACECOPYCHOICE choice;
    CWordArray blocks;
    GetSelectedTexts(blocks, choice.texts);
    if (AskReplaceCopy(this, choice) == IDOK)
        ReplaceCopyFromData(choice);
}

// The data file holds the user's texts: it is read once and deleted.
int CVexlor6View::ReplaceCopyFromData(tagREPLACECOPYCHOICE& choice)
{
    CItemPool& pool = Pool();
    CWordArray blocks;
    CStringArray oldTexts;
    GetSelectedTexts(blocks, oldTexts);
    CWordArray lengths;
    for (INT_PTR i = 0; i < oldTexts.GetSize(); ++i)
        lengths.Add(static_cast<WORD>(GetWordLength(oldTexts[i])));
    CStdioFile file;
    CString first;
    const int bRead = file.Open(choice.dataPath, CFile::modeRead) && file.ReadString(first);
    const int nRecords = bRead ? std::atoi(first) : 0;
    if (nRecords <= 0) {
        file.Close();
        DeleteFileA(choice.dataPath);
        return 0;
    }
    CWordArray ids;
    pool.GetAllEleID(ids, m_nCurrPage);
    CVexlor6Doc* pDoc = GetDocument();
    CDRect page;
    pDoc->GetPageRect(&page);
    const double w = page.right - page.left;
    const double h = page.bottom - page.top;
    const CopyGrid grid = GridFor(choice, nRecords);
    CDRect grown(0.0, 0.0, w * grid.nColumns + (grid.nColumns - 1) * choice.dGapX,
                 h * grid.nRows + (grid.nRows - 1) * choice.dGapY);
    pDoc->SetPageRect(&grown);
    pDoc->SetModifiedFlag(TRUE);
    CWinApp* pApp = AfxGetApp();
    pApp->DoWaitCursor(1);
    CDlgProgress progress(this);
    ShowProgress(progress);
    const int nBefore = StartUndoStep();
    int nMade = 0;
    CStringArray texts;
    for (int nCell = 1; nCell < grid.Cells() && nMade < nRecords; nCell++) {
        if (!ReadRecord(file, static_cast<int>(blocks.GetSize()), texts))
            break;
        int nRow = 0;
        int nColumn = 0;
        grid.CellOf(nCell, nRow, nColumn);
        pool.ReplaceCopy(this, &progress, ids, blocks, texts, lengths, nColumn * (w + choice.dGapX),
                         nRow * (h + choice.dGapY), m_nCurrPage);
        nMade++;
        progress.SendMessage(WM_PROGRESS_REPORT, 2, nMade * 100 / nRecords);
    }
    file.Close();
    DeleteFileA(choice.dataPath);
    EndUndoStep(nBefore);
    CFrameWnd* pFrame = GetParentFrame();
    if (!pool.IsSupportMorePage() && pFrame != nullptr)
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_MULTIPAGE);
    SetSplcScaleTypePara(1);
    progress.DestroyWindow();
    pApp->DoWaitCursor(-1);
    Refresh(2);
    return nMade;
}

void CVexlor6View::OnUpdateReplaceCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanReplaceCopy());
}

void CVexlor6View::OnRegLanguage()
{
    RunRegLanguage(this);
    CMainFrame* pFrame = Frame();
    if (pFrame != nullptr)
        pFrame->SetInitFontLangID();
}

// Clearing a part fill changes the graph in place: the undo step keeps the whole graph.
void CVexlor6View::OnCancelPartFill()
{
    CItemPool& pool = Pool();
    CWordArray ids;
    GetSelectedIDs(ids);
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CGraphSet* pGraphs = pool.GetRelGraphSet(ids[i]);
        if (pGraphs == nullptr || !pGraphs->NeedCancelPartFill(pool.GetEleTypeID(ids[i])))
            continue;
        Undo().AddTextArrangeChangeUndo(ids[i], pool.GetEleRecord(ids[i]).nPage);
        pGraphs->CancelPartFill(pool.GetEleTypeID(ids[i]));
    }
    if (EndUndoStep(nBefore))
        Refresh(2);
}

void CVexlor6View::OnUpdateCancelPartFill(CCmdUI* pCmdUI)
{
    CItemPool& pool = Pool();
    int bFilled = 0;
    for (int i = 0; i < pool.GetSelEleNumbers() && !bFilled; i++) {
        const int nID = pool.GetSelEleID(i);
        CGraphSet* pGraphs = pool.GetRelGraphSet(nID);
        bFilled = pGraphs != nullptr && pGraphs->NeedCancelPartFill(pool.GetEleTypeID(nID));
    }
    pCmdUI->Enable(bFilled);
}
