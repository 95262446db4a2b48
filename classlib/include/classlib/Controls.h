/*
 * Puts typed methods over Windows controls: an inline method typically packs its arguments into
 * one window message, sends it to the control and casts the answer back. Items, positions and
 * selections therefore live in the control, and the window has to exist before such a call can do
 * anything. Failure comes back unchanged as the control's own code, such as -1 from list and combo
 * boxes, so callers test for it. Traffic the other way, from parent to control, arrives through
 * OnChildNotify. CImageList is no window but a holder for an image list handle, which list and
 * tree controls take their pictures from.
 */
#pragma once
// The standard and common controls as thin objects over their messages. Owner-drawn buttons,
// list boxes and combo boxes draw themselves: the parent hands WM_DRAWITEM and WM_MEASUREITEM
// back to the control's DrawItem and MeasureItem.
#include <classlib/ClasslibApi.h>
#include <classlib/Wnd.h>

#include <windows.h>
#include <commctrl.h>

class CLASSLIB_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Statics left on the default id share it, so one that must be looked up later needs an id of
    // its own.
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // Returns the bitmap shown before, or NULL. The control does not take over the caller's
    // bitmap, so the caller keeps the new one alive while it shows and disposes of the old one.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap))); }
    // STM_SETICON takes the icon in wParam, unlike STM_SETIMAGE above, where wParam names the
    // image type and lParam holds the handle.
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
};

class CLASSLIB_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button, so a plain
    // truth test counts 2 as checked.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    // A set of bits, not one value: the check state sits in the low two bits, BST_PUSHED is 4 and
    // BST_FOCUS 8. A checked button with the focus gives 1 + 8 = 9, so mask before comparing.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes only the pressed look; the check mark stays as it is and the parent gets no
    // BN_CLICKED.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    // The low byte holds more than the button's type: a style of 0x50010023 gives 0x23, which is
    // BS_AUTOCHECKBOX (3) with BS_LEFTTEXT (0x20). Mask with BS_TYPEMASK before comparing with a
    // type.
    UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // As with CStatic, the previous handle comes back and the caller goes on owning both bitmaps.
    HBITMAP SetBitmap(HBITMAP hBitmap) { return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap))); }
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon))); }

    // Draws a BS_OWNERDRAW button.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // WM_DRAWITEM is sent to the parent, not to the button, so this is the way it gets back here.
    // An override should pass on to the base what it does not handle itself.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// An owner-drawn button showing one of up to four bitmaps: normal, pressed, focused, disabled.
class CLASSLIB_API CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton();
    ~CBitmapButton() override;

    // Found through the resource chain; ids of 0 leave that state on the normal image.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Makes the button as large as its normal image.
    void SizeToContent();
    // Windows asks for this drawing only when the button has the BS_OWNERDRAW style.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // Plain handles, which no destructor frees by itself: code that replaces or drops an entry
    // must settle who deletes the bitmap.
    HBITMAP m_bitmaps[4];
};

class CLASSLIB_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Full ints, with room for positions that the packed form below cannot hold.
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Start in the low word, end in the high word: characters 3 to 10 give 0x000A0003. Windows
    // answers -1 when either position is above 65535, so long texts need the overload above.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // With nothing selected the text goes in at the caret. Unless bCanUndo is set, the user cannot
    // undo the replacement.
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    // Limits what the user may enter; text already there, or set by the program, is not cut. 0
    // means the control's largest limit, not an empty field.
    void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
    // Same message as SetLimitText, so the default of 0 lifts the limit as far as the control
    // allows.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    // An empty control still has one line, so the result is at least 1.
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
    int LineFromChar(int nIndex = -1) const { return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex))); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    // An undo can itself be undone, so a second call brings the change back.
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    // Deletes the selected text only, and without touching the clipboard; it does not empty the
    // control.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const { return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y))); }
};

