/*
 * Declares the window layer of the class library: an object that wraps a window handle, a helper
 * that ties an object to the window about to be created, device contexts bound to a window, and
 * the message map entries for standard window messages. An ON_WM_ macro pairs a message number
 * with a thunk from afxmap. When the entry is used, the thunk unpacks wParam and lParam, turns
 * window handles into CWnd pointers through FromHandle, calls the handler and converts its return
 * value to an LRESULT. Handler signature, thunk and macro must agree, so change them together.
 */
#pragma once
// CWnd: one object per window handle. A window created through CWnd, or subclassed from a
// dialog template, sends its messages through the object's message map; unanswered messages
// go to the window's original procedure. FromHandle gives a temporary object for a handle
// that no CWnd owns; temporaries live until the program is next idle.
#include <classlib/ClasslibApi.h>
#include <classlib/CmdTarget.h>
#include <classlib/Gdi.h>
#include <classlib/String.h>
#include <classlib/Types.h>

#include <windows.h>

class CScrollBar;
class CFrameWnd;
class CDataExchange;
class CMenu;

// Registers (once) a window class with these attributes and returns its name.
CLASSLIB_API LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                        HICON hIcon = nullptr);

class CLASSLIB_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // NULL while no window is bound. It is public and converts implicitly to HWND, so the object
    // can be passed straight to Win32 calls; assigning it directly changes the handle without
    // going through Attach or Detach.
    HWND m_hWnd;

    operator HWND() const { return m_hWnd; }
    // Only through a real object: the compiler may assume this is never NULL, so a pointer
    // that may be NULL is checked by its holder.
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Compares handles, not objects: a temporary and the owning object for the same window are
    // equal, and so are two objects that both hold NULL.
    bool operator==(const CWnd& wnd) const { return m_hWnd == wnd.m_hWnd; }

    // The object that owns hWnd, or a temporary one; NULL for a NULL handle.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The object that owns hWnd, or NULL.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    // Deletes the temporary objects FromHandle made on this thread.
    static void PASCAL DeleteTempMap();

    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    // For a control that already exists because a dialog template created it: the object takes
    // over that window instead of creating one.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    // As in CreateWindowEx, nIDorHMenu carries two meanings: the child identifier when dwStyle has
    // WS_CHILD, otherwise a menu handle. The overload below takes the parent as a CWnd and the
    // identifier as a plain UINT.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // The structure is passed by non-const reference, so an override can change class, style,
    // position or size before the window exists.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Called after the window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The answer travels in two parts: the BOOL says whether the message was handled, and *pResult
    // holds the LRESULT. They are separate because zero is a valid result for many messages.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // A message from this control to its parent, offered back to the control first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The current message handed to the window's original procedure.
    LRESULT Default();
    // The message this thread is dispatching now.
    static const MSG* PASCAL GetCurrentMessage();

    // Data exchange between members and controls; FALSE when a value was refused.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE) const;
    static CWnd* PASCAL FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName);

    // Text and child items.
    void SetWindowText(LPCSTR lpszString);
    // nMaxCount counts the terminating null, as in Win32: a buffer of 10 receives at most 9 bytes
    // of text. The CString overload needs no size from the caller.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    // For a control that no CWnd owns, the pointer can only be a temporary, so keep the identifier
    // or the handle rather than the pointer beyond the next idle.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // Zero is both a valid value and the failure result; pass lpTrans to tell an empty or
    // non-numeric field from a real 0.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // The identifiers from first to last form the group, so the radio buttons need consecutive
    // numbers in the resource; another control numbered inside that range would be treated as part
    // of it.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    HFONT GetFontHandle() const;

    // Size, position and state.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsChild(const CWnd* pWnd) const;
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // The window rectangle that gives this client rectangle, borders and caption added.
    void CalcWindowRect(LPRECT lpClientRect) const;
    static CWnd* PASCAL WindowFromPoint(POINT point);
    static CWnd* PASCAL GetDesktopWindow();

    // A device context for the client area; give it back with ReleaseDC, which deletes it.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    // In Win32 a NULL rectangle means the whole client area. Invalidating only marks the area;
    // painting waits for WM_PAINT, which UpdateWindow can bring forward.
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    // With the defaults, neither rectangle nor region is given, so the whole client area is
    // invalidated, its background erased and the painting done before the call returns.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // Relatives.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopLevelParent() const;
    // The nearest frame window around this one, or NULL.
    CFrameWnd* GetParentFrame() const;

    // Input.
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    // Without a callback the timer arrives as WM_TIMER, and OnTimer receives nIDEvent. Reusing an
    // identifier on the same window replaces the running timer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // The caret belongs to the window that has the focus.
    void CreateCaret(CBitmap* pBitmap);
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    // Hiding is cumulative in Win32: after two HideCaret calls, two ShowCaret calls are needed. A
    // newly created caret starts hidden.
    void ShowCaret();
    void HideCaret();
    static void PASCAL SetCaretPos(POINT point);
    static CPoint PASCAL GetCaretPos();

    // Scrolling.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // Scroll handlers get their position from a 16-bit word, so 70000 would arrive as 4464.
    // SIF_ALL includes the track position, which gives the full 32-bit value during a thumb drag.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

    // Window properties.
    BOOL SetProp(LPCSTR lpszName, HANDLE hData);
    HANDLE GetProp(LPCSTR lpszName) const;
    // Win32 expects properties to be removed before their window is destroyed. The handle comes
    // back to the caller, since removing the entry does not free the data behind it.
    HANDLE RemoveProp(LPCSTR lpszName);

    // Menus and icons.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    // TRUE asks Windows to restore the default system menu and discard the changed copy; FALSE
    // gives the copy that may be modified.
    CMenu* GetSystemMenu(BOOL bRevert) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);

    // Goes through the class library's message box routing point.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Default handlers: each passes the current message on.
    int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    void OnDestroy();
    void OnClose();
    // An override must validate the update region, normally by constructing a CPaintDC, even if it
    // draws nothing. Otherwise Windows keeps generating WM_PAINT.
    void OnPaint();
    // Return nonzero when the background has been erased. With zero the window stays marked for
    // erasing, and PAINTSTRUCT::fErase reports that during painting.
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    // zDelta is measured in units of WHEEL_DELTA (120), positive when the wheel turns away from
    // the user; fine wheels send smaller steps that need adding up. Unlike the button messages, pt
    // is in screen coordinates.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // TRUE stops further processing of the message, so a handler that sets its own cursor returns
    // TRUE to keep the default handling from replacing it.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Windows uses the low four bits of nID internally, so compare (nID & 0xFFF0) with the SC_
    // constants.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    HCURSOR OnQueryDragIcon();
    // The handler that consumes the drop has to release hDropInfo with DragFinish, or the memory
    // holding the file names stays allocated.
    void OnDropFiles(HDROP hDropInfo);
    // The data is valid only during the call and belongs to the sender; copy whatever is needed
    // later.
    BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    // Windows can send this before WM_CREATE, so a handler must not rely on members that OnCreate
    // sets up. Limits are set by writing into *lpMMI.
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnCaptureChanged(CWnd* pWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // The brush and colours a child control paints with; nCtlColor is one of CTLCOLOR_*.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    // The window procedure of every window the class library owns.
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Owner-drawn items and scroll messages go back to the control that sent them first.
    BOOL ReflectChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Creates the window with this object bound to it from the first message on.
    BOOL CreateBound(const CREATESTRUCTA& cs);

    // The window's original procedure, which receives the messages the map leaves unanswered. It
    // is kept per object because two windows of different classes have different procedures.
    WNDPROC m_pfnSuper;
    // Tells the objects FromHandle makes for unowned handles from those that own their window; the
    // former are deleted in bulk by DeleteTempMap.
    BOOL m_bTemporary;

    DECLARE_MESSAGE_MAP()

private:
    // Opens CWnd's private and protected members to the helper that binds an object to a window
    // while it is being created.
    friend class CWndBinding;
    void OnFinalNcDestroy();
};

