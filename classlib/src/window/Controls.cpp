/*
 * Wraps the standard Windows controls, image lists and tooltips in classes that turn method calls
 * into window messages or common-control API calls. The child controls are created through one
 * helper that adds WS_CHILD, and the common-control classes are registered first where they are
 * needed. Owner-draw and drag-list notifications reach a control through OnChildNotify, which
 * either handles them or passes them to the base class. Text reads size their buffers through
 * shared or repeated queries so long strings are not cut at a small fixed limit. Image lists and
 * button bitmaps are GDI-style handles owned by their wrapper objects and released in the
 * destructors.
 */
#include <classlib/Controls.h>
#include <classlib/WinApp.h>

#include "WindowShared.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CDragListBox, CListBox)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// WS_CHILD is forced here, so callers pass only the remaining styles. WS_VISIBLE is not added, so
// a control created without it stays hidden until shown.
BOOL CreateControl(CWnd* pWnd, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID)
{
    return pWnd->CreateEx(0, lpszClass, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// The text of a list item, asked for its length first so long items come back whole.
template <UINT LengthMsg, UINT TextMsg>
void ListText(const CWnd* pWnd, int nIndex, CString& rString)
{
    // The length excludes the terminator, hence the extra byte below. An invalid index yields a
    // negative error code, which must be caught before it becomes a buffer size.
    int length = static_cast<int>(pWnd->SendMessage(LengthMsg, static_cast<WPARAM>(nIndex)));
    if (length < 0) {
        rString.Empty();
        return;
    }
    LPSTR buffer = rString.GetBuffer(length + 1);
    int got = static_cast<int>(pWnd->SendMessage(TextMsg, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer)));
    // The count from the second message is used as the final length, because the first message may
    // report more than the text really needs. An error here leaves the string empty rather than
    // exposing buffer contents.
    rString.ReleaseBuffer(got < 0 ? 0 : got);
}

// Owner-drawn items come back to the control from its parent.
template <class T>
BOOL OwnerDrawNotify(T* pControl, UINT message, LPARAM lParam)
{
    // The message decides what lParam points to, so the cast must stay inside its own branch.
    // FALSE means neither message matched and lets the caller go on to the base class.
    if (message == WM_DRAWITEM) {
        pControl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        pControl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// The default paints nothing; an owner-drawn button needs a derived class that supplies the
// drawing, as CBitmapButton does.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // TRUE stops further processing of the draw request. pResult is left untouched on this path.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------

namespace {

// Looks up the module that holds the bitmap before loading it, and returns null if none is found.
// Zero width and height with no default-size flag load the bitmap at its own size. The caller owns
// the returned handle and must free it with DeleteObject.
HBITMAP LoadChainBitmap(UINT nID)
{
    LPCSTR name = MAKEINTRESOURCEA(nID);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEA(2));
    return module ? static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
}

} // namespace

// The slots must start out null, since both LoadBitmaps and the destructor delete whatever
// non-null handle they find.
CBitmapButton::CBitmapButton() : m_bitmaps() {}

CBitmapButton::~CBitmapButton()
{
    for (HBITMAP bitmap : m_bitmaps) {
        if (bitmap)
            DeleteObject(bitmap);
    }
}

// Fills the four slots in the fixed order normal, selected, focused, disabled, which DrawItem
// relies on. An ID of 0 leaves its slot empty. Only the normal bitmap decides the return value, so
// TRUE does not show that the optional ones loaded.
BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled)
{
    const UINT ids[4] = { nIDBitmapResource, nIDBitmapResourceSel, nIDBitmapResourceFocus, nIDBitmapResourceDisabled };
    for (int i = 0; i < 4; ++i) {
        // Freeing the old handle first allows the method to be called again with other IDs without
        // losing the previous bitmaps.
        if (m_bitmaps[i])
            DeleteObject(m_bitmaps[i]);
        m_bitmaps[i] = ids[i] ? LoadChainBitmap(ids[i]) : nullptr;
    }
    return m_bitmaps[0] != nullptr;
}

// Takes the size from the normal bitmap alone, so the other states should have the same
// dimensions. Without a loaded normal bitmap the window keeps its size.
void CBitmapButton::SizeToContent()
{
    BITMAP info = {};
    if (!m_bitmaps[0] || !GetObjectA(m_bitmaps[0], sizeof(info), &info))
        return;
    // The 0, 0 position is ignored because of SWP_NOMOVE; only width and height take effect.
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Picks a bitmap for the current state and copies it unscaled to the item rectangle, starting at
// the bitmap's top left corner.
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HBITMAP bitmap = m_bitmaps[0];
    UINT state = lpDrawItemStruct->itemState;
    // The order sets the priority: selected, then focused, then disabled. A state whose bitmap is
    // missing falls through to the next test, so a button that is both pressed and focused shows
    // the focus bitmap if there is no selected one, and the normal bitmap if neither exists.
    if ((state & ODS_SELECTED) && m_bitmaps[1])
        bitmap = m_bitmaps[1];
    else if ((state & ODS_FOCUS) && m_bitmaps[2])
        bitmap = m_bitmaps[2];
    else if ((state & ODS_DISABLED) && m_bitmaps[3])
        bitmap = m_bitmaps[3];
    if (!bitmap)
        return;
    HDC memory = CreateCompatibleDC(lpDrawItemStruct->hDC);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT& rect = lpDrawItemStruct->rcItem;
    BitBlt(lpDrawItemStruct->hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0,
           SRCCOPY);
    // The bitmap has to be deselected before the DC goes away, because a bitmap still selected
    // into a DC cannot be selected into another or deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// ---------------------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Passes pointers to 32-bit values instead of unpacking the return value of EM_GETSEL, which has
// only 16 bits for each position and cannot describe selections beyond 65535.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

// Setting the selection does not scroll by itself, so the caret is brought into view by a second
// message unless bNoScroll is set. A range of 0 to -1 selects the whole text, and a start of -1
// removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    LRESULT pos = SendMessage(EM_POSFROMCHAR, nChar);
    // Each half is cast to a signed short because a character scrolled out of view can have
    // negative coordinates: a low word of 0xFFF6 must become -10, not 65526.
    return CPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
}

// ---------------------------------------------------------------------------------------

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    ListText<LB_GETTEXTLEN, LB_GETTEXT>(this, nIndex, rString);
}

