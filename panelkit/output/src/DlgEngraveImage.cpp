/*
 * Edits the settings for engraving a picture between a bright and a dark depth with one knife and,
 * if wished, cutting it out with a second. OnInitDialog unpacks a stored style into the members,
 * and GetGraveStyle packs them into the same style fields, so both must be changed together. The
 * layer and cut boxes read all fields and let SetWindowStatus enable what depends on them. OnOK
 * confirms the knives in use before the style is stored.
 */
#include <panelkit/DlgEngraveImage.h>

#include <panelkit/KnifeFile.h>

#include "EngraveStyleCommon.h"
#include "PanelkitRes.h"

namespace dlgengraveimage {

const double DEPTH_STEP = 0.1;
const double LAYER_STEP = 1.0;
// Floor that GetGraveStyle puts under the interval: a typed 0 is passed on as 0.01.
const double SMALLEST_INTERVAL = 0.01;

} // namespace dlgengraveimage

// The spin buttons share one handler through an ID range, so each spin ID that OnSpin handles has
// to lie between the two given here.
BEGIN_MESSAGE_MAP(CDlgEngraveImage, CDialog)
    ON_BN_CLICKED(IDC_IMGENGRAVE_LIBRARY, OnBttnslctknife)
    ON_BN_CLICKED(IDC_IMGENGRAVE_CUT_LIBRARY, OnBttnslctknife2)
    ON_CBN_SELCHANGE(IDC_IMGENGRAVE_TOOL, OnSelchangeCmbknifeslct)
    ON_CBN_SELCHANGE(IDC_IMGENGRAVE_CUT_TOOL, OnSelchangeCmbknifeslct2)
    ON_BN_CLICKED(IDC_IMGENGRAVE_LAYERED, OnChecksplitdepth)
    ON_BN_CLICKED(IDC_IMGENGRAVE_CUT, OnCheckseparator)
    ON_BN_CLICKED(IDC_IMGENGRAVE_CUT_LAYERED, OnChecksplitdepth2)
    ON_BN_CLICKED(IDC_IMGENGRAVE_MARGINS, OnBttndefmaleborder)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_IMGENGRAVE_LAYER_DEPTH_SPIN, IDC_IMGENGRAVE_CUT_DEPTH_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgEngraveImage::CDlgEngraveImage(CWnd* pParent)
    : CDialog(IDD_ENGRAVE_IMAGE, pParent), m_dBrightDepth(0.0), m_dDarkDepth(0.0), m_nDarkest(0), m_nBrightest(0),
      m_dInterval(0.0), m_nDirection(0), m_nKnifeID(-1), m_nCutKnifeID(-1), m_dPicHeight(0.0), m_dPicWidth(0.0),
      m_bLayered(0), m_dLayerDepth(0.0), m_bCut(0), m_dCutDepth(0.0), m_bCutLayered(0), m_dCutLayerDepth(0.0)
{
}

void CDlgEngraveImage::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    // Attaches the lists to their controls. The exchange in CDialog::OnInitDialog does this first,
    // which is why SetInitData can be called right after it.
    DDX_Control(pDX, IDC_IMGENGRAVE_CUT_TOOL, m_cmbCutKnife);
    DDX_Control(pDX, IDC_IMGENGRAVE_TOOL, m_cmbKnife);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_BRIGHT_DEPTH, m_dBrightDepth);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_DARK_DEPTH, m_dDarkDepth);
    DDX_Text(pDX, IDC_IMGENGRAVE_DARKEST, m_nDarkest);
    DDX_Text(pDX, IDC_IMGENGRAVE_BRIGHTEST, m_nBrightest);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_INTERVAL, m_dInterval);
    DDX_Radio(pDX, IDC_IMGENGRAVE_ACROSS, m_nDirection);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_HEIGHT, m_dPicHeight);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_WIDTH, m_dPicWidth);
    DDX_Check(pDX, IDC_IMGENGRAVE_LAYERED, m_bLayered);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_LAYER_DEPTH, m_dLayerDepth);
    DDX_Check(pDX, IDC_IMGENGRAVE_CUT, m_bCut);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_CUT_DEPTH, m_dCutDepth);
    DDX_Check(pDX, IDC_IMGENGRAVE_CUT_LAYERED, m_bCutLayered);
    DDX_Hundredths(pDX, IDC_IMGENGRAVE_CUT_LAYER_DEPTH, m_dCutLayerDepth);
}

