/*
 * Draws a list of small pictures that show how text can be arranged inside a border shape, and
 * answers what a chosen picture means for the layout. The border type, text and cap mode held by
 * the list box decide how many items there are and which shape function paints them. DrawItem
 * wraps the device context and hands over to DrawArrangeItem, which sets pen, brush and text
 * colour once for the shape functions. The free functions at the end map the same border types and
 * item numbers to direction, spread and rotation codes and to character sizes, so item numbers
 * must keep one meaning throughout.
 */
#include <panelkit/TextArrangeListBox.h>

#include <panelkit/AxisControls.h>

#include "BarControls.h"
#include "CapsuleShape.h"

#include <algorithm>
#include <vector>

namespace {

const COLORREF CHOSEN_INK = RGB(255, 0, 0);
const COLORREF OTHER_INK = RGB(0, 0, 255);

bool IsSquareLayout(int nBorderType, int nCharacters)
{
    // Three or four characters fill a square in arrangements of their own. With another count a
    // square gets a plain guide line, much as a rectangle does.
    return nBorderType == BORDER_SQUARE && (nCharacters == 3 || nCharacters == 4);
}

// The characters of a GBK text, a double-byte character as one.
std::vector<CString> SplitCharacters(const CString& text)
{
    std::vector<CString> characters;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A high first byte takes the next byte with it, so the bytes 41 B0 A1 give two strings,
        // of one and two bytes. A high byte at the very end has no partner and becomes a string of
        // one byte, which keeps the count equal to that of GetTextNumber.
        const int nBytes = static_cast<BYTE>(text[i]) >= 0x80 && i + 1 < text.GetLength() ? 2 : 1;
        characters.push_back(text.Mid(i, nBytes));
        i += nBytes - 1;
    }
    return characters;
}

// Where a character of a square layout goes: a quarter, a half, a row or a column slot.
enum Cell { UPPER_LEFT, UPPER_RIGHT, LOWER_LEFT, LOWER_RIGHT, TOP_HALF, BOTTOM_HALF, LEFT_HALF, RIGHT_HALF };

// nChar is the zero-based position in the text. An entry of -1 pads the rows for three characters
// up to four places, and DrawSquareLayout passes over it.
struct Placement {
    int nChar;
    Cell cell;
};

// Items 0 to 3 of the square layouts: three characters with the first large, with the last
// large, and four characters.
const Placement SQUARE_LAYOUTS[4][3][4] = {
    {{{0, TOP_HALF}, {1, LOWER_LEFT}, {2, LOWER_RIGHT}, {-1, TOP_HALF}},
     {{0, UPPER_LEFT}, {1, UPPER_RIGHT}, {2, BOTTOM_HALF}, {-1, TOP_HALF}},
     {{0, UPPER_LEFT}, {1, UPPER_RIGHT}, {2, LOWER_LEFT}, {3, LOWER_RIGHT}}},
    {{{0, TOP_HALF}, {2, LOWER_LEFT}, {1, LOWER_RIGHT}, {-1, TOP_HALF}},
     {{1, UPPER_LEFT}, {0, UPPER_RIGHT}, {2, BOTTOM_HALF}, {-1, TOP_HALF}},
     {{1, UPPER_LEFT}, {0, UPPER_RIGHT}, {3, LOWER_LEFT}, {2, LOWER_RIGHT}}},
    {{{0, LEFT_HALF}, {1, UPPER_RIGHT}, {2, LOWER_RIGHT}, {-1, TOP_HALF}},
     {{0, UPPER_LEFT}, {1, LOWER_LEFT}, {2, RIGHT_HALF}, {-1, TOP_HALF}},
     {{0, UPPER_LEFT}, {1, LOWER_LEFT}, {2, UPPER_RIGHT}, {3, LOWER_RIGHT}}},
    {{{0, RIGHT_HALF}, {1, UPPER_LEFT}, {2, LOWER_LEFT}, {-1, TOP_HALF}},
     {{2, LEFT_HALF}, {0, UPPER_RIGHT}, {1, LOWER_RIGHT}, {-1, TOP_HALF}},
     {{2, UPPER_LEFT}, {3, LOWER_LEFT}, {0, UPPER_RIGHT}, {1, LOWER_RIGHT}}},
};

