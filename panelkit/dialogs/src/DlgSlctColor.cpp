/*
 * A property page for choosing a colour by its red, green and blue parts. The three members hold
 * the current colour, and the edit fields, the scroll bars and the standard colour dialog all feed
 * them. Whichever source changes, the handler first reads the fields, then updates the members,
 * the other controls and the preview. The preview is painted from the members when the system next
 * asks for it.
 */
#include <panelkit/DlgSlctColor.h>

#include <classlib/CommonDialogs.h>

#include "PanelkitRes.h"

namespace {

const int COLOR_PART_MAX = 255;
const int COLOR_NAME_MAX = 16;
const int COLOR_PAGE_STEP = 16;

// Keeps a part within 0 to 255: a page step up from 250 gives 266 and is cut to 255, and one down
// from 5 gives 0.
int ClampPart(int nPart)
{
    return nPart < 0 ? 0 : (nPart > COLOR_PART_MAX ? COLOR_PART_MAX : nPart);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSlctColor, CPropertyPage)
    ON_EN_KILLFOCUS(IDC_COLOR_RED, OnKillfocusEditred)
    ON_EN_KILLFOCUS(IDC_COLOR_GREEN, OnKillfocusEditgreen)
    ON_EN_KILLFOCUS(IDC_COLOR_BLUE, OnKillfocusEditblue)
    ON_WM_HSCROLL()
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDC_COLOR_MORE, OnBttnmoreslct)
END_MESSAGE_MAP()

CDlgSlctColor::CDlgSlctColor(CWnd*) : CPropertyPage(IDD_SLCT_COLOR), m_nBlue(0), m_nGreen(0), m_nRed(0) {}

void CDlgSlctColor::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_REDBAR, m_RedBar);
    DDX_Control(pDX, IDC_COLOR_GREENBAR, m_GreenBar);
    DDX_Control(pDX, IDC_COLOR_BLUEBAR, m_BlueBar);
    DDX_Text(pDX, IDC_COLOR_BLUE, m_nBlue);
    // Each check directly follows the transfer of its own field, so that a failure is reported
    // against that field.
    DDV_MinMaxUInt(pDX, m_nBlue, 0, COLOR_PART_MAX);
    DDX_Text(pDX, IDC_COLOR_GREEN, m_nGreen);
    DDV_MinMaxUInt(pDX, m_nGreen, 0, COLOR_PART_MAX);
    DDX_Text(pDX, IDC_COLOR_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, COLOR_NAME_MAX);
    DDX_Text(pDX, IDC_COLOR_RED, m_nRed);
    DDV_MinMaxUInt(pDX, m_nRed, 0, COLOR_PART_MAX);
}

BOOL CDlgSlctColor::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The ranges come before the positions, because a scroll bar cuts a position to its current
    // range.
    m_RedBar.SetScrollRange(0, COLOR_PART_MAX);
    m_GreenBar.SetScrollRange(0, COLOR_PART_MAX);
    m_BlueBar.SetScrollRange(0, COLOR_PART_MAX);
    ShowBars();
    return TRUE;
}

void CDlgSlctColor::ShowBars()
{
    m_RedBar.SetScrollPos(static_cast<int>(m_nRed));
    m_GreenBar.SetScrollPos(static_cast<int>(m_nGreen));
    m_BlueBar.SetScrollPos(static_cast<int>(m_nBlue));
}

void CDlgSlctColor::RepaintPreview()
{
    // No background erase is needed, as OnDrawItem covers the whole item; this also avoids
    // flicker.
    GetDlgItem(IDC_COLOR_PREVIEW)->Invalidate(FALSE);
}

// nPart is a reference to the member, so after UpdateData it gives the newly typed value; passed
// by value it would still be the old one. A rejected field leaves bar and preview alone.
void CDlgSlctColor::TakeEditedPart(CScrollBar& bar, const UINT& nPart)
{
    if (!UpdateData(TRUE))
        return;
    bar.SetScrollPos(static_cast<int>(nPart));
    RepaintPreview();
}