// The reply packs two values: the low word is the index of the nearest item, and the high word is
// nonzero when the point lies outside the client area. Check bOutside before treating the index as
// a hit.
int CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    LRESULT result = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

// Owner-drawn lists need a derived class to paint items; this default leaves them blank.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

// Leaves the structure as it arrived, so the item height stays at whatever was filled in before
// the call.
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The short circuit matters: the base class sees the message only when it was neither a draw
    // nor a measure request.
    return OwnerDrawNotify(this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------

UINT DragListMessage()
{
    // The ID is assigned at run time, so it cannot be a case label and is compared with an if in
    // OnChildNotify. The static keeps registration to the first call.
    static const UINT message = RegisterWindowMessageA(DRAGLISTMSGSTRING);
    return message;
}

// -1 means that no insert mark is showing.
CDragListBox::CDragListBox() : m_nLast(-1) {}

void CDragListBox::MakeDragList()
{
    ::MakeDragList(m_hWnd);
}

// Takes client coordinates, as the drag handlers receive them, and converts them to the screen
// coordinates LBItemFromPt expects. Returns -1 when the point is not over an item. With
// bAutoScroll set, a point above or below the list may scroll it.
int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const
{
    ClientToScreen(&pt);
    return ::LBItemFromPt(m_hWnd, pt, bAutoScroll);
}

BOOL CDragListBox::BeginDrag(CPoint pt)
{
    // Forgets any mark remembered from an earlier drag; otherwise starting over the same item
    // would compare equal in DrawInsert and draw nothing.
    m_nLast = -1;
    DrawInsert(ItemFromPt(pt));
    // TRUE is handed back through OnChildNotify and lets the drag go ahead; an override can return
    // FALSE to refuse it.
    return TRUE;
}

// Moves the insert mark to follow the cursor and returns the cursor shape, which OnChildNotify
// passes back to the drag-list code: move over an item, stop elsewhere.
UINT CDragListBox::Dragging(CPoint pt)
{
    int item = ItemFromPt(pt);
    DrawInsert(item);
    return item >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
}

void CDragListBox::CancelDrag(CPoint)
{
    DrawInsert(-1);
}

// Moves the source item in front of the item under the cursor, keeping its text and item data.
// Deleting changes the indexes behind the source, so the order of the steps matters.
void CDragListBox::Dropped(int nSrcIndex, CPoint pt)
{
    // Removes the mark while the list still has the layout it was drawn for.
    DrawInsert(-1);
    // Auto-scroll is off so that looking up the target cannot move the list.
    int nDest = ItemFromPt(pt, FALSE);
    // Dropping on the item itself, or in front of the one right after it, would leave the order
    // unchanged, so both count as no move. For source 1 these are targets 1 and 2.
    if (nDest < 0 || nDest == nSrcIndex || nDest == nSrcIndex + 1)
        return;
    CString text;
    // Text and data must be read before DeleteString, after which the index refers to another
    // item.
    GetText(nSrcIndex, text);
    DWORD_PTR data = GetItemData(nSrcIndex);
    DeleteString(static_cast<UINT>(nSrcIndex));
    // Removing an earlier item shifts the target up by one. In A B C D, dragging A (0) onto D (3)
    // gives target 2 after the deletion, and the result is B C A D. Dragging D (3) onto B (1)
    // needs no shift and gives A D B C.
    if (nSrcIndex < nDest)
        --nDest;
    nDest = InsertString(nDest, text);
    SetItemData(nDest, data);
    SetCurSel(nDest);
}

// Draws through the parent window, since the mark sits beside the list. An nItem of -1 erases it.
// Calls with an unchanged item are skipped, which avoids flicker while the cursor moves within one
// item.
void CDragListBox::DrawInsert(int nItem)
{
    HWND parent = ::GetParent(m_hWnd);
    if (nItem != m_nLast)
        ::DrawInsert(parent, m_hWnd, nItem);
    m_nLast = nItem;
}

// Handles the registered drag-list message, which goes to the parent and is reflected here; other
// messages continue to CListBox, so owner drawing keeps working.
BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != DragListMessage())
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    auto* info = reinterpret_cast<DRAGLISTINFO*>(lParam);
    CPoint pt = info->ptCursor;
    // The notification carries screen coordinates, while the handlers take client coordinates.
    ScreenToClient(&pt);
    LRESULT result = 0;
    switch (info->uNotification) {
    case DL_BEGINDRAG:
        result = BeginDrag(pt);
        break;
    case DL_DRAGGING:
        result = Dragging(pt);
        break;
    case DL_DROPPED:
        // The notification carries no source index at this point, so the current selection stands
        // for the item being dragged.
        Dropped(GetCurSel(), pt);
        break;
    case DL_CANCELDRAG:
        CancelDrag(pt);
        break;
    default:
        break;
    }
    // The return value matters for the begin and dragging notifications; for the others it stays
    // 0. Callers may pass null if they do not need it.
    if (pResult)
        *pResult = result;
    return TRUE;
}

