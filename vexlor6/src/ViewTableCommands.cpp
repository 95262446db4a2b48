// Tables: a new table placed or drawn with the mouse, and the changes of the table being edited
// (cells merged and split, rows and columns added and deleted, ruling widths).
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <itempool/TableSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/PlaceOperators.h>
#include <panelkit/TableDialogs.h>

// Makes no table itself: it installs a mouse tool that carries the dialog's values. Cancel leaves
// the current tool in place.
void CVexlor6View::OnInsertTable()
{
    CDlgTableCreate dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_nPredefined) {
        auto* pTool = new CTableDefPosOperator(this, GetDocument(), ID_TOOL_RECT);
        // The rectangle starts at the origin and has the full size of the table: 4 columns of 20
        // and 3 rows of 10 give 80 by 30.
        pTool->m_TableRect = CDRect(0.0, 0.0, dialog.m_nColumns * dialog.m_dCellWidth,
                                    dialog.m_nRows * dialog.m_dCellHeight);
        pTool->m_nRows = dialog.m_nRows;
        pTool->m_nCols = dialog.m_nColumns;
        pTool->m_dCellWidth = dialog.m_dCellWidth;
        pTool->m_dCellHeight = dialog.m_dCellHeight;
        pTool->m_dLineWidth = dialog.m_dLineWidth;
        InstallTool(ID_TOOL_RECT, pTool);
        return;
    }
    // Here the table's size is still open, so only the counts and the line width are passed on,
    // not the dialog's cell sizes.
    auto* pTool = new CTableDefSizeOperator(this, GetDocument(), ID_TOOL_RECT);
    pTool->m_nRows = dialog.m_nRows;
    pTool->m_nCols = dialog.m_nColumns;
    pTool->m_dLineWidth = dialog.m_dLineWidth;
    InstallTool(ID_TOOL_RECT, pTool);
}

CTableSet* CVexlor6View::ActiveTable()
{
    CTableSet* pTables = Pool().GetTableSet();
    // Null means that no table is being edited; callers must test for it.
    return pTables->IsActive() ? pTables : nullptr;
}

// The table being edited changes in place: the undo step keeps the whole table as it was.
void CVexlor6View::ChangeActiveTable(const std::function<int(CTableSet*)>& change)
{
    CTableSet* pTables = ActiveTable();
    if (pTables == nullptr)
        return;
    CItemPool& pool = Pool();
    // Finds the element that stands for the active table from the table set's type index and the
    // table's index in it. A negative result means there is none, and no undo record is added.
    const int nID = pool.GetEleIDbyTypeID(pool.GetTableSetIndex(), pTables->m_nActiveIndex);
    const int nBefore = StartUndoStep();
    // The record must be taken before the change runs, or it would hold the table as already
    // altered.
    if (nID >= 0)
        Undo().AddTextArrangeChangeUndo(nID, pool.GetEleRecord(nID).nPage);
    const int bChanged = change(pTables);
    // A change that returns 0 did nothing, so its undo information is cleared and the user gets no
    // step without effect.
    if (!bChanged)
        Undo().ClearUndoInfo();
    // Runs whether or not the table changed, so that each StartUndoStep is matched, with the value
    // it returned.
    EndUndoStep(nBefore);
    if (bChanged)
        Refresh(1);
}

void CVexlor6View::OnMergeCells()
{
    ChangeActiveTable([](CTableSet* pTables) { return pTables->CombineCells(); });
}

void CVexlor6View::OnSplitCells()
{
    // Tested before the dialog, so that the user is not asked for numbers that no table could
    // take; ChangeActiveTable tests again for itself.
    if (ActiveTable() == nullptr)
        return;
    CDlgTableSplit dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // The lambda may hold the dialog by reference because ChangeActiveTable calls it before
    // returning, while the dialog still exists.
    ChangeActiveTable([&](CTableSet* pTables) { return pTables->SplitCells(dialog.m_nRows, dialog.m_nColumns); });
}

void CVexlor6View::OnAddRow()
{
    ChangeActiveTable([](CTableSet* pTables) { return pTables->AddOneRow(); });
}

void CVexlor6View::OnAddColumn()
{
    ChangeActiveTable([](CTableSet* pTables) { return pTables->AddOneCol(); });
}

void CVexlor6View::OnDeleteRow()
{
    // With nothing deleted, DelSelectRow has to return 0, as ChangeActiveTable decides by that
    // value whether to keep the undo step and redraw.
    ChangeActiveTable([](CTableSet* pTables) { return pTables->DelSelectRow(); });
}

void CVexlor6View::OnDeleteColumn()
{
    ChangeActiveTable([](CTableSet* pTables) { return pTables->DelSelectCol(); });
}

// The cell sizes change by dragging the table's lines; the two commands have nothing to do.
void CVexlor6View::OnCellWidth()
{
}

void CVexlor6View::OnCellHeight()
{
}

void CVexlor6View::OnTableLineWidth()
{
    // Same order as in OnSplitCells: table first, then the question, and the undo step opens only
    // after OK, so Cancel leaves no trace.
    if (ActiveTable() == nullptr)
        return;
    CDlgChangeTableLine dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    ChangeActiveTable(
        [&](CTableSet* pTables) { return pTables->ChangeTableLineStyle(dialog.m_nPosition, dialog.m_dLineWidth); });
}

void CVexlor6View::OnUpdateTableCommand(CCmdUI* pCmdUI)
{
    // The menu entries need select mode as well as an active table, while the commands themselves
    // test only for the table.
    pCmdUI->Enable(EditMode() == EDITMODE_SELECT && ActiveTable() != nullptr);
}
