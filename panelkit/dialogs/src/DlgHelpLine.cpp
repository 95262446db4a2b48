/*
 * Edits two sets of line positions, horizontal and vertical, through one list control. m_nKind,
 * set by the radio buttons, picks the array on show, and a row's index is also its index in that
 * array. Adding, deleting and label editing therefore change the list and the array together,
 * while switching kind or sorting rebuilds the list from the array. Changes go straight into the
 * arrays as they are made.
 */
#include <panelkit/DlgHelpLine.h>

#include <itempool/HintLineSet.h>

#include "BarControls.h"
#include "PanelkitRes.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CDlgHelpLine, CDialog)
    ON_BN_CLICKED(IDC_HELPLINE_HORZ, OnRadiohorz)
    ON_BN_CLICKED(IDC_HELPLINE_VERT, OnRadiovert)
    ON_BN_CLICKED(IDC_HELPLINE_ADD, OnBttnadd)
    ON_BN_CLICKED(IDC_HELPLINE_CHANGE, OnBttnchange)
    ON_BN_CLICKED(IDC_HELPLINE_DELETE, OnBttndelete)
    ON_BN_CLICKED(IDC_HELPLINE_SORT, OnBttnsort)
    ON_NOTIFY(LVN_BEGINLABELEDITA, IDC_HELPLINE_LIST, OnBeginlabeleditListvalue)
    ON_NOTIFY(LVN_ENDLABELEDITA, IDC_HELPLINE_LIST, OnEndlabeleditListvalue)
    ON_NOTIFY(LVN_KEYDOWN, IDC_HELPLINE_LIST, OnKeydownListvalue)
    ON_NOTIFY(NM_CLICK, IDC_HELPLINE_LIST, OnClickListvalue)
    ON_NOTIFY(NM_RETURN, IDC_HELPLINE_LIST, OnClickListvalue)
END_MESSAGE_MAP()

CDlgHelpLine::CDlgHelpLine(CWnd* pParent) : CDialog(IDD_HELP_LINE, pParent), m_nKind(0) {}

void CDlgHelpLine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HELPLINE_LIST, m_List);
    DDX_Radio(pDX, IDC_HELPLINE_HORZ, m_nKind);
}

BOOL CDlgHelpLine::OnInitDialog()
{
    // The base call attaches m_List through DoDataExchange, so the list can be filled only after
    // it.
    CDialog::OnInitDialog();
    ResetListValue(m_nKind);
    return FALSE;
}

// Kind 1 is vertical and any other value horizontal. A reference is returned so that callers
// change the stored array and not a copy.
CArray<double, double>& CDlgHelpLine::ShownPositions()
{
    return m_nKind == 1 ? m_VertPos : m_HorzPos;
}

// Rows are inserted in array order. A list that sorted itself would break the match between row
// and position that the other handlers rely on.
void CDlgHelpLine::ResetListValue(int nKind)
{
    m_List.DeleteAllItems();
    const CArray<double, double>& positions = nKind == 1 ? m_VertPos : m_HorzPos;
    for (int i = 0; i < positions.GetSize(); ++i)
        m_List.InsertItem(i, barcontrols::FormatMillimetres(positions[i]));
}

int CDlgHelpLine::FirstSelected() const
{
    return m_List.GetNextItem(-1, LVNI_SELECTED);
}

// Ignores a negative index, so the result of FirstSelected can be passed without a check. The list
// needs the focus before EditLabel will work.
void CDlgHelpLine::EditLabelOf(int nItem)
{
    if (nItem < 0)
        return;
    m_List.SetFocus();
    m_List.EditLabel(nItem);
}

void CDlgHelpLine::OnRadiohorz()
{
    // UpdateData brings the new radio choice into m_nKind first; the reload would otherwise show
    // the previous kind.
    if (UpdateData(TRUE))
        ResetListValue(m_nKind);
}

void CDlgHelpLine::OnRadiovert()
{
    OnRadiohorz();
}

// Adds a line after the selected row, or after the last one, as a copy ready for editing. With 10,
// 20, 30 and 20 selected, the list becomes 10, 20, 20, 30 and row 2 opens. An empty list starts
// with 0.
void CDlgHelpLine::OnBttnadd()
{
    CArray<double, double>& positions = ShownPositions();
    const int nCount = m_List.GetItemCount();
    if (nCount == 0) {
        m_List.InsertItem(0, barcontrols::FormatMillimetres(0.0));
        positions.Add(0.0);
        EditLabelOf(0);
        return;
    }
    const int nSelected = FirstSelected();
    const int nFrom = nSelected >= 0 ? nSelected : nCount - 1;
    const CString text = m_List.GetItemText(nFrom, 0);
    m_List.InsertItem(nFrom + 1, text);
    // The number is read back from the row's text, so the new position equals what the row
    // displays.
    positions.InsertAt(nFrom + 1, std::atof(text));
    EditLabelOf(nFrom + 1);
}

void CDlgHelpLine::OnBttnchange()
{
    EditLabelOf(FirstSelected());
}

void CDlgHelpLine::OnBttndelete()
{
    CArray<double, double>& positions = ShownPositions();
    // Runs from the end because a removal shifts the rows below it: with rows 1 and 3 selected,
    // removing 3 first leaves 1 where it was.
    for (int i = m_List.GetItemCount() - 1; i >= 0; --i) {
        if (!(m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        m_List.DeleteItem(i);
        if (i < positions.GetSize())
            positions.RemoveAt(i);
    }
}

void CDlgHelpLine::OnBttnsort()
{
    if (!UpdateData(TRUE))
        return;
    // Sorts just the array on show, then rebuilds the rows so that the indexes match again.
    Sort(ShownPositions());
    ResetListValue(m_nKind);
}

void CDlgHelpLine::OnBeginlabeleditListvalue(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CDlgHelpLine::OnEndlabeleditListvalue(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    CArray<double, double>& positions = ShownPositions();
    // The text is null when the edit was cancelled; then, and for empty text, the old position
    // stays.
    if (item.iItem < 0 || item.iItem >= positions.GetSize() || item.pszText == nullptr || item.pszText[0] == '\0')
        return;
    // The number the text starts with is kept, shown in the list's own format.
    positions[item.iItem] = std::atof(item.pszText);
    // The result of 0 makes the list refuse the typed text, so the row is written here. Text
    // without a leading number gives position 0.
    m_List.SetItemText(item.iItem, 0, barcontrols::FormatMillimetres(positions[item.iItem]));
}

void CDlgHelpLine::OnKeydownListvalue(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const WORD wKey = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    const int nSelected = FirstSelected();
    // Down past the last row, or with nothing selected, adds a line, so a series can be entered
    // from the keyboard.
    if (wKey == VK_DOWN && (nSelected < 0 || nSelected == m_List.GetItemCount() - 1))
        OnBttnadd();
    else if (wKey == VK_DELETE && nSelected >= 0)
        OnBttndelete();
}

void CDlgHelpLine::OnClickListvalue(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

// While a label is edited the focus is in an edit inside the list, so the search climbs to the
// dialog's direct child before comparing IDs.
BOOL CDlgHelpLine::IsFocusInList() const
{
    HWND hWnd = ::GetFocus();
    while (hWnd != nullptr && ::GetParent(hWnd) != m_hWnd)
        hWnd = ::GetParent(hWnd);
    return hWnd != nullptr && ::GetDlgCtrlID(hWnd) == IDC_HELPLINE_LIST;
}

void CDlgHelpLine::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Enter in the list edits the chosen line instead of closing.
    if (IsFocusInList()) {
        EditLabelOf(FirstSelected());
        return;
    }
    EndDialog(IDOK);
}
