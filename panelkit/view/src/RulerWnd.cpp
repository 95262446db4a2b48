#include <panelkit/RulerWnd.h>

#include <panelkit/ViewMessages.h>

#include <classlib/DocView.h>

#include <algorithm>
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
// Numbers of ten-pixel digits at normal weight: smaller or lighter digits cannot be read on a
// band of 4 mm. The vertical ruler turns them a quarter to the left, read from below, so that a
// number of any length fits across its band.
const int RULER_FONT_HEIGHT = -11;
const int RULER_FONT_WEIGHT = FW_NORMAL;
const int RULER_FONT_TURNED = 900;
// A number stands after its tick (right of it, or below it), one blank pixel between the
// ruler's outer edge and its digits and one between its digits and the ticks that pass under it;
// the next number's tick keeps some room from it.
const int LABEL_FROM_TICK = 2;
const int LABEL_EDGE = 1;
const int LABEL_SPACE = 4;
// Numbers stand at every tenth tick, or where they would crowd one another at every 20th,
// 50th, 100th and so on.
const long long LABEL_FIRST_INTERVAL = 10;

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

namespace {

// Across the band: where the text cells of the numbers start and the first pixel inward of
// their digits that the ticks passing under a number may take.
struct LabelBand {
    int nCellEdge;
    int nClear;
};

// The digits' ink, from the highest digit's top to the lowest digit's bottom, placed one pixel
// in from the band's outer edge; a font without glyph metrics is taken by its cell.
LabelBand LabelBandOf(CDC* pDC)
{
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(pDC->m_hDC, &metrics);
    int nAbove = 0;
    int nBelow = 0;
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (char digit = '0'; digit <= '9'; ++digit) {
        GLYPHMETRICS glyph = {};
        if (::GetGlyphOutlineA(pDC->m_hDC, static_cast<UINT>(digit), GGO_METRICS, &glyph, 0, nullptr, &identity) ==
            GDI_ERROR)
            continue;
        nAbove = std::max(nAbove, static_cast<int>(glyph.gmptGlyphOrigin.y));
        nBelow = std::max(nBelow, static_cast<int>(glyph.gmBlackBoxY - glyph.gmptGlyphOrigin.y));
    }
    if (nAbove == 0) {
        nAbove = metrics.tmAscent - metrics.tmInternalLeading;
        nBelow = metrics.tmDescent;
    }
    const int nCellEdge = LABEL_EDGE - (metrics.tmAscent - nAbove);
    return {nCellEdge, nCellEdge + metrics.tmAscent + nBelow + 1};
}

// Digits stand in columns of one width: a number takes as many as it has digits.
int DigitWidth(CDC* pDC)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(pDC->m_hDC, "0", 1, &size);
    return size.cx;
}

int FormatLabel(char (&text)[24], long long k)
{
    return std::snprintf(text, sizeof text, "%lld", std::llabs(k));
}

// The next interval of 1, 2 or 5 times a power of ten.
long long NextLabelInterval(long long nEvery)
{
    long long nPower = 1;
    while (nPower * 10 <= nEvery)
        nPower *= 10;
    const long long nLead = nEvery / nPower;
    return nLead == 1 ? 2 * nPower : nLead == 2 ? 5 * nPower : 10 * nPower;
}

} // namespace

void CRulerWnd::DrawTick(CDC* pDC, int f, int nFrom, int nThickness)
{
    if (m_nStyle == RULER_VERT) {
        pDC->MoveTo(nFrom, f);
        pDC->LineTo(nThickness - 2, f);
        return;
    }
    pDC->MoveTo(f, nFrom);
    pDC->LineTo(f, nThickness - 2);
}

// The number written from its first pixel along the ruler; a vertical ruler's reads upward, so
// it starts at its far end.
void CRulerWnd::DrawLabel(CDC* pDC, const char* pszText, int nLength, int nAlong, int nWidth, int nCellEdge)
{
    if (m_nStyle == RULER_VERT)
        pDC->TextOut(nCellEdge, nAlong + nWidth, pszText, nLength);
    else
        pDC->TextOut(nAlong, nCellEdge, pszText, nLength);
}

// Every how many ticks a number stands: the widest number of the ruler, the one at either
// end, must fit between its tick and the next numbered one.
long long CRulerWnd::LabelInterval(long long kFirst, double dTickPixels, int nDigitWidth, int nLength) const
{
    const long long nTicks = static_cast<long long>(nLength / dTickPixels) + 1;
    const long long kLast = m_nDirect == 1 ? kFirst + nTicks : kFirst - nTicks;
    char first[24];
    char last[24];
    const int nWidest = std::max(FormatLabel(first, kFirst), FormatLabel(last, kLast)) * nDigitWidth;
    long long nEvery = LABEL_FIRST_INTERVAL;
    while (nEvery * dTickPixels < LABEL_FROM_TICK + nWidest + LABEL_SPACE)
        nEvery = NextLabelInterval(nEvery);
    return nEvery;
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
    const int nTurned = m_nStyle == RULER_VERT ? RULER_FONT_TURNED : 0;
    font.CreateFont(RULER_FONT_HEIGHT, 0, nTurned, nTurned, RULER_FONT_WEIGHT, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    CFont upright;
    upright.CreateFont(RULER_FONT_HEIGHT, 0, 0, 0, RULER_FONT_WEIGHT, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    // Sizes are taken upright: a turned text measures as it would stand.
    HFONT hOldFont = pDC->SelectObject(&upright);
    const LabelBand band = LabelBandOf(pDC);
    const double dTickPixels = m_dUnit * m_dScale * device.dPixelsPerMM;
    const int nDigitWidth = DigitWidth(pDC);
    const long long nEvery = LabelInterval(k, dTickPixels, nDigitWidth, nLength);
    pDC->SelectObject(&font);
    char text[24];
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN hOldPen = pDC->SelectObject(&black);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Ticks up to here pass under the last number drawn.
    int nLabelEnd = -1;
    for (;; k += nStep) {
        const double e = m_nDirect == 1 ? k * m_dUnit - m_dOrigin : m_dOrigin - k * m_dUnit;
        // Shrinking along the ruler, the first tick counted lies before its start.
        if (e < 0.0)
            continue;
        const int f = device.LPtoDP(e * m_dScale);
        int nFrom = 2 * nThickness / 3;
        if (k % 10 == 0)
            nFrom = 0;
        else if (k % 5 == 0)
            nFrom = nThickness / 3;
        if (f <= nLabelEnd)
            nFrom = std::max(nFrom, band.nClear);
        DrawTick(pDC, f, nFrom, nThickness);
        if (f > nLength)
            break;
        if (k % nEvery != 0)
            continue;
        const int nTextLength = FormatLabel(text, k);
        const int nWidth = nTextLength * nDigitWidth;
        const int nAlong = f + LABEL_FROM_TICK;
        // A number that would reach the ruler's end is not written at all: it could be cut.
        if (nAlong + nWidth >= nLength)
            continue;
        DrawLabel(pDC, text, nTextLength, nAlong, nWidth, band.nCellEdge);
        nLabelEnd = nAlong + nWidth;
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
