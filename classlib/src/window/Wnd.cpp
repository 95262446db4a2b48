/*
 * Ties C++ objects to Win32 window handles and passes the windows' messages on to those objects.
 * While a window is being created, a CBT hook binds the waiting object to it, and the handle goes
 * into a map shared by the whole process. Messages then enter AfxWndProc, which finds the object
 * in that map, records the message for Default() and calls WindowProc; what OnWndMsg leaves
 * unhandled goes to the window's earlier procedure. Commands and notifications from a control are
 * offered to the control's own object before the parent's handlers. When WM_NCDESTROY has been
 * handled, the object is unbound and PostNcDestroy runs last.
 */
#include <classlib/DataExchange.h>
#include <classlib/Frame.h>
#include <classlib/MessageBox.h>
#include <classlib/Menu.h>
#include <classlib/ThreadScratch.h>
#include <classlib/Wnd.h>

#include "WindowShared.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <mutex>

// The four messages mapped below reach a parent on behalf of its controls, so the base class takes
// them and offers them to the control's object before the default handling.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// Windows bound to objects, for the whole process: a message may reach a window from any thread.
std::mutex g_mapLock;
// Attach adds entries and Detach removes them; temporary objects are never entered here, so a
// handle found in this map belongs to an object that was bound on purpose.
std::map<HWND, CWnd*> g_permanent;

// Objects FromHandle made for foreign handles; each thread frees its own when idle.
VX_THREAD_SCRATCH(t_temporary, std::map<HWND, CWnd*>);

// The message being handled on this thread, for Default().
struct CurrentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Outside a handler this is all zero, so Default() called there would pass on message 0 instead of
// a real one.
thread_local CurrentMessage t_current = { nullptr, 0, 0, 0 };

// The object the next window created on this thread is bound to.
thread_local CWnd* t_pending = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
// Number of CWndBinding objects alive on this thread. Creations can nest, for example when a
// WM_CREATE handler creates a child, and they share one hook.
thread_local int t_bindDepth = 0;

// Replaces the entry when the handle is already in the map, so the object attached last receives
// the messages.
void MapInsert(HWND hWnd, CWnd* pWnd)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent[hWnd] = pWnd;
}

void MapRemove(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    g_permanent.erase(hWnd);
}

// Creating a window can make the system create input method windows on the same thread, and these
// must not take the pending object. If GetClassNameA fails, the zeroed buffer matches neither name
// and the answer is false.
bool IsInputMethodWindow(HWND hWnd)
{
    char name[32] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0;
}

// HCBT_CREATEWND arrives before the new window is sent WM_NCCREATE, so subclassing here lets the
// object see its creation messages too. Binding after CreateWindowExA has returned would miss
// them.
LRESULT CALLBACK CbtHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && t_pending) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (!IsInputMethodWindow(hWnd)) {
            CWnd* pWnd = t_pending;
            // Cleared before subclassing, so that one object is bound to one window: further
            // windows created while this one is still being made find nothing pending.
            t_pending = nullptr;
            pWnd->SubclassWindow(hWnd);
        }
    }
    return CallNextHookEx(t_cbtHook, nCode, wParam, lParam);
}

// Restores the current message when a handler returns, so nested sends keep their own.
class CurrentMessageScope {
public:
    // The member initializer saves the outer message before the body overwrites it. If a handler
    // for message A sends B, Default() works on B during the inner call and on A again after it.
    CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) : m_saved(t_current)
    {
        t_current = { hWnd, message, wParam, lParam };
    }
    ~CurrentMessageScope() { t_current = m_saved; }

private:
    CurrentMessage m_saved;
};

} // namespace

CWndBinding::CWndBinding(CWnd* pWnd)
{
    // Just the outermost binding sets the hook, and for this thread only. With a second hook
    // CbtHook would run twice for each window created. A failed call leaves t_cbtHook null, which
    // the destructor checks for.
    if (t_bindDepth++ == 0)
        t_cbtHook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    t_pending = pWnd;
}

