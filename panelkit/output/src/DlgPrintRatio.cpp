/*
 * Runs the print setup dialog, which turns a page size and a printable area into a print ratio and
 * a number of sheets. The page rectangle, the printable bounds and the colour lists are members
 * that must be filled before the dialog opens; opening it reads the remembered choices and
 * computes the first ratio. From then on a ratio radio button or OK takes the same path: controls
 * to members, SetRatioByStyle, members back to controls. SetRatioByStyle works from the members
 * alone, so the controls must be read before it runs. OK also saves the choices to the application
 * profile.
 */
#include <panelkit/DlgPrintRatio.h>

#include <panelkit/DlgViewRatio.h>

#include <classlib/WinApp.h>

#include "PanelkitRes.h"

#include <cmath>

namespace {

const char PRINT_SECTION[] = "Print Setup";
// A ratio below a hundredth prints nothing legible and gives no sheet to print on.
const double MIN_PRINT_RATIO = 0.01;
const double MAX_PRINT_RATIO = 10000.0;
// A ratio typed in hundredths is a hair below its value in binary (0.29 x 100 is
// 28.999...): the cut keeps it.
const double CUT_TOLERANCE = 1e-7;

// An overhang of up to this much past the printable length gets no sheet of its own.
const double SHEET_TOLERANCE_MM = 1;

int SheetsAlong(double dPage, double dRatio, double dPrintable)
{
    // The scaled length is cut to a whole number first: 297 x 0.5 = 148.5 counts as 148.
    return PrintSheetsAlong(static_cast<int>(std::trunc(dPage * dRatio)), dPrintable);
}

} // namespace

int PrintSheetsAlong(int nPrinted, double dPrintable)
{
    // Written as a negation so that a NaN length ends here too, with zero and negative ones,
    // before the division.
    if (!(dPrintable > 0) || nPrinted <= dPrintable + SHEET_TOLERANCE_MM)
        return 1;
    // With 200 printable, 401 printed gives 400 / 200 = 2 sheets, while 402 gives 401 / 200,
    // rounded up to 3.
    return static_cast<int>(std::ceil((nPrinted - SHEET_TOLERANCE_MM) / dPrintable));
}

BEGIN_MESSAGE_MAP(CDlgPrintRatio, CDialog)
    ON_BN_CLICKED(IDC_PRINT_ONETOONE, OnRadioonetoone)
    ON_BN_CLICKED(IDC_PRINT_WHOLEPAGE, OnRadioonetoone)
    ON_BN_CLICKED(IDC_PRINT_ARBITRARY, OnRadioarbitry)
    ON_BN_CLICKED(IDC_PRINT_SEPCOLOR, OnChecksepcolor)
END_MESSAGE_MAP()

CDlgPrintRatio::CDlgPrintRatio(CWnd* pParent)
    : CDialog(IDD_PRINT_RATIO, pParent),
      m_dLeft(0),
      m_dTop(0),
      m_dRight(0),
      m_dBottom(0),
      m_nStyle(0),
      m_dRatio(1.0),
      m_nPages(0),
      m_nHollow(0),
      m_nNoPaging(0),
      m_nSepColor(0),
      m_nColorIndex(0),
      m_nPureColor(0)
{
}

void CDlgPrintRatio::SetRatioByStyle()
{
    const double dWidth = m_dRight - m_dLeft;
    const double dHeight = m_dBottom - m_dTop;
    if (m_nStyle == PRINT_WHOLE_PAGE) {
        // With an empty page or printable area there is nothing to divide by, so the ratio keeps
        // its former value.
        if (dWidth > 0 && dHeight > 0 && m_PageRect.Width() > 0 && m_PageRect.Height() > 0) {
            const double fx = dWidth / m_PageRect.Width();
            const double fy = dHeight / m_PageRect.Height();
            // The smaller factor wins, so that the page fits in both directions.
            m_dRatio = fx < fy ? fx : fy;
        }
        m_nPages = 1;
    } else {
        if (m_nStyle == PRINT_ONE_TO_ONE)
            m_dRatio = 1.0;
        // The sheets are counted with the ratio as it stands before the cut to hundredths below.
        m_nPages = SheetsAlong(m_PageRect.Width(), m_dRatio, dWidth) * SheetsAlong(m_PageRect.Height(), m_dRatio, dHeight);
        if (m_nNoPaging || m_nPages < 1)
            m_nPages = 1;
    }
    // Cuts instead of rounding, so a fitted page does not grow past the paper: 0.678 becomes 0.67,
    // not 0.68.
    m_dRatio = std::trunc(m_dRatio * 100 + CUT_TOLERANCE) / 100;
    // A page fitted far below the paper would cut to a ratio of 0 and print nothing.
    if (m_dRatio < MIN_PRINT_RATIO)
        m_dRatio = MIN_PRINT_RATIO;
}

