/*
 * Puts two drop-down lists on a tool bar, one for the way text is arranged and one for its
 * alignment, and keeps the current text settings in m_StringInput. SetFontArrangePara loads those
 * settings and sets both lists to match. A choice by the user goes to the main window as an
 * MM_ARRANGE message, except that the arc entry first asks for its numbers in a modal dialog and
 * the along-a-line entry sends a command to the active view. The alignment list depends on the
 * arrangement, so it is refilled whenever the arrangement changes.
 */
#include <panelkit/ArrangeToolBar.h>

#include <panelkit/BarMessages.h>

#include "BarControls.h"
#include "TextGraphRes.h"

namespace {

// These are positions in the arrangement list, whose texts are loaded as IDS_ARRANGE_FIRST + i, so
// the strings must keep this order. The values below ARRANGE_ON_ARC are the ones that have an
// alignment, and the comparisons with it rely on that.
enum { ARRANGE_ROWS = 0, ARRANGE_COLUMNS = 1, ARRANGE_ROWS_REVERSED = 2, ARRANGE_COLUMNS_REVERSED = 3,
       ARRANGE_ON_ARC = 4, ARRANGE_ALONG_LINE = 5 };
const int ARRANGE_ENTRIES = 6;
const int ALIGN_ENTRIES = 4;
const int LIST_WIDTH = 120;

} // namespace

BEGIN_MESSAGE_MAP(CArrangeToolBar, CToolBar)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(IDC_ARRANGEBAR_ARRANGE, OnSelchangeCmbArrange)
    ON_CBN_SELCHANGE(IDC_ARRANGEBAR_ALIGN, OnSelchangeCmbalign)
END_MESSAGE_MAP()

CArrangeToolBar::CArrangeToolBar() : m_nEvenSpace(0)
{
    m_StringInput.dWidth = 100.0;
    m_StringInput.dHeight = 100.0;
    m_StringInput.curvePara.nStyle = 1;
}

int CArrangeToolBar::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwList = WS_CHILD | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST;
    // For a drop-down list the height given here includes the dropped part, not just the visible
    // box.
    if (!m_cmbArrange.Create(dwList, CRect(0, 0, LIST_WIDTH, 240), this, IDC_ARRANGEBAR_ARRANGE) ||
        !m_cmbAlign.Create(dwList, CRect(0, 0, LIST_WIDTH, 300), this, IDC_ARRANGEBAR_ALIGN))
        return 0;
    for (int i = 0; i < ARRANGE_ENTRIES; ++i)
        m_cmbArrange.AddString(AfxLoadString(IDS_ARRANGE_FIRST + i));
    m_cmbArrange.SetCurSel(0);
    for (int i = 0; i < ALIGN_ENTRIES; ++i)
        m_cmbAlign.AddString(AfxLoadString(IDS_ALIGN_ROWS_FIRST + i));
    m_cmbAlign.SetCurSel(0);
    // The lists only refer to the font and do not own it, so it is a member that lives as long as
    // the bar.
    barcontrols::CreateBarFont(m_Font, -12);
    m_cmbArrange.SetFont(&m_Font);
    m_cmbAlign.SetFont(&m_Font);
    return 0;
}

void CArrangeToolBar::SetItemRect()
{
    barcontrols::PlaceInSlot(*this, 0, m_cmbArrange);
    barcontrols::PlaceInSlot(*this, 1, m_cmbAlign);
}

// Leaves the alignment list without a selection, so callers set one afterwards. For the arc and
// line entries, or with nothing selected, the list stays empty.
void CArrangeToolBar::ResetAlignStyle()
{
    m_cmbAlign.ResetContent();
    UINT nFirst = 0;
    switch (m_cmbArrange.GetCurSel()) {
    case ARRANGE_ROWS:
    case ARRANGE_ROWS_REVERSED:
        nFirst = IDS_ALIGN_ROWS_FIRST;
        break;
    case ARRANGE_COLUMNS:
    case ARRANGE_COLUMNS_REVERSED:
        nFirst = IDS_ALIGN_COLUMNS_FIRST;
        break;
    default:
        return;
    }
    for (int i = 0; i < ALIGN_ENTRIES; ++i)
        m_cmbAlign.AddString(AfxLoadString(nFirst + i));
}

