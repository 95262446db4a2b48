/*
 * Wraps Win32 menu handles in CMenu objects whose methods mostly forward to the API with m_hMenu.
 * An object that took its handle through Attach, CreateMenu, CreatePopupMenu or LoadMenu owns that
 * menu and destroys it in its destructor, unless Detach gave it away first. FromHandle instead
 * hands out borrowed wrappers kept in a scratch map, which DeleteTempMap frees without touching
 * their menus.
 */
#include <classlib/Menu.h>
#include <classlib/ThreadScratch.h>
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

VX_THREAD_SCRATCH(t_tempMenus, std::map<HMENU, CMenu*>);

} // namespace

CMenu::CMenu() : m_hMenu(nullptr), m_bTemporary(FALSE) {}

CMenu::~CMenu()
{
    if (!m_bTemporary)
        DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    // For an unseen handle operator[] inserts a null entry, and the reference lets the new wrapper
    // fill it in place. Asking again for the same handle gives the same object until DeleteTempMap
    // runs.
    CMenu*& pMenu = t_tempMenus[hMenu];
    if (!pMenu) {
        pMenu = new CMenu;
        pMenu->m_hMenu = hMenu;
        pMenu->m_bTemporary = TRUE;
    }
    return pMenu;
}

void PASCAL CMenu::DeleteTempMap()
{
    std::map<HMENU, CMenu*> temps;
    // Emptying the shared map before the deletes keeps dying wrappers out of reach of FromHandle.
    // Pointers it returned earlier are dangling after this.
    temps.swap(t_tempMenus);
    for (auto& entry : temps)
        delete entry.second;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refusing null also turns a failed create or load into FALSE for the callers below.
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    // The handle is tested before the call because Attach would refuse a second menu, which nobody
    // would then destroy.
    return !m_hMenu && Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return !m_hMenu && Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEA(nIDResource));
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return !m_hMenu && Attach(AfxLoadMenu(lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first leaves the object empty whatever the API answers, so the destructor can't
    // destroy the menu twice.
    HMENU hMenu = Detach();
    return hMenu ? ::DestroyMenu(hMenu) : FALSE;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

UINT CMenu::GetMenuItemCount() const
{
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // With no buffer the call returns the length without the terminator: "Open" gives 4, so 5
    // characters are reserved.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    LPSTR buffer = rString.GetBuffer(length + 1);
    int got = ::GetMenuStringA(m_hMenu, nIDItem, buffer, length + 1, nFlags);
    rString.ReleaseBuffer(got);
    return got;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    // A submenu under the item is only detached here and stays alive; DeleteMenu destroys it as
    // well.
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
