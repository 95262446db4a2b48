/*
 * Takes a position and size as numbers, each with a spin, or an angle with an axis chosen from a
 * list. Constructors set the starting values and DoDataExchange moves them to and from the
 * controls.
 */
#include <panelkit/PlaceDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

const int AXIS_DIRECTION_COUNT = 4;

} // namespace

CDlgDefbyNumber::CDlgDefbyNumber(CWnd* pParent)
    : CValueDialog(IDD_DEF_BY_NUMBER, pParent), m_dHeight(0.0), m_dLeft(0.0), m_dTop(0.0), m_dWidth(0.0)
{
    BindSpin(IDC_DEFNUM_HEIGHT_SPIN, m_dHeight);
    BindSpin(IDC_DEFNUM_LEFT_SPIN, m_dLeft);
    BindSpin(IDC_DEFNUM_TOP_SPIN, m_dTop);
    BindSpin(IDC_SIZE_WIDTH_SPIN, m_dWidth);
}

void CDlgDefbyNumber::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Runs in both directions. When reading, the DDX_Text calls below replace the rounded members
    // with what the edits hold.
    RoundForShow({&m_dHeight, &m_dLeft, &m_dTop, &m_dWidth});
    DDX_Text(pDX, IDC_SIZE_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_DEFNUM_LEFT, m_dLeft);
    DDX_Text(pDX, IDC_DEFNUM_TOP, m_dTop);
    DDX_Text(pDX, IDC_SIZE_WIDTH, m_dWidth);
}

BEGIN_MESSAGE_MAP(CDlgBaseAngle, CDialog)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CDlgBaseAngle::CDlgBaseAngle(CWnd* pParent) : CDialog(IDD_BASE_ANGLE, pParent), m_dAngle(0.0), m_nAxis(0), m_nShowAxes(0)
{
}

void CDlgBaseAngle::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BASE_AXES, m_AxisList);
    DDX_Text(pDX, IDC_BASE_ANGLE, m_dAngle);
    DDX_LBIndex(pDX, IDC_BASE_AXES, m_nAxis);
    DDX_Check(pDX, IDC_BASE_SHOWAXES, m_nShowAxes);
}

BOOL CDlgBaseAngle::OnInitDialog()
{
    // The list must hold its items before the members are shown.
    m_AxisList.SubclassDlgItem(IDC_BASE_AXES, this);
    // The texts are all alike, so only the index, 0 to 3, tells the items apart; it is what
    // m_nAxis holds.
    for (int i = 0; i < AXIS_DIRECTION_COUNT; ++i)
        m_AxisList.AddString("A");
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgBaseAngle::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // For items of fixed height Windows asks while it creates the list, before m_AxisList is
    // attached, so the dialog itself must answer.
    if (nIDCtl == IDC_BASE_AXES)
        MeasurePictureItem(lpMeasureItemStruct);
    else
        CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