void CArrangeToolBar::SetFontArrangePara(tagSTRINGINPUT* pInput)
{
    m_StringInput = *pInput;
    m_cmbArrange.SetCurSel(m_StringInput.nAdvStyle);
    ResetAlignStyle();
    // On an arc or along a line the alignment list is empty and has nothing to select.
    if (m_StringInput.nAdvStyle < ARRANGE_ON_ARC)
        m_cmbAlign.SetCurSel(m_StringInput.nAlign);
}

void CArrangeToolBar::OnSelchangeCmbArrange()
{
    const int nArrange = m_cmbArrange.GetCurSel();
    ResetAlignStyle();
    if (m_StringInput.nAdvStyle < ARRANGE_ON_ARC)
        m_cmbAlign.SetCurSel(m_StringInput.nAlign);
    // Does nothing for the row and column entries, which are reported just below. The arc and line
    // entries are handled completely inside this call.
    OnBttncurvepara();
    if (nArrange >= 0 && nArrange < ARRANGE_ON_ARC)
        barcontrols::SendToMainWnd(MM_ARRANGE, ARRANGE_DIRECTION, nArrange);
}

void CArrangeToolBar::OnSelchangeCmbalign()
{
    m_StringInput.nAlign = m_cmbAlign.GetCurSel();
    barcontrols::SendToMainWnd(MM_ARRANGE, ARRANGE_ALIGN, m_StringInput.nAlign);
}

void CArrangeToolBar::OnBttncurvepara()
{
    const int nArrange = m_cmbArrange.GetCurSel();
    if (nArrange == ARRANGE_ON_ARC) {
        RunArcLayout();
    } else if (nArrange == ARRANGE_ALONG_LINE) {
        if (CWnd* pView = barcontrols::MainFrameActiveView())
            pView->SendMessage(WM_COMMAND, ID_TEXT_ALONG_CURVE, 0);
    }
}

void CArrangeToolBar::RunArcLayout()
{
    // The main window gets the address of the bar's own member. The message is sent, not posted,
    // so the handler runs before this returns. A cancelled dialog sends nothing.
    if (AskArcLayout(nullptr, m_StringInput, 1))
        barcontrols::SendToMainWnd(MM_ARRANGE, ARRANGE_ARC, reinterpret_cast<LPARAM>(&m_StringInput));
}

int AskArcLayout(CWnd* pParent, tagSTRINGINPUT& input, int nApplyMode)
{
    tagCURVELAYOUTPARA& curve = input.curvePara;
    CDlgArcLayoutPara dialog(pParent);
    dialog.m_StringInput = input;
    dialog.m_nApplyMode = nApplyMode;
    dialog.m_dWidth = input.dWidth;
    dialog.m_dHeight = input.dHeight;
    // The dialog asks for left to right while the settings store the reverse, so the flag is
    // negated here and again on the way back.
    dialog.m_nLeftToRight = !curve.bReverse;
    dialog.m_nUpward = curve.nArcKind;
    dialog.m_nAlign = curve.nEndAlign;
    dialog.m_nRotateMode = curve.nDirectMode;
    dialog.m_nSpaceMode = curve.nWordMode;
    dialog.m_dAngle = curve.dAngle;
    // The caller's settings are written only after OK. Cancel leaves them untouched and returns 0.
    if (dialog.DoModal() != IDOK)
        return 0;
    input.dWidth = dialog.m_dWidth;
    input.dHeight = dialog.m_dHeight;
    curve.bReverse = !dialog.m_nLeftToRight;
    curve.nArcKind = dialog.m_nUpward;
    curve.nEndAlign = static_cast<short>(dialog.m_nAlign);
    curve.nDirectMode = static_cast<short>(dialog.m_nRotateMode);
    curve.nWordMode = static_cast<short>(dialog.m_nSpaceMode);
    curve.dAngle = dialog.m_dAngle;
    curve.nStyle = 1;
    curve.nBaseLine = 0;
    return 1;
}