// The window that the next window created on this thread is bound to; used by the framework
// around CreateWindowEx, CreateDialogIndirectParam and WM_MDICREATE.
class CLASSLIB_API CWndBinding {
public:
    // Scope-based: construct it just before the creating call and let it go out of scope
    // afterwards. It cannot be copied, so one binding has one end.
    explicit CWndBinding(CWnd* pWnd);
    ~CWndBinding();
    CWndBinding(const CWndBinding&) = delete;
    CWndBinding& operator=(const CWndBinding&) = delete;
};

// Device contexts bound to a window: its client area, its paint cycle, the whole window.
class CLASSLIB_API CClientDC : public CDC {
public:
    // The device context is tied to the object's lifetime, so a local variable gives it back on
    // every way out of the function, early returns included.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // Kept because Win32's ReleaseDC needs the window as well as the device context.
    HWND m_hWnd;
};

class CLASSLIB_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// Belongs in WM_PAINT handling only: BeginPaint validates the update region, and the matching
// EndPaint closes the cycle. Elsewhere use CClientDC.
class CLASSLIB_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    // Public so that a handler can read rcPaint and redraw only the part that needs it. EndPaint
    // takes the same structure that BeginPaint filled, so leave its contents unchanged.
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------------------
// Window message entries.

namespace afxmap {

// The cast to short restores the sign that LOWORD drops. On a monitor left of the primary one, x =
// -5 arrives as 0xFFFB, which would otherwise read as 65531.
inline int LowSigned(LPARAM l)
{
    return static_cast<short>(LOWORD(l));
}
inline int HighSigned(LPARAM l)
{
    return static_cast<short>(HIWORD(l));
}
// Also handles the keyboard form of WM_CONTEXTMENU, whose lParam is -1: both halves become -1,
// giving the point (-1, -1).
inline CPoint PointOf(LPARAM l)
{
    return CPoint(LowSigned(l), HighSigned(l));
}

// The pattern for the thunks below: the member pointer is a template argument, so there is one
// plain function per handler, and all share a signature that fits the map entry. Target<PMF>(t)
// supplies the object the pointer is applied to. Here the handler's int goes back unchanged, so -1
// reaches Windows and stops the creation.
template <auto PMF>
LRESULT Wm_i_create(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(reinterpret_cast<LPCREATESTRUCTA>(c.lParam));
}
// The device context in wParam belongs to the sender. Detach takes it out of the local CDC before
// that is destroyed, so the sender can go on using it.
template <auto PMF>
LRESULT Wm_b_dc(CCmdTarget* t, const AFX_MSGCALL& c)
{
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(c.wParam));
    LRESULT r = (Target<PMF>(t)->*PMF)(&dc);
    dc.Detach();
    return r;
}
template <auto PMF>
LRESULT Wm_v_size(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<UINT>(c.wParam), LowSigned(c.lParam), HighSigned(c.lParam));
    return 0;
}
template <auto PMF>
LRESULT Wm_v_move(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(LowSigned(c.lParam), HighSigned(c.lParam));
    return 0;
}
template <auto PMF>
LRESULT Wm_v_timer(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<UINT_PTR>(c.wParam));
    return 0;
}
// Shared by button and mouse-move messages: wParam holds the MK_ key flags, lParam the position in
// client coordinates.
template <auto PMF>
LRESULT Wm_v_mouse(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<UINT>(c.wParam), PointOf(c.lParam));
    return 0;
}
// wParam is split here: the low word holds the key flags, the high word the signed wheel movement.
// The BOOL result is returned to the sender.
template <auto PMF>
LRESULT Wm_b_wheel(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(GET_KEYSTATE_WPARAM(c.wParam), GET_WHEEL_DELTA_WPARAM(c.wParam), PointOf(c.lParam));
}
template <auto PMF>
LRESULT Wm_v_contextmenu(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), PointOf(c.lParam));
    return 0;
}
template <auto PMF>
LRESULT Wm_b_setcursor(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), LOWORD(c.lParam),
                                  HIWORD(c.lParam));
}
// The low word of lParam is the repeat count. The high word holds the scan code and state bits, so
// bit 30 of lParam (key was already down) is bit 14 of nFlags.
template <auto PMF>
LRESULT Wm_v_key(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return 0;
}
// lParam is NULL for a window's own scroll bar, and FromHandle then gives NULL, so handlers see a
// NULL pScrollBar in that case. The cast is a reinterpret_cast because CScrollBar is only
// declared, not defined, at this point.
template <auto PMF>
LRESULT Wm_v_scroll(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(LOWORD(c.wParam), HIWORD(c.wParam),
                           reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))));
    return 0;
}
// TRUE tells Windows the message was processed; the handler itself returns nothing.
template <auto PMF>
LRESULT Wm_v_drawitem(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<int>(c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam));
    return TRUE;
}
template <auto PMF>
LRESULT Wm_v_measureitem(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<int>(c.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam));
    return TRUE;
}
template <auto PMF>
LRESULT Wm_v_syscommand(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<UINT>(c.wParam), c.lParam);
    return 0;
}
// For messages that carry another window in wParam: the one losing the focus for WM_SETFOCUS, the
// one gaining it for WM_KILLFOCUS. The handler gets NULL when there is none.
template <auto PMF>
LRESULT Wm_v_wnd(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
    return 0;
}
// The same as Wm_v_wnd, but with the window in lParam, where WM_CAPTURECHANGED puts the window
// gaining the capture.
template <auto PMF>
LRESULT Wm_v_lwnd(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)));
    return 0;
}
// For handlers that take no arguments and return a handle, which is passed back as the message
// result.
template <auto PMF>
LRESULT Wm_h_v(CCmdTarget* t, const AFX_MSGCALL&)
{
    return reinterpret_cast<LRESULT>((Target<PMF>(t)->*PMF)());
}
template <auto PMF>
LRESULT Wm_v_drop(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(reinterpret_cast<HDROP>(c.wParam));
    return 0;
}
template <auto PMF>
LRESULT Wm_b_copydata(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)),
                                  reinterpret_cast<COPYDATASTRUCT*>(c.lParam));
}
// A child window gets this message both when it gains and when it loses activation. lParam names
// the activated window and wParam the deactivated one, so comparing lParam with the object's own
// handle yields bActivate.
template <auto PMF>
LRESULT Wm_v_mdiactivate(CCmdTarget* t, const AFX_MSGCALL& c)
{
    HWND self = static_cast<CWnd*>(t)->m_hWnd;
    HWND activated = reinterpret_cast<HWND>(c.lParam);
    (Target<PMF>(t)->*PMF)(activated == self, CWnd::FromHandle(activated),
                           CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
    return 0;
}
template <auto PMF>
LRESULT Wm_v_showwindow(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return 0;
}
template <auto PMF>
LRESULT Wm_v_minmax(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(reinterpret_cast<MINMAXINFO*>(c.lParam));
    return 0;
}
// The low word of wParam is the activation state (WA_INACTIVE, WA_ACTIVE or WA_CLICKACTIVE); the
// high word is nonzero for a minimized window and is reduced to a plain true or false.
template <auto PMF>
LRESULT Wm_v_activate(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(LOWORD(c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),
                           HIWORD(c.wParam) != 0);
    return 0;
}

// The seven WM_CTLCOLOR* messages are numbered in the order of the CTLCOLOR_* kinds.
template <auto PMF>
LRESULT Wm_h_ctlcolor(CCmdTarget* t, const AFX_MSGCALL& c)
{
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(c.wParam));
    // Subtracting the first message of the range gives the kind: WM_CTLCOLORSTATIC (0x138) minus
    // WM_CTLCOLORMSGBOX (0x132) is 6, CTLCOLOR_STATIC. Windows does not delete the returned brush,
    // so it must outlive the handler call.
    HBRUSH brush = (Target<PMF>(t)->*PMF)(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),
                                          c.message - WM_CTLCOLORMSGBOX);
    dc.Detach();
    return reinterpret_cast<LRESULT>(brush);
}

