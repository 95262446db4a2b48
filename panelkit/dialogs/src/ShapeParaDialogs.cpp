/*
 * Runs the option dialogs for stars, regular polygons and drawing lines or arcs. For the star and
 * the polygon, each radius or angle has a box that enables its edit and spin. The constructors
 * bind the spins to the members, with lower limits for counts and radii. The enabling reads the
 * boxes and not the members, so it has to follow the exchange done by the base OnInitDialog, and a
 * click on a box repeats it.
 */
#include <panelkit/ShapeParaDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

// A value that is fixed only while its box is checked: the box, the edit and the spin.
void EnableWithBox(CWnd& dialog, int nBox, int nEdit, int nSpin)
{
    barcontrols::EnableItems(dialog, {nEdit, nSpin}, dialog.IsDlgButtonChecked(nBox) == BST_CHECKED);
}

void ExchangeCount(CDataExchange* pDX, UINT& nCount)
{
    // The range is checked when the dialog is read, directly after the edit it belongs to, so that
    // a failure puts the focus back there.
    DDX_Text(pDX, IDC_SHAPE_COUNT, nCount);
    DDV_MinMaxUInt(pDX, nCount, SHAPE_COUNT_MIN, SHAPE_COUNT_MAX);
}

// The first number is the limit and the second what a value below it becomes, so the spin stops at
// the smallest count. For the radius, 0.4 stepped down by 1 gives -0.6 and becomes 0.
const BelowBecomes SHAPE_COUNT_LIMIT = {SHAPE_COUNT_MIN, SHAPE_COUNT_MIN};
const BelowBecomes SHAPE_RADIUS_LIMIT = {0.0, 0.0};

} // namespace

BEGIN_MESSAGE_MAP(CDlgStarpara, CValueDialog)
    ON_BN_CLICKED(IDC_STAR_INNER_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_STAR_OUTER_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_SHAPE_ANGLE_ON, OnCheckBox)
END_MESSAGE_MAP()

CDlgStarpara::CDlgStarpara(CWnd* pParent)
    : CValueDialog(IDD_STAR_PARA, pParent), m_nInnerOn(0), m_nOuterOn(0), m_nAngleOn(0), m_nCount(SHAPE_COUNT_MIN),
      m_dInner(0.0), m_dOuter(0.0), m_dAngle(0.0)
{
    BindSpin(IDC_SHAPE_COUNT_SPIN, m_nCount, 1.0, SHAPE_COUNT_LIMIT);
    BindSpin(IDC_STAR_INNER_SPIN, m_dInner, 1.0, SHAPE_RADIUS_LIMIT);
    BindSpin(IDC_STAR_OUTER_SPIN, m_dOuter, 1.0, SHAPE_RADIUS_LIMIT);
    // Unlike the count and the radii, the angle is given no limit here.
    BindSpin(IDC_SHAPE_ANGLE_SPIN, m_dAngle);
}

void CDlgStarpara::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The members themselves are rounded, before the DDX_Text calls turn them into text.
    RoundForShow({&m_dInner, &m_dOuter, &m_dAngle});
    DDX_Check(pDX, IDC_STAR_INNER_ON, m_nInnerOn);
    DDX_Check(pDX, IDC_STAR_OUTER_ON, m_nOuterOn);
    DDX_Check(pDX, IDC_SHAPE_ANGLE_ON, m_nAngleOn);
    ExchangeCount(pDX, m_nCount);
    DDX_Text(pDX, IDC_STAR_INNER, m_dInner);
    DDX_Text(pDX, IDC_STAR_OUTER, m_dOuter);
    DDX_Text(pDX, IDC_SHAPE_ANGLE, m_dAngle);
}

BOOL CDlgStarpara::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The boxes show their members only after the base call; enabling earlier would go by the
    // template's state.
    EnableFixedValues();
    return TRUE;
}

void CDlgStarpara::EnableFixedValues()
{
    EnableWithBox(*this, IDC_STAR_INNER_ON, IDC_STAR_INNER, IDC_STAR_INNER_SPIN);
    EnableWithBox(*this, IDC_STAR_OUTER_ON, IDC_STAR_OUTER, IDC_STAR_OUTER_SPIN);
    EnableWithBox(*this, IDC_SHAPE_ANGLE_ON, IDC_SHAPE_ANGLE, IDC_SHAPE_ANGLE_SPIN);
}