void CDlgPrintRatio::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PRINT_ONETOONE, m_nStyle);
    m_dRatio = RoundRatio(m_dRatio);
    DDX_Text(pDX, IDC_RATIO_EDIT, m_dRatio);
    // The style was read a few lines up, so the range applies to the button now chosen; for the
    // other styles SetRatioByStyle sets the ratio.
    if (m_nStyle == PRINT_ARBITRARY)
        DDV_MinMaxDouble(pDX, m_dRatio, MIN_PRINT_RATIO, MAX_PRINT_RATIO);
    m_dRatio = RoundRatio(m_dRatio);
    DDX_Text(pDX, IDC_PRINT_SHEETS, m_nPages);
    DDX_Check(pDX, IDC_PRINT_HOLLOW, m_nHollow);
    DDX_Check(pDX, IDC_PRINT_NOPAGING, m_nNoPaging);
    DDX_Check(pDX, IDC_PRINT_SEPCOLOR, m_nSepColor);
    DDX_CBIndex(pDX, IDC_PRINT_COLORS, m_nColorIndex);
    DDX_Check(pDX, IDC_PRINT_PURECOLOR, m_nPureColor);
}

void CDlgPrintRatio::ReadProfile()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // The names must match those in WriteProfile. The ratio and the no-paging choice are not
    // remembered, so they start from the members.
    m_nHollow = static_cast<int>(pApp->GetProfileInt(PRINT_SECTION, "SPACE OUT", 0));
    m_nStyle = static_cast<int>(pApp->GetProfileInt(PRINT_SECTION, "RATIO STATUS", 0));
    m_nSepColor = static_cast<int>(pApp->GetProfileInt(PRINT_SECTION, "SEP COLOR", 0));
    m_nColorIndex = static_cast<int>(pApp->GetProfileInt(PRINT_SECTION, "Color Index", 0));
    m_nPureColor = static_cast<int>(pApp->GetProfileInt(PRINT_SECTION, "Pure Color Output", 0));
}

void CDlgPrintRatio::WriteProfile()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    pApp->WriteProfileInt(PRINT_SECTION, "SPACE OUT", m_nHollow);
    pApp->WriteProfileInt(PRINT_SECTION, "RATIO STATUS", m_nStyle);
    pApp->WriteProfileInt(PRINT_SECTION, "SEP COLOR", m_nSepColor);
    pApp->WriteProfileInt(PRINT_SECTION, "Color Index", m_nColorIndex);
    pApp->WriteProfileInt(PRINT_SECTION, "Pure Color Output", m_nPureColor);
}

BOOL CDlgPrintRatio::OnInitDialog()
{
    // The list is filled before the base class puts the members into the controls, since an index
    // can select only an item that exists.
    m_ColorList.SubclassDlgItem(IDC_PRINT_COLORS, this);
    for (int i = 0; i < m_ColorNames.GetSize(); ++i) {
        // A sorting list may place the name elsewhere than at i, so the value is attached at the
        // returned position.
        const int nItem = m_ColorList.AddString(m_ColorNames[i]);
        if (i < m_ColorValues.GetSize())
            m_ColorList.SetItemData(nItem, m_ColorValues[i]);
    }
    ReadProfile();
    // The remembered index may come from a longer colour list.
    if (m_nColorIndex >= m_ColorList.GetCount())
        m_nColorIndex = 0;
    SetRatioByStyle();
    CDialog::OnInitDialog();
    GetDlgItem(IDC_RATIO_EDIT)->EnableWindow(m_nStyle == PRINT_ARBITRARY);
    // Reads the check box itself, so it must follow the base call that sets it.
    EnableColorChoice();
    return TRUE;
}

void CDlgPrintRatio::Recompute(BOOL bEnableRatio)
{
    // On a rejected entry the members and the edit field's state are left for the user to correct.
    if (!UpdateData(TRUE))
        return;
    SetRatioByStyle();
    GetDlgItem(IDC_RATIO_EDIT)->EnableWindow(bEnableRatio);
    UpdateData(FALSE);
}

void CDlgPrintRatio::OnRadioonetoone()
{
    Recompute(FALSE);
}

void CDlgPrintRatio::OnRadioarbitry()
{
    Recompute(TRUE);
}

void CDlgPrintRatio::EnableColorChoice()
{
    const BOOL bOn = IsDlgButtonChecked(IDC_PRINT_SEPCOLOR) == BST_CHECKED;
    GetDlgItem(IDC_PRINT_COLORS)->EnableWindow(bOn);
    GetDlgItem(IDC_PRINT_PURECOLOR)->EnableWindow(bOn);
}

void CDlgPrintRatio::OnChecksepcolor()
{
    EnableColorChoice();
}

void CDlgPrintRatio::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The no-paging box has no handler, so a late click on it reaches the sheet count here.
    SetRatioByStyle();
    UpdateData(FALSE);
    WriteProfile();
    EndDialog(IDOK);
}
