/*
 * Holds the dialogs for text blocks: block borders, bold outlines for text and graphs, splitting,
 * conversion to graphs, punctuation and quick input. Values move between members and controls in
 * DoDataExchange, and the spin buttons are bound to the same members. The border dialog is driven
 * by its style list, which tells which of the other controls apply to the selected style. The
 * graph outline dialog derives from the text one and binds some of the shared controls a second
 * time, so the order of its exchanges matters.
 */
#include <panelkit/DlgTextBlock.h>

#include "BarControls.h"
#include "TextGraphRes.h"
#include "ValueExchange.h"

using valueexchange::DDX_Hundredths;

namespace {

// Used for the width and height of a cell and for the column width, which have to agree for the
// styles to line up.
const int BORDER_STYLE_ITEM = 72;
const double BORDER_DISTANCE_STEP = 0.1;

} // namespace

BEGIN_MESSAGE_MAP(CDlgTextArrBorder, CValueDialog)
    ON_LBN_SELCHANGE(IDC_ARRBORDER_STYLES, OnSelchangeListstyle)
    ON_BN_CLICKED(IDC_ARRBORDER_FIRSTCAP, OnCapMode)
    ON_BN_CLICKED(IDC_ARRBORDER_LASTCAP, OnCapMode)
    ON_BN_CLICKED(IDC_ARRBORDER_GIVEANGLE, OnGiveAngle)
    ON_BN_CLICKED(IDC_ARRBORDER_GIVEHEIGHT, OnGiveHeight)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CDlgTextArrBorder::CDlgTextArrBorder(CWnd* pParent)
    : CValueDialog(IDD_TEXT_ARRBORDER, pParent), m_dDistance(0.0), m_nCapMode(0), m_dWordDistance(0.0),
      m_nFillHorz(1), m_nFillVert(1), m_nStyle(0), m_nGiveAngle(0), m_nGiveHeight(0), m_dAngle(288.0),
      m_dHeight(0.0), m_nNormalAngle(0), m_nAutoSize(0)
{
    BindSpin(IDC_ARRBORDER_DISTSPIN, m_dDistance, BORDER_DISTANCE_STEP);
    BindSpin(IDC_ARRBORDER_WORDDISTSPIN, m_dWordDistance, BORDER_DISTANCE_STEP);
}

void CDlgTextArrBorder::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_ARRBORDER_STYLES, m_lstStyle);
    DDX_Hundredths(pDX, IDC_ARRBORDER_DIST, m_dDistance);
    DDX_Radio(pDX, IDC_ARRBORDER_FIRSTCAP, m_nCapMode);
    DDX_Hundredths(pDX, IDC_ARRBORDER_WORDDIST, m_dWordDistance);
    DDX_Check(pDX, IDC_ARRBORDER_FILLHORZ, m_nFillHorz);
    DDX_Check(pDX, IDC_ARRBORDER_FILLVERT, m_nFillVert);
    // The selected style is exchanged as a list position, which works only once the list has its
    // rows.
    DDX_LBIndex(pDX, IDC_ARRBORDER_STYLES, m_nStyle);
    DDX_Check(pDX, IDC_ARRBORDER_GIVEANGLE, m_nGiveAngle);
    DDX_Check(pDX, IDC_ARRBORDER_GIVEHEIGHT, m_nGiveHeight);
    DDX_Hundredths(pDX, IDC_ARRBORDER_ANGLE, m_dAngle);
    DDX_Hundredths(pDX, IDC_ARRBORDER_HEIGHT, m_dHeight);
    DDX_CBIndex(pDX, IDC_ARRBORDER_NORMALANGLE, m_nNormalAngle);
    DDX_Check(pDX, IDC_ARRBORDER_AUTOSIZE, m_nAutoSize);
}

BOOL CDlgTextArrBorder::OnInitDialog()
{
    // The entries must exist before the base class runs the first exchange, which selects
    // m_nNormalAngle among them. The position times 90 is the angle, so position 2 stands for 180
    // degrees.
    for (const char* angle : {"0度", "90度", "180度", "270度"})
        SendDlgItemMessage(IDC_ARRBORDER_NORMALANGLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(angle));
    CValueDialog::OnInitDialog();
    m_lstStyle.SetColumnWidth(BORDER_STYLE_ITEM);
    // The rows carry no text; the loop only adds as many as the control reports styles.
    for (int i = m_lstStyle.GetItemNumbers(); i > 0; --i)
        m_lstStyle.AddString(nullptr);
    m_lstStyle.SetCapMode(m_nCapMode);
    // The list was still empty during the first exchange, so m_nStyle could not be selected then.
    // This has to come before OnSelchangeListstyle, which reads the controls back and would
    // otherwise store -1 for the missing selection.
    UpdateData(FALSE);
    OnSelchangeListstyle();
    return TRUE;
}

