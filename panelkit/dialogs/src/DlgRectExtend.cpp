/*
 * Asks for four margins around a rectangle, with a mode that ties some of them together. The mode
 * buttons and OK follow the same path: read the fields, let CopyEqualMargins overwrite the tied
 * margins, and write the fields back. ApplyMode also disables the fields whose values are derived.
 * The picture and its four arrows are drawn by the dialog itself.
 */
#include <panelkit/DlgRectExtend.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

const int EXTEND_ARROW_INSET = 3;
const int EXTEND_ARROW_HEAD = 12;

// Draws the frame or one arrow with the pen already selected in dc. For an item 60 wide and 40
// high starting at 0, the right arrow has its tip at (57, 20) and its head lines end at (45, 10)
// and (45, 30).
void DrawExtendPicture(CDC& dc, int nID, const RECT& r)
{
    const int my = (r.top + r.bottom) / 2;
    const int mx = (r.left + r.right) / 2;
    // The sum divided by four is a quarter of the height only if the rectangle starts at 0; the
    // other quarter points rest on the same condition.
    const int qy = (r.top + r.bottom) / 4;
    const int qy3 = (r.top + r.bottom) * 3 / 4;
    const int qx = (r.left + r.right) / 4;
    const int qx3 = (r.left + r.right) * 3 / 4;
    const int l = r.left + EXTEND_ARROW_INSET;
    const int rr = r.right - EXTEND_ARROW_INSET;
    const int t = r.top + EXTEND_ARROW_INSET;
    const int b = r.bottom - EXTEND_ARROW_INSET;
    auto line = [&dc](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    switch (nID) {
    case IDC_EXTEND_PICTURE:
        dc.Rectangle(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        break;
    case IDC_EXTEND_ARROW_RIGHT:
        line(l, my, rr, my);
        line(rr, my, rr - EXTEND_ARROW_HEAD, qy);
        line(rr, my, rr - EXTEND_ARROW_HEAD, qy3);
        break;
    case IDC_EXTEND_ARROW_LEFT:
        line(l, my, rr, my);
        line(l, my, l + EXTEND_ARROW_HEAD, qy);
        line(l, my, l + EXTEND_ARROW_HEAD, qy3);
        break;
    case IDC_EXTEND_ARROW_UP:
        line(mx, t, mx, b);
        line(mx, t, qx, t + EXTEND_ARROW_HEAD);
        line(mx, t, qx3, t + EXTEND_ARROW_HEAD);
        break;
    // Takes the down arrow, the ID that the cases above leave over.
    default:
        line(mx, t, mx, b);
        line(mx, b, qx, b - EXTEND_ARROW_HEAD);
        line(mx, b, qx3, b - EXTEND_ARROW_HEAD);
        break;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgRectExtend, CValueDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXTEND_ALLEQUAL, IDC_EXTEND_FREE, OnModeButton)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgRectExtend::CDlgRectExtend(CWnd* pParent)
    : CValueDialog(IDD_RECT_EXTEND, pParent), m_dBottom(0.0), m_dLeft(0.0), m_dRight(0.0), m_dTop(0.0),
      m_nMode(EXTEND_ALL_EQUAL)
{
    BindSpin(IDC_EXTEND_LEFT_SPIN, m_dLeft);
    BindSpin(IDC_EXTEND_TOP_SPIN, m_dTop);
    BindSpin(IDC_EXTEND_BOTTOM_SPIN, m_dBottom);
    BindSpin(IDC_EXTEND_RIGHT_SPIN, m_dRight);
}

void CDlgRectExtend::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXTEND_BOTTOM, m_dBottom);
    DDX_Text(pDX, IDC_EXTEND_LEFT, m_dLeft);
    DDX_Text(pDX, IDC_EXTEND_RIGHT, m_dRight);
    DDX_Text(pDX, IDC_EXTEND_TOP, m_dTop);
    // The index of the checked button serves as the mode, so the buttons must stand in the order
    // of the EXTEND_ values.
    DDX_Radio(pDX, IDC_EXTEND_ALLEQUAL, m_nMode);
}

BOOL CDlgRectExtend::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog always opens with all four margins equal to the left one.
    if (UpdateData(TRUE))
        ApplyMode(EXTEND_ALL_EQUAL);
    return TRUE;
}

// Left is the source for all-equal and left-right, top for top-bottom, and free mode changes
// nothing. With left 5, top 3, right 2 and bottom 1, left-right sets right to 5, while top-bottom
// sets bottom to 3.
void CDlgRectExtend::CopyEqualMargins(int nMode)
{
    if (nMode == EXTEND_ALL_EQUAL) {
        m_dRight = m_dTop = m_dBottom = m_dLeft;
    } else if (nMode == EXTEND_LEFT_RIGHT_EQUAL) {
        m_dRight = m_dLeft;
    } else if (nMode == EXTEND_TOP_BOTTOM_EQUAL) {
        m_dBottom = m_dTop;
    }
}

// Expects the members to hold the current field contents, because the last step overwrites the
// fields with them. The left margin is never disabled, since it is either a source or free.
void CDlgRectExtend::ApplyMode(int nMode)
{
    CopyEqualMargins(nMode);
    const BOOL bFree = nMode == EXTEND_FREE;
    barcontrols::EnableItems(*this, {IDC_EXTEND_TOP, IDC_EXTEND_TOP_SPIN}, nMode != EXTEND_ALL_EQUAL);
    barcontrols::EnableItems(*this, {IDC_EXTEND_RIGHT, IDC_EXTEND_RIGHT_SPIN}, nMode == EXTEND_TOP_BOTTOM_EQUAL || bFree);
    barcontrols::EnableItems(*this, {IDC_EXTEND_BOTTOM, IDC_EXTEND_BOTTOM_SPIN}, nMode == EXTEND_LEFT_RIGHT_EQUAL || bFree);
    UpdateData(FALSE);
}

void CDlgRectExtend::OnModeButton(UINT nID)
{
    // The mode is the button's distance from the first ID, so the IDs must be consecutive. If a
    // field cannot be read, the margins and enabled states stay as they are.
    if (UpdateData(TRUE))
        ApplyMode(static_cast<int>(nID) - IDC_EXTEND_ALLEQUAL);
}

void CDlgRectExtend::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A source margin may have been typed after the last mode click, so the tied ones are copied
    // again before closing.
    CopyEqualMargins(m_nMode);
    // Brings the fields in line with the copies, so that reading them again gives the same
    // margins.
    UpdateData(FALSE);
    CDialog::OnOK();
}

void CDlgRectExtend::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl >= IDC_EXTEND_PICTURE && nIDCtl <= IDC_EXTEND_ARROW_DOWN) {
        CDC dc;
        // The DC belongs to the system and is only borrowed. Detach must come before dc goes out
        // of scope, or its destructor would delete the DC.
        dc.Attach(lpDrawItemStruct->hDC);
        CPen red(PS_SOLID, 0, RGB(255, 0, 0));
        HPEN hOldPen = dc.SelectObject(&red);
        // The hollow brush keeps Rectangle from filling the inside of the frame.
        HGDIOBJ hOldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
        DrawExtendPicture(dc, nIDCtl, lpDrawItemStruct->rcItem);
        dc.SelectObject(hOldBrush);
        // The red pen must be out of the DC before it is destroyed at the end of the block.
        dc.SelectObject(hOldPen);
        dc.Detach();
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