// wParam is the top-level parent of the window being activated; lParam holds the hit-test code and
// the mouse message. The handler's MA_ value decides whether the window is activated and the click
// kept.
template <auto PMF>
LRESULT Wm_i_mouseactivate(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), LOWORD(c.lParam),
                                  HIWORD(c.lParam));
}

} // namespace afxmap

// Usable only inside a message map, where ThisClass names the class. The handler is bound at
// compile time and the On... members are not virtual, so a derived class that redeclares one needs
// its own map entry for it to be called.
#define AFX_WM(msg, thunk, fn) AFX_ENTRY(msg, 0, 0, 0, &afxmap::thunk<&ThisClass::fn>)

// These macros take no arguments, so the handler's name is fixed. A handler whose parameters do
// not fit the thunk's call is rejected by the compiler.
#define ON_WM_CREATE() AFX_WM(WM_CREATE, Wm_i_create, OnCreate)
#define ON_WM_DESTROY() AFX_WM(WM_DESTROY, Call_v, OnDestroy)
#define ON_WM_CLOSE() AFX_WM(WM_CLOSE, Call_v, OnClose)
#define ON_WM_PAINT() AFX_WM(WM_PAINT, Call_v, OnPaint)
#define ON_WM_ERASEBKGND() AFX_WM(WM_ERASEBKGND, Wm_b_dc, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_WM(WM_SIZE, Wm_v_size, OnSize)
#define ON_WM_MOVE() AFX_WM(WM_MOVE, Wm_v_move, OnMove)
#define ON_WM_TIMER() AFX_WM(WM_TIMER, Wm_v_timer, OnTimer)
#define ON_WM_LBUTTONDOWN() AFX_WM(WM_LBUTTONDOWN, Wm_v_mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM(WM_LBUTTONUP, Wm_v_mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM(WM_LBUTTONDBLCLK, Wm_v_mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM(WM_RBUTTONDOWN, Wm_v_mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM(WM_RBUTTONUP, Wm_v_mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM(WM_RBUTTONDBLCLK, Wm_v_mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM(WM_MBUTTONDOWN, Wm_v_mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM(WM_MBUTTONUP, Wm_v_mouse, OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WM(WM_MOUSEMOVE, Wm_v_mouse, OnMouseMove)
#define ON_WM_MOUSEWHEEL() AFX_WM(WM_MOUSEWHEEL, Wm_b_wheel, OnMouseWheel)
#define ON_WM_CONTEXTMENU() AFX_WM(WM_CONTEXTMENU, Wm_v_contextmenu, OnContextMenu)
#define ON_WM_SETCURSOR() AFX_WM(WM_SETCURSOR, Wm_b_setcursor, OnSetCursor)
#define ON_WM_KEYDOWN() AFX_WM(WM_KEYDOWN, Wm_v_key, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM(WM_KEYUP, Wm_v_key, OnKeyUp)
#define ON_WM_CHAR() AFX_WM(WM_CHAR, Wm_v_key, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM(WM_SYSKEYDOWN, Wm_v_key, OnSysKeyDown)
#define ON_WM_HSCROLL() AFX_WM(WM_HSCROLL, Wm_v_scroll, OnHScroll)
#define ON_WM_VSCROLL() AFX_WM(WM_VSCROLL, Wm_v_scroll, OnVScroll)
#define ON_WM_DRAWITEM() AFX_WM(WM_DRAWITEM, Wm_v_drawitem, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_WM(WM_MEASUREITEM, Wm_v_measureitem, OnMeasureItem)
#define ON_WM_SYSCOMMAND() AFX_WM(WM_SYSCOMMAND, Wm_v_syscommand, OnSysCommand)
#define ON_WM_SETFOCUS() AFX_WM(WM_SETFOCUS, Wm_v_wnd, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM(WM_KILLFOCUS, Wm_v_wnd, OnKillFocus)
#define ON_WM_QUERYDRAGICON() AFX_WM(WM_QUERYDRAGICON, Wm_h_v, OnQueryDragIcon)
#define ON_WM_DROPFILES() AFX_WM(WM_DROPFILES, Wm_v_drop, OnDropFiles)
#define ON_WM_COPYDATA() AFX_WM(WM_COPYDATA, Wm_b_copydata, OnCopyData)
#define ON_WM_MDIACTIVATE() AFX_WM(WM_MDIACTIVATE, Wm_v_mdiactivate, OnMDIActivate)
#define ON_WM_SHOWWINDOW() AFX_WM(WM_SHOWWINDOW, Wm_v_showwindow, OnShowWindow)
#define ON_WM_GETMINMAXINFO() AFX_WM(WM_GETMINMAXINFO, Wm_v_minmax, OnGetMinMaxInfo)
#define ON_WM_ACTIVATE() AFX_WM(WM_ACTIVATE, Wm_v_activate, OnActivate)
#define ON_WM_MOUSEACTIVATE() AFX_WM(WM_MOUSEACTIVATE, Wm_i_mouseactivate, OnMouseActivate)
#define ON_WM_CAPTURECHANGED() AFX_WM(WM_CAPTURECHANGED, Wm_v_lwnd, OnCaptureChanged)
// One line in a map expands to seven entries that share a single handler; nCtlColor tells it which
// kind of control is asking.
#define ON_WM_CTLCOLOR()                                        \
    AFX_WM(WM_CTLCOLORMSGBOX, Wm_h_ctlcolor, OnCtlColor)        \
    AFX_WM(WM_CTLCOLOREDIT, Wm_h_ctlcolor, OnCtlColor)          \
    AFX_WM(WM_CTLCOLORLISTBOX, Wm_h_ctlcolor, OnCtlColor)       \
    AFX_WM(WM_CTLCOLORBTN, Wm_h_ctlcolor, OnCtlColor)           \
    AFX_WM(WM_CTLCOLORDLG, Wm_h_ctlcolor, OnCtlColor)           \
    AFX_WM(WM_CTLCOLORSCROLLBAR, Wm_h_ctlcolor, OnCtlColor)     \
    AFX_WM(WM_CTLCOLORSTATIC, Wm_h_ctlcolor, OnCtlColor)
