/*
 * Makes a report list editable in place with a single edit control that moves from cell to cell. A
 * click on the current row or an arrow key handed over by the edit opens it on a cell, and its
 * text returns to the list when it moves on or loses the focus. m_nCurRow and m_nCurCol say which
 * cell the text belongs to, so it must be stored before they change. SetExtStyle creates the edit
 * and has to run before any editing, and m_HeaderTexts determines the number of columns.
 */
#include <panelkit/ReportCtrl.h>

namespace {

const int REPORT_COLUMN_MARGIN = 12;
const int REPORT_EDITOR_ID = 1;
// An editor whose top is above this lies under the header.
const int REPORT_HEADER_HEIGHT = 12;
const int REPORT_SCROLL_SLACK = 2;

} // namespace

IMPLEMENT_DYNAMIC(CGridEditCtrl, CEdit)

BEGIN_MESSAGE_MAP(CGridEditCtrl, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillfocus)
END_MESSAGE_MAP()

CGridEditCtrl::CGridEditCtrl() = default;
CGridEditCtrl::~CGridEditCtrl() = default;

void CGridEditCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    // The selection is compared around the edit's own handling of the key. With the caret at 0,
    // left changes nothing and the list is asked to move; with the caret at 2 in "abc", right goes
    // to 3 and the editor stays.
    const DWORD before = GetSel();
    Default();
    const DWORD after = GetSel();
    // Left and right move to the next cell only from the end of the text in that direction.
    const bool bVertical = nChar == VK_UP || nChar == VK_DOWN;
    const bool bAtEdge = (nChar == VK_LEFT || nChar == VK_RIGHT) && before == after;
    if (bVertical || bAtEdge)
        GetParent()->SendMessage(WM_GRID_MOVE, nChar);
}

void CGridEditCtrl::OnKeyUp(UINT, UINT, UINT) {}

void CGridEditCtrl::OnKillFocus(CWnd*)
{
    // The edit's default handling sends EN_KILLFOCUS, which is reflected to OnKillfocus below.
    // Without this call the list would not learn that it must store the text. The two handlers
    // differ in name by one capital letter.
    Default();
}

void CGridEditCtrl::OnKillfocus()
{
    GetParent()->SendMessage(WM_GRID_LOSEFOCUS);
}

IMPLEMENT_DYNAMIC(CReportCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
    ON_NOTIFY(HDN_ITEMCLICKA, 0, OnHeaderItemClick)
    ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderItemClick)
    ON_MESSAGE(WM_GRID_MOVE, OnWMGridMove)
    ON_MESSAGE(WM_GRID_LOSEFOCUS, OnWMLoseInputFocus)
END_MESSAGE_MAP()

CReportCtrl::CReportCtrl() : m_nNoAppend(0), m_nCurRow(-1), m_nCurCol(-1) {}
CReportCtrl::~CReportCtrl() = default;

void CReportCtrl::SetExtStyle()
{
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The list must already have its window, as it is the parent. The edit starts empty-sized and
    // hidden; OpenEditor gives it the place of a cell.
    m_Edit.Create(WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, REPORT_EDITOR_ID);
    m_Edit.ShowWindow(SW_HIDE);
    // A new edit would otherwise use the system font and not match the cells.
    m_Edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetFontHandle()));
}

void CReportCtrl::SetColumns()
{
    for (int i = 0; i < ColumnCount(); ++i) {
        const CString& text = m_HeaderTexts[i];
        // The width is measured in the list's own font: a text of 40 pixels gives a column of 52.
        const int nWidth = static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text))));
        InsertColumn(i, text, LVCFMT_LEFT, nWidth + REPORT_COLUMN_MARGIN, i);
    }
}

void CReportCtrl::FormatInsert(int nRow, CStringArray& cells)
{
    if (cells.GetSize() == 0)
        return;
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = nRow;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(cells[0]));
    item.state = INDEXTOSTATEIMAGEMASK(1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    // The index returned is used for the other cells because it can differ from nRow, for example
    // when nRow lies past the end.
    const int nItem = InsertItem(&item);
    for (int i = 1; i < cells.GetSize(); ++i)
        SetItemText(nItem, i, cells[i]);
}

int CReportCtrl::ColumnCount() const
{
    return static_cast<int>(m_HeaderTexts.GetSize());
}

BOOL CReportCtrl::IsEditable(int nCol) const
{
    // m_ReadOnly may be shorter than the header; columns it does not reach are editable.
    return nCol >= m_ReadOnly.GetSize() || m_ReadOnly[nCol] == 0;
}

int CReportCtrl::ColumnOffset(int nCol) const
{
    int x = 0;
    for (int i = 0; i < nCol; ++i)
        x += GetColumnWidth(i);
    return x;
}

void CReportCtrl::OpenEditor(int nRow, int nCol)
{
    POINT pos = {};
    SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&pos));
    CRect label;
    GetItemRect(nRow, &label, LVIR_LABEL);
    // With columns 50 and 70 wide, column 2 opens 120 pixels to the right of the item's position.
    m_Edit.SetWindowPos(nullptr, pos.x + ColumnOffset(nCol), pos.y, GetColumnWidth(nCol), label.Height(),
                        SWP_NOZORDER | SWP_NOREDRAW);
    m_Edit.SetWindowText(GetItemText(nRow, nCol));
    m_Edit.ShowWindow(SW_SHOW);
    m_Edit.SetFocus();
    m_nCurRow = nRow;
    m_nCurCol = nCol;
}