void CDlgStarpara::OnCheckBox()
{
    // Only the boxes are read. A full UpdateData would also parse the edits, so a half-typed
    // number would interrupt the click with a message.
    m_nInnerOn = IsDlgButtonChecked(IDC_STAR_INNER_ON) == BST_CHECKED;
    m_nOuterOn = IsDlgButtonChecked(IDC_STAR_OUTER_ON) == BST_CHECKED;
    m_nAngleOn = IsDlgButtonChecked(IDC_SHAPE_ANGLE_ON) == BST_CHECKED;
    EnableFixedValues();
}

BEGIN_MESSAGE_MAP(CDlgRegPolyPara, CValueDialog)
    ON_BN_CLICKED(IDC_REGPOLY_RADIUS_ON, OnCheckBox)
    ON_BN_CLICKED(IDC_SHAPE_ANGLE_ON, OnCheckBox)
END_MESSAGE_MAP()

CDlgRegPolyPara::CDlgRegPolyPara(CWnd* pParent)
    : CValueDialog(IDD_REGPOLY_PARA, pParent), m_nRadiusOn(0), m_nAngleOn(0), m_nCount(SHAPE_COUNT_MIN),
      m_dRadius(0.0), m_dAngle(0.0)
{
    // The count and the radius cannot be stepped below their limits; the angle has none.
    BindSpin(IDC_SHAPE_COUNT_SPIN, m_nCount, 1.0, SHAPE_COUNT_LIMIT);
    BindSpin(IDC_REGPOLY_RADIUS_SPIN, m_dRadius, 1.0, SHAPE_RADIUS_LIMIT);
    BindSpin(IDC_SHAPE_ANGLE_SPIN, m_dAngle);
}

void CDlgRegPolyPara::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dRadius, &m_dAngle});
    DDX_Check(pDX, IDC_REGPOLY_RADIUS_ON, m_nRadiusOn);
    DDX_Check(pDX, IDC_SHAPE_ANGLE_ON, m_nAngleOn);
    // Fewer than three edges make no polygon, and a huge count only stalls the drawing.
    ExchangeCount(pDX, m_nCount);
    DDX_Text(pDX, IDC_REGPOLY_RADIUS, m_dRadius);
    DDX_Text(pDX, IDC_SHAPE_ANGLE, m_dAngle);
}

BOOL CDlgRegPolyPara::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must follow the base call, which sets the boxes that this reads.
    EnableFixedValues();
    return TRUE;
}

void CDlgRegPolyPara::EnableFixedValues()
{
    EnableWithBox(*this, IDC_REGPOLY_RADIUS_ON, IDC_REGPOLY_RADIUS, IDC_REGPOLY_RADIUS_SPIN);
    EnableWithBox(*this, IDC_SHAPE_ANGLE_ON, IDC_SHAPE_ANGLE, IDC_SHAPE_ANGLE_SPIN);
}

void CDlgRegPolyPara::OnCheckBox()
{
    // As in the star dialog, the edits are left alone, so unfinished input neither blocks the
    // click nor gets lost.
    m_nRadiusOn = IsDlgButtonChecked(IDC_REGPOLY_RADIUS_ON) == BST_CHECKED;
    m_nAngleOn = IsDlgButtonChecked(IDC_SHAPE_ANGLE_ON) == BST_CHECKED;
    EnableFixedValues();
}

CDlgDrawLineArc::CDlgDrawLineArc(CWnd* pParent)
    : CDialog(IDD_DRAW_LINEARC, pParent), m_nClose(0), m_nKind(LINEARC_HORIZONTAL)
{
}

void CDlgDrawLineArc::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LINEARC_CLOSE, m_nClose);
    // The kind is the button's position in the group, with IDC_LINEARC_KIND as 0, so the buttons
    // must be in the order of the constants.
    DDX_Radio(pDX, IDC_LINEARC_KIND, m_nKind);
}

BOOL CDlgDrawLineArc::OnInitDialog()
{
    CDialog::OnInitDialog();
    // FALSE tells Windows not to give the focus to the default control.
    return FALSE;
}