class CLASSLIB_API CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // For single-selection lists, with LB_ERR when nothing is selected. In a multiple-selection
    // list it gives the item with the focus, which need not be selected; use GetSel or GetSelItems
    // there.
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection and returns LB_ERR although nothing failed. The parent gets no
    // LBN_SELCHANGE, so callers must do themselves what their handler would have done.
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
    // For multiple-selection lists only. Here the flag travels in wParam and the index in lParam,
    // the other way round from the neighbouring methods; index -1 applies to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, bSelect, nIndex)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // rgIndex must have room for nMaxItems ints; the result says how many were filled in. A
    // single-selection list answers LB_ERR, so do not use the result as a loop bound unchecked.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const { return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
    // LB_ERR is -1, so an item whose stored value is -1 cannot be told from a bad index.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
    int GetItemRect(int nIndex, LPRECT lpRect) const { return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect))); }
    int GetItemHeight(int nIndex) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
    // The index counts only with LBS_OWNERDRAWVARIABLE, where each item has its own height; other
    // lists have one height for all items and take index 0.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0))); }
    void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(cxWidth)); }
    void GetText(int nIndex, CString& rString) const;
    // Counts characters without the terminating null, so a buffer needs one more.
    int GetTextLen(int nIndex) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
    // In a sorted list the item lands where the order puts it, so use the returned index for
    // SetItemData. An owner-drawn list without LBS_HASSTRINGS stores the pointer itself as the
    // item's data, and what it points to must then outlive the item.
    int AddString(LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    // Ignores the list's sort order; -1 appends at the end.
    int InsertString(int nIndex, LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem))); }
    // Returns how many items are left. Later items move down by one, so to remove items 2 and 5
    // delete 5 first.
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Matches the beginning of an item, without regard to case. The search starts after
    // nStartAfter and wraps round to the top; -1 searches from the first item.
    int FindString(int nStartAfter, LPCSTR lpszItem) const { return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem))); }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }
    int SelectString(int nStartAfter, LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem))); }
    int ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // Windows may ask for an empty list's focus to be drawn with an itemID of -1, so an override
    // checks that before fetching the item.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A fixed-height list asks once, while it is being created; a variable-height one asks for
    // each item as it is added. Later changes of height need SetItemHeight.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A list box whose items are dragged with the mouse; the list box sees the drag through
// BeginDrag, Dragging, Dropped and CancelDrag.
class CLASSLIB_API CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    CDragListBox();

    virtual BOOL BeginDrag(CPoint pt);
    virtual UINT Dragging(CPoint pt);
    // An override that moves the item must allow for the shift when it deletes first: moving item
    // 2 to stand before item 5 means inserting at 4 once item 2 is gone.
    virtual void Dropped(int nSrcIndex, CPoint pt);
    virtual void CancelDrag(CPoint pt);
    virtual void DrawInsert(int nItem);
    int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Turns the list box into a drag list once its window exists.
    void MakeDragList();

protected:
    int m_nLast;
};

class CLASSLIB_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // CB_ERR when no item is selected, which is also the case when the user has typed text of his
    // own into the edit field.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection and the edit field, and returns CB_ERR without anything having
    // failed. The parent gets no CBN_SELCHANGE.
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData))); }
    int GetItemHeight(int nIndex) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex))); }
    // Index -1 sets the height of the selection field, 0 that of the list items; other indexes
    // matter only with CBS_OWNERDRAWVARIABLE.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0))); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex))); }
    int AddString(LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int InsertString(int nIndex, LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString))); }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindString(int nStartAfter, LPCSTR lpszString) const { return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind))); }
    // Finds an item by its beginning, selects it and copies its text to the edit field. Without a
    // match it returns CB_ERR and the selection stays.
    int SelectString(int nStartAfter, LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString))); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // Both positions are cut to 16 bits. An end of -1 reaches to the end of the text: (0, -1)
    // packs to 0xFFFF0000 and selects everything. A start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar))); }
    // A least width: the dropped list is never narrower than the combo box itself.
    int SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
    int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
    // The rectangle is in screen coordinates; convert it before using it with the parent's client
    // area.
    void GetDroppedControlRect(LPRECT lprect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect)); }

    // Called for the selection field as well as for the list; ODS_COMBOBOXEDIT in itemState tells
    // them apart. itemID can be -1 when there is no item to draw.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // An itemID of -1 asks for the height of the selection field, other values for the list items.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CLASSLIB_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // SB_CTL means the control itself rather than a window's own edge bars. The leading :: is
    // needed here and below, because the member of the same name would hide the API function.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    // With a page size set, the thumb stops at maximum - page + 1: range 0 to 99 with page 10
    // scrolls to 90 at most.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { return CWnd::SetScrollInfo(SB_CTL, lpScrollInfo, bRedraw); }
    // SIF_ALL includes the 32-bit tracking position, which a handler needs during a drag when
    // positions exceed the 16 bits that WM_HSCROLL and WM_VSCROLL carry.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const { return CWnd::GetScrollInfo(SB_CTL, lpScrollInfo, nMask); }
};

class CLASSLIB_API CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
    int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
    // nLower may be greater than nUpper, which turns the arrows round. The control starts out with
    // 100 to 0, so without this call the up arrow counts down.
    void SetRange(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    void GetRange(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
    // A NULL pWndBuddy takes the present buddy away. The result is the previous buddy.
    CWnd* SetBuddy(CWnd* pWndBuddy) { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr)))); }
    CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
    // Only 10 and 16 are accepted. Returns the previous base, or 0 when nBase is refused.
    int SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase))); }
};