// ---------------------------------------------------------------------------------------

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // Shares the list box logic; only the pair of message IDs differs.
    ListText<CB_GETLBTEXTLEN, CB_GETLBTEXT>(this, nIndex, rString);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Draw and measure requests end here; the rest goes to CWnd.
    return OwnerDrawNotify(this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, "SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class lives in the common controls library and must be registered before CreateEx
    // can find it. STATIC, BUTTON, EDIT and similar classes are built into the system and need no
    // such call. Repeating it is harmless.
    InitCommonControls();
    return CreateControl(this, UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControls();
    return CreateControl(this, PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControls();
    return CreateControl(this, TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------

CImageList::CImageList() : m_hImageList(nullptr) {}

// The wrapper owns its handle, so a list that must outlive it has to be taken out with Detach
// first.
CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// Loads a strip of images and cuts it into pieces cx pixels wide, so a 64-pixel strip with cx 16
// gives four images. Pixels of colour crMask become transparent.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    LPCSTR name = MAKEINTRESOURCEA(nBitmapID);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEA(2));
    return module && Attach(ImageList_LoadImageA(module, name, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

// Takes ownership on success only. A null handle is refused, and so is any handle while another is
// held; call Detach or DeleteImageList before reusing the object.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::DeleteImageList()
{
    // Detaching first clears the member, so a second call, or the destructor after an explicit
    // delete, finds null and destroys nothing.
    HIMAGELIST hImageList = Detach();
    return hImageList ? ImageList_Destroy(hImageList) : FALSE;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    // The image list copies the pixels, so the caller keeps ownership of pbmImage, which must not
    // be null.
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->m_hObject), crMask);
}

// ---------------------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControls();
    return CreateControl(this, WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Width and subitem are optional: -1 leaves the matching mask bit off, and the control then
// ignores that field. Returns the new column's index, or -1 on failure.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    LVITEMA item = {};
    // A negative nImage leaves LVIF_IMAGE out of the mask, so the value stored in iImage below is
    // not read.
    item.mask = LVIF_TEXT | (nImage >= 0 ? LVIF_IMAGE : 0);
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    // The row travels in wParam, so iItem and mask can stay zero; only the subitem and text are
    // read from the structure.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

// The text length cannot be asked for in advance, so the read is repeated with buffers of 256,
// 1024, 4096, 16384 and 65536 bytes until the text fits. Longer text comes back cut to the last
// size.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    CString text;
    for (int size = 256; size <= 65536; size *= 4) {
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.cchTextMax = size;
        item.pszText = text.GetBuffer(size);
        int got = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        text.ReleaseBuffer(got);
        // A count of size - 1 means the buffer was full and the text may have been cut. With 256
        // bytes, 254 characters end the loop, while 255 trigger another read with 1024.
        if (got < size - 1)
            break;
    }
    return text;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read also gives 0, which cannot be told apart from a stored value of 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

// Only bits set in nMask change. Passing LVIS_SELECTED with a mask of LVIS_SELECTED | LVIS_FOCUSED
// selects the item and takes the focus from it. An nItem of -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item = {};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part of the item, such as LVIR_BOUNDS or LVIR_LABEL, from the
    // left field and then overwrites the rectangle, so this must be set before sending.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

// Takes client coordinates and returns -1 when no item is hit. The flags tell which part was hit,
// or on which side the point missed.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

// A null pImageList removes the current list. The return value is the raw handle of the previous
// one, or null if there was none.
HIMAGELIST CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                                                    reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
}

// The list view creates the edit control and destroys it when editing ends, so the returned
// pointer should not be kept. The list must have the focus for editing to start.
CEdit* CListCtrl::EditLabel(int nItem)
{
    return static_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELA, static_cast<WPARAM>(nItem)))));
}

