/*
 * Lets the user edit a graph's kind, line width, size and detail values, and passes the changes to
 * the main window. The working state is a tagGRAPHPARA copy that SetDlgData fills; combo choices,
 * spins and Enter alter it, and SendGraphPara then sends its address with an action code. The
 * detail values go through a second, modal dialog run by RunGraphDetail, which copies them in,
 * copies them back on IDOK and sends the same message itself. A small third dialog holds a single
 * adjustment value.
 */
#include <panelkit/DlgGraphPara.h>

#include <panelkit/BarMessages.h>
#include <panelkit/GraphParaToolBar.h>

#include "BarControls.h"
#include "TextGraphRes.h"
#include "ValueExchange.h"

#include <itempool/SettingsFile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using valueexchange::DDX_Hundredths;

namespace {

// Size of the value array in both the parameters and the detail dialog; each index has its own
// label and edit control.
const int GRAPH_VALUES = 8;
const int GRAPH_KINDS = 14;
// Widths closer than this count as equal, so no change message is sent for them.
const double WIDTH_EPSILON = 0.00001;

// String IDs run on from nFirstString. Kind 3 holds {6, 44017}, so its labels are strings 44017 to
// 44022.
struct GraphLabels {
    int nCount;
    UINT nFirstString;
};

// The fields a kind shows and the string of the first field's label.
const GraphLabels KIND_LABELS[GRAPH_KINDS] = {
    {4, 44013}, {0, 0},     {5, 44017}, {6, 44017}, {6, 44017}, {5, 44023}, {7, 44023},
    {7, 44023}, {7, 44023}, {0, 0},     {4, 44030}, {5, 44030}, {0, 0},     {2, 44019},
};

// Tells whether the counter-clockwise box is shown for a kind: kind 6 has it, kind 8 does not.
bool HasDirection(int nKind)
{
    return (nKind >= 5 && nKind <= 7) || (nKind >= 9 && nKind <= 12);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgGraphDtail, CValueDialog)
    ON_BN_CLICKED(IDC_GRAPHDTL_ADD, OnButtonadd)
    ON_BN_CLICKED(IDC_GRAPHDTL_CHANGE, OnBttnchange)
    ON_BN_CLICKED(IDC_GRAPHDTL_DELETE, OnBttndel)
END_MESSAGE_MAP()

CDlgGraphDtail::CDlgGraphDtail(CWnd* pParent)
    : CValueDialog(IDD_GRAPH_DETAIL, pParent), m_dValue{}, m_nCounterClockwise(0), m_nAction(0), m_nKind(-1)
{
}

void CDlgGraphDtail::DoDataExchange(CDataExchange* pDX)
{
    // Label and edit IDs alternate, hence the step of two: value 3 sits at IDC_GRAPHDTL_VALUE0 +
    // 6. Hidden fields are exchanged too, so their values survive the round trip.
    for (int i = 0; i < GRAPH_VALUES; ++i)
        DDX_Hundredths(pDX, IDC_GRAPHDTL_VALUE0 + 2 * i, m_dValue[i]);
    DDX_Check(pDX, IDC_GRAPHDTL_CCW, m_nCounterClockwise);
}

BOOL CDlgGraphDtail::OnInitDialog()
{
    CValueDialog::OnInitDialog();
    // A kind outside the table, such as the initial -1, gets a count of 0, which hides the fields
    // and the action buttons.
    const GraphLabels labels = m_nKind >= 0 && m_nKind < GRAPH_KINDS ? KIND_LABELS[m_nKind] : GraphLabels{0, 0};
    for (int i = 0; i < GRAPH_VALUES; ++i) {
        const bool bShown = i < labels.nCount;
        if (bShown)
            SetDlgItemText(IDC_GRAPHDTL_LABEL0 + 2 * i, AfxLoadString(labels.nFirstString + i));
        barcontrols::ShowItems(*this, {IDC_GRAPHDTL_LABEL0 + 2 * i, IDC_GRAPHDTL_VALUE0 + 2 * i}, bShown);
    }
    barcontrols::ShowItems(*this, {IDC_GRAPHDTL_ADD, IDC_GRAPHDTL_CHANGE, IDC_GRAPHDTL_DELETE}, labels.nCount > 0);
    barcontrols::ShowItems(*this, {IDC_GRAPHDTL_CCW}, HasDirection(m_nKind));
    GotoDlgCtrl(GetDlgItem(IDC_GRAPHDTL_VALUE0));
    // FALSE tells the dialog manager that the focus has already been placed.
    return FALSE;
}

// The action is stored before OnOK because RunGraphDetail reads it once DoModal has returned.
void CDlgGraphDtail::OnButtonadd()
{
    m_nAction = GRAPHACTION_ADD;
    OnOK();
}

void CDlgGraphDtail::OnBttnchange()
{
    m_nAction = GRAPHACTION_CHANGE;
    OnOK();
}

void CDlgGraphDtail::OnBttndel()
{
    m_nAction = GRAPHACTION_DELETE;
    OnOK();
}

// Returns the chosen action, or 0 with para untouched when the dialog is not accepted. The message
// carries the address of para itself, so the caller's object must stay alive while the receiver
// uses it.
int RunGraphDetail(tagGRAPHPARA& para, CWnd* pParent)
{
    CDlgGraphDtail dialog(pParent);
    for (int i = 0; i < GRAPH_VALUES; ++i)
        dialog.m_dValue[i] = valueexchange::RoundHundredths(para.dValue[i]);
    dialog.m_nCounterClockwise = para.nFlag;
    dialog.m_nKind = para.nType;
    if (dialog.DoModal() != IDOK)
        return 0;
    // The values must be back in para before the message goes out, since the receiver reads them
    // through the pointer. All eight are written, including those the kind does not show.
    for (int i = 0; i < GRAPH_VALUES; ++i)
        para.dValue[i] = dialog.m_dValue[i];
    para.nFlag = dialog.m_nCounterClockwise;
    barcontrols::SendToMainWnd(MM_GRAPHACTION, static_cast<WPARAM>(dialog.m_nAction), reinterpret_cast<LPARAM>(&para));
    return dialog.m_nAction;
}

BEGIN_MESSAGE_MAP(CDlgGraphPara, CValueDialog)
    ON_CBN_SELCHANGE(IDC_GRAPHPARA_KIND, OnSelchangeGraphType)
    ON_CBN_SELCHANGE(IDC_GRAPHPARA_LINEWIDTH, OnSelchangeLineWidth)
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_GRAPHPARA_CHANGE, OnBttnchangepara)
END_MESSAGE_MAP()

