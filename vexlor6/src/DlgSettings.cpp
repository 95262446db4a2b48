/*
 * Moves a few values between members and controls for a set of small, independent dialogs. The
 * caller sets the members, the data exchange shows them when the dialog opens, and OK reads them
 * back. Three dialogs add to this pattern: the automatic saving translates between minutes and a
 * list position, the columns dialog corrects its count when a spin is used, and the forbidden-area
 * dialog enables its distances according to its checks.
 */
#include "DlgSettings.h"

#include "ShellDialogItems.h"

#include "Vexlor6Res.h"

#include <classlib/Controls.h>
#include <panelkit/ValueExchange.h>

#include <cstdio>

using valueexchange::DDX_Hundredths;

// The extern declaration in the header gives this const array external linkage; the size there
// must match. The order is also that of the list items, as a list position is used as index.
const int AUTOSAVE_MINUTES[11] = {1, 2, 3, 5, 10, 15, 30, 45, 60, 90, 120};

CDlgAutoSave::CDlgAutoSave(CWnd* pParent) : CDialog(IDD_AUTOSAVE, pParent), m_bAutoSave(0), m_nMinutes(0), m_nInterval(0)
{
}

void CDlgAutoSave::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTOSAVE_ON, m_bAutoSave);
    DDX_CBIndex(pDX, IDC_AUTOSAVE_INTERVAL, m_nInterval);
}

// An interval that is not one of the choices opens on the first.
BOOL CDlgAutoSave::OnInitDialog()
{
    m_nInterval = 0;
    // 15 minutes gives position 5, while 20 is not in the table and leaves 0.
    for (int i = 0; i < static_cast<int>(sizeof(AUTOSAVE_MINUTES) / sizeof(AUTOSAVE_MINUTES[0])); ++i) {
        if (AUTOSAVE_MINUTES[i] == m_nMinutes)
            m_nInterval = i;
    }
    // The list has to be filled before the base call below, whose data exchange selects the item
    // at m_nInterval. The items must stay in table order, not sorted as text.
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_AUTOSAVE_INTERVAL));
    for (int nMinutes : AUTOSAVE_MINUTES) {
        char text[8];
        std::snprintf(text, sizeof(text), "%d", nMinutes);
        pList->AddString(text);
    }
    return CDialog::OnInitDialog();
}

void CDlgAutoSave::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // With no item selected the position is -1, and m_nMinutes keeps its value. Position 8 gives
    // 60 minutes.
    if (m_nInterval >= 0 && m_nInterval < static_cast<int>(sizeof(AUTOSAVE_MINUTES) / sizeof(AUTOSAVE_MINUTES[0])))
        m_nMinutes = AUTOSAVE_MINUTES[m_nInterval];
    EndDialog(IDOK);
}

// Unless the caller changes them, the dialog opens with the hint lines on lock and the objects on
// unlock.
CDlgLockEle::CDlgLockEle(CWnd* pParent) : CDialog(IDD_LOCK_ELE, pParent), m_nHintLines(0), m_nObjects(1) {}

void CDlgLockEle::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_LOCK_HINT_LOCK, m_nHintLines);
    DDX_Radio(pDX, IDC_LOCK_OBJECT_LOCK, m_nObjects);
}

CDlgSlctUnit::CDlgSlctUnit(CWnd* pParent) : CDialog(IDD_SLCT_UNIT, pParent), m_nUnit(0) {}

void CDlgSlctUnit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_UNIT_INCH, m_nUnit);
}

CDlgFlatBottomComp::CDlgFlatBottomComp(CWnd* pParent)
    : CDialog(IDD_FLAT_BOTTOM, pParent), m_bUseHeight(1), m_dHeight(0.0)
{
}

void CDlgFlatBottomComp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FLAT_BOTTOM_ON, m_bUseHeight);
    // The height is exchanged whether or not the check is set, so the caller must look at
    // m_bUseHeight to know if it applies.
    DDX_Hundredths(pDX, IDC_FLAT_BOTTOM_HEIGHT, m_dHeight);
}

CDlgLineWidth::CDlgLineWidth(CWnd* pParent) : CDialog(IDD_LINE_WIDTH, pParent), m_dMinWidth(0.0) {}

void CDlgLineWidth::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Hundredths(pDX, IDC_LINE_WIDTH, m_dMinWidth);
    // Has to follow the exchange of the same field, as it tests the value just read; both limits
    // are allowed.
    DDV_MinMaxDouble(pDX, m_dMinWidth, 0.0, 10000.0);
}