// Writes text at (x, y) in the icon-title font sized to the character height and width.
void WriteSized(CDC& dc, int x, int y, int nHeight, int nWidth, const CString& text)
{
    LOGFONTA logFont = {};
    if (!SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0))
        lstrcpyA(logFont.lfFaceName, "MS Sans Serif");
    // A positive lfHeight is the height of the character cell, and lfWidth is the average
    // character width, about half that of a double-byte character. Callers therefore pass half the
    // width that a double-byte character should fill.
    logFont.lfHeight = nHeight;
    logFont.lfWidth = nWidth;
    CFont font;
    font.CreateFontIndirect(&logFont);
    HFONT hOld = dc.SelectObject(&font);
    dc.TextOut(x, y, text);
    // The font has to leave the device context before its CFont is destroyed at the end of this
    // function.
    dc.SelectObject(hOld);
}

void WriteInCell(CDC& dc, const CRect& square, Cell cell, const CString& character)
{
    // For a square of 80 by 80, a quarter is written 40 high with an average width of 20, so a
    // double-byte character fills about 40 by 40. TOP_HALF uses 40 and 40, which stretches the
    // character across the full 80. LEFT_HALF uses 80 and 20, which makes it tall and narrow.
    const int w = square.Width();
    const int h = square.Height();
    const int x = square.left;
    const int y = square.top;
    switch (cell) {
    case UPPER_LEFT:
        WriteSized(dc, x, y, w / 2, w / 4, character);
        break;
    case UPPER_RIGHT:
        WriteSized(dc, x + w / 2, y, w / 2, w / 4, character);
        break;
    case LOWER_LEFT:
        WriteSized(dc, x, y + h / 2, w / 2, w / 4, character);
        break;
    case LOWER_RIGHT:
        WriteSized(dc, x + w / 2, y + h / 2, w / 2, w / 4, character);
        break;
    case TOP_HALF:
        WriteSized(dc, x, y, h / 2, w / 2, character);
        break;
    case BOTTOM_HALF:
        WriteSized(dc, x, y + h / 2, h / 2, w / 2, character);
        break;
    case LEFT_HALF:
        WriteSized(dc, x, y, h, w / 4, character);
        break;
    case RIGHT_HALF:
        WriteSized(dc, x + w / 2, y, h, w / 4, character);
        break;
    }
}