CDlgGraphPara::CDlgGraphPara(CWnd* pParent) : CValueDialog(IDD_GRAPH_PARA, pParent), m_dHeight(0.0), m_dWidth(0.0)
{
    m_GraphPara = tagGRAPHPARA();
    // -1 means no kind yet: SetCurSel(-1) leaves the combo without a selection, and
    // OnBttnchangepara returns at once.
    m_GraphPara.nType = -1;
    BindSpin(IDC_GRAPHPARA_HEIGHTSPIN, m_dHeight);
    BindSpin(IDC_GRAPHPARA_WIDTHSPIN, m_dWidth);
}

void CDlgGraphPara::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_GRAPHPARA_LINEWIDTH, m_cmbLineWidth);
    DDX_Control(pDX, IDC_GRAPHPARA_KIND, m_cmbGraphType);
    DDX_Hundredths(pDX, IDC_GRAPHPARA_HEIGHT, m_dHeight);
    DDX_Hundredths(pDX, IDC_GRAPHPARA_WIDTH, m_dWidth);
}

BOOL CDlgGraphPara::OnInitDialog()
{
    CValueDialog::OnInitDialog();
    // Strings go in by kind number because the combo index is used directly as nType; a combo that
    // sorted its entries would break this.
    for (int i = 0; i < GRAPH_KINDS; ++i)
        m_cmbGraphType.AddString(AfxLoadString(IDS_GRAPHKIND_FIRST + i));
    // Item data: the width in whole millimetres.
    CWordArray values;
    CStringArray keys;
    GetININameValue("LINEWIDTH", values, keys);
    // Names and widths are parallel arrays, and the shorter one ends the loop. The data goes to
    // the index AddString returns, so it stays with its text wherever the entry lands.
    for (int i = 0; i < keys.GetSize() && i < values.GetSize(); ++i)
        m_cmbLineWidth.SetItemData(m_cmbLineWidth.AddString(keys[i]), values[i]);
    m_cmbGraphType.SetCurSel(m_GraphPara.nType);
    ShowLineWidth();
    return TRUE;
}

// May be called before the window exists: the members are then set and OnInitDialog shows them
// later. Width and height are rounded for display, while the copied rectangle keeps its own
// precision.
void CDlgGraphPara::SetDlgData(tagGRAPHPARA* pPara)
{
    m_GraphPara = *pPara;
    m_dWidth = valueexchange::RoundHundredths(m_GraphPara.rect.Width());
    m_dHeight = valueexchange::RoundHundredths(m_GraphPara.rect.Height());
    if (!m_hWnd)
        return;
    m_cmbGraphType.SetCurSel(m_GraphPara.nType);
    ShowLineWidth();
    UpdateData(FALSE);
}

// The width in whole millimetres, as "%d毫米".
void CDlgGraphPara::ShowLineWidth()
{
    // The cast drops the fraction: a width of 2.7 is listed as 2, while m_GraphPara.dWidth stays
    // 2.7.
    const int nWidth = static_cast<int>(m_GraphPara.dWidth);
    CString text;
    text.Format(AfxLoadString(IDS_WHOLE_MILLIMETRES), nWidth);
    m_cmbLineWidth.SetCurSel(barcontrols::FindOrInsert(m_cmbLineWidth, text, static_cast<DWORD_PTR>(nWidth)));
}

double CDlgGraphPara::GetCurrLineWidth()
{
    return m_GraphPara.dWidth;
}

// The receiver gets a pointer to the dialog's own copy, so m_GraphPara must be up to date before
// this is called.
void CDlgGraphPara::SendGraphPara(int nAction)
{
    barcontrols::SendToMainWnd(MM_GRAPHACTION, static_cast<WPARAM>(nAction), reinterpret_cast<LPARAM>(&m_GraphPara));
}