void CReportCtrl::StoreEditor()
{
    // The stored cell may no longer exist. After a move down from the last row with m_nNoAppend
    // set, m_nCurRow equals the item count, and nothing may be written.
    if (m_nCurRow < 0 || m_nCurRow >= GetItemCount() || m_nCurCol < 0 || m_nCurCol >= ColumnCount())
        return;
    CString text;
    m_Edit.GetWindowText(text);
    SetItemText(m_nCurRow, m_nCurCol, text);
}

void CReportCtrl::AppendRowCopy()
{
    const int nCount = GetItemCount();
    CStringArray cells;
    // An empty list has no row to copy, so its first row is filled with the header texts.
    for (int i = 0; i < ColumnCount(); ++i)
        cells.Add(nCount > 0 ? GetItemText(nCount - 1, i) : m_HeaderTexts[i]);
    FormatInsert(nCount, cells);
}

void CReportCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const CPoint point = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction;
    const int nRow = HitTest(point);
    if (nRow < 0)
        return;
    // The first click on another row only makes it current; a second click there opens the editor.
    if (nRow != m_nCurRow) {
        m_nCurRow = nRow;
        return;
    }
    POINT pos = {};
    SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&pos));
    // Widths are taken off until the remainder is no longer positive. With columns 50, 70 and 30,
    // a click at 60 leaves 10 and then -60, so column 1 is meant. If that is read-only, the
    // remainder stays negative and column 2 opens; if no editable column follows, nothing opens.
    int x = point.x - pos.x;
    for (int c = 0; c < ColumnCount(); ++c) {
        x -= GetColumnWidth(c);
        // A read-only column passes the click on to the next editable one.
        if (x <= 0 && IsEditable(c)) {
            OpenEditor(nRow, c);
            return;
        }
    }
}

void CReportCtrl::OnReturn(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CReportCtrl::OnHeaderItemClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

LRESULT CReportCtrl::OnWMGridMove(WPARAM wParam, LPARAM)
{
    if (m_nCurRow < 0 || m_nCurCol < 0)
        return 1;
    int nRow = m_nCurRow;
    int nCol = m_nCurCol;
    // Left, up and right stop at the edge of the grid. Down is not limited here, because one row
    // past the end is the request to append.
    switch (wParam) {
    case VK_LEFT:
        nCol = nCol > 0 ? nCol - 1 : 0;
        break;
    case VK_UP:
        nRow = nRow > 0 ? nRow - 1 : 0;
        break;
    case VK_RIGHT:
        nCol = nCol + 1 < ColumnCount() ? nCol + 1 : nCol;
        break;
    case VK_DOWN:
        ++nRow;
        break;
    default:
        return 1;
    }
    // This happens even if the move leads nowhere; the editor then stays open on its cell.
    StoreEditor();
    if (nRow == m_nCurRow && nCol == m_nCurCol)
        return 1;
    // Hidden first: the editor losing the focus stores into the cell it still belongs to.
    m_Edit.ShowWindow(SW_HIDE);
    m_nCurRow = nRow;
    m_nCurCol = nCol;
    if (nRow >= GetItemCount()) {
        if (m_nNoAppend)
            return 1;
        // The row has to exist before OpenEditor can ask for its position.
        AppendRowCopy();
    }
    if (!IsEditable(nCol))
        return 1;
    OpenEditor(nRow, nCol);
    KeepEditorVisible(nRow, nCol);
    return 1;
}

void CReportCtrl::KeepEditorVisible(int nRow, int nCol)
{
    // Scrolls by a whole editor size instead of just the hidden part. An editor from -30 to 70
    // gives dx = -100, which brings it to 70 to 170. The vertical case adds a slack of 2 pixels.
    CRect rect;
    m_Edit.GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect client;
    GetClientRect(&client);
    int dx = 0;
    if (rect.left < 0)
        dx = rect.left - rect.right;
    else if (rect.right > client.right)
        dx = rect.right - rect.left;
    int dy = 0;
    if (rect.top < REPORT_HEADER_HEIGHT)
        dy = rect.top - rect.bottom - REPORT_SCROLL_SLACK;
    else if (rect.bottom > client.bottom + REPORT_SCROLL_SLACK)
        dy = rect.bottom - rect.top + REPORT_SCROLL_SLACK;
    if (dx == 0 && dy == 0)
        return;
    Scroll(CSize(dx, dy));
    // The cell has moved with the scrolling, so its place is asked for again before the editor is
    // put on it.
    CRect label;
    GetItemRect(nRow, &label, LVIR_LABEL);
    m_Edit.MoveWindow(label.left + ColumnOffset(nCol), label.top, rect.Width(), rect.Height(), TRUE);
    m_Edit.ShowWindow(SW_SHOW);
}

LRESULT CReportCtrl::OnWMLoseInputFocus(WPARAM, LPARAM)
{
    StoreEditor();
    m_Edit.ShowWindow(SW_HIDE);
    return 1;
}
