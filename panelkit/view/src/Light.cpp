/*
 * Shows and edits the settings of one light: three colours, a position, and the off and infinity
 * switches. The settings live in members that DoDataExchange ties to the controls, except the
 * colours, which the change buttons set through a colour dialog. OnInitDialog measures the three
 * swatch areas once, and OnPaint fills them with the current colours, so a new colour appears
 * through an invalidated swatch.
 */
#include <panelkit/Light.h>

#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/Gdi.h>

namespace {

const COLORREF LIGHT_WHITE = RGB(255, 255, 255);
const int LIGHT_DEFAULT_Z = 20;
// The swatch starts below the top line of its frame.
const int SWATCH_TOP_MARGIN = 6;
// The controls a switched-off light keeps from use.
const int LIGHT_CONTROLS[] = {IDC_LIGHT_CHANGE_AMBIENT, IDC_LIGHT_CHANGE_DIFFUSE, IDC_LIGHT_CHANGE_SPECULAR,
                              IDC_LIGHT_X, IDC_LIGHT_Y, IDC_LIGHT_Z, IDC_LIGHT_INFINITY};

} // namespace

IMPLEMENT_DYNCREATE(CLight, CPropertyPage)

BEGIN_MESSAGE_MAP(CLight, CPropertyPage)
    ON_BN_CLICKED(IDC_LIGHT_CHANGE_AMBIENT, OnChangeAmbient)
    ON_BN_CLICKED(IDC_LIGHT_CHANGE_DIFFUSE, OnChangeDiffuse)
    ON_BN_CLICKED(IDC_LIGHT_CHANGE_SPECULAR, OnChangeSpecular)
    ON_BN_CLICKED(IDC_LIGHT_OFF, OnLightOff)
    ON_BN_CLICKED(IDC_LIGHT_INFINITY, OnInfinity)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CLight::CLight() : CLight(0)
{
    // Overrides the default height that the delegated constructor has just set, so the two
    // constructors differ in their starting Z.
    m_nZ = 0;
}

CLight::CLight(int bLightOff, UINT nIDCaption)
    : CPropertyPage(IDD_LIGHT, nIDCaption),
      m_crAmbient(LIGHT_WHITE),
      m_crDiffuse(LIGHT_WHITE),
      m_crSpecular(LIGHT_WHITE),
      m_rcAmbient(),
      m_rcDiffuse(),
      m_rcSpecular(),
      m_bLightOff(bLightOff),
      m_bInfinity(0),
      m_nX(0),
      m_nY(0),
      m_nZ(LIGHT_DEFAULT_Z)
{
}

void CLight::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LIGHT_OFF, m_bLightOff);
    DDX_Check(pDX, IDC_LIGHT_INFINITY, m_bInfinity);
    DDX_Text(pDX, IDC_LIGHT_X, m_nX);
    DDX_Text(pDX, IDC_LIGHT_Y, m_nY);
    DDX_Text(pDX, IDC_LIGHT_Z, m_nZ);
}

RECT CLight::SwatchOf(int nFrameID)
{
    RECT rect = {};
    CWnd* pFrame = GetDlgItem(nFrameID);
    // Without the frame the rectangle stays empty, and filling it later paints nothing.
    if (pFrame == nullptr)
        return rect;
    pFrame->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while OnPaint and InvalidateRect work in the page's
    // client coordinates.
    ScreenToClient(&rect);
    rect.top += SWATCH_TOP_MARGIN;
    return rect;
}

BOOL CLight::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CheckDlgButton(IDC_LIGHT_OFF, m_bLightOff == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The controls are touched only for a light that is off; otherwise they keep the state from
    // the dialog template.
    if (m_bLightOff == 1)
        EnableLightControls(FALSE);
    if (m_bInfinity == 1)
        CheckDlgButton(IDC_LIGHT_INFINITY, BST_CHECKED);
    // The frames exist only once the base class has run OnInitDialog, so they cannot be measured
    // in the constructor.
    m_rcAmbient = SwatchOf(IDC_LIGHT_AMBIENT_SWATCH);
    m_rcDiffuse = SwatchOf(IDC_LIGHT_DIFFUSE_SWATCH);
    m_rcSpecular = SwatchOf(IDC_LIGHT_SPECULAR_SWATCH);
    return TRUE;
}

void CLight::EnableLightControls(BOOL bEnable)
{
    for (int nID : LIGHT_CONTROLS) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    }
}

void CLight::ChooseColor(COLORREF& colour, const RECT& swatch)
{
    CColorDialog dialog(0, 0, nullptr);
    // Cancelling leaves the colour and the swatch as they were.
    if (dialog.DoModal() != IDOK)
        return;
    colour = dialog.GetColor();
    InvalidateRect(&swatch, TRUE);
}

void CLight::OnChangeAmbient()
{
    ChooseColor(m_crAmbient, m_rcAmbient);
}

void CLight::OnChangeDiffuse()
{
    ChooseColor(m_crDiffuse, m_rcDiffuse);
}

void CLight::OnChangeSpecular()
{
    ChooseColor(m_crSpecular, m_rcSpecular);
}

void CLight::OnLightOff()
{
    // The member is flipped first, because both the check mark and the enabling of the controls
    // are taken from its new value.
    m_bLightOff = !m_bLightOff;
    CheckDlgButton(IDC_LIGHT_OFF, m_bLightOff ? BST_CHECKED : BST_UNCHECKED);
    EnableLightControls(!m_bLightOff);
}

void CLight::OnInfinity()
{
    m_bInfinity = !m_bInfinity;
}

void CLight::OnPaint()
{
    CPaintDC dc(this);
    const struct {
        const RECT* pRect;
        COLORREF colour;
    } swatches[] = {{&m_rcAmbient, m_crAmbient}, {&m_rcDiffuse, m_crDiffuse}, {&m_rcSpecular, m_crSpecular}};
    for (const auto& swatch : swatches) {
        CBrush brush(swatch.colour);
        dc.FillRect(swatch.pRect, &brush);
    }
}
