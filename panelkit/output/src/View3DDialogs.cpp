/*
 * Passes rotation angles and a viewing angle that the user types, scrolls or spins on to a 3D view
 * window. Each dialog keeps its value in members and sends the view a message with the address of
 * such a member, not a copy. While m_pView is null the dialogs work but send nothing. In the
 * rotation dialog m_ptRotate holds the angles that are sent, and the edit fields and scroll bars
 * are kept in step with it.
 */
#include <panelkit/View3DDialogs.h>

#include "PanelkitRes.h"

#include <commctrl.h>

namespace {

const int ROTATE_MIN = 0;
const int ROTATE_MAX = 360;
const int ROTATE_PAGE = 10;
const float VIEWANGLE_MAX = 180.0f;

// Line and page steps can pass either end: a bar at 5 paged left gives -5, which becomes 0 here.
int ClampRotation(int n)
{
    return n < ROTATE_MIN ? ROTATE_MIN : (n > ROTATE_MAX ? ROTATE_MAX : n);
}

// The bar's position after the scroll code; an end of scrolling leaves it.
int ScrolledPosition(int nPos, UINT nSBCode, UINT nThumb)
{
    switch (nSBCode) {
    case SB_LINELEFT:
        return nPos - 1;
    case SB_LINERIGHT:
        return nPos + 1;
    case SB_PAGELEFT:
        return nPos - ROTATE_PAGE;
    case SB_PAGERIGHT:
        return nPos + ROTATE_PAGE;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return static_cast<int>(nThumb);
    case SB_LEFT:
        return ROTATE_MIN;
    case SB_RIGHT:
        return ROTATE_MAX;
    default:
        return nPos;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgRotateAxis, CDialog)
    ON_BN_CLICKED(IDC_ROTATE_APPLY, OnApply)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgRotateAxis::CDlgRotateAxis(CWnd* pParent)
    : CDialog(IDD_ROTATE_AXIS, pParent), m_ptRotate(0, 0, 0), m_pView(nullptr), m_fX(0), m_fY(0), m_fZ(0)
{
}

void CDlgRotateAxis::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROTATE_Z_BAR, m_barZ);
    DDX_Control(pDX, IDC_ROTATE_Y_BAR, m_barY);
    DDX_Control(pDX, IDC_ROTATE_X_BAR, m_barX);
    DDX_Text(pDX, IDC_ROTATE_X_EDIT, m_fX);
    DDV_MinMaxFloat(pDX, m_fX, 0.0f, 360.0f);
    DDX_Text(pDX, IDC_ROTATE_Y_EDIT, m_fY);
    DDV_MinMaxFloat(pDX, m_fY, 0.0f, 360.0f);
    DDX_Text(pDX, IDC_ROTATE_Z_EDIT, m_fZ);
    DDV_MinMaxFloat(pDX, m_fZ, 0.0f, 360.0f);
}

BOOL CDlgRotateAxis::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The ranges come before the positions, because SetScrollPos cuts a position to the range in
    // force.
    m_barX.SetScrollRange(ROTATE_MIN, ROTATE_MAX);
    m_barY.SetScrollRange(ROTATE_MIN, ROTATE_MAX);
    m_barZ.SetScrollRange(ROTATE_MIN, ROTATE_MAX);
    SetBarsToAngles();
    // The starting angles come from m_ptRotate; values put into m_fX, m_fY or m_fZ before opening
    // are overwritten.
    m_fX = static_cast<float>(m_ptRotate.x);
    m_fY = static_cast<float>(m_ptRotate.y);
    m_fZ = static_cast<float>(m_ptRotate.z);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgRotateAxis::SetBarsToAngles()
{
    // The bars hold whole degrees: an angle of 45.7 puts its bar at 45.
    m_barX.SetScrollPos(static_cast<int>(m_ptRotate.x));
    m_barY.SetScrollPos(static_cast<int>(m_ptRotate.y));
    m_barZ.SetScrollPos(static_cast<int>(m_ptRotate.z));
}

void CDlgRotateAxis::SendAngles()
{
    if (m_pView != nullptr)
        m_pView->SendMessage(V3M_ROTATE, reinterpret_cast<WPARAM>(&m_ptRotate), 0);
}

void CDlgRotateAxis::OnApply()
{
    UpdateData(TRUE);
    m_ptRotate = C3DDPoint(m_fX, m_fY, m_fZ);
    SetBarsToAngles();
    SendAngles();
}

void CDlgRotateAxis::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CScrollBar* bars[3] = {&m_barX, &m_barY, &m_barZ};
    CScrollBar* pBar = nullptr;
    for (CScrollBar* p : bars) {
        // Bars are matched by window handle, so it does not matter which object wraps the window.
        // The pointer is null when the message comes from no scroll bar control.
        if (pScrollBar != nullptr && p->m_hWnd == pScrollBar->m_hWnd)
            pBar = p;
    }
    if (pBar == nullptr)
        return;
    pBar->SetScrollPos(ClampRotation(ScrolledPosition(pBar->GetScrollPos(), nSBCode, nPos)));
    m_ptRotate = C3DDPoint(m_barX.GetScrollPos(), m_barY.GetScrollPos(), m_barZ.GetScrollPos());
    m_fX = static_cast<float>(m_ptRotate.x);
    m_fY = static_cast<float>(m_ptRotate.y);
    m_fZ = static_cast<float>(m_ptRotate.z);
    UpdateData(FALSE);
    SendAngles();
}

BEGIN_MESSAGE_MAP(CDlgViewAngle, CDialog)
    ON_BN_CLICKED(IDC_VIEWANGLE_APPLY, OnApply)
    ON_NOTIFY(UDN_DELTAPOS, IDC_VIEWANGLE_SPIN, OnDeltaPosSpin)
END_MESSAGE_MAP()

CDlgViewAngle::CDlgViewAngle(CWnd* pParent) : CDialog(IDD_VIEW_ANGLE, pParent), m_pView(nullptr), m_fViewAngle(0) {}

void CDlgViewAngle::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VIEWANGLE_EDIT, m_fViewAngle);
    DDV_MinMaxFloat(pDX, m_fViewAngle, 0.0f, VIEWANGLE_MAX);
}

void CDlgViewAngle::SendAngle()
{
    if (m_pView != nullptr)
        m_pView->SendMessage(V3M_VIEWANGLE, reinterpret_cast<WPARAM>(&m_fViewAngle), 0);
}

void CDlgViewAngle::OnApply()
{
    UpdateData(TRUE);
    SendAngle();
}

void CDlgViewAngle::OnOK()
{
    // CDialog::OnOK is not called, so OK or the Enter key applies the angle and leaves the dialog
    // open.
    OnApply();
}

void CDlgViewAngle::OnDeltaPosSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* pUpDown = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    UpdateData(TRUE);
    // The delta is subtracted, so -1 raises 30 to 31; at 180 the same step gives 181, which is cut
    // back to 180.
    m_fViewAngle -= static_cast<float>(pUpDown->iDelta);
    if (m_fViewAngle < 0)
        m_fViewAngle = 0;
    if (m_fViewAngle > VIEWANGLE_MAX)
        m_fViewAngle = VIEWANGLE_MAX;
    UpdateData(FALSE);
    SendAngle();
    *pResult = 0;
}