CEdit* CListCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

// ---------------------------------------------------------------------------------------

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    InitCommonControls();
    return CreateControl(this, WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Sets both images along with the text; the mask lists the fields the control reads, so any field
// added here needs its own flag.
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // No image flags are set, so the image fields stay unread by the control.
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Uses the same growing buffer as CListCtrl::GetItemText, but TVM_GETITEM reports only success or
// failure, so fullness is judged by the length of the string itself.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString text;
    for (int size = 256; size <= 65536; size *= 4) {
        TVITEMA item = {};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.cchTextMax = size;
        item.pszText = text.GetBuffer(size);
        BOOL ok = static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        text.ReleaseBuffer();
        // A failed query must not return whatever the buffer held, so the string is emptied before
        // leaving the loop.
        if (!ok) {
            text.Empty();
            break;
        }
        if (text.GetLength() < size - 1)
            break;
    }
    return text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    // Returns 0 both for a failed query and for an item whose stored value is 0.
    return SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // Both outputs are assigned even if the query fails, so callers should look at the return
    // value before using them.
    BOOL ok = static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// Takes client coordinates and returns null when no item is at the point; pFlags may be null.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info = {};
    info.pt = pt;
    auto item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

// The message takes the item handle from the start of the rectangle buffer and then overwrites it
// with the result, so the handle is written first. FALSE means the item is not visible and the
// rectangle holds no usable coordinates.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                                                    reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return static_cast<CEdit*>(FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem)))));
}

// ---------------------------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    InitCommonControls();
    // Calls CreateEx directly because a tooltip is a popup, and the shared helper would add
    // WS_CHILD. The parent handle serves as owner here and may be null. TTS_NOPREFIX keeps
    // ampersands in the text.
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Builds the key, hwnd plus uId, by which the tooltip finds a tool. AddTool, DelTool and
// UpdateTipText all use it, so the same pWnd and nIDTool must be passed to each. A nonzero ID
// names an area inside pWnd; zero makes the whole window the tool, identified by its handle under
// its parent. pWnd must not be null.
void CToolTipCtrl::FillToolInfo(TTTOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ti = TTTOOLINFOA();
    // This size leaves out the trailing reserved field, so older common control libraries accept
    // the structure too.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = nIDTool ? pWnd->m_hWnd : ::GetParent(pWnd->m_hWnd);
    ti.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    if (!nIDTool)
        ti.uFlags = TTF_IDISHWND;
    // A window without a parent stands in as its own container.
    if (!ti.hwnd)
        ti.hwnd = pWnd->m_hWnd;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti;
    FillToolInfo(ti, pWnd, nIDTool);
    // A rectangle is used only for tools with an ID; without one, the client area as it is now is
    // taken and does not follow later resizing. Whole-window tools need no rectangle, so
    // lpRectTool is ignored for them.
    if (lpRectTool && nIDTool)
        ti.rect = *lpRectTool;
    else if (nIDTool)
        ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    // Lets the tooltip watch the window's mouse messages itself. Tools with an ID do not get this
    // flag, so their mouse messages have to be relayed to the tooltip.
    if (!nIDTool)
        ti.uFlags |= TTF_SUBCLASS;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti;
    // Only the key is needed for removal; text and rectangle play no part.
    FillToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOA ti;
    FillToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}