void CDlgTextArrBorder::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // An owner-drawn list with a fixed item height asks for its cell size while it is being
    // created, before DDX_Control ties m_lstStyle to it, so the dialog has to answer.
    if (nIDCtl != IDC_ARRBORDER_STYLES) {
        CValueDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    lpMeasureItemStruct->itemWidth = BORDER_STYLE_ITEM;
    lpMeasureItemStruct->itemHeight = BORDER_STYLE_ITEM;
}

void CDlgTextArrBorder::OnSelchangeListstyle()
{
    UpdateData(TRUE);
    CString title;
    int nMode = 0;
    // The control returns whether the distance controls apply, the label for them, and in nMode
    // which group of extra options goes with the style.
    const int bShown = m_lstStyle.GetShowTitle(title, nMode);
    if (bShown)
        SetDlgItemText(IDC_ARRBORDER_DISTLABEL, title);
    barcontrols::ShowItems(*this,
              {IDC_ARRBORDER_DISTLABEL, IDC_ARRBORDER_DIST, IDC_ARRBORDER_DISTSPIN, IDC_ARRBORDER_DISTUNIT,
               IDC_ARRBORDER_WORDDISTLABEL, IDC_ARRBORDER_WORDDIST, IDC_ARRBORDER_WORDDISTSPIN,
               IDC_ARRBORDER_WORDDISTUNIT, IDC_ARRBORDER_NORMALLABEL, IDC_ARRBORDER_NORMALANGLE},
              bShown);
    // Mode 0 shows the given angle and height, mode 1 the fill options, and mode 2 hides both
    // groups. Any other mode leaves the two groups as they were.
    if (nMode >= 0 && nMode <= 2) {
        const std::initializer_list<int> givenSize = {IDC_ARRBORDER_GIVEANGLE, IDC_ARRBORDER_ANGLE,
                                                      IDC_ARRBORDER_GIVEHEIGHT, IDC_ARRBORDER_HEIGHT};
        barcontrols::ShowItems(*this, givenSize, nMode == 0);
        barcontrols::ShowItems(*this, {IDC_ARRBORDER_FILLHORZ, IDC_ARRBORDER_FILLVERT}, nMode == 1);
    }
    barcontrols::ShowItems(*this, {IDC_ARRBORDER_FIRSTCAP, IDC_ARRBORDER_LASTCAP}, m_lstStyle.IsShowCapSlct());
}

void CDlgTextArrBorder::OnCapMode()
{
    UpdateData(TRUE);
    // Both cap buttons come here; the list needs the new mode passed on, as it keeps no link to
    // m_nCapMode.
    m_lstStyle.SetCapMode(m_nCapMode);
    Invalidate();
}

// An angle and a height cannot both be given.
void CDlgTextArrBorder::OnGiveAngle()
{
    // The box ticked last wins and the other is cleared. CheckDlgButton sends no BN_CLICKED, so
    // this cannot set off OnGiveHeight in turn. Both boxes may be empty.
    if (IsDlgButtonChecked(IDC_ARRBORDER_GIVEANGLE) && IsDlgButtonChecked(IDC_ARRBORDER_GIVEHEIGHT))
        CheckDlgButton(IDC_ARRBORDER_GIVEHEIGHT, BST_UNCHECKED);
}

void CDlgTextArrBorder::OnGiveHeight()
{
    if (IsDlgButtonChecked(IDC_ARRBORDER_GIVEHEIGHT) && IsDlgButtonChecked(IDC_ARRBORDER_GIVEANGLE))
        CheckDlgButton(IDC_ARRBORDER_GIVEANGLE, BST_UNCHECKED);
}

BEGIN_MESSAGE_MAP(CDlgTextBold, CValueDialog)
    ON_CBN_SELCHANGE(IDC_BOLD_COLOR, OnSelchangeColor)
END_MESSAGE_MAP()

CDlgTextBold::CDlgTextBold(CWnd* pParent) : CDlgTextBold(IDD_TEXT_BOLD, pParent) {}

// Takes the template as an argument so that CDlgGraphBolder can bring its own layout, which must
// contain the controls exchanged below.
CDlgTextBold::CDlgTextBold(UINT nIDTemplate, CWnd* pParent)
    : CValueDialog(nIDTemplate, pParent), m_dWidth(1.0), m_nOutlineKind(2), m_nSharpCorner(1), m_nKeepSource(0),
      m_nColorIndex(0)
{
    // Starts empty and grows by 32 entries at a time.
    m_Colors.SetSize(0, 32);
    BindSpin(IDC_BOLD_WIDTHSPIN, m_dWidth);
}