CWndBinding::~CWndBinding()
{
    // If creation failed before the hook ran, the object would still be waiting here and the next
    // window created in an outer binding would be bound to it.
    t_pending = nullptr;
    if (--t_bindDepth == 0 && t_cbtHook) {
        UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
}

// Returns the name of a window class with these attributes, registering it at the first request.
// The name is built from the four values, so equal arguments share a class: style 8 gives
// "Classlib:8:" followed by the three handles. Returns null if registration fails.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::mutex lock;
    // The keys own the name strings handed to callers. Map nodes don't move and nothing is erased,
    // so a returned pointer stays valid after later calls; the int carries no information.
    static std::map<CString, int> registered;
    CString name;
    name.Format("Classlib:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = registered.find(name);
    if (it != registered.end())
        return it->first;
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    // The class itself has no behaviour. An object's handlers come in through the subclassing at
    // creation, which then keeps DefWindowProcA as the procedure to fall back on.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // An existing class of that name counts as success, because the name states the attributes.
    // After a real failure nothing is stored, so the next call tries again.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return registered.emplace(name, 0).first->first;
}

// ---------------------------------------------------------------------------------------

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_bTemporary(FALSE) {}

// A temporary object merely refers to a window and leaves it alone. A bound object takes its
// window with it. The derived parts are already gone by now, so the destruction messages reach
// CWnd's own virtual functions and no override of a derived class runs, nor can one delete the
// object a second time.
CWnd::~CWnd()
{
    if (m_bTemporary || !m_hWnd)
        return;
    if (FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
}

// Finds bound objects only and creates nothing; null means that the handle has no object. The lock
// covers the lookup, not the use of the pointer afterwards.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = g_permanent.find(hWnd);
    return it == g_permanent.end() ? nullptr : it->second;
}

// Gives null for a null handle, the bound object if there is one, and otherwise a temporary
// object. Don't keep the result: a temporary one lives only until DeleteTempMap runs on this
// thread.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    // A handle not seen before gets a null entry here, and the reference lets the block below fill
    // it. Later calls on this thread return the same object until the map is emptied.
    CWnd*& pTemp = t_temporary[hWnd];
    if (!pTemp) {
        pTemp = new CWnd;
        pTemp->m_hWnd = hWnd;
        // Marks the object as not owning the window; without it the destructor would go on to look
        // for a window to destroy.
        pTemp->m_bTemporary = TRUE;
    }
    return pTemp;
}

void PASCAL CWnd::DeleteTempMap()
{
    std::map<HWND, CWnd*> temps;
    // The swap empties the thread's map first, so it never holds pointers to objects that have
    // already been deleted.
    temps.swap(t_temporary);
    for (auto& entry : temps)
        delete entry.second;
}

// Refuses a null handle and an object that already has a window. It doesn't touch the window
// procedure, so messages don't reach the object until SubclassWindow has changed that as well.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    // Set before the map entry is made, because another thread can find the object through the map
    // as soon as MapInsert returns.
    m_hWnd = hWndNew;
    MapInsert(hWndNew, this);
    return TRUE;
}

// Breaks the tie without destroying the window or restoring its procedure; UnsubclassWindow does
// the latter. Returns null if there was no window.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd)
        MapRemove(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// Attach has to come first: as soon as the procedure is replaced, AfxWndProc looks the object up
// for each message.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    // If AfxWndProc was already installed, keeping it as the earlier procedure would lead
    // unhandled messages back to the same object in an endless recursion, so DefWindowProcA takes
    // its place.
    m_pfnSuper = old == &CWnd::AfxWndProc ? ::DefWindowProcA : old;
    return TRUE;
}

// Binds this object to an existing control of pParent, such as one made from a dialog template.
// FALSE if there is no control with that ID or this object already has a window.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

