/*
 * Lets the user rearrange numbered paths in a list box and hands back the resulting order. The
 * list box itself holds the order while the dialog is open; OnOK copies it to m_Order, which
 * GetPathOrder then gives out. The path count must be set before the dialog opens.
 */
#include <panelkit/DlgPathOrder.h>

#include "PanelkitRes.h"

#include <cstdlib>

namespace {

const int PATHORDER_GROW = 8;

} // namespace

BEGIN_MESSAGE_MAP(CDlgPathOrder, CDialog)
    ON_BN_CLICKED(IDC_PATHORDER_FIRST, OnMoveFirst)
    ON_BN_CLICKED(IDC_PATHORDER_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_PATHORDER_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_PATHORDER_LAST, OnMoveLast)
END_MESSAGE_MAP()

CDlgPathOrder::CDlgPathOrder(CWnd* pParent) : CDialog(IDD_PATH_ORDER, pParent), m_nPathNumber(0) {}

void CDlgPathOrder::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PATHORDER_LIST, m_lstPath);
}

BOOL CDlgPathOrder::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 1; i <= m_nPathNumber; ++i) {
        CString text;
        text.Format("%d", i);
        m_lstPath.AddString(text);
    }
    return TRUE;
}

// nTo is the final position, counted after the entry is taken out: in 1 2 3 4, moving 0 to 3 gives
// 2 3 4 1.
void CDlgPathOrder::MoveEntry(int nFrom, int nTo)
{
    CString text;
    m_lstPath.GetText(nFrom, text);
    m_lstPath.DeleteString(static_cast<UINT>(nFrom));
    m_lstPath.InsertString(nTo, text);
    m_lstPath.SetCurSel(nTo);
}

void CDlgPathOrder::OnMoveFirst()
{
    const int n = m_lstPath.GetCurSel();
    // Also excludes -1, which means no selection.
    if (n > 0)
        MoveEntry(n, 0);
}

void CDlgPathOrder::OnMoveUp()
{
    const int n = m_lstPath.GetCurSel();
    if (n > 0)
        MoveEntry(n, n - 1);
}

void CDlgPathOrder::OnMoveDown()
{
    const int n = m_lstPath.GetCurSel();
    if (n >= 0 && n < m_lstPath.GetCount() - 1)
        MoveEntry(n, n + 1);
}

void CDlgPathOrder::OnMoveLast()
{
    const int n = m_lstPath.GetCurSel();
    const int nLast = m_lstPath.GetCount() - 1;
    if (n >= 0 && n < nLast)
        MoveEntry(n, nLast);
}

void CDlgPathOrder::OnOK()
{
    m_Order.SetSize(0, PATHORDER_GROW);
    for (int i = 0; i < m_lstPath.GetCount(); ++i) {
        CString text;
        m_lstPath.GetText(i, text);
        // The entries show numbers from 1 and the result counts from 0: a list of 3, 1, 2 gives 2,
        // 0, 1.
        m_Order.Add(static_cast<WORD>(std::atoi(text) - 1));
    }
    EndDialog(IDOK);
}

void CDlgPathOrder::GetPathOrder(CWordArray& order)
{
    // Drops the caller's former content; before OK the result is empty.
    order.SetSize(0, PATHORDER_GROW);
    order.Append(m_Order);
}