void DrawSquareLayout(CDC& dc, const CRect& cell, int nItem, int nCapMode, const CString& text)
{
    CRect square = cell;
    square.DeflateRect(4, 4);
    const std::vector<CString> characters = SplitCharacters(text);
    // DrawSquare comes here with three or four characters only, so n is not 0 in the divisions
    // below.
    const int n = static_cast<int>(characters.size());
    if (nItem == 4) {
        // The whole text in one line, each character a third (or a quarter) of the square wide.
        WriteSized(dc, square.left, square.top, square.Height(), square.Width() / (2 * n), text);
        return;
    }
    if (nItem == 5) {
        // Multiplying by k before dividing keeps rounding from adding up. With a height of 92 and
        // three characters the rows start at 0, 30 and 61, where twice a rounded 30 would give 60.
        for (int k = 0; k < n; ++k)
            WriteSized(dc, square.left, square.top + k * square.Height() / n, square.Height() / n, square.Width() / 2,
                       characters[static_cast<size_t>(k)]);
        return;
    }
    if (nItem < 0 || nItem > 3)
        return;
    // Four characters have a single layout, so nCapMode makes a difference for three characters
    // only. The middle index of SQUARE_LAYOUTS follows this order.
    const int nLayout = n == 4 ? 2 : (nCapMode == 1 ? 1 : 0);
    for (const Placement& place : SQUARE_LAYOUTS[nItem][nLayout]) {
        if (place.nChar >= 0 && place.nChar < n)
            WriteInCell(dc, square, place.cell, characters[static_cast<size_t>(place.nChar)]);
    }
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// Lines through the centre reaching the given half lengths to each side.
void CentreLine(CDC& dc, const CPoint& centre, bool bHorizontal, int nHalf, int nOffsetY = 0)
{
    // nOffsetY shifts a horizontal line only; the vertical one ignores it.
    if (bHorizontal)
        Line(dc, centre.x - nHalf, centre.y + nOffsetY, centre.x + nHalf, centre.y + nOffsetY);
    else
        Line(dc, centre.x, centre.y - nHalf, centre.x, centre.y + nHalf);
}

void DrawRound(CDC& dc, const CRect& cell, int nItem)
{
    CRect frame = cell;
    frame.DeflateRect(4, 4);
    dc.Ellipse(frame);
    CRect inner = frame;
    inner.DeflateRect(8, 8);
    const CPoint centre = inner.CenterPoint();
    const CPoint left(inner.left, centre.y);
    const CPoint right(inner.right, centre.y);
    // Arc runs counter-clockwise by default, so going from right to left draws the upper half and
    // from left to right the lower half.
    if (nItem == 0)
        dc.Arc(inner, right, left);
    else if (nItem == 1)
        dc.Arc(inner, left, right);
    else if (nItem == 2 || nItem == 3)
        CentreLine(dc, frame.CenterPoint(), nItem == 2, frame.Width() / 3);
}

void DrawRectangle(CDC& dc, const CRect& cell, int nItem)
{
    CRect frame = cell;
    frame.DeflateRect(4, 4);
    // Takes a sixth of the height off both top and bottom, so that a square cell shows a shape
    // wider than it is high: 72 by 72 becomes 72 by 48.
    frame.DeflateRect(0, frame.Height() / 6);
    dc.Rectangle(frame);
    if (nItem == 0)
        CentreLine(dc, frame.CenterPoint(), true, frame.Width() / 3);
    else if (nItem == 1)
        CentreLine(dc, frame.CenterPoint(), false, frame.Height() / 3);
}

// A capsule lying across the cell, or standing when bUpright, with the item's guide.
void DrawCapsule(CDC& dc, const CRect& cell, int nItem, bool bUpright)
{
    CRect frame = cell;
    frame.DeflateRect(4, 4);
    const CapsuleOutline capsule = DrawCapsuleOutline(dc, frame, bUpright);
    const int w = frame.Width();
    const int h = frame.Height();
    if (nItem == 0 || nItem == 1) {
        // Items 0 and 1 are also the indexes of the capsule's two ends. Arc uses the side points
        // just for their direction from the centre, so they need not lie on the shrunken guide
        // ellipse.
        CRect guide = capsule.ends[nItem];
        guide.DeflateRect(6, 6);
        dc.Arc(guide, capsule.sideEnds[nItem][0], capsule.sideEnds[nItem][1]);
    } else if (nItem == 2) {
        // When the capsule stands, its length runs along the height, so the two insets change
        // places between the width here and the height in the next branch.
        const int nInner = bUpright ? w - 2 * capsule.nInsetAcross : w - 2 * capsule.nInsetAlong;
        CentreLine(dc, frame.CenterPoint(), true, nInner / 3);
    } else if (nItem == 3) {
        const int nInner = bUpright ? h - 2 * capsule.nInsetAlong : h - 2 * capsule.nInsetAcross;
        CentreLine(dc, frame.CenterPoint(), false, nInner / 3);
    }
}

void DrawSquare(CDC& dc, const CRect& cell, int nItem, int nCapMode, const CString& text)
{
    dc.Rectangle(cell);
    // GetTextNumber takes a non-const reference but only reads the text, so the cast does not lead
    // to a change.
    if (IsSquareLayout(BORDER_SQUARE, GetTextNumber(const_cast<CString&>(text)))) {
        DrawSquareLayout(dc, cell, nItem, nCapMode, text);
        return;
    }
    CRect inner = cell;
    inner.DeflateRect(4, 4);
    if (nItem == 0)
        CentreLine(dc, inner.CenterPoint(), true, inner.Width() / 2);
    else if (nItem == 1)
        CentreLine(dc, inner.CenterPoint(), false, inner.Height() / 2);
}

void DrawDiamond(CDC& dc, const CRect& cell, int nItem)
{
    const CPoint c = cell.CenterPoint();
    const POINT outline[4] = {{c.x, cell.top}, {cell.right, c.y}, {c.x, cell.bottom}, {cell.left, c.y}};
    dc.Polygon(outline, 4);
    CRect g = cell;
    g.DeflateRect(8, 8);
    const CPoint gc = g.CenterPoint();
    // The order is upper left, upper right, lower left, lower right. GetCurveSpreadStyle indexes
    // its diamond table by the same item numbers, so both must change together.
    const POINT sides[4][2] = {{{g.left, gc.y}, {gc.x, g.top}},
                               {{gc.x, g.top}, {g.right, gc.y}},
                               {{g.left, gc.y}, {gc.x, g.bottom}},
                               {{gc.x, g.bottom}, {g.right, gc.y}}};
    if (nItem >= 0 && nItem < 4)
        Line(dc, sides[nItem][0].x, sides[nItem][0].y, sides[nItem][1].x, sides[nItem][1].y);
    else if (nItem == 4)
        CentreLine(dc, gc, true, g.Width() / 3);
    else if (nItem == 5)
        CentreLine(dc, gc, false, g.Height() / 3);
}

// Outline and guide are built from a base and an apex height, so swapping those two turns the
// picture over. The line of item 2 lies a third of the guide height from the centre towards the
// base, where the triangle is wide: with a height of 60 that is 20 down for an upward apex and 20
// up otherwise.
void DrawTriangle(CDC& dc, const CRect& cell, int nItem, bool bApexUp)
{
    const CPoint c = cell.CenterPoint();
    const int yBase = bApexUp ? cell.bottom : cell.top;
    const int yApex = bApexUp ? cell.top : cell.bottom;
    const POINT outline[3] = {{cell.left, yBase}, {c.x, yApex}, {cell.right, yBase}};
    dc.Polygon(outline, 3);
    CRect g = cell;
    g.DeflateRect(12, 12);
    const CPoint gc = g.CenterPoint();
    const int gBase = bApexUp ? g.bottom : g.top;
    const int gApex = bApexUp ? g.top : g.bottom;
    if (nItem == 0)
        Line(dc, g.left, gBase, gc.x, gApex);
    else if (nItem == 1)
        Line(dc, g.right, gBase, gc.x, gApex);
    else if (nItem == 2)
        CentreLine(dc, gc, true, g.Width() / 3, (bApexUp ? 1 : -1) * g.Height() / 3);
    else if (nItem == 3)
        CentreLine(dc, gc, false, g.Height() / 3);
}

} // namespace