// Restores the earlier procedure before dropping the map entry. In the opposite order, a message
// arriving in between would find no object and skip the control's own procedure.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // Cleared so that the object can be bound to another window without calling the procedure of
    // the old one.
    m_pfnSuper = nullptr;
    return Detach();
}

// The inner block ends the binding as soon as CreateWindowExA returns, so the hook stays in place
// no longer than the creation itself.
BOOL CWnd::CreateBound(const CREATESTRUCTA& cs)
{
    HWND hWnd;
    {
        CWndBinding binding(this);
        hWnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    // A failed creation has already gone through WM_NCDESTROY, which may have deleted this.
    if (!hWnd)
        return FALSE;
    // Fails if the hook did not bind this object, or if the object has been detached again during
    // creation, even though a window was made.
    return m_hWnd == hWnd;
}

// The other CreateEx and Create end up here. An object that still has a window is refused, since
// it can stand for only one at a time.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = GetModuleHandleA(nullptr);
    cs.lpCreateParams = lpParam;
    // PreCreateWindow gets the structure by reference, so its changes are what CreateBound uses;
    // returning FALSE stops before a window exists.
    if (!PreCreateWindow(cs))
        return FALSE;
    return CreateBound(cs);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns edges into a size: left 10 and right 110 give a width of 100. The control ID travels
    // in the menu argument, which Windows reads as the ID when the style has WS_CHILD.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

// Supplies a class when the caller named none: double clicks, arrow cursor and window background.
// Fails only if that class can't be registered.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return cs.lpszClass != nullptr;
}

// Unless it fails, WM_NCDESTROY has been handled by the time this returns: the object is unbound
// and may have deleted itself, so a caller shouldn't count on using it afterwards.
BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

// The last call made on an object after its window has gone, with m_hWnd already null. It does
// nothing here, so the object outlives its window.
void CWnd::PostNcDestroy() {}

void CWnd::OnFinalNcDestroy()
{
    // Must come before PostNcDestroy: with m_hWnd cleared, an object deleted there doesn't try to
    // destroy the window again from its destructor.
    UnsubclassWindow();
    PostNcDestroy();
}

// The procedure of each subclassed window. A message for a handle that has no object any more gets
// the system's default handling.
LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    LRESULT result;
    {
        CurrentMessageScope scope(hWnd, message, wParam, lParam);
        result = pWnd->WindowProc(message, wParam, lParam);
    }
    // Done after WindowProc, so handlers and the earlier procedure still see WM_NCDESTROY with the
    // window bound. It is skipped if a handler has detached the object. The result is already in a
    // local variable, because PostNcDestroy may delete pWnd.
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd)
        pWnd->OnFinalNcDestroy();
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Returns TRUE if the message was handled, with the answer in *pResult. WM_COMMAND and WM_NOTIFY
// are routed by control or command ID instead of being looked up by message number; if no one
// takes them, FALSE sends them on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // A local result keeps *pResult untouched when the notification isn't handled.
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    // The drag list message has a number known only at run time, hence the call in place of a case
    // constant. A map entry for it wins over handing it to the list.
    if (!entry && message == DragListMessage()) {
        // A drag list tells its parent about the drag; the list itself answers.
        auto* info = reinterpret_cast<DRAGLISTINFO*>(lParam);
        return ReflectChildNotify(info->hWnd, message, wParam, lParam, pResult);
    }
    if (!entry)
        return FALSE;
    AFX_MSGCALL call = { message, wParam, lParam, 0, nullptr, nullptr };
    *pResult = entry->pfn(this, call);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The earlier procedure may be a special handle instead of a plain address, for instance when
    // the window is Unicode, so it has to be called through CallWindowProcA.
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Copies the current message into one MSG per thread, so the next call on the thread overwrites
// what an earlier pointer shows. The time and pt fields stay zero.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    thread_local MSG current = {};
    current.hwnd = t_current.hWnd;
    current.message = t_current.message;
    current.wParam = t_current.wParam;
    current.lParam = t_current.lParam;
    return &current;
}

