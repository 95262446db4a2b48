// The list of a library's symbols: cells that draw the symbol and its number, and the drag
// of a symbol onto the window under the cursor.
#include <panelkit/MapLibPicker.h>
#include <panelkit/UserLibFile.h>
#include <panelkit/ViewMessages.h>

#include <geomstore/RingArray.h>
#include <itempool/OwnFont.h>
#include <itempool/SettingsFile.h>

#include <cstring>

namespace {

const int MAPLIB_CELL = 48;
const int MAPLIB_CELL_INSET = 2;
// A symbol whose larger side does not exceed this is left undrawn, which also keeps the division
// that gives the scale away from zero.
const double MAPLIB_TINY = 0.00001;
const COLORREF MAPLIB_SYMBOL_GREY = RGB(192, 192, 192);

// Closed rings are filled with the brush.
void DrawRings(CDC& dc, CRingArray& rings, CPen& pen, CBrush& brush, const CPoint& origin, double dScale)
{
    // The previous pen and brush go back before returning, because GDI does not delete a pen or
    // brush that a DC still has selected, and the callers destroy theirs soon afterwards.
    HPEN hOldPen = dc.SelectObject(&pen);
    HBRUSH hOldBrush = dc.SelectObject(&brush);
    rings.Draw(&dc, origin, CDPoint(0, 0), dScale, dScale);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
}

// A symbol of several colours draws each attribute's rings in its palette colour.
void DrawSymbol(CDC& dc, CRingArray& rings, CPen& frame, const CPoint& origin, double dScale)
{
    CWordArray attributes;
    // A result of 1 or less takes the plain path: a grey fill outlined with the cell's frame pen,
    // so the outline turns blue along with the frame when the item is selected.
    if (rings.GetAttrTypeArray(attributes) <= 1) {
        CBrush grey(MAPLIB_SYMBOL_GREY);
        DrawRings(dc, rings, frame, grey, origin, dScale);
        return;
    }
    CWnd* pMain = AfxGetMainWnd();
    for (INT_PTR i = 0; i < attributes.GetSize(); ++i) {
        CRingArray part;
        rings.GetAttrSmplRing(part, attributes[i]);
        // The main window is asked for the colour under the attribute plus one, so attribute 0
        // asks for 1. Without a main window the part is drawn black.
        const COLORREF colour =
            pMain != nullptr ? static_cast<COLORREF>(pMain->SendMessage(MM_GETCOLOR, attributes[i] + 1)) : RGB(0, 0, 0);
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        DrawRings(dc, part, pen, brush, origin, dScale);
    }
}

// The drag messages carry pointers and reuse numbers that controls give meanings of their
// own, so only this program's own windows made by the class library are asked.
bool IsDropCandidate(HWND hWnd)
{
    // The id stays 0 if the window has gone in the meantime, and then it cannot match this
    // process.
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    // Longer class names are cut to 15 characters and a null, which is enough because only the
    // first 9 are compared.
    char className[16] = {};
    GetClassNameA(hWnd, className, sizeof(className));
    return nProcess == GetCurrentProcessId() && std::strncmp(className, "Classlib:", 9) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CMapLibListBox, CDragListBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CMapLibListBox::CMapLibListBox()
    : m_nKind(MAPLIB_KIND_USER), m_pPicker(nullptr), m_nItemWidth(0), m_nItemHeight(0), m_bGhostShown(0),
      m_hGhostWnd(nullptr)
{
}

CString CMapLibListBox::GetLibraryPath()
{
    CString path;
    CombinePathFileName(path, m_strFolder, m_strFileName);
    return path;
}

// Fetches symbol n, counted from 0, from the font or the user library according to m_nKind. It
// returns 0 when no rings came back. Otherwise it moves the rings so that their box starts at 0,0,
// which lets DrawItem place the symbol by the cell's corner alone.
int CMapLibListBox::LoadSymbol(int n, CRingArray& rings)
{
    CString path = GetLibraryPath();
    if (m_nKind == MAPLIB_KIND_FONT_UP || m_nKind == MAPLIB_KIND_FONT_DOWN) {
        unsigned short width = 0;
        unsigned short height = 0;
        GetQZPSSymbol(rings, path, static_cast<unsigned int>(n), m_nKind, width, height);
    } else {
        GetUserLib(path, n, rings);
    }
    if (rings.GetRingNumbers() == 0)
        return 0;
    const CDRect box = rings.GetOutRect();
    rings.MoveGraph(-box.left, -box.top, 0);
    return 1;
}

void CMapLibListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemWidth = MAPLIB_CELL;
    lpMeasureItemStruct->itemHeight = MAPLIB_CELL;
}

void CMapLibListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Windows sends item -1 to an empty list to have its focus drawn; there is no symbol for that.
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0 || GetCount() == 0)
        return;
    CDC dc;
    // The DC belongs to the list box. Detach at the end must be reached, or the CDC destructor
    // would delete a DC that is only borrowed.
    dc.Attach(lpDrawItemStruct->hDC);
    CRect cell(lpDrawItemStruct->rcItem);
    dc.FillSolidRect(&cell, RGB(255, 255, 255));
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CPen frame(PS_SOLID, 1, bSelected ? RGB(0, 0, 255) : RGB(0, 0, 0));
    HPEN hOldPen = dc.SelectObject(&frame);
    HGDIOBJ hOldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    dc.Rectangle(cell.left, cell.top, cell.right, cell.bottom);
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    cell.DeflateRect(MAPLIB_CELL_INSET, MAPLIB_CELL_INSET);

    // Nothing is kept between paints, so each cell drawn loads its symbol again. A symbol without
    // rings leaves a cell with just its number.
    CRingArray rings;
    if (LoadSymbol(nItem, rings)) {
        const CDRect box = rings.GetOutRect();
        // The larger side is fitted to the cell's width. A cell 48 wide has 44 left after the
        // inset, so a symbol of 88 by 20 gets the scale 0.5 and covers 44 by 10. The height is not
        // looked at, so a cell lower than it is wide would let a tall symbol run out of it.
        const double dSide = box.Width() > box.Height() ? box.Width() : box.Height();
        if (dSide > MAPLIB_TINY)
            DrawSymbol(dc, rings, frame, cell.TopLeft(), cell.Width() / dSide);
    }
    CString number;
    // The number counts from 1 while the list counts from 0. It is drawn after the symbol so that
    // it stays readable on top.
    number.Format("%d", nItem + 1);
    const CSize extent = dc.GetTextExtent(number);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(cell.right - 2 - extent.cx, cell.bottom - 2 - extent.cy, number);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(nOldMode);
    dc.Detach();
}

void CMapLibListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The parent has finished with the message before the list box sees the key, as SendMessage
    // waits for it.
    if (nChar == VK_DELETE && GetParent() != nullptr)
        GetParent()->SendMessage(MAPLIB_DELETE);
    CDragListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CMapLibListBox::BeginDrag(CPoint pt)
{
    // FALSE keeps the list from scrolling during the lookup. A negative result means no item is
    // there, and the drag is refused.
    const int nItem = ItemFromPt(pt, FALSE);
    if (m_pPicker == nullptr || nItem < 0)
        return FALSE;
    SetCurSel(nItem);
    // The size is taken once per drag and serves both the ghost rectangles and the drop record.
    m_pPicker->GetItemWH(m_nItemWidth, m_nItemHeight);
    m_bGhostShown = 0;
    m_hGhostWnd = nullptr;
    return TRUE;
}

void CMapLibListBox::EraseGhost()
{
    // Showing and removing use the same message with the same rectangle, so m_GhostRect must not
    // change between the two, and the flag keeps them paired. The target may have been destroyed
    // during the drag, hence IsWindow.
    if (m_bGhostShown && IsWindow(m_hGhostWnd))
        ::SendMessageA(m_hGhostWnd, VM_DRAGFEEDBACK, 0, reinterpret_cast<LPARAM>(&m_GhostRect));
    m_bGhostShown = 0;
}

// Returns the window under the point if it answers the query with non-zero, else null. The
// receiver gets pCursor itself and can change the point it refers to; on a drop it gets null
// instead.
HWND CMapLibListBox::DropTargetAt(CPoint screen, CDPoint* pCursor)
{
    HWND hTarget = ::WindowFromPoint(screen);
    if (hTarget == nullptr || !IsDropCandidate(hTarget))
        return nullptr;
    return ::SendMessageA(hTarget, VM_DROPQUERY, 0, reinterpret_cast<LPARAM>(pCursor)) != 0 ? hTarget : nullptr;
}

UINT CMapLibListBox::Dragging(CPoint pt)
{
    // This comes first because the lines below overwrite both the window and the rectangle that
    // the removal needs.
    EraseGhost();
    CPoint screen = pt;
    ClientToScreen(&screen);
    CDPoint cursor(screen.x, screen.y);
    m_hGhostWnd = DropTargetAt(screen, &cursor);
    if (m_hGhostWnd != nullptr) {
        // Built from the cursor as it stands after the query, not from the screen point, with the
        // symbol's corner at the cursor.
        m_GhostRect = CDRect(cursor.x, cursor.y, cursor.x + m_nItemWidth, cursor.y + m_nItemHeight);
        m_bGhostShown = 1;
        ::SendMessageA(m_hGhostWnd, VM_DRAGFEEDBACK, 0, reinterpret_cast<LPARAM>(&m_GhostRect));
    }
    return DL_COPYCURSOR;
}

void CMapLibListBox::Dropped(int nSrcIndex, CPoint pt)
{
    EraseGhost();
    CPoint screen = pt;
    ClientToScreen(&screen);
    HWND hTarget = DropTargetAt(screen, nullptr);
    m_hGhostWnd = nullptr;
    if (hTarget == nullptr || nSrcIndex < 0)
        return;
    // The record lives on this stack only until SendMessage returns, so a receiver has to copy
    // what it wants to keep.
    tagMAPLIBDROP drop;
    drop.strPath = GetLibraryPath();
    drop.strType = m_strTypeName;
    drop.strName = m_strLibName;
    drop.nIndex = nSrcIndex;
    drop.nWidth = m_nItemWidth;
    drop.nHeight = m_nItemHeight;
    drop.nEqual = m_nItemWidth == m_nItemHeight ? 1 : 0;
    drop.nKind = m_nKind;
    drop.x = screen.x;
    drop.y = screen.y;
    ::SendMessageA(hTarget, VM_DROPSYMBOL, static_cast<WPARAM>(GetCount()), reinterpret_cast<LPARAM>(&drop));
}
