/*
 * Routes commands and notifications to handlers through message maps, and lets handlers set the
 * state of menu items and other command controls. OnCmdMsg turns an id and code into a message,
 * FindMessageEntry searches the maps from the object's own class to its bases, and the entry found
 * is called or merely reported. CCmdUI::DoUpdate uses that same route twice, first to run an
 * update handler and then to ask whether the command has a handler.
 */
#include <classlib/CmdTarget.h>
#include <classlib/WinApp.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfn ends the search of a map, and the null base pointer ends the chain
    // of maps.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, nullptr, nullptr } };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace {

bool IsRangeMessage(UINT message)
{
    return message == WM_COMMAND || message == WM_NOTIFY;
}

bool IsNotifyMessage(UINT message)
{
    return message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
}

bool EntryMatches(const AFX_MSGMAP_ENTRY& e, UINT message, UINT nCode, UINT nID)
{
    // A registered message gets its number at run time, so the entry holds a pointer that is read
    // here.
    UINT entryMessage = e.pRegistered ? *e.pRegistered : e.nMessage;
    if (entryMessage != message)
        return false;
    if (IsNotifyMessage(message))
        return LOWORD(e.nCode) == LOWORD(nCode) && (!IsRangeMessage(message) || (nID >= e.nID && nID <= e.nLastID));
    if (message == WM_REFLECT_BASE + WM_COMMAND)
        return e.nCode == nCode;
    if (message == WM_COMMAND)
        return e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
    return true;
}

} // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (EntryMatches(*e, message, nCode, nID))
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    AFX_MSGCALL call = { WM_COMMAND, 0, 0, nID, pExtra, nullptr };
    UINT code = static_cast<UINT>(nCode);
    // A notification packs WM_NOTIFY in the high word: 0x004EFFF4 becomes WM_NOTIFY with code
    // 0xFFF4.
    if (HIWORD(code) == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        call.message = WM_NOTIFY;
        code = LOWORD(code);
        call.pExtra = notify ? notify->pNMHDR : nullptr;
        call.pResult = notify ? notify->pResult : nullptr;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(call.message, code, nID);
    if (!entry)
        return FALSE;
    // With pHandlerInfo the call is a query: the target is reported and the handler does not run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    entry->pfn(this, call);
    return TRUE;
}

namespace {

// Libraries and tests may run without a program object: then nothing is counted.
void WaitCursor(int nCode)
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(nCode);
}

} // namespace

void CCmdTarget::BeginWaitCursor()
{
    WaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    WaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    WaitCursor(0);
}

// ---------------------------------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_hMenu(nullptr), m_pOther(nullptr), m_bEnableChanged(FALSE)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_hMenu)
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_hMenu)
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (!m_hMenu)
        return;
    // ModifyMenuA replaces the item's flags, so its grey and check state is read first and passed
    // back.
    UINT state = GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

// Returns TRUE when an update handler exists, whatever it did. Without one, and if asked to, the
// item is enabled exactly when pTarget has a handler for the command.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    if (pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr))
        return TRUE;
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = { nullptr };
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
    }
    return FALSE;
}

CTestCmdUI::CTestCmdUI() : m_bEnabled(TRUE), m_nCheck(0) {}

// Records the state in members instead of touching a menu, so the caller can read what a handler
// decided.
void CTestCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CTestCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
}

void CTestCmdUI::SetRadio(BOOL bOn)
{
    m_nCheck = bOn ? 1 : 0;
}

void CTestCmdUI::SetText(LPCSTR) {}

// ---------------------------------------------------------------------------------------

CWaitCursor::CWaitCursor()
{
    WaitCursor(1);
}

// Undoes the constructor's count, so the wait cursor ends with the scope on every way out of it.
CWaitCursor::~CWaitCursor()
{
    WaitCursor(-1);
}

void CWaitCursor::Restore()
{
    WaitCursor(0);
}