// Sends on the message as it arrived. Changes a handler makes to its own arguments have no effect
// here; to pass on other values, call DefWindowProc directly.
LRESULT CWnd::Default()
{
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

// The low word of wParam is the ID, the high word the notification code: 0x030003E9 is control
// 1001 with code 0x0300. lParam is the control's window, or null for a menu or an accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl) {
        if (ReflectChildNotify(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        return OnCmdMsg(nID, HIWORD(wParam), nullptr, nullptr);
    }
    // A disabled menu command or accelerator does nothing, whatever its handler would do.
    CTestCmdUI state;
    // Runs the command's update handler first and reads the enabled state it leaves. For a
    // disabled command TRUE is returned, so it counts as handled and isn't passed on.
    state.m_nID = nID;
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    if (!state.m_bEnabled)
        return TRUE;
    // The high word is 0 for a menu and 1 for an accelerator, so it isn't used as the code here;
    // both arrive as CN_COMMAND.
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

// The sender is taken from the header, not from wParam. The reflected call passes 0 for wParam,
// which OnChildNotify doesn't read for WM_NOTIFY.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectChildNotify(hdr->hwndFrom, WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    // OnCmdMsg has a single pointer for extra data, so the header and the place for the answer
    // travel together in one structure.
    AFX_NOTIFY notify = { pResult, hdr };
    return OnCmdMsg(static_cast<UINT>(hdr->idFrom), CN_NOTIFY(hdr->code), &notify, nullptr);
}

// Offers a message to the object of the window it came from; FALSE leaves it to the parent. Only
// bound objects are asked. A null handle is never in the map, since Attach refuses it, so null
// needs no check of its own. A window naming itself as sender isn't asked as its own child.
BOOL CWnd::ReflectChildNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pChild = FromHandlePermanent(hWndChild);
    if (!pChild || pChild == this)
        return FALSE;
    return pChild->OnChildNotify(message, wParam, lParam, pResult);
}

// Lets a control handle its own notifications through its message map. WM_COMMAND and WM_NOTIFY
// are looked up here; for others, such as WM_HSCROLL or WM_DRAWITEM, this version returns FALSE
// and the parent's default handling follows.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT code = 0;
    if (message == WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        code = reinterpret_cast<NMHDR*>(lParam)->code;
    else
        return FALSE;
    // The added base keeps reflected entries apart from entries for messages sent to the control
    // itself under the same number.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + message, code, 0);
    if (!entry)
        return FALSE;
    LRESULT local = 0;
    // OnCommand passes no result pointer, so a local one stands in and a handler can write its
    // answer without checking.
    AFX_MSGCALL call = { message, wParam, lParam, 0, reinterpret_cast<void*>(lParam), pResult ? pResult : &local };
    entry->pfn(this, call);
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// The direction goes in with dx and a failure comes back in its m_bFail, so FALSE means that
// DoDataExchange reported a failure.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFail;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

// Goes through the children in z-order; each one gets the message before its own descendants do.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) const
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        // Windows without children are skipped, which avoids making a temporary object for each of
        // them.
        if (bDeep && ::GetTopWindow(child))
            CWnd::FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, bDeep);
    }
}

CWnd* PASCAL CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName)
{
    return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    // This length can be larger than the real text, so it only sizes the buffer, plus one for the
    // terminator. ReleaseBuffer then sets the length from the number of characters copied.
    int length = ::GetWindowTextLengthA(m_hWnd);
    LPSTR buffer = rString.GetBuffer(length + 1);
    int got = ::GetWindowTextA(m_hWnd, buffer, length + 1);
    rString.ReleaseBuffer(got);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthA(m_hWnd);
}

