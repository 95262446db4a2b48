#include <panelkit/RulerWnd.h>

#include <panelkit/ViewMessages.h>

#include <classlib/DocView.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const COLORREF RULER_FACE = RGB(192, 192, 192);
const COLORREF RULER_MARK = RGB(255, 0, 0);
// The ticks stay between 2 and 4 screen pixels apart at actual size.
const int TICK_MIN_PIXELS = 2;
const int TICK_MAX_PIXELS = 4;
// Numbers of ten-pixel digits at normal weight, their cell from the ruler's edge: smaller or
// lighter digits, or digits moved past the edge, cannot be read on a band of 4 mm.
const int RULER_FONT_HEIGHT = -11;
const int RULER_FONT_WEIGHT = FW_NORMAL;
const int RULER_TEXT_EDGE = 0;

// Millimetres and pixels of the device the ruler draws on, its horizontal ratio for both axes.
struct RulerDevice {
    double dPixelsPerMM;

    explicit RulerDevice(CDC* pDC)
        : dPixelsPerMM(static_cast<double>(pDC->GetDeviceCaps(HORZRES)) / pDC->GetDeviceCaps(HORZSIZE))
    {
    }
    double DPtoLP(int nPixels) const { return nPixels / dPixelsPerMM; }
    int LPtoDP(double dLength) const { return static_cast<int>(std::trunc(dLength * dPixelsPerMM + 0.5)); }
};

} // namespace

BEGIN_MESSAGE_MAP(CRulerWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CRulerWnd::CRulerWnd() : CRulerWnd(RULER_HORZ) {}

CRulerWnd::CRulerWnd(int nStyle)
    : m_nDirect(1),
      m_bShowFlag(0),
      m_dFlagPos(0.0),
      m_nStyle(nStyle),
      m_dOrigin(-1.0),
      m_dUnit(1.0),
      m_dScale(1.0),
      m_bDragging(0),
      m_bPreviewShown(0),
      m_hPreviewView(nullptr)
{
}

void CRulerWnd::SetStyle(int nStyle)
{
    m_nStyle = nStyle;
}

void CRulerWnd::SetOrgInfo(double dScale, double dOrigin, int nDirect)
{
    m_dScale = dScale;
    m_dOrigin = dOrigin;
    m_nDirect = nDirect;
    m_dUnit = 1.0;
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    DrawRuler(&dc);
}

void CRulerWnd::SetCurPos(double dPos)
{
    CClientDC dc(this);
    if (m_bShowFlag)
        DrawPosFlag(&dc, m_dFlagPos);
    m_dFlagPos = dPos;
    m_bShowFlag = 1;
    DrawPosFlag(&dc, m_dFlagPos);
}

void CRulerWnd::DrawPosFlag(CDC* pDC, double dPos)
{
    CRect client;
    GetClientRect(&client);
    const RulerDevice device(pDC);
    int m = static_cast<int>(std::trunc((dPos - m_dOrigin) * m_dScale * device.dPixelsPerMM));
    if (m_nDirect == 0)
        m = -m;
    CPen red(PS_SOLID, 1, RULER_MARK);
    HPEN hOldPen = pDC->SelectObject(&red);
    const int nOldRop = pDC->SetROP2(R2_NOTXORPEN);
    if (m_nStyle == RULER_VERT) {
        const int w = client.Width();
        pDC->MoveTo(0, m);
        pDC->LineTo(w / 2, m);
        pDC->MoveTo(w / 2, m);
        pDC->LineTo(w / 4, m - w / 8);
        pDC->MoveTo(w / 2, m);
        pDC->LineTo(w / 4, m + w / 8);
    } else {
        const int h = client.Height();
        pDC->MoveTo(m, 0);
        pDC->LineTo(m, h / 2);
        pDC->MoveTo(m, h / 2);
        pDC->LineTo(m - h / 8, h / 4);
        pDC->MoveTo(m, h / 2);
        pDC->LineTo(m + h / 8, h / 4);
    }
    pDC->SetROP2(nOldRop);
    pDC->SelectObject(hOldPen);
}

void CRulerWnd::DrawTick(CDC* pDC, long long k, int f, int nThickness)
{
    int nFrom = 2 * nThickness / 3;
    if (k % 10 == 0)
        nFrom = 0;
    else if (k % 5 == 0)
        nFrom = nThickness / 3;
    char text[24];
    std::snprintf(text, sizeof text, "%lld", std::llabs(k));
    if (m_nStyle == RULER_VERT) {
        pDC->MoveTo(nFrom, f);
        pDC->LineTo(nThickness - 2, f);
        if (k % 10 == 0)
            pDC->TextOut(RULER_TEXT_EDGE, f - 1, text, static_cast<int>(std::strlen(text)));
        return;
    }
    pDC->MoveTo(f, nFrom);
    pDC->LineTo(f, nThickness - 2);
    if (k % 10 == 0)
        pDC->TextOut(f + 1, RULER_TEXT_EDGE, text, static_cast<int>(std::strlen(text)));
}

void CRulerWnd::DrawRuler(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RULER_FACE);
    // A scale that is not positive would never bring the ticks apart.
    if (!(m_dScale > 0.0))
        return;
    const RulerDevice device(pDC);
    while (m_dUnit * m_dScale > device.DPtoLP(TICK_MAX_PIXELS))
        m_dUnit /= 10;
    while (m_dUnit * m_dScale < device.DPtoLP(TICK_MIN_PIXELS))
        m_dUnit *= 10;

    const long long k0 = static_cast<long long>(std::trunc(std::fabs(m_dOrigin) / m_dUnit));
    long long k = m_dOrigin >= 0 ? k0 + 1 : -k0;
    const int nStep = m_nDirect == 1 ? 1 : -1;
    const int nThickness = m_nStyle == RULER_VERT ? client.Width() : client.Height();
    const int nLength = m_nStyle == RULER_VERT ? client.Height() : client.Width();

    CFont font;
    font.CreateFont(RULER_FONT_HEIGHT, 0, 0, 0, RULER_FONT_WEIGHT, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    HFONT hOldFont = pDC->SelectObject(&font);
    HPEN hOldPen = pDC->SelectObject(&black);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    for (;; k += nStep) {
        const double e = m_nDirect == 1 ? k * m_dUnit - m_dOrigin : m_dOrigin - k * m_dUnit;
        const int f = device.LPtoDP(e * m_dScale);
        DrawTick(pDC, k, f, nThickness);
        if (f > nLength)
            break;
    }
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(hOldPen);
    pDC->SelectObject(hOldFont);
    if (m_bShowFlag)
        DrawPosFlag(pDC, m_dFlagPos);
}

void CRulerWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawRuler(&dc);
}