void CDlgGraphPara::OnSelchangeGraphType()
{
    const int nKind = m_cmbGraphType.GetCurSel();
    m_GraphPara.nType = nKind;
    GetDlgItem(IDC_GRAPHPARA_CHANGE)->EnableWindow(nKind != 1 && nKind != 8 && nKind != 13);
    // A command of 0 means the kind has none, and nothing is sent.
    const UINT nCommand = GetGraphKindCommand(nKind);
    if (nCommand)
        barcontrols::SendToMainWnd(WM_COMMAND, nCommand, 0);
}

// Compares the entry's whole millimetres with the stored width. With 2.5 stored, picking 2 differs
// by 0.5 and is sent; with 2.0 stored, picking 2 sends nothing.
void CDlgGraphPara::OnSelchangeLineWidth()
{
    const int nEntry = m_cmbLineWidth.GetCurSel();
    if (nEntry < 0)
        return;
    const double dWidth = static_cast<int>(m_cmbLineWidth.GetItemData(nEntry));
    if (std::fabs(dWidth - m_GraphPara.dWidth) <= WIDTH_EPSILON)
        return;
    m_GraphPara.dWidth = dWidth;
    SendGraphPara(GRAPHACTION_CHANGE);
}

// Keeps the left and top edges fixed and moves the opposite one: left 10 with width 25 puts right
// at 35. Expects m_dWidth or m_dHeight to hold the new size already.
void CDlgGraphPara::Resize(bool bWidth)
{
    if (bWidth)
        m_GraphPara.rect.right = m_GraphPara.rect.left + m_dWidth;
    else
        m_GraphPara.rect.bottom = m_GraphPara.rect.top + m_dHeight;
    SendGraphPara(GRAPHACTION_RESIZE);
}

void CDlgGraphPara::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int nID = pScrollBar ? pScrollBar->GetDlgCtrlID() : 0;
    // The resize waits for the end of the scroll, so holding a spin down does not send a message
    // for every step. Other scroll codes go to the base class.
    if (nSBCode == SB_ENDSCROLL && (nID == IDC_GRAPHPARA_WIDTHSPIN || nID == IDC_GRAPHPARA_HEIGHTSPIN)) {
        Resize(nID == IDC_GRAPHPARA_WIDTHSPIN);
        return;
    }
    CValueDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CDlgGraphPara::OnBttnchangepara()
{
    const int nKind = m_GraphPara.nType;
    if (nKind == -1 || nKind == 1 || nKind == 8 || nKind == 11 || nKind == 12)
        return;
    // Works on m_GraphPara itself, so accepted values also stay in this dialog.
    RunGraphDetail(m_GraphPara, this);
}

// Enter applies the field that has the focus and moves on to the next control instead of closing
// the dialog.
void CDlgGraphPara::OnOK()
{
    CWnd* pFocus = GetFocus();
    HWND hField = pFocus ? pFocus->m_hWnd : nullptr;
    // The focus may be in the edit inside a combo, whose ID is not the combo's. Climbing to the
    // dialog's direct child gives the ID to compare.
    while (hField && ::GetParent(hField) != m_hWnd)
        hField = ::GetParent(hField);
    const int nField = hField ? ::GetDlgCtrlID(hField) : 0;
    if (nField == IDC_GRAPHPARA_LINEWIDTH) {
        // atoi takes the leading digits, so text with the unit after the number is accepted, and
        // text without a number gives 0.
        const int nWidth = std::atoi(barcontrols::ReadText(m_cmbLineWidth, 18));
        CString text;
        text.Format(AfxLoadString(IDS_WHOLE_MILLIMETRES), nWidth);
        barcontrols::FindOrInsert(m_cmbLineWidth, text, static_cast<DWORD_PTR>(nWidth));
        // Puts the typed width back in its standard form, number and unit.
        m_cmbLineWidth.SetWindowText(text);
        if (std::fabs(nWidth - m_GraphPara.dWidth) > WIDTH_EPSILON) {
            m_GraphPara.dWidth = nWidth;
            SendGraphPara(GRAPHACTION_CHANGE);
        }
    } else if (nField == IDC_GRAPHPARA_WIDTH || nField == IDC_GRAPHPARA_HEIGHT) {
        // A field that cannot be read keeps the focus, and the rectangle stays as it was.
        if (!UpdateData(TRUE))
            return;
        Resize(nField == IDC_GRAPHPARA_WIDTH);
    }
    NextDlgCtrl();
}

CDlgGraphAddBorder::CDlgGraphAddBorder(CWnd* pParent) : CValueDialog(IDD_GRAPH_ADDBORDER, pParent), m_dAdjust(0.0)
{
    BindSpin(IDC_BORDER_ADJUSTSPIN, m_dAdjust);
}

// The adjustment is merely exchanged here; unlike the graph dialogs, this one sends no message
// from the code below.
void CDlgGraphAddBorder::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_BORDER_ADJUST, m_dAdjust);
}