// Null if the window has no such control, because FromHandle turns a null handle into a null
// pointer.
CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemTextA(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control gives an empty string and length 0 instead of the
    // caller's old text.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd)
        FromHandle(hWnd)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Expects the group to have consecutive IDs and returns the first checked one. 0 means that none
// is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    }
    return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

// A null pFont selects the system font. The control doesn't take over the font, which must exist
// for as long as the control uses it.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

HFONT CWnd::GetFontHandle() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// A RECT lies in memory as two POINTs, hence the count of 2. With exactly two points
// MapWindowPoints also keeps left and right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter is the same value as HWND_TOP and raises the window, so pass SWP_NOZORDER
// to leave the order alone.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// A window centred on an owner near the screen's edge would hang off it, its title bar out of
// reach: it is moved back inside the work area (its top-left corner first when it is larger).
static POINT KeptOnWorkArea(int x, int y, const CRect& window)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // With a work area from 0 to 1920 and a window 400 wide, x = 1700 becomes min(1700, 1520) =
    // 1520. For a width of 2000 the limit is -80, and the outer max brings x back to 0, so the
    // left edge wins.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - window.Width()));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - window.Height()));
    return {x, y};
}

// Centres on the alternate owner if given, else on the window's owner. A child window is centred
// on its parent whatever was passed in.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect area;
    HWND hWndCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD)
        hWndCenter = ::GetParent(m_hWnd);
    // A hidden or minimised owner has no useful position on the screen, so the work area is used
    // instead.
    if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
        ::GetWindowRect(hWndCenter, &area);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    // For an area starting at 100 with width 800 and a window 300 wide, x is 100 + 250 = 350. A
    // window wider than the area gets a negative offset and sticks out equally on both sides.
    int x = area.left + (area.Width() - rect.Width()) / 2;
    int y = area.top + (area.Height() - rect.Height()) / 2;
    POINT pt = KeptOnWorkArea(x, y, rect);
    // SetWindowPos expects a child's position in its parent's client coordinates, so the area is
    // mapped from the screen and the centre worked out again. This replaces the position kept on
    // the work area, which applies to top-level windows only.
    if (GetStyle() & WS_CHILD) {
        RECT parentArea = area;
        ::MapWindowPoints(nullptr, hWndCenter, reinterpret_cast<LPPOINT>(&parentArea), 2);
        pt = { parentArea.left + (area.Width() - rect.Width()) / 2, parentArea.top + (area.Height() - rect.Height()) / 2 };
    }
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, pWnd->m_hWnd);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Removes bits before adding, so a bit in both masks ends up set: style 5, remove 1, add 2 gives
// 6. FALSE means that nothing changed.
BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(newStyle));
    // Windows caches frame data, so a change to the border needs SWP_FRAMECHANGED in nFlags to
    // show. The fixed flags keep size, position and z-order as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// Turns a client rectangle into the window rectangle for the current styles. FALSE stands for no
// menu, so the height of a menu bar isn't included.
void CWnd::CalcWindowRect(LPRECT lpClientRect) const
{
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

CWnd* PASCAL CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

// The caller has to hand the result back to ReleaseDC of the same window, which frees both the
// device context and the CDC object.
CDC* CWnd::GetDC()
{
    HDC hDC = ::GetDC(m_hWnd);
    if (!hDC)
        return nullptr;
    auto* pDC = new CDC;
    pDC->Attach(hDC);
    return pDC;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    // Detached before the delete, so the CDC destructor no longer holds a handle that has been
    // given back to the window.
    int released = ::ReleaseDC(m_hWnd, pDC->Detach());
    delete pDC;
    return released;
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr,
                          flags);
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // A child window has a parent but no owner, so the parent is the answer for it.
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

// Climbs only while the window has WS_CHILD. ::GetParent returns the owner for a popup, so without
// the style test the walk would go on from a dialog to its owner.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    while (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD) {
        HWND parent = ::GetParent(top);
        if (!parent)
            break;
        top = parent;
    }
    return FromHandle(top);
}

