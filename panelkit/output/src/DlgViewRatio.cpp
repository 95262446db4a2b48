/*
 * Shows and reads back a view ratio, kept to two decimals.
 */
#include <panelkit/DlgViewRatio.h>

#include "PanelkitRes.h"

// Adds a half and cuts, for ratios of zero or more: 0.126 gives 13.1, cut to 13, hence 0.13.
double RoundRatio(double dValue)
{
    return static_cast<int>(dValue * 100 + 0.5) / 100.0;
}

CDlgViewRatio::CDlgViewRatio(CWnd* pParent) : CDialog(IDD_VIEW_RATIO, pParent), m_dViewRatio(0.0) {}

void CDlgViewRatio::DoDataExchange(CDataExchange* pDX)
{
    m_dViewRatio = RoundRatio(m_dViewRatio);
    DDX_Text(pDX, IDC_RATIO_EDIT, m_dViewRatio);
    m_dViewRatio = RoundRatio(m_dViewRatio);
}