CDlgColumns::CDlgColumns(CWnd* pParent) : CValueDialog(IDD_COLUMNS, pParent), m_nColumns(2), m_dGap(5.0)
{
    BindSpin(IDC_COLUMNS_COUNT_SPIN, m_nColumns);
    BindSpin(IDC_COLUMNS_GAP_SPIN, m_dGap);
}

void CDlgColumns::DoDataExchange(CDataExchange* pDX)
{
    CValueDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COLUMNS_COUNT, m_nColumns);
    DDX_Hundredths(pDX, IDC_COLUMNS_GAP, m_dGap);
}

// Either spin keeps at least one column; the gap is not bounded.
void CDlgColumns::KeepSpinValueInRange(UINT)
{
    if (m_nColumns <= 0)
        m_nColumns = 1;
}

namespace {

// Must keep the order of the BARCHECK_ values, because the same index picks the control here and
// the flag in m_bShow. Index 4, for example, is the engraving bar in both.
const int BAR_CHECKS[BARCHECK_COUNT] = {IDC_BARS_ALIGN, IDC_BARS_ARRANGE,  IDC_BARS_FONT,     IDC_BARS_GRAPH,
                                        IDC_BARS_ENGRAVE, IDC_BARS_KNOTEDIT, IDC_BARS_STANDARD, IDC_BARS_MODE,
                                        IDC_BARS_TABLE, IDC_BARS_ZOOM,     IDC_BARS_PALETTE};

} // namespace

CDlgToolBarSlct::CDlgToolBarSlct(CWnd* pParent) : CDialog(IDD_TOOLBAR_SLCT, pParent), m_bShow() {}

void CDlgToolBarSlct::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < BARCHECK_COUNT; ++i)
        DDX_Check(pDX, BAR_CHECKS[i], m_bShow[i]);
}

// The engraving bar is never offered.
BOOL CDlgToolBarSlct::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The check is hidden but still exchanged, so its flag comes back as the caller set it.
    GetDlgItem(IDC_BARS_ENGRAVE)->ShowWindow(SW_HIDE);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgForbidArea, CDialog)
    ON_BN_CLICKED(IDC_FORBID_NONE, OnCheck)
    ON_BN_CLICKED(IDC_FORBID_WHOLE_WIDTH, OnCheck)
    ON_BN_CLICKED(IDC_FORBID_WHOLE_HEIGHT, OnCheck)
END_MESSAGE_MAP()

CDlgForbidArea::CDlgForbidArea(CWnd* pParent) : CDialog(IDD_FORBID_AREA, pParent), m_Para() {}

void CDlgForbidArea::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FORBID_NONE, m_Para.bNoForbid);
    DDX_Check(pDX, IDC_FORBID_WHOLE_WIDTH, m_Para.bWholeWidth);
    DDX_Check(pDX, IDC_FORBID_WHOLE_HEIGHT, m_Para.bWholeHeight);
    DDX_Hundredths(pDX, IDC_FORBID_BOTTOM, m_Para.dBottom);
    DDX_Hundredths(pDX, IDC_FORBID_LEFT, m_Para.dLeft);
    DDX_Hundredths(pDX, IDC_FORBID_RIGHT, m_Para.dRight);
    DDX_Hundredths(pDX, IDC_FORBID_TOP, m_Para.dTop);
}

BOOL CDlgForbidArea::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base call, so the checks already show m_Para when the fields are enabled from
    // it.
    EnableSides();
    return TRUE;
}

// Reads the three checks directly instead of through UpdateData, so a half-typed distance is not
// parsed or reported while the user is clicking.
void CDlgForbidArea::OnCheck()
{
    m_Para.bNoForbid = IsDlgButtonChecked(IDC_FORBID_NONE) == BST_CHECKED;
    m_Para.bWholeWidth = IsDlgButtonChecked(IDC_FORBID_WHOLE_WIDTH) == BST_CHECKED;
    m_Para.bWholeHeight = IsDlgButtonChecked(IDC_FORBID_WHOLE_HEIGHT) == BST_CHECKED;
    EnableSides();
}

// Works from m_Para, which must be current. With the whole width checked, left and right are
// disabled while top and bottom stay open; bNoForbid disables all four and the other two checks.
// The distances keep their values when disabled.
void CDlgForbidArea::EnableSides()
{
    const BOOL bSome = !m_Para.bNoForbid;
    EnableDialogItems(*this, {IDC_FORBID_WHOLE_WIDTH, IDC_FORBID_WHOLE_HEIGHT}, bSome);
    EnableDialogItems(*this, {IDC_FORBID_LEFT, IDC_FORBID_RIGHT}, bSome && !m_Para.bWholeWidth);
    EnableDialogItems(*this, {IDC_FORBID_TOP, IDC_FORBID_BOTTOM}, bSome && !m_Para.bWholeHeight);
}