// The search starts at the parent, so a frame doesn't find itself. Temporary objects are plain
// CWnd and can't be frames, so asking for bound ones is enough. Owners of popups are followed too.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

// Sets or clears the style bit that makes Windows send WM_DROPFILES to the window.
void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

void CWnd::CreateCaret(CBitmap* pBitmap)
{
    ::CreateCaret(m_hWnd, static_cast<HBITMAP>(pBitmap->m_hObject), 0, 0);
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight);
}

// The value 1 in place of a bitmap handle is the Win32 way to ask for a grey caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
}

void CWnd::ShowCaret()
{
    ::ShowCaret(m_hWnd);
}

void CWnd::HideCaret()
{
    ::HideCaret(m_hWnd);
}

void PASCAL CWnd::SetCaretPos(POINT point)
{
    ::SetCaretPos(point.x, point.y);
}

CPoint PASCAL CWnd::GetCaretPos()
{
    CPoint point;
    ::GetCaretPos(&point);
    return point;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // ::SetScrollInfo returns the scroll position, where 0 is a normal value, so it can't serve as
    // a success flag.
    return TRUE;
}

// Overwrites cbSize and fMask in the caller's structure; only the fields chosen by nMask are
// filled in.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

BOOL CWnd::SetProp(LPCSTR lpszName, HANDLE hData)
{
    return ::SetPropA(m_hWnd, lpszName, hData);
}

HANDLE CWnd::GetProp(LPCSTR lpszName) const
{
    return ::GetPropA(m_hWnd, lpszName);
}

HANDLE CWnd::RemoveProp(LPCSTR lpszName)
{
    return ::RemovePropA(m_hWnd, lpszName);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// Returns the icon set before, or null. The window doesn't take over the new icon, so the caller
// still has to free it when it is no longer shown.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetMessageBoxCaption();
    return AfxShowMessageBox(m_hWnd, lpszText, caption, nType);
}

// ---------------------------------------------------------------------------------------
// Default handlers.

int CWnd::OnCreate(LPCREATESTRUCTA)
{
    // An answer of -1 to WM_CREATE makes the creation fail, so the earlier procedure's result has
    // to be passed on.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }

// lParam is the scroll bar control, or null for the window's own bar, which therefore goes
// straight to Default(). The raw values come from t_current because OnChildNotify takes an
// undecoded message.
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (!ReflectChildNotify(reinterpret_cast<HWND>(t_current.lParam), WM_HSCROLL, t_current.wParam, t_current.lParam,
                            nullptr))
        Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (!ReflectChildNotify(reinterpret_cast<HWND>(t_current.lParam), WM_VSCROLL, t_current.wParam, t_current.lParam,
                            nullptr))
        Default();
}

// For a menu item, hwndItem holds a menu handle and not a window, so the type is tested before any
// lookup.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType == ODT_MENU ||
        !ReflectChildNotify(lpDrawItemStruct->hwndItem, WM_DRAWITEM, t_current.wParam, t_current.lParam, nullptr))
        Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // This structure carries no window handle, so the control is found by its ID. Menu items have
    // no control and go to Default().
    HWND hWndItem = lpMeasureItemStruct->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(m_hWnd, nIDCtl);
    if (!hWndItem || !ReflectChildNotify(hWndItem, WM_MEASUREITEM, t_current.wParam, t_current.lParam, nullptr))
        Default();
}

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

// ---------------------------------------------------------------------------------------

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    // With a null pWnd this is the device context of the whole screen.
    Attach(::GetDC(m_hWnd));
}

// Uses the handle stored by the constructor, so the release names the same window even if the CWnd
// has been detached since. Detach keeps the base class from holding the released handle.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    // Unlike CClientDC this covers the entire window, including title bar and borders.
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// For use while handling WM_PAINT: BeginPaint clears the update region, and without it Windows
// would keep sending WM_PAINT. pWnd must not be null here.
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // EndPaint releases the device context recorded in m_ps, so the base class has to let go of it
    // first.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