IMPLEMENT_DYNAMIC(CTextArrangeListBox, CListBox)

CTextArrangeListBox::CTextArrangeListBox() : m_nBorderType(0), m_nCapMode(0) {}

void CTextArrangeListBox::SetBorderType(int nType)
{
    // Only the member changes: nothing is repainted and no entries are added or removed, which is
    // left to the caller. The same holds for the text and the cap mode.
    m_nBorderType = nType;
}

void CTextArrangeListBox::SetArrangeText(CString& strText)
{
    m_strArrangeText = strText;
}

void CTextArrangeListBox::SetCapMode(int nMode)
{
    m_nCapMode = nMode;
}

// The counts have to agree with the items that the shape functions draw. For a square the answer
// depends on the text, 6 with three or four characters and 2 otherwise, so it can change after
// SetArrangeText. Unlisted types have no items.
int CTextArrangeListBox::GetItemNumbers()
{
    switch (m_nBorderType) {
    case BORDER_SQUARE:
        return IsSquareLayout(m_nBorderType, GetTextNumber(m_strArrangeText)) ? 6 : 2;
    case BORDER_DIAMOND:
        return 6;
    case 3:
    case 4:
        return 2;
    case 1:
    case 2:
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        return 4;
    default:
        return 0;
    }
}

int CTextArrangeListBox::IsShowCapSlct()
{
    // Cap mode matters for three characters in items 0 to 3, the ones drawn from SQUARE_LAYOUTS.
    // With no selection GetCurSel returns LB_ERR, which is -1 and passes the test as well.
    return m_nBorderType == BORDER_SQUARE && GetTextNumber(m_strArrangeText) == 3 && GetCurSel() < 4 ? 1 : 0;
}