void CDlgSlctColor::OnKillfocusEditred()
{
    TakeEditedPart(m_RedBar, m_nRed);
}

void CDlgSlctColor::OnKillfocusEditgreen()
{
    TakeEditedPart(m_GreenBar, m_nGreen);
}

void CDlgSlctColor::OnKillfocusEditblue()
{
    TakeEditedPart(m_BlueBar, m_nBlue);
}

void CDlgSlctColor::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The fields are read first so that numbers typed but not yet taken over survive the
    // UpdateData(FALSE) at the end. A null bar means the message came from no scroll bar control.
    if (pScrollBar == nullptr || !UpdateData(TRUE))
        return;
    int nPart = pScrollBar->GetScrollPos();
    switch (nSBCode) {
    case SB_LINELEFT:
        nPart = ClampPart(nPart - 1);
        break;
    case SB_LINERIGHT:
        nPart = ClampPart(nPart + 1);
        break;
    case SB_PAGELEFT:
        nPart = ClampPart(nPart - COLOR_PAGE_STEP);
        break;
    case SB_PAGERIGHT:
        nPart = ClampPart(nPart + COLOR_PAGE_STEP);
        break;
    case SB_LEFT:
        nPart = 0;
        break;
    case SB_RIGHT:
        nPart = COLOR_PART_MAX;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nPart = ClampPart(static_cast<int>(nPos));
        break;
    // Other codes, such as the end of a scroll, keep the present position.
    default:
        break;
    }
    // This only marks the preview for painting, which happens after the new part has been stored
    // below.
    RepaintPreview();
    pScrollBar->SetScrollPos(nPart);
    const int nBar = pScrollBar->GetDlgCtrlID();
    // Picks the member belonging to the bar; an ID that is neither red nor green is taken as blue.
    UINT& part = nBar == IDC_COLOR_REDBAR ? m_nRed : (nBar == IDC_COLOR_GREENBAR ? m_nGreen : m_nBlue);
    part = static_cast<UINT>(nPart);
    UpdateData(FALSE);
}

void CDlgSlctColor::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_COLOR_PREVIEW) {
        CPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const COLORREF colour = RGB(m_nRed, m_nGreen, m_nBlue);
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    const RECT& r = lpDrawItemStruct->rcItem;
    // The item is split here. LineTo leaves out its end point, so for an item from 0 to 41 the
    // lines cover x 0 to 19 and the brush starts at 20.
    const int nMiddle = (r.left + r.right) / 2;
    // The brush half shows a dithered colour on a display of few colours, the pen half the
    // nearest pure one.
    CBrush brush(colour);
    const RECT right = {nMiddle, r.top, r.right, r.bottom};
    dc.FillRect(&right, &brush);
    CPen pen(PS_SOLID, 1, colour);
    HPEN hOldPen = dc.SelectObject(&pen);
    for (int y = r.top; y <= r.bottom; ++y) {
        dc.MoveTo(r.left, y);
        dc.LineTo(nMiddle, y);
    }
    // The old pen goes back before the new one is destroyed, and the borrowed DC is detached so
    // that dc does not delete it.
    dc.SelectObject(hOldPen);
    dc.Detach();
}

// Opens the standard dialog on the current colour; cancelling it changes nothing.
void CDlgSlctColor::OnBttnmoreslct()
{
    if (!UpdateData(TRUE))
        return;
    CColorDialog dialog(RGB(m_nRed, m_nGreen, m_nBlue), 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF colour = dialog.GetColor();
    m_nRed = GetRValue(colour);
    m_nGreen = GetGValue(colour);
    m_nBlue = GetBValue(colour);
    // The bars and the fields both take their values from the members, so these must be set first.
    ShowBars();
    RepaintPreview();
    UpdateData(FALSE);
}