class CLASSLIB_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both ends are packed into 16 bits each; use SetRange32 for larger or negative ranges.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos))); }
    int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
    // Moves by the step of SetStep, 10 unless set. Going past the end starts the bar over from the
    // beginning, so set range and step to fit the number of calls.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CLASSLIB_API CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    // The control holds the position within its range, so call SetRange first: 150 set while the
    // range is still 0 to 100 ends up at 100.
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    // Two messages, since the combined one would cut both ends to 16 bits. The first never
    // redraws, so the control is painted at most once, with both ends in place.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, FALSE, nMin); SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    // Has an effect only with the TBS_AUTOTICKS style: over a range of 0 to 100, 10 gives a mark
    // at every tenth position.
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq)); }
    // The step for Page Up, Page Down and clicks beside the thumb; SetLineSize is the one for the
    // arrow keys. Both return the previous size.
    int SetPageSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
    int SetLineSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
};

class CLASSLIB_API CImageList {
public:
    CImageList();
    ~CImageList();
    // A copy would leave two objects with the same handle and no rule for which of them destroys
    // it.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A strip bitmap of cx-wide images found through the resource chain; crMask is transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // The list keeps its own image of the icon, so the caller still owns hIcon and may destroy it
    // afterwards. Returns the new index, or -1.
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    // Later images move down by one, so indexes stored in list or tree items then show other
    // pictures. -1 removes all images.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    // pDC is dereferenced unchecked and must not be NULL.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) { return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
};

class CLASSLIB_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
    // Only the low 16 bits of cx are sent, enough for LVSCW_AUTOSIZE (-1) and
    // LVSCW_AUTOSIZE_USEHEADER (-2), which fit the width to the contents or the heading.
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0))); }
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1);
    // Adds whole items only, so iSubItem must be 0; the other columns are filled afterwards. Use
    // the returned index, since a sorted list may place the item elsewhere than asked.
    int InsertItem(const LVITEMA* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
    // The caller fills in mask, iItem and iSubItem first, and for text also pszText and
    // cchTextMax; the control returns only what the mask asks for.
    BOOL GetItem(LVITEMA* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(const LVITEMA* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The search begins after nItem, so start with -1 and feed each result back in until -1
    // returns. With LVNI_SELECTED this walks the selected items.
    int GetNextItem(int nItem, int nFlags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0))); }
    int GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK)); }
    BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // A wParam of 0 means no mask, so the whole set is replaced. With LVS_EX_FULLROWSELECT (0x20)
    // on, passing LVS_EX_GRIDLINES (1) alone turns it off; pass GetExtendedStyle() | 1, which is
    // 0x21.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Unless the control has LVS_SHAREIMAGELISTS, it destroys its image lists along with itself,
    // and an object that also owns the handle would be left with a dead one.
    HIMAGELIST SetImageList(CImageList* pImageList, int nImageListType);
    // Needs the LVS_EDITLABELS style and the focus on the control. The edit control goes away when
    // editing ends, so do not keep the pointer.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
    BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
    // Colours only the ground behind the text; SetBkColor does the rest of the window, so an even
    // background needs both.
    BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
};

class CLASSLIB_API CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // The item's whole subtree goes with it, and the parent gets TVN_DELETEITEM for each item, the
    // place to free what its data points to.
    BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // The walking methods below are this one call with a fixed relation; NULL means there is no
    // such item. Fetch the next sibling before deleting an item, as its handle is invalid
    // afterwards.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem))); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // NULL leaves nothing selected. Unlike SetCurSel of a list box, a change made here does notify
    // the parent, through TVN_SELCHANGING and TVN_SELCHANGED.
    BOOL SelectItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem))); }
    // Looks for a real child. An item that only claims children through cChildren, to be filled
    // when it is expanded, gives FALSE.
    BOOL ItemHasChildren(HTREEITEM hItem) const { return GetChildItem(hItem) != nullptr; }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem))); }
    // FALSE is no failure: it also comes back when the item was already in view or when parents
    // had to be expanded.
    BOOL EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem))); }
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    // A tree never destroys the image list it is given, so the list must outlive its use here and
    // be freed by its owner.
    HIMAGELIST SetImageList(CImageList* pImageList, int nImageListType);
    CEdit* EditLabel(HTREEITEM hItem);
};

class CLASSLIB_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool over a rectangle of pWnd's client area, or over the whole of pWnd when lpRectTool is NULL.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // A tool is known by its window and id together, so pass the same pair that AddTool was given.
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // For mouse messages on their way to the tool's window, passed on before they are dispatched;
    // the tip control would not see them otherwise.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    // Sets all three times from one, in milliseconds: 500 gives 500 before the first tip, 100
    // before the next and 5000 on display. The value travels in 16 bits, so stay at or below
    // 32767.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(nDelay, 0)); }
    // Setting a width also lets the tip break into several lines, which line breaks in the text
    // need; -1 goes back to a single line of any width.
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }

protected:
    void FillToolInfo(TTTOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
