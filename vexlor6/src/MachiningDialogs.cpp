/*
 * Two small modal dialogs that move their values between members and controls in DoDataExchange. A
 * caller sets the members before DoModal and reads them after OK.
 */
#include "MachiningDialogs.h"

#include "Vexlor6Res.h"

#include <classlib/DataExchange.h>

namespace {

const double LINE_WIDTH_LIMIT = 10000.0;

} // namespace

CDlgFlatBottomComp::CDlgFlatBottomComp(CWnd* pParent)
    : CDialog(IDD_FLATBOTTOMCOMP, pParent), m_nUseHeight(1), m_dHeight(0.0)
{
}

void CDlgFlatBottomComp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FLATBOTTOM_USE, m_nUseHeight);
    DDX_Text(pDX, IDC_FLATBOTTOM_HEIGHT, m_dHeight);
}

CDlgLineWidth::CDlgLineWidth(CWnd* pParent) : CDialog(IDD_LINEWIDTH, pParent), m_dMinWidth(0.0) {}

void CDlgLineWidth::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LINEWIDTH_MINIMUM, m_dMinWidth);
    // Must directly follow the DDX_Text of the same field, since a failed check sends the focus
    // back to the control exchanged last.
    DDV_MinMaxDouble(pDX, m_dMinWidth, 0.0, LINE_WIDTH_LIMIT);
}
