/*
 * Runs a toolbar with two combo boxes, one for the kind of figure and one for the line width, and
 * keeps the current choice in m_GraphPara. Picking a kind sends the main window a menu command,
 * while picking or entering a width sends it the address of the whole parameter block. SetDlgData
 * goes the other way and loads both boxes from a caller's block. The selection handler takes a
 * width from the item data, whereas the Enter handler and GetCurrLineWidth take it from the text,
 * so both forms must agree.
 */
#include <panelkit/GraphParaToolBar.h>

#include <panelkit/BarMessages.h>

#include "BarControls.h"
#include "TextGraphRes.h"

#include <itempool/SettingsFile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const int GRAPH_KINDS = 14;
const int RECTANGLE_KIND = 2;
const double WIDTH_EPSILON = 0.00001;

} // namespace

// Maps a position in the kind box to a menu command; kind 2, for example, gives 32789. Zero means
// there is nothing to send, which covers both an index out of range and the last kind, 13.
UINT GetGraphKindCommand(int nKind)
{
    static const UINT COMMANDS[GRAPH_KINDS] = {32786, 32787, 32789, 32790, 32960, 32791, 32792,
                                               32793, 32794, 32795, 32961, 32962, 32788, 0};
    return nKind >= 0 && nKind < GRAPH_KINDS ? COMMANDS[nKind] : 0;
}

BEGIN_MESSAGE_MAP(CGraphParaToolBar, CToolBar)
    ON_WM_CREATE()
    ON_CBN_SELCHANGE(IDC_GRAPHBAR_KIND, OnSelchangeCmbGraphType)
    ON_CBN_SELCHANGE(IDC_GRAPHBAR_LINEWIDTH, OnSelchangeCmbLineWidth)
END_MESSAGE_MAP()

CGraphParaToolBar::CGraphParaToolBar()
{
    m_GraphPara = tagGRAPHPARA();
    m_GraphPara.nType = -1;
}

int CGraphParaToolBar::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwList = WS_CHILD | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    if (!m_cmbGraphType.Create(dwList | CBS_DROPDOWNLIST, CRect(0, 0, 90, 240), this, IDC_GRAPHBAR_KIND) ||
        !m_cmbLineWidth.Create(dwList | CBS_DROPDOWN, CRect(0, 0, 72, 300), this, IDC_GRAPHBAR_LINEWIDTH))
        return 0;
    // The box is created without CBS_SORT and the string IDs run on from IDS_GRAPHKIND_FIRST, so
    // an entry's position is its kind number.
    for (int i = 0; i < GRAPH_KINDS; ++i)
        m_cmbGraphType.AddString(AfxLoadString(IDS_GRAPHKIND_FIRST + i));
    // SetCurSel raises no CBN_SELCHANGE, so m_GraphPara.nType stays -1 until a kind is picked,
    // loaded or sent through SetCurOperator.
    m_cmbGraphType.SetCurSel(RECTANGLE_KIND);
    // Keys are the texts shown, values whole millimetres; item data in hundredths.
    CWordArray values;
    CStringArray keys;
    GetININameValue("LINEWIDTH", values, keys);
    // A value of 2 is stored as 200, and OnSelchangeCmbLineWidth divides by 100 to get 2.0 back.
    for (int i = 0; i < keys.GetSize() && i < values.GetSize(); ++i)
        m_cmbLineWidth.SetItemData(m_cmbLineWidth.AddString(keys[i]), static_cast<DWORD_PTR>(values[i]) * 100);
    m_cmbLineWidth.SetCurSel(0);
    barcontrols::CreateBarFont(m_Font, -8);
    // SetFont does not copy the font, so it has to be a member that lives as long as the boxes.
    m_cmbGraphType.SetFont(&m_Font);
    m_cmbLineWidth.SetFont(&m_Font);
    return 0;
}

void CGraphParaToolBar::SetItemRect()
{
    barcontrols::PlaceInSlot(*this, 0, m_cmbGraphType);
    barcontrols::PlaceInSlot(*this, 2, m_cmbLineWidth);
}

void CGraphParaToolBar::SetDlgData(tagGRAPHPARA* pPara)
{
    m_GraphPara = *pPara;
    m_cmbGraphType.SetCurSel(m_GraphPara.nType);
    const double dWidth = m_GraphPara.dWidth;
    m_cmbLineWidth.SetCurSel(barcontrols::FindOrInsert(m_cmbLineWidth, barcontrols::FormatMillimetres(dWidth),
                                                       static_cast<DWORD_PTR>(barcontrols::Hundredths(dWidth))));
}

double CGraphParaToolBar::GetCurrLineWidth()
{
    // Reading the text rather than the selection also picks up a typed width that is not in the
    // list. Text that does not start with a number gives 0.
    m_GraphPara.dWidth = std::atof(barcontrols::ReadText(m_cmbLineWidth, 128));
    return m_GraphPara.dWidth;
}

void CGraphParaToolBar::SetCurOperator()
{
    OnSelchangeCmbGraphType();
}

void CGraphParaToolBar::OnSelchangeCmbGraphType()
{
    const int nKind = m_cmbGraphType.GetCurSel();
    if (nKind < 0)
        return;
    // The kind is recorded even when it has no command to send.
    m_GraphPara.nType = nKind;
    const UINT nCommand = GetGraphKindCommand(nKind);
    if (nCommand)
        barcontrols::SendToMainWnd(WM_COMMAND, nCommand, 0);
}

void CGraphParaToolBar::OnSelchangeCmbLineWidth()
{
    const int nEntry = m_cmbLineWidth.GetCurSel();
    if (nEntry < 0)
        return;
    const double dWidth = static_cast<int>(m_cmbLineWidth.GetItemData(nEntry)) / 100.0;
    // Choosing the width already in force sends nothing; the tolerance absorbs the rounding
    // between parsed text and hundredths.
    if (std::fabs(dWidth - m_GraphPara.dWidth) <= WIDTH_EPSILON)
        return;
    m_GraphPara.dWidth = dWidth;
    SendGraphPara();
}

// Enter sends the width even when it did not change.
void CGraphParaToolBar::OnEnterLineWidth()
{
    m_GraphPara.dWidth = std::atof(barcontrols::ReadText(m_cmbLineWidth, 18));
    const CString text = barcontrols::FormatMillimetres(m_GraphPara.dWidth);
    if (m_cmbLineWidth.FindStringExact(-1, text) < 0)
        m_cmbLineWidth.SetCurSel(barcontrols::FindOrInsert(
            m_cmbLineWidth, text, static_cast<DWORD_PTR>(barcontrols::Hundredths(m_GraphPara.dWidth))));
    // Rewrites what was typed in the standard format, also when the entry was already listed and
    // the selection was left alone.
    m_cmbLineWidth.SetWindowText(text);
    SendGraphPara();
}

void CGraphParaToolBar::SendGraphPara()
{
    // The receiver gets the address of the member, not a copy, so anything it writes there changes
    // the bar's own state.
    barcontrols::SendToMainWnd(MM_GRAPHACTION, GRAPHACTION_CHANGE, reinterpret_cast<LPARAM>(&m_GraphPara));
}

BOOL CGraphParaToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (barcontrols::EnterInBarChild(m_hWnd, pMsg) == IDC_GRAPHBAR_LINEWIDTH)
        OnEnterLineWidth();
    return CToolBar::PreTranslateMessage(pMsg);
}
