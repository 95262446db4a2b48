/*
 * Carries the settings of small dialogs between members and controls: a direction, two radii and
 * an error of which one applies, an error limit, and an error with an angle. The constructors set
 * the starting values and DoDataExchange moves them both ways. The dialog with three radio buttons
 * also enables the edit that belongs to the chosen one and disables the other two.
 */
#include <panelkit/NodeDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

CDlgKnotAlign::CDlgKnotAlign(CWnd* pParent) : CDialog(IDD_KNOT_ALIGN, pParent), m_nDirection(0) {}

void CDlgKnotAlign::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The member is the button's position in its group, so 0 stands for IDC_KNOT_HORZ, which has
    // to be the first of the group.
    DDX_Radio(pDX, IDC_KNOT_HORZ, m_nDirection);
}

BEGIN_MESSAGE_MAP(CDlgKnotRAngle, CDialog)
    ON_BN_CLICKED(IDC_RANGLE_BY_ABSOLUTE, OnRadioAbsolute)
    ON_BN_CLICKED(IDC_RANGLE_BY_RELATIVE, OnRadioRelative)
    ON_BN_CLICKED(IDC_RANGLE_BY_ERROR, OnRadioError)
END_MESSAGE_MAP()

CDlgKnotRAngle::CDlgKnotRAngle(CWnd* pParent)
    : CDialog(IDD_KNOT_RANGLE, pParent), m_dAbsRadius(2.0), m_dMaxError(1.0), m_dRelRadius(20.0),
      m_nMode(RANGLE_ABSOLUTE)
{
}

void CDlgKnotRAngle::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RANGLE_ABSOLUTE, m_dAbsRadius);
    DDX_Text(pDX, IDC_RANGLE_ERROR, m_dMaxError);
    DDX_Text(pDX, IDC_RANGLE_RELATIVE, m_dRelRadius);
    // The order of the buttons in the group must match the mode constants, because only the
    // position is stored.
    DDX_Radio(pDX, IDC_RANGLE_BY_ABSOLUTE, m_nMode);
}

void CDlgKnotRAngle::OnRadioAbsolute()
{
    // This parses all three edits, even disabled ones. If one holds no number, the framework
    // reports it and the enabled states stay as they were.
    if (!UpdateData(TRUE))
        return;
    barcontrols::EnableItems(*this, {IDC_RANGLE_ABSOLUTE}, TRUE);
    barcontrols::EnableItems(*this, {IDC_RANGLE_RELATIVE, IDC_RANGLE_ERROR}, FALSE);
}

void CDlgKnotRAngle::OnRadioRelative()
{
    barcontrols::EnableItems(*this, {IDC_RANGLE_RELATIVE}, TRUE);
    barcontrols::EnableItems(*this, {IDC_RANGLE_ABSOLUTE, IDC_RANGLE_ERROR}, FALSE);
}

void CDlgKnotRAngle::OnRadioError()
{
    if (!UpdateData(TRUE))
        return;
    barcontrols::EnableItems(*this, {IDC_RANGLE_ERROR}, TRUE);
    barcontrols::EnableItems(*this, {IDC_RANGLE_ABSOLUTE, IDC_RANGLE_RELATIVE}, FALSE);
}

CDlgSmoothReduce::CDlgSmoothReduce(CWnd* pParent) : CDialog(IDD_SMOOTH_REDUCE, pParent), m_dMaxError(0.0254) {}

void CDlgSmoothReduce::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SMOOTH_ERROR, m_dMaxError);
    // The check must directly follow its DDX_Text, as a failure returns the focus to the edit
    // exchanged last.
    DDV_MinMaxDouble(pDX, m_dMaxError, 0.00001, 100.0);
}

CDlgAutoSmooth::CDlgAutoSmooth(CWnd* pParent) : CDialog(IDD_AUTO_SMOOTH, pParent), m_dError(1.0), m_dAngle(135.0) {}

void CDlgAutoSmooth::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AUTOSMOOTH_ERROR, m_dError);
    DDX_Text(pDX, IDC_AUTOSMOOTH_ANGLE, m_dAngle);
}