// Both outputs are filled in even when the result is 0, which says that the title is not to be
// shown. With no selection nSel is -1, which gives mode 0 for types 1 and 2, and mode 2 for the
// diamond, capsules and triangles.
int CTextArrangeListBox::GetShowTitle(CString& strTitle, int& nMode)
{
    const int nSel = GetCurSel();
    int bShown = 1;
    switch (m_nBorderType) {
    case 1:
    case 2:
        nMode = nSel == 2 || nSel == 3 ? 1 : 0;
        break;
    case 3:
    case 4:
        nMode = 1;
        break;
    case BORDER_SQUARE:
        nMode = 1;
        bShown = 0;
        break;
    case BORDER_DIAMOND:
        nMode = nSel < 4 ? 2 : 1;
        break;
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        nMode = nSel < 2 ? 2 : 1;
        break;
    default:
        nMode = 0;
        bShown = 0;
        break;
    }
    // The titles mean "distance from centre" and "distance from edge line". Modes 0 and 2 share
    // the second one.
    strTitle = nMode == 1 ? "距离中心" : "距离边线";
    return bShown;
}

void CTextArrangeListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    MeasurePictureItem(lpMeasureItemStruct);
}

void CTextArrangeListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For an empty list box Windows sends an itemID of -1 in an unsigned field; the cast makes it
    // negative again so that it can be skipped.
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    DrawArrangeItem(&dc, CRect(lpDrawItemStruct->rcItem), nItem, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
    // Without Detach the CDC destructor would delete a device context that this method does not
    // own.
    dc.Detach();
}

void CTextArrangeListBox::DrawArrangeItem(CDC* pDC, const CRect& cell, int nItem, BOOL bSelected)
{
    CDC& dc = *pDC;
    const COLORREF ink = bSelected ? CHOSEN_INK : OTHER_INK;
    CPen pen(PS_SOLID, 3, ink);
    HPEN hOldPen = dc.SelectObject(&pen);
    // The hollow brush keeps Ellipse, Rectangle and Polygon from filling their shapes, so only
    // outlines and guides are painted.
    HGDIOBJ hOldBrush = dc.SelectStockObject(NULL_BRUSH);
    const COLORREF oldText = dc.SetTextColor(ink);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    switch (m_nBorderType) {
    case 1:
    case 2:
        DrawRound(dc, cell, nItem);
        break;
    case 3:
    case 4:
        DrawRectangle(dc, cell, nItem);
        break;
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
        DrawCapsule(dc, cell, nItem, m_nBorderType == BORDER_PILL_UPRIGHT);
        break;
    case BORDER_SQUARE:
        DrawSquare(dc, cell, nItem, m_nCapMode, m_strArrangeText);
        break;
    case BORDER_DIAMOND:
        DrawDiamond(dc, cell, nItem);
        break;
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        DrawTriangle(dc, cell, nItem, m_nBorderType == BORDER_TRIANGLE_UP);
        break;
    default:
        break;
    }
    // The old state goes back before the return, because the local pen must not be selected any
    // more when its destructor deletes it.
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(oldText);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
}

int GetTextNumber(CString& strText)
{
    int nDoubleByte = 0;
    int nSingleByte = 0;
    return GetTextNumber(strText, nDoubleByte, nSingleByte);
}

int GetTextNumber(CString& strText, int& nDoubleByte, int& nSingleByte)
{
    nDoubleByte = nSingleByte = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        // In GBK the second byte can be below 0x80, so it is skipped without a look at its value;
        // testing it would count some characters twice. A high byte at the end of the text still
        // counts as one double-byte character.
        if (static_cast<BYTE>(strText[i]) >= 0x80) {
            ++nDoubleByte;
            ++i;
        } else {
            ++nSingleByte;
        }
    }
    return nDoubleByte + nSingleByte;
}

