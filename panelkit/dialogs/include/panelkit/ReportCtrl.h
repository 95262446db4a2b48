#pragma once
// A report-style list view used as a small spreadsheet: a hidden single-line edit box is
// moved over the cell being edited; the arrow keys carry it from cell to cell, and moving
// below the last row can append a copy of that row. Owners subclass a list view of their
// template, fill the header texts and read-only flags, then call SetExtStyle, SetColumns and
// FormatInsert per row, and read the cells back with the list view's own calls.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>

// Editor to grid: wParam the arrow key; the grid stores the cell and moves the editor.
#define WM_GRID_MOVE (WM_USER + 1000)
// Editor to grid: the editor lost the focus; the grid stores the cell and hides the editor.
#define WM_GRID_LOSEFOCUS (WM_USER + 1001)

class PANELKIT_API CGridEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CGridEditCtrl)
public:
    CGridEditCtrl();
    ~CGridEditCtrl() override;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKillfocus();
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CReportCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CReportCtrl)
public:
    CReportCtrl();
    ~CReportCtrl() override;

    // Grid lines and full-row selection; creates the hidden editor with the grid's font.
    void SetExtStyle();
    // One left-aligned column per header text, as wide as the text plus 12 pixels.
    void SetColumns();
    // A row at nRow: the first cell as the item's text, the others as its sub-items.
    void FormatInsert(int nRow, CStringArray& cells);

    // One per column; their count is the column count.
    CStringArray m_HeaderTexts;
    // Non-zero for a column that is not edited in place.
    CWordArray m_ReadOnly;
    // 1 keeps the editor from appending rows below the last one.
    int m_nNoAppend;
    CGridEditCtrl m_Edit;
    // The cell the editor belongs to; -1 until one was opened.
    int m_nCurRow;
    int m_nCurCol;

protected:
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReturn(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHeaderItemClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnWMGridMove(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWMLoseInputFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int ColumnCount() const;
    BOOL IsEditable(int nCol) const;
    // The x of a column's left edge from the row's item position.
    int ColumnOffset(int nCol) const;
    void OpenEditor(int nRow, int nCol);
    void StoreEditor();
    void AppendRowCopy();
    void KeepEditorVisible(int nRow, int nCol);
};
