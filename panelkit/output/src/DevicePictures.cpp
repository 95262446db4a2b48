/*
 * Draws the two small set-up pictures with plain GDI calls: a frame with numbered origin
 * positions, and the axes of an orientation code. Both start by filling the rectangle with the
 * button face colour, so an earlier picture is wiped. Lines use whatever pen the caller has
 * selected.
 */
#include "DevicePictures.h"

namespace devicepictures {

namespace {

const int PICTURE_MARGIN = 6;
const int PICTURE_ARROW_HEAD = 4;

// Where the origin lies (-1 left or top, 0 centre, 1 right or bottom) and where each axis runs.
struct tagAXESPICTURE {
    int nOriginX, nOriginY;
    int nXDirX, nXDirY;
    int nYDirX, nYDirY;
};

// The row is the code less one. Code 4 reads row 3: origin top right, x running down, y running
// left.
const tagAXESPICTURE AXES_PICTURES[10] = {
    {-1, -1, 1, 0, 0, 1},  {1, -1, -1, 0, 0, 1}, {-1, -1, 0, 1, 1, 0}, {1, -1, 0, 1, -1, 0},
    {-1, 1, 1, 0, 0, -1},  {1, 1, -1, 0, 0, -1}, {-1, 1, 0, -1, 1, 0}, {1, 1, 0, -1, -1, 0},
    {0, 0, 1, 0, 0, -1},   {0, 0, 0, -1, 1, 0},
};

int Along(int nLow, int nHigh, int nSide)
{
    return nSide < 0 ? nLow : (nSide > 0 ? nHigh : (nLow + nHigh) / 2);
}

void DrawLabel(CDC& dc, int x, int y, const char* pszText)
{
    // The text is centred on the point in a 16 by 16 box; DT_NOCLIP lets a larger font run over
    // its edge.
    RECT box = {x - 8, y - 8, x + 8, y + 8};
    dc.DrawText(pszText, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

void DrawArrow(CDC& dc, POINT from, int nDirX, int nDirY, int nLength, const char* pszLabel)
{
    const POINT to = {from.x + nDirX * nLength, from.y + nDirY * nLength};
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    // The head's two strokes go back along the axis and out to either side.
    const int nBackX = -nDirX * PICTURE_ARROW_HEAD;
    const int nBackY = -nDirY * PICTURE_ARROW_HEAD;
    dc.MoveTo(to.x, to.y);
    // Swapping the direction's two parts gives the sideways step, which holds for directions along
    // an axis. For (1, 0) the strokes end 4 back and 4 below or above the tip.
    dc.LineTo(to.x + nBackX + nDirY * PICTURE_ARROW_HEAD, to.y + nBackY + nDirX * PICTURE_ARROW_HEAD);
    dc.MoveTo(to.x, to.y);
    dc.LineTo(to.x + nBackX - nDirY * PICTURE_ARROW_HEAD, to.y + nBackY - nDirX * PICTURE_ARROW_HEAD);
    DrawLabel(dc, to.x - nDirX * 2 + nDirY * 8, to.y - nDirY * 2 + nDirX * 8, pszLabel);
}

} // namespace

void DrawOriginFrame(CDC& dc, const RECT& rect, int nPositions)
{
    dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    const RECT frame = {rect.left + PICTURE_MARGIN, rect.top + PICTURE_MARGIN, rect.right - PICTURE_MARGIN,
                        rect.bottom - PICTURE_MARGIN};
    // Rectangle fills with the selected brush, so the null brush keeps the background.
    HGDIOBJ hOldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&frame);
    dc.SelectObject(hOldBrush);
    dc.SetBkMode(TRANSPARENT);
    DrawLabel(dc, frame.left, frame.top, "1");
    DrawLabel(dc, frame.right, frame.top, "2");
    DrawLabel(dc, frame.left, frame.bottom, "3");
    DrawLabel(dc, frame.right, frame.bottom, "4");
    if (nPositions > 4)
        DrawLabel(dc, (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2, "5");
}

void DrawOrientationAxes(CDC& dc, const RECT& rect, int nCode)
{
    dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    if (nCode < 1 || nCode > 10)
        return;
    const tagAXESPICTURE& axes = AXES_PICTURES[nCode - 1];
    const POINT origin = {Along(rect.left + PICTURE_MARGIN, rect.right - PICTURE_MARGIN, axes.nOriginX),
                          Along(rect.top + PICTURE_MARGIN, rect.bottom - PICTURE_MARGIN, axes.nOriginY)};
    // From the centre there is half the room: a width of 52 gives 40 from an edge and 20 from the
    // centre.
    const int nCentred = axes.nOriginX == 0 ? 2 : 1;
    const int nLength = ((rect.right - rect.left) - 2 * PICTURE_MARGIN) / nCentred;
    dc.SetBkMode(TRANSPARENT);
    DrawArrow(dc, origin, axes.nXDirX, axes.nXDirY, nLength, "x");
    DrawArrow(dc, origin, axes.nYDirX, axes.nYDirY, nLength, "y");
}

} // namespace devicepictures