CView* CRulerWnd::ViewUnder(CPoint point, CPoint* pViewPoint)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* pWnd = CWnd::FromHandlePermanent(::WindowFromPoint(screen));
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CView)))
        return nullptr;
    *pViewPoint = screen;
    pWnd->ScreenToClient(pViewPoint);
    return static_cast<CView*>(pWnd);
}

void CRulerWnd::ErasePreview()
{
    if (!m_bPreviewShown)
        return;
    if (::IsWindow(m_hPreviewView) &&
        ::SendMessageA(m_hPreviewView, VM_HINTPREVIEW, static_cast<WPARAM>(m_nStyle),
                       PackClientPoint(m_PreviewPoint.x, m_PreviewPoint.y)) == 0)
        return;
    m_bPreviewShown = 0;
    m_hPreviewView = nullptr;
}

void CRulerWnd::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
    m_bDragging = 1;
    Default();
}

void CRulerWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging) {
        ErasePreview();
        CPoint at;
        CView* pView = ViewUnder(point, &at);
        if (pView != nullptr &&
            pView->SendMessage(VM_HINTPREVIEW, static_cast<WPARAM>(m_nStyle), PackClientPoint(at.x, at.y)) != 0) {
            m_PreviewPoint = at;
            m_hPreviewView = pView->m_hWnd;
            m_bPreviewShown = 1;
        }
    }
    Default();
}

void CRulerWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        m_bDragging = 0;
        ErasePreview();
        m_bPreviewShown = 0;
        m_hPreviewView = nullptr;
        ::ReleaseCapture();
        CPoint at;
        if (CView* pView = ViewUnder(point, &at)) {
            const LPARAM packed = PackClientPoint(at.x, at.y);
            pView->SendMessage(WM_LBUTTONUP, nFlags, packed);
            pView->SendMessage(VM_HINTADD, static_cast<WPARAM>(m_nStyle), packed);
        }
    }
    Default();
}
