// Selection frames, the background grid, filled rectangles and pictures.
#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>

#include <cmath>

namespace {

const COLORREF MARK_RED = RGB(255, 0, 0);
const COLORREF MARK_WHITE = RGB(255, 255, 255);
const COLORREF MARK_BLACK = RGB(0, 0, 0);
// A grid whose lines would lie this many pixels apart or closer is not drawn.
const int GRID_MIN_PIXELS = 2;

} // namespace

// The frame is box grown by half a handle size on each side, and the eight handles are placed on
// that frame, not on box: with h = 4, a box from 0 to 100 gets its handles at -2, 50 and 102.
void CDrawOutput::DrawSlctRect(CDC* pDC, const CDRect& clip, const CDRect& box, int bFilled)
{
    const double h = GetHandleSize();
    CDRect frame = box;
    frame.InflateRect(h / 2, h / 2);
    // Drawn before either brush is selected, so bFilled has no effect on the frame itself.
    DrawRectangle(pDC, clip, frame);

    // Declared outside the branch because the brush must outlive its selection into pDC, which
    // lasts until the old brush goes back at the end.
    CBrush redBrush;
    HGDIOBJ hOldBrush;
    if (bFilled) {
        redBrush.CreateSolidBrush(MARK_RED);
        hOldBrush = pDC->SelectObject(&redBrush);
    } else {
        hOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    }
    const double midX = (frame.left + frame.right) / 2;
    const double midY = (frame.top + frame.bottom) / 2;
    const CDPoint handles[8] = {CDPoint(frame.left, frame.top),     CDPoint(midX, frame.top),
                                CDPoint(frame.right, frame.top),    CDPoint(frame.right, midY),
                                CDPoint(frame.right, frame.bottom), CDPoint(midX, frame.bottom),
                                CDPoint(frame.left, frame.bottom),  CDPoint(frame.left, midY)};
    for (const CDPoint& handle : handles)
        DrawHandle(pDC, clip, handle, h);

    // The filled form also gets a cross at the centre, each arm reaching h from the middle.
    if (bFilled) {
        CPen redPen(PS_SOLID, 2, MARK_RED);
        const HPEN hOldPen = pDC->SelectObject(&redPen);
        DrawLine(pDC, clip, CDPoint(midX - h, midY), CDPoint(midX + h, midY));
        DrawLine(pDC, clip, CDPoint(midX, midY - h), CDPoint(midX, midY + h));
        pDC->SelectObject(hOldPen);
    }
    pDC->SelectObject(hOldBrush);
}

// Lines at origin + k step for every k whose line falls within [from, to],
// with k truncated toward zero at both ends.
void CDrawOutput::DrawGridLines(CDC* pDC, const CDRect& clip, double dStep, double dOrigin, double dFrom,
                                double dTo, int bRows, const CDRect& span)
{
    // Must stay ahead of the divisions by dStep below.
    if (LPtoDP(dStep) <= GRID_MIN_PIXELS)
        return;
    // With step 10 and origin 0, dFrom = -25 gives k = -2 and a first line at -20, while dFrom =
    // 25 gives k = 2 and a line at 20, just before the range.
    const long long nFirst = static_cast<long long>(std::trunc((dFrom - dOrigin) / dStep));
    const long long nLast = static_cast<long long>(std::trunc((dTo - dOrigin) / dStep));
    // k only counts up: dFrom = 30 and dTo = 10 at step 10 would run from 3 to 1 and draw nothing.
    for (long long k = nFirst; k <= nLast; ++k) {
        // Worked out afresh from k, so rounding errors do not add up across the grid.
        const double at = k * dStep + dOrigin;
        if (bRows)
            DrawLine(pDC, clip, CDPoint(span.left, at), CDPoint(span.right, at));
        else
            DrawLine(pDC, clip, CDPoint(at, span.top), CDPoint(at, span.bottom));
    }
}

void CDrawOutput::DrawBackGrid(CDC* pDC, const CDRect& first, const CDRect& second, tagBACKGRID& grid,
                               unsigned long ulColor)
{
    // Lines run the full extent of second, but the overlap of both rectangles is the clip; without
    // an overlap nothing is drawn.
    CDRect clip;
    if (!clip.IntersectRect(first, second))
        return;
    // A pen of width 0 stays one pixel wide at any scale. White is swapped for black.
    CPen pen(PS_SOLID, 0, ulColor == MARK_WHITE ? MARK_BLACK : static_cast<COLORREF>(ulColor));
    const HPEN hOldPen = pDC->SelectObject(&pen);
    DrawGridLines(pDC, clip, grid.dHorzLineDist, grid.ptOrigin.y, second.top, second.bottom, 1, second);
    DrawGridLines(pDC, clip, grid.dVertLineDist, grid.ptOrigin.x, second.left, second.right, 0, second);
    pDC->SelectObject(hOldPen);
}

void CDrawOutput::FillRectangle(CDC* pDC, const CDRect& /*unused*/, const CDRect& box)
{
    // GDI fills with the brush and outlines with the pen currently selected in pDC, so the caller
    // chooses both beforehand.
    pDC->Rectangle(PPtoCP(box));
}

void CDrawOutput::DrawImage(CDC* pDC, const CDRect& box, HDIB hDIB)
{
    if (!hDIB)
        return;
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hDIB));
    if (!lpbi)
        return;
    RECT source = {0, 0, DIBWidth(lpbi), DIBHeight(lpbi)};
    // The lock is needed only to read the size; PaintDIB is given the handle.
    GlobalUnlock(hDIB);
    RECT dest = PPtoCP(box);
    CPalette palette;
    CPalette* pPalette = CreateDIBPalette(hDIB, &palette) ? &palette : nullptr;
    PaintDIB(pDC->GetSafeHdc(), &dest, hDIB, &source, pPalette);
}