void CDlgTextBold::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_BOLD_COLOR, m_cmbColor);
    DDX_Hundredths(pDX, IDC_BOLD_WIDTH, m_dWidth);
    DDX_Radio(pDX, IDC_BOLD_KEEPSHARP, m_nSharpCorner);
    DDX_Check(pDX, IDC_BOLD_KEEPSOURCE, m_nKeepSource);
}

void CDlgTextBold::SetRGBValues(CArray<unsigned long, unsigned long>& colors, CStringArray& names)
{
    // Both lists are copied element by element, so the caller's arrays are not needed afterwards.
    // A second call replaces the earlier lists. It has to come before the dialog opens, because
    // the box is filled only in OnInitDialog.
    m_Colors.RemoveAll();
    for (int i = 0; i < colors.GetSize(); ++i)
        m_Colors.Add(colors[i]);
    m_ColorNames.RemoveAll();
    for (int i = 0; i < names.GetSize(); ++i)
        m_ColorNames.Add(names[i]);
}

BOOL CDlgTextBold::OnInitDialog()
{
    SetWindowText(m_strCaption);
    CValueDialog::OnInitDialog();
    for (int i = 0; i < m_ColorNames.GetSize(); ++i) {
        const int nEntry = m_cmbColor.AddString(m_ColorNames[i]);
        // Names and colours pair up by position. A name without a colour gets 0: with five names
        // and three colours, entries 3 and 4 carry 0.
        m_cmbColor.SetItemData(nEntry, i < m_Colors.GetSize() ? m_Colors[i] : 0);
    }
    m_cmbColor.SetCurSel(0);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgTextBold::OnSelchangeColor()
{
    const int nEntry = m_cmbColor.GetCurSel();
    // No selection, reported as -1, counts as the first colour.
    m_nColorIndex = nEntry >= 0 ? nEntry : 0;
}

CDlgGraphBolder::CDlgGraphBolder(CWnd* pParent)
    : CDlgTextBold(IDD_GRAPH_BOLDER, pParent), m_nSide(0), m_nKeepGraph(1), m_nRepeat(1), m_nSharp(1)
{
    BindSpin(IDC_BOLDER_REPEATSPIN, m_nRepeat);
}

void CDlgGraphBolder::DoDataExchange(CDataExchange* pDX)
{
    // The base class exchanges the keep-source box and the corner buttons with its own members
    // first. The lines below bind the same controls to m_nKeepGraph and m_nSharp, so those values
    // are the ones shown, and on reading both sets of members receive the same state.
    CDlgTextBold::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_BOLDER_INNER, m_nSide);
    DDX_Check(pDX, IDC_BOLD_KEEPSOURCE, m_nKeepGraph);
    DDX_Text(pDX, IDC_BOLDER_REPEAT, m_nRepeat);
    DDX_Radio(pDX, IDC_BOLD_KEEPSHARP, m_nSharp);
}

BOOL CDlgGraphBolder::OnInitDialog()
{
    // The base class sets the window title from m_strCaption, so the template's title is stored
    // there first to survive that call.
    GetWindowText(m_strCaption);
    CDlgTextBold::OnInitDialog();
    return FALSE;
}

void CDlgGraphBolder::KeepSpinValueInRange(UINT nSpinID)
{
    // A repeat count stepped from 1 to 0 goes back to 1. The width spin is not limited here.
    if (nSpinID == IDC_BOLDER_REPEATSPIN && m_nRepeat <= 0)
        m_nRepeat = 1;
}

CDlgSpltTextBlock::CDlgSpltTextBlock(CWnd* pParent) : CDialog(IDD_SPLIT_TEXTBLOCK, pParent), m_nSplitMode(0) {}

void CDlgSpltTextBlock::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SPLITTEXT_PARAGRAPH, m_nSplitMode);
}

// The initial 1 preselects the second button of the group that starts at IDC_TOGRAPH_WHOLE.
CDlgTextToGraphStyle::CDlgTextToGraphStyle(CWnd* pParent) : CDialog(IDD_TEXT_TOGRAPH, pParent), m_nStyle(1) {}

void CDlgTextToGraphStyle::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_TOGRAPH_WHOLE, m_nStyle);
}

CDlgFlagSet::CDlgFlagSet(CWnd* pParent) : CDialog(IDD_PUNCTUATION, pParent) {}

void CDlgFlagSet::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PUNCT_TAIL, m_strTail);
    DDX_Text(pDX, IDC_PUNCT_HEAD, m_strHead);
    DDX_Text(pDX, IDC_PUNCT_ROTATE, m_strRotate);
}

CDlgQuickInput::CDlgQuickInput(CWnd* pParent) : CDialog(IDD_QUICK_INPUT, pParent) {}

void CDlgQuickInput::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_QUICKINPUT_TEXT, m_strText);
}

BOOL CDlgQuickInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a caption from the caller the title of the template stays.
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    return FALSE;
}
