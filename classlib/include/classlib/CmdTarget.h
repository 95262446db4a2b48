#pragma once
// Message maps and command targets. Each class with a map keeps a static table of entries;
// an entry names the message (or command id range and notification code) it answers and a
// thunk that unpacks wParam/lParam and calls the handler with its own typed arguments.
// Lookup walks the table of the object's class, then its base class's, and so on.
#include <classlib/ClasslibApi.h>
#include <classlib/Object.h>

#include <windows.h>

class CCmdTarget;
class CCmdUI;

// Marks message handlers in class declarations.
#define afx_msg

// Notification codes passed to OnCmdMsg besides the controls' own codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((int)(-1))
// A WM_NOTIFY reaches OnCmdMsg with this code: the notification in the low word.
#define CN_NOTIFY(code) ((int)MAKELONG((code), WM_NOTIFY))
// Messages reflected from a parent back to the child control that caused them.
#define WM_REFLECT_BASE 0xBC00
// Sent through a frame's children when the program is idle so that bars update their buttons.
#define WM_IDLEUPDATECMDUI 0x0363

// One message being dispatched through a map.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    void* pExtra;      // CCmdUI* for an update, NMHDR* for a notification
    LRESULT* pResult;  // where a notification handler leaves its answer
};

typedef LRESULT (*AFX_THUNK)(CCmdTarget* target, const AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;            // WM_COMMAND and WM_NOTIFY entries carry a code and an id range
    UINT nCode;
    UINT nID;
    UINT nLastID;
    const UINT* pRegistered;  // set for a registered message: the variable that holds its number
    AFX_THUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg receives in pExtra for a notification.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling the handler: used to ask whether a command has one.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

class CLASSLIB_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, an update request or a notification to this object's map; derived
    // classes extend the route (a view to its document, a frame to its view and the program).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry of this object's map or its bases' maps that answers the message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT nCode, UINT nID) const;

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The state of one menu item, tool-bar button or status pane while its owner asks whether
// the command is enabled, checked or has another text.
class CLASSLIB_API CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);

    // Asks pTarget's route for an update handler; with none, and bDisableIfNoHndler, the item
    // is disabled when no command handler exists either. TRUE when a handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;
    HMENU m_hMenu;          // the pop-up that holds the item, or NULL
    class CWnd* m_pOther;   // the bar that holds the item, or NULL
    BOOL m_bEnableChanged;
};

// Records what update handlers say without touching any item: used to find out whether a
// command is enabled before it is executed.
class CLASSLIB_API CTestCmdUI : public CCmdUI {
public:
    CTestCmdUI();
    void Enable(BOOL bOn) override;
    void SetCheck(int nCheck) override;
    void SetRadio(BOOL bOn) override;
    void SetText(LPCSTR lpszText) override;

    BOOL m_bEnabled;
    int m_nCheck;
};

// Shows the wait cursor for its lifetime.
class CLASSLIB_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};

// ---------------------------------------------------------------------------------------
// Map declaration and definition.

#define DECLARE_MESSAGE_MAP()                                      \
protected:                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// ThisClass may go unused: a map without entries names no handler of its class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const              \
    {                                                              \
        return GetThisMessageMap();                                \
    }                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                \
    {                                                              \
        using ThisClass [[maybe_unused]] = theClass;               \
        typedef baseClass TheBaseClass;                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                          \
            { 0, 0, 0, 0, nullptr, nullptr }                       \
        };                                                         \
        static const AFX_MSGMAP map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map;                                               \
    }

// ---------------------------------------------------------------------------------------
// Thunks: each unpacks one handler signature. The handler's class comes from its pointer type.

namespace afxmap {

template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};

template <auto PMF>
inline typename MemberOf<decltype(PMF)>::type* Target(CCmdTarget* t)
{
    return static_cast<typename MemberOf<decltype(PMF)>::type*>(t);
}

template <auto PMF>
LRESULT Call_v(CCmdTarget* t, const AFX_MSGCALL&)
{
    (Target<PMF>(t)->*PMF)();
    return 0;
}
template <auto PMF>
LRESULT Call_vID(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(c.nID);
    return 0;
}
template <auto PMF>
LRESULT Call_bID(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(c.nID);
}
template <auto PMF>
LRESULT Call_vUI(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<CCmdUI*>(c.pExtra));
    return 0;
}
template <auto PMF>
LRESULT Call_vNotify(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(static_cast<NMHDR*>(c.pExtra), c.pResult);
    return 0;
}
template <auto PMF>
LRESULT Call_vIDNotify(CCmdTarget* t, const AFX_MSGCALL& c)
{
    (Target<PMF>(t)->*PMF)(c.nID, static_cast<NMHDR*>(c.pExtra), c.pResult);
    return 0;
}
template <auto PMF>
LRESULT Call_lwl(CCmdTarget* t, const AFX_MSGCALL& c)
{
    return (Target<PMF>(t)->*PMF)(c.wParam, c.lParam);
}

} // namespace afxmap

#define AFX_ENTRY(msg, code, id, last, thunk) { (UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(last), nullptr, thunk },

#define ON_COMMAND(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, &afxmap::Call_v<&ThisClass::memberFxn>)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, &afxmap::Call_vID<&ThisClass::memberFxn>)
// The handler takes the command id and answers whether it handled it.
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, &afxmap::Call_bID<&ThisClass::memberFxn>)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, &afxmap::Call_vUI<&ThisClass::memberFxn>)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, &afxmap::Call_vUI<&ThisClass::memberFxn>)
#define ON_CONTROL(code, id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, code, id, id, &afxmap::Call_v<&ThisClass::memberFxn>)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, code, id, idLast, &afxmap::Call_vID<&ThisClass::memberFxn>)
#define ON_NOTIFY(code, id, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, code, id, id, &afxmap::Call_vNotify<&ThisClass::memberFxn>)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY(WM_NOTIFY, code, id, idLast, &afxmap::Call_vIDNotify<&ThisClass::memberFxn>)
// Reflected back to the control that sent it: the control's own map answers.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, &afxmap::Call_vNotify<&ThisClass::memberFxn>)
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, &afxmap::Call_v<&ThisClass::memberFxn>)
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, &afxmap::Call_lwl<&ThisClass::memberFxn>)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, &(nMessageVariable), &afxmap::Call_lwl<&ThisClass::memberFxn> },

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