BOOL CDlgEngraveImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cmbKnife.SetInitData();
    m_cmbCutKnife.SetInitData();
    engravestyle::TellWhenNoKnife(m_cmbKnife);
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    // If no style can be read, the constructor values stay and both knife IDs remain -1. The
    // style's general fields carry picture values here: mainStep is the bright depth, thirdStep
    // the dark depth, secondStep the interval, extraValue the cut depth and cornerDistance the
    // depth of a cut layer. The rough knife engraves, the fine one cuts out.
    if (engravestyle::ReadStyleFile(GetImageGraveFile, style, rough, fine)) {
        m_bLayered = style.layered;
        m_dLayerDepth = style.passDepth;
        m_nKnifeID = rough.nID;
        m_nCutKnifeID = fine.nID;
        m_dBrightDepth = style.mainStep;
        m_dDarkDepth = style.thirdStep;
        m_dInterval = style.secondStep;
        m_nDirection = style.thirdMode;
        m_bCut = style.inlay;
        m_dCutDepth = style.extraValue;
        m_Margins = style.borderMargins;
        m_dCutLayerDepth = style.cornerDistance;
        m_bCutLayered = style.extraOption;
    }
    engravestyle::ShowKnifeID(m_cmbKnife, m_nKnifeID);
    engravestyle::ShowKnifeID(m_cmbCutKnife, m_nCutKnifeID);
    UpdateData(FALSE);
    SetWindowStatus();
    return TRUE;
}

// Works from the members, so they must be read from the controls first. The layer depth of the cut
// needs both boxes: with the cut off it is disabled even if its own box is still ticked.
void CDlgEngraveImage::SetWindowStatus()
{
    const BOOL bCut = m_bCut != 0;
    barcontrols::EnableItems(*this,
                             {IDC_IMGENGRAVE_CUT_DEPTH, IDC_IMGENGRAVE_CUT_DEPTH_SPIN, IDC_IMGENGRAVE_CUT_TOOL,
                              IDC_IMGENGRAVE_CUT_LIBRARY, IDC_IMGENGRAVE_CUT_LAYERED},
                             bCut);
    barcontrols::EnableItems(*this, {IDC_IMGENGRAVE_CUT_LAYER_DEPTH, IDC_IMGENGRAVE_CUT_LAYER_DEPTH_SPIN},
                             bCut && m_bCutLayered);
    barcontrols::EnableItems(*this, {IDC_IMGENGRAVE_LAYER_DEPTH, IDC_IMGENGRAVE_LAYER_DEPTH_SPIN}, m_bLayered != 0);
}

// Besides filling the style, this corrects the members themselves: too small an interval or cut
// depth is raised in the dialog's own values as well.
void CDlgEngraveImage::GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    style = engravestyle::ZeroStyle();
    if (m_dInterval < dlgengraveimage::SMALLEST_INTERVAL)
        m_dInterval = dlgengraveimage::SMALLEST_INTERVAL;
    style.mainStep = m_dBrightDepth;
    style.thirdStep = m_dDarkDepth;
    style.secondStep = m_dInterval;
    style.thirdMode = m_nDirection;
    style.layered = m_bLayered;
    style.passDepth = m_dLayerDepth;
    style.kind = 1;
    // The style's depth is the deeper of the two ends, whichever is larger. With 0.5 for bright
    // and 3.0 for dark it is 3.0, and a cut depth of 2.0 is then raised to 3.0. This happens
    // whether or not the cut is switched on.
    style.depth = m_dBrightDepth > m_dDarkDepth ? m_dBrightDepth : m_dDarkDepth;
    style.inlay = m_bCut;
    if (m_dCutDepth < style.depth)
        m_dCutDepth = style.depth;
    style.extraValue = m_dCutDepth;
    style.borderMargins = m_Margins;
    style.extraOption = m_bCutLayered;
    style.cornerDistance = m_dCutLayerDepth;
    // Cleared first, so that nothing of the caller's old contents remains if a lookup fills in
    // nothing.
    rough = engravestyle::ZeroKnife();
    fine = engravestyle::ZeroKnife();
    GetGraveKnifePara(m_nKnifeID, rough);
    GetGraveKnifePara(m_nCutKnifeID, fine);
}

