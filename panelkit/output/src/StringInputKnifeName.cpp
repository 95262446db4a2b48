/*
 * Asks for a knife name; the edit field and m_strKnifeName exchange their text in DoDataExchange.
 */
#include <panelkit/StringInputKnifeName.h>

#include "PanelkitRes.h"

CStringInputKnifeName::CStringInputKnifeName(CWnd* pParent) : CDialog(IDD_KNIFE_NAME, pParent) {}

void CStringInputKnifeName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KNIFENAME_EDIT, m_strKnifeName);
}