int GetTextAdvDrct(int nBorderType, int nItem, CString& strText)
{
    // In the tables for ordinary shapes, 3 belongs to items drawn with an upright straight guide,
    // 0 to those with a level one, and 16 to guides that follow the border. Item 3 of a triangle
    // and item 5 of a diamond both give 3. The remaining zeros pad the tables to six entries.
    static const int ALONG_ARC[6] = {16, 16, 0, 3, 0, 0};
    static const int RECTANGLE[6] = {0, 3, 0, 0, 0, 0};
    // Items 0, 1 and 4 run along rows and have even values; items 2, 3 and 5 run down columns and
    // have odd ones. GetTextSize likewise takes a set lowest bit as text running downwards.
    static const int SQUARE_LAYOUT[6] = {0, 2, 1, 3, 0, 3};
    static const int DIAMOND[6] = {16, 16, 16, 16, 0, 3};
    // Keeps the index inside the six entries, also when nothing is selected and nItem is -1.
    if (nItem < 0 || nItem > 5)
        return 0;
    switch (nBorderType) {
    case 1:
    case 2:
    case BORDER_PILL_ACROSS:
    case BORDER_PILL_UPRIGHT:
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        return ALONG_ARC[nItem];
    case 3:
    case 4:
        return RECTANGLE[nItem];
    case BORDER_SQUARE:
        return IsSquareLayout(nBorderType, GetTextNumber(strText)) ? SQUARE_LAYOUT[nItem] : RECTANGLE[nItem];
    case BORDER_DIAMOND:
        return DIAMOND[nItem];
    default:
        return 0;
    }
}

// The codes follow the guide that the item shows, so the two halves or sides of a shape get
// different ones. A negative item gives 2 for the types listed here, the same as an unlisted type.
int GetCurveSpreadStyle(int nBorderType, int nItem)
{
    static const int DIAMOND[4] = {4, 2, 5, 3};
    switch (nBorderType) {
    case 1:
    case 2:
    case BORDER_PILL_UPRIGHT:
        return nItem == 0 ? 2 : (nItem > 0 ? 3 : 2);
    case BORDER_PILL_ACROSS:
        return nItem == 0 ? 4 : (nItem > 0 ? 5 : 2);
    case BORDER_DIAMOND:
        return nItem >= 0 && nItem < 4 ? DIAMOND[nItem] : 2;
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        return nItem == 0 ? 4 : (nItem == 1 ? 5 : 2);
    default:
        return 2;
    }
}

// The result depends on the border type alone.
int GetCurveRotateStyle(int nBorderType, int)
{
    switch (nBorderType) {
    case 1:
    case 2:
    case BORDER_PILL_UPRIGHT:
        return 1;
    case BORDER_PILL_ACROSS:
    case BORDER_DIAMOND:
    case BORDER_TRIANGLE_UP:
    case BORDER_TRIANGLE_DOWN:
        return 0;
    default:
        return nBorderType;
    }
}

// dWidth and dHeight are both input and output. Outside the square layouts, a size that is not
// asked for through bSetWidth or bSetHeight keeps the caller's value.
void GetTextSize(double& dWidth, double& dHeight, tagBORDERPARA& border, int nAdvFlags, int nItem, int bSetWidth,
                 int bSetHeight, CString& strText)
{
    int nDoubleByte = 0;
    int nSingleByte = 0;
    const int nCharacters = GetTextNumber(strText, nDoubleByte, nSingleByte);
    const double dUsableWidth = border.dWidth - 2 * border.dBandWidth;
    const double dUsableHeight = border.dHeight - 2 * border.dBandWidth;
    // Each character gets a quarter of the usable area. A border of 100 by 80 with a band of 5
    // leaves 90 by 70, so the size is 45 by 35. When bSetHeight is not 1, the smaller of the
    // incoming sizes is used for both, and bSetWidth has no influence here.
    if (IsSquareLayout(border.nKind, nCharacters) && nItem < 4) {
        if (bSetHeight == 1) {
            dWidth = dUsableWidth / 2;
            dHeight = dUsableHeight / 2;
        } else {
            dWidth = dHeight = std::min(dWidth, dHeight);
        }
        return;
    }
    // A single-byte character counts as half a place. Two of them and two double-byte characters
    // make 3 places, so a usable width of 90 gives a dWidth of 30.
    const double dCount = nSingleByte / 2.0 + nDoubleByte;
    // An empty text has no characters to share the border among.
    const bool bShare = dCount > 0;
    // With the lowest bit set the text runs downwards: the characters share the height and each
    // may take the full width. Otherwise they share the width.
    if (nAdvFlags & 1) {
        if (bSetWidth)
            dWidth = dUsableWidth;
        if (bSetHeight && bShare)
            dHeight = dUsableHeight / dCount;
    } else {
        if (bSetWidth && bShare)
            dWidth = dUsableWidth / dCount;
        if (bSetHeight)
            dHeight = dUsableHeight;
    }
}