void CDlgEngraveImage::OnBttnslctknife()
{
    const int nChosen = engravestyle::ChooseInLibrary(m_cmbKnife);
    // The new ID is kept only when a knife was chosen and the fields could be read; otherwise the
    // previous ID stays.
    if (nChosen >= 0 && UpdateData(TRUE))
        m_nKnifeID = nChosen;
}

void CDlgEngraveImage::OnBttnslctknife2()
{
    const int nChosen = engravestyle::ChooseInLibrary(m_cmbCutKnife);
    if (nChosen >= 0 && UpdateData(TRUE))
        m_nCutKnifeID = nChosen;
}

void CDlgEngraveImage::OnSelchangeCmbknifeslct()
{
    const int nShown = engravestyle::ShownKnifeID(m_cmbKnife);
    if (UpdateData(TRUE) && nShown >= 0)
        m_nKnifeID = nShown;
}

void CDlgEngraveImage::OnSelchangeCmbknifeslct2()
{
    const int nShown = engravestyle::ShownKnifeID(m_cmbCutKnife);
    if (UpdateData(TRUE) && nShown >= 0)
        m_nCutKnifeID = nShown;
}

void CDlgEngraveImage::OnChecksplitdepth()
{
    // SetWindowStatus looks at members, so the click has to be read first. When a field cannot be
    // read, the controls keep their present state.
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgEngraveImage::OnCheckseparator()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgEngraveImage::OnChecksplitdepth2()
{
    if (UpdateData(TRUE))
        SetWindowStatus();
}

void CDlgEngraveImage::OnBttndefmaleborder()
{
    engravestyle::EditMargins(this, m_Margins);
}

void CDlgEngraveImage::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    using namespace dlgengraveimage;
    *pResult = 0;
    switch (nID) {
    case IDC_IMGENGRAVE_BRIGHT_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dBrightDepth, DEPTH_STEP, NoLimit);
        break;
    case IDC_IMGENGRAVE_DARK_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dDarkDepth, DEPTH_STEP, NoLimit);
        break;
    case IDC_IMGENGRAVE_INTERVAL_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dInterval, DEPTH_STEP, BelowBecomes{0.001, 0.001});
        break;
    case IDC_IMGENGRAVE_LAYER_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dLayerDepth, LAYER_STEP, BelowBecomes{0.0, 0.1});
        break;
    case IDC_IMGENGRAVE_CUT_DEPTH_SPIN:
        // The cut goes at least as deep as the engraving.
        if (UpdateData(TRUE)) {
            const double dDeepest = m_dBrightDepth > m_dDarkDepth ? m_dBrightDepth : m_dDarkDepth;
            engravestyle::Spin(*this, pNMHDR, m_dCutDepth, LAYER_STEP, BelowBecomes{dDeepest, dDeepest});
        }
        break;
    case IDC_IMGENGRAVE_CUT_LAYER_DEPTH_SPIN:
        engravestyle::Spin(*this, pNMHDR, m_dCutLayerDepth, LAYER_STEP, BelowBecomes{engravestyle::STYLE_TINY, 0.1});
        break;
    default:
        break;
    }
}

// The picture is engraved with the tool shown, and cut out with the other one.
void CDlgEngraveImage::OnOK()
{
    // The read comes first because m_bCut decides whether the second knife is checked at all. A
    // knife that is not confirmed leaves the dialog open and nothing stored.
    if (!UpdateData(TRUE) || !engravestyle::ConfirmShownKnife(*this, m_cmbKnife))
        return;
    if (m_bCut && !engravestyle::ConfirmShownKnife(*this, m_cmbCutKnife))
        return;
    engravestyle::StoreStyleAndClose(*this, GetImageGraveFile);
}
