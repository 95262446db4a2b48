#include <panelkit/RulerOperator.h>

#include <panelkit/ShowView.h>

#include "PanelkitRes.h"

#include <classlib/WinApp.h>

#include <cmath>

namespace {

const COLORREF HINT_BACKGROUND = RGB(255, 255, 0);
// WS_POPUP | WS_DISABLED | WS_BORDER and one bit of its own.
const DWORD HINT_STYLE = 0x88800008;
// The hint's top-left corner from the cursor, in pixels.
const int HINT_OFFSET = 5;
// Room around the text, in pixels.
const int HINT_MARGIN = 2;

} // namespace

BEGIN_MESSAGE_MAP(CHintWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CHintWnd::CHintWnd() : m_Text("提示信息"), m_nWidth(0), m_nHeight(0) {}

BOOL CHintWnd::OwnCreate(CWnd* pParent)
{
    LPCSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC);
    return CreateEx(0, pszClass, nullptr, HINT_STYLE, 0, 0, 10, 20, pParent != nullptr ? pParent->m_hWnd : nullptr,
                    nullptr);
}

void CHintWnd::SetNewHintString(CString& text)
{
    m_Text = text;
    CClientDC dc(this);
    const CSize extent = dc.GetTextExtent(m_Text);
    RECT rect = {0, 0, extent.cx + HINT_MARGIN, extent.cy + HINT_MARGIN};
    CalcWindowRect(&rect);
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;
    Invalidate(TRUE);
}

// The main window stays the active one while the hint moves along.
void CHintWnd::MoveWindow(int x, int y)
{
    CWnd::MoveWindow(x, y, m_nWidth, m_nHeight, TRUE);
    ShowWindow(SW_SHOWNA);
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SetActiveWindow();
}

void CHintWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    CBrush yellow(HINT_BACKGROUND);
    HGDIOBJ hOldPen = dc.SelectStockObject(NULL_PEN);
    HBRUSH hOldBrush = dc.SelectObject(&yellow);
    // A null pen leaves the right and bottom edges out of the fill.
    dc.Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(1, 1, m_Text);
    dc.SetBkMode(nOldMode);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
}

// The hint never stays under the cursor.
BOOL CHintWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd == this) {
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

CRulerOperator::CRulerOperator() : CRulerOperator(nullptr, nullptr, 0) {}

CRulerOperator::CRulerOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CLineOperator(pView, pDoc, nOperator)
{
    m_HintWnd.OwnCreate(AfxGetMainWnd());
}

CRulerOperator::~CRulerOperator()
{
    m_HintWnd.DestroyWindow();
}

// A move that leaves the end where it is changes nothing, not even the hint.
void CRulerOperator::SaveMoveData(CDPoint point)
{
    if ((m_nFlags & MK_SHIFT) && m_EndPoint.x == point.x)
        return;
    if ((m_nFlags & MK_CONTROL) && m_EndPoint.y == point.y)
        return;
    if (!(m_nFlags & MK_CONTROL) && point == m_EndPoint)
        return;
    CLineOperator::SaveMoveData(point);

    const double dx = m_EndPoint.x - m_StartPoint.x;
    const double dy = m_EndPoint.y - m_StartPoint.y;
    const double length = std::sqrt(std::fabs(dx * dx + dy * dy));
    CString format;
    AfxLoadString(IDS_RULER_HINT, format);
    CString text;
    text.Format(format, dx, dy, length);
    m_HintWnd.SetNewHintString(text);
    m_HintWnd.SetWindowText(text);

    CPoint cursor = m_pView->GetDrawOutput()->PPtoCP(point);
    m_pView->ClientToScreen(&cursor);
    m_HintWnd.MoveWindow(cursor.x + HINT_OFFSET, cursor.y + HINT_OFFSET);
}

// The release shows the final values, then the hint goes.
void CRulerOperator::SaveUpData(CDPoint point)
{
    CLineOperator::SaveUpData(point);
    m_HintWnd.ShowWindow(SW_HIDE);
}

void CRulerOperator::EndOperator(int)
{
    if (!m_bFinished)
        return;
    m_bFinished = 0;
    m_EndPoint = m_StartPoint;
    m_nStep = 0;
}
