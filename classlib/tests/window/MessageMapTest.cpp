/*
 * Sends messages to probe windows and checks that message maps pick the right handler, pass
 * decoded arguments and return its result. CProbeWnd logs most of its handlers as strings in
 * calls, and the other probes derive from it to override an entry or add timers and control
 * colours. The remaining tests cover the mapping between handles and objects, and timers,
 * properties, the caret and posted messages. Each test creates its own windows, so the logs start
 * empty.
 */
#include <classlib/Controls.h>
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>

#include <string>
#include <vector>

namespace {

const UINT WM_JOB = WM_USER + 0x16;
const UINT ID_FIRST = 0x9001;
// Both ends belong to the range, so it holds the five ids 0x9010 to 0x9014.
const UINT ID_RANGE_FIRST = 0x9010;
const UINT ID_RANGE_LAST = 0x9014;
const UINT ID_NO_HANDLER = 0x9020;
const UINT ID_DISABLED = 0x9021;
const UINT ID_BUTTON = 0x9030;
const UINT ID_OWNERDRAW = 0x9031;
// The system assigns this number at run time, so it is no compile-time constant and needs its own
// kind of map entry.
const UINT g_registered = RegisterWindowMessageA("Classlib.Test.Registered");

// Records what its handlers saw, in order.
class CProbeWnd : public CWnd {
public:
    std::vector<std::string> calls;
    CPoint lastPoint;
    UINT lastFlags = 0;
    UINT lastRangeId = 0;

    // Makes a top-level window that is not shown, as WS_VISIBLE is absent. The title "probe" is
    // what OnCreate logs.
    BOOL CreateProbe()
    {
        return CreateEx(0, nullptr, "probe", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr);
    }

    int OnCreate(LPCREATESTRUCTA lpcs)
    {
        calls.push_back(std::string("create:") + lpcs->lpszName);
        return 0;
    }
    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        calls.push_back("lbuttondown");
        lastFlags = nFlags;
        lastPoint = point;
    }
    void OnSize(UINT, int cx, int cy) { calls.push_back("size:" + std::to_string(cx) + "x" + std::to_string(cy)); }
    // The sum of both arguments shows that each arrived and that the result gets back to the
    // sender.
    LRESULT OnJob(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam)); }
    LRESULT OnRegistered(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 3); }
    void OnFirst() { calls.push_back("first"); }
    void OnRange(UINT nID)
    {
        calls.push_back("range");
        lastRangeId = nID;
    }
    void OnDisabled() { calls.push_back("disabled ran"); }
    // Switching the item off here also keeps OnDisabled from running when the command is sent.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnButton() { calls.push_back("button"); }
    // The value put into pResult becomes the result of the WM_NOTIFY message, which the test reads
    // as 7.
    void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
    {
        calls.push_back("deltapos:" + std::to_string(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta));
        *pResult = 7;
    }
    void OnDestroy()
    {
        calls.push_back("destroy");
        // Passes the message on after logging it, so that the normal handling of WM_DESTROY still
        // takes place.
        Default();
    }
    // Only logs and does not delete the object, because the probes are mostly local variables; the
    // one made with new is deleted by its test.
    void PostNcDestroy() override { calls.push_back("postncdestroy"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_JOB, OnJob)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_COMMAND(ID_FIRST, OnFirst)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_BN_CLICKED(ID_BUTTON, OnButton)
    ON_NOTIFY(UDN_DELTAPOS, ID_BUTTON, OnDeltaPos)
END_MESSAGE_MAP()

// A derived class's entry wins over its base's for the same message; the rest is inherited.
class CDerivedProbe : public CProbeWnd {
public:
    void OnLButtonDown(UINT, CPoint) { calls.push_back("derived lbuttondown"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class COwnerDrawButton : public CButton {
public:
    int drawn = 0;
    UINT lastAction = 0;
    // Called when the parent hands its WM_DRAWITEM back to the control that the message is about.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++drawn;
        lastAction = lpDrawItemStruct->itemAction;
    }
};

class CTimerWnd : public CProbeWnd {
public:
    int ticks = 0;
    void OnTimer(UINT_PTR nIDEvent)
    {
        // The id is tested first, so other timers are not counted. The second tick stops the
        // timer, which keeps ticks at 2.
        if (nIDEvent == 7 && ++ticks == 2)
            KillTimer(7);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CProbeWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Paints its children's text green on its own brush and records the kinds it was asked for.
class CColorProbe : public CProbeWnd {
public:
    CBrush brush{RGB(1, 2, 3)};
    std::vector<UINT> kinds;
    HWND lastControl = nullptr;

    // The returned brush handle becomes the answer to the colour message. The brush is a member
    // because it must stay valid while the control paints with it.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        kinds.push_back(nCtlColor);
        lastControl = pWnd ? pWnd->m_hWnd : nullptr;
        pDC->SetTextColor(RGB(0, 128, 0));
        return static_cast<HBRUSH>(brush.m_hObject);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorProbe, CProbeWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    for (const std::string& c : calls) {
        if (c == call)
            return true;
    }
    return false;
}

} // namespace

TEST(MessageMap, DispatchesWindowMessagesWithTheirArguments)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    ASSERT_FALSE(wnd.calls.empty());
    // Creation is logged before any size, since WM_CREATE comes ahead of the first WM_SIZE.
    EXPECT_EQ(wnd.calls.front(), "create:probe");

    // The low word holds -5 as 0xFFFB and has to be sign-extended; read as unsigned it would
    // become 65531.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(-5, 17));
    EXPECT_EQ(wnd.lastFlags, static_cast<UINT>(MK_SHIFT));
    EXPECT_EQ(wnd.lastPoint, CPoint(-5, 17));

    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 45));
    // Looks through the whole log, because creating the window may have logged other sizes.
    EXPECT_TRUE(Contains(wnd.calls, "size:120x45"));
    EXPECT_EQ(wnd.SendMessage(WM_JOB, 40, 2), 42);
    EXPECT_EQ(wnd.SendMessage(g_registered, 5, 0), 15);
    // A message without an entry reaches the window's default procedure.
    wnd.SetWindowText("renamed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "renamed");
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // This comes after "destroy", being the last thing a window object hears about its window.
    EXPECT_EQ(wnd.calls.back(), "postncdestroy");
}

TEST(MessageMap, DerivedEntryOverridesBaseAndInheritsTheRest)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    wnd.SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(Contains(wnd.calls, "derived lbuttondown"));
    EXPECT_FALSE(Contains(wnd.calls, "lbuttondown"));
    // The derived map has no entry for WM_JOB, so the search goes on into the base class's map.
    EXPECT_EQ(wnd.SendMessage(WM_JOB, 1, 1), 2);
    wnd.DestroyWindow();
}

TEST(MessageMap, CommandsRangesAndControlNotifications)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    wnd.SendMessage(WM_COMMAND, ID_FIRST);
    // Checks the first id, one in the middle and the last, as errors are likeliest at the ends.
    for (UINT id : { ID_RANGE_FIRST, ID_RANGE_FIRST + 2, ID_RANGE_LAST }) {
        wnd.SendMessage(WM_COMMAND, id);
        EXPECT_EQ(wnd.lastRangeId, id);
    }
    // Cleared first, so that a value still 0 proves 0x9015, one past the end, did not reach
    // OnRange.
    wnd.lastRangeId = 0;
    wnd.SendMessage(WM_COMMAND, ID_RANGE_LAST + 1);
    EXPECT_EQ(wnd.lastRangeId, 0u);
    EXPECT_TRUE(Contains(wnd.calls, "first"));

    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), &wnd, ID_BUTTON));
    button.SendMessage(BM_CLICK);
    EXPECT_TRUE(Contains(wnd.calls, "button"));

    // Filled in by hand; there is no up-down control. The map entry matches on the code and the
    // id, so a button can stand as the sender.
    NMUPDOWN updown = {};
    updown.hdr.hwndFrom = button.m_hWnd;
    updown.hdr.idFrom = ID_BUTTON;
    updown.hdr.code = UDN_DELTAPOS;
    updown.iDelta = -3;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, ID_BUTTON, reinterpret_cast<LPARAM>(&updown)), 7);
    EXPECT_TRUE(Contains(wnd.calls, "deltapos:-3"));
    wnd.DestroyWindow();
}

TEST(MessageMap, DisabledCommandIsNotExecuted)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    // OnDisabled has a map entry, yet the update handler is asked first and its refusal stops the
    // command.
    wnd.SendMessage(WM_COMMAND, ID_DISABLED);
    EXPECT_FALSE(Contains(wnd.calls, "disabled ran"));

    // With no update handler, an item without a command handler is disabled, one with a
    // handler is left enabled.
    struct Case {
        UINT id;
        BOOL enabled;
    } cases[] = { { ID_FIRST, TRUE }, { ID_NO_HANDLER, FALSE }, { ID_DISABLED, FALSE } };
    for (const Case& c : cases) {
        // A new object for each case, so the state of one item cannot carry over to the next.
        CTestCmdUI state;
        state.m_nID = c.id;
        // TRUE asks for an item without a command handler to be disabled.
        state.DoUpdate(&wnd, TRUE);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << std::hex << c.id;
    }
    wnd.DestroyWindow();
}

TEST(MessageMap, OwnerDrawnButtonDrawsItselfThroughItsParent)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 80, 30), &wnd, ID_OWNERDRAW));
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = ID_OWNERDRAW;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = button.m_hWnd;
    wnd.SendMessage(WM_DRAWITEM, ID_OWNERDRAW, reinterpret_cast<LPARAM>(&item));
    // At least one, because the button may also have been drawn by ordinary painting.
    EXPECT_GE(button.drawn, 1);
    EXPECT_EQ(button.lastAction, static_cast<UINT>(ODA_DRAWENTIRE));
    wnd.DestroyWindow();
}

TEST(HandleMap, PermanentAndTemporaryObjects)
{
    auto* wnd = new CProbeWnd;
    ASSERT_TRUE(wnd->CreateProbe());
    // Kept separately, since the object that holds it is deleted before the last checks.
    HWND hWnd = wnd->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), wnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), wnd);

    // Created directly through the system, so no permanent object is attached to it.
    HWND foreign = CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(CWnd::FromHandle(foreign), temp);
    // After this call temp must not be used any more. The window itself is not affected and is
    // destroyed separately.
    CWnd::DeleteTempMap();
    DestroyWindow(foreign);

    // Deleting the object destroys its window, and the handle no longer maps to it.
    delete wnd;
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(Window, TimerPropertiesAndCaret)
{
    CTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    ASSERT_EQ(wnd.SetTimer(7, 10), 7u);
    DWORD start = GetTickCount();
    MSG msg;
    // The unsigned difference stays right even if the tick count wraps. After three seconds the
    // loop gives up and the check of ticks fails instead of hanging.
    while (wnd.ticks < 2 && GetTickCount() - start < 3000) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        else
            Sleep(5);
    }
    EXPECT_EQ(wnd.ticks, 2);

    EXPECT_TRUE(wnd.SetProp("Classlib.Test", reinterpret_cast<HANDLE>(0x1234)));
    EXPECT_EQ(wnd.GetProp("Classlib.Test"), reinterpret_cast<HANDLE>(0x1234));
    EXPECT_EQ(wnd.RemoveProp("Classlib.Test"), reinterpret_cast<HANDLE>(0x1234));
    EXPECT_EQ(wnd.GetProp("Classlib.Test"), nullptr);

    // Setting a caret position has an effect only while a caret exists, so one is created first.
    wnd.CreateSolidCaret(2, 16);
    CWnd::SetCaretPos(CPoint(11, 23));
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(11, 23));
    DestroyCaret();
    wnd.DestroyWindow();
}

TEST(Window, PostedAndSentMessagesBetweenWindowsOfOneProgram)
{
    CProbeWnd sender;
    CProbeWnd receiver;
    ASSERT_TRUE(sender.CreateProbe());
    ASSERT_TRUE(receiver.CreateProbe());
    // The range takes in WM_JOB and the posted message but leaves out ordinary window messages, so
    // exactly two entries are expected.
    testkit::MessageLog log(receiver.m_hWnd, WM_USER, WM_USER + 0x100);
    EXPECT_TRUE(receiver.PostMessage(WM_USER + 0x49, 3, 0));
    // Both windows belong to one thread, so sending calls the window procedure directly and does
    // not touch the queue.
    EXPECT_EQ(receiver.SendMessage(WM_JOB, 1, 2), 3);
    // The posted message arrives only when the queue is pumped, after the sent one.
    MSG msg;
    while (PeekMessageA(&msg, receiver.m_hWnd, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message, WM_JOB);
    EXPECT_EQ(log.Messages()[1].message, static_cast<UINT>(WM_USER + 0x49));
    EXPECT_EQ(log.Messages()[1].wParam, 3u);
    receiver.DestroyWindow();
    sender.DestroyWindow();
}

TEST(MessageMap, ControlColoursReachOneHandlerWithTheirKind)
{
    CColorProbe wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 80, 30), &wnd, ID_BUTTON));
    HDC dc = CreateCompatibleDC(nullptr);
    const UINT messages[] = {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN};
    for (UINT message : messages) {
        // Back to black before each message, so the green found afterwards must come from this
        // pass.
        SetTextColor(dc, RGB(0, 0, 0));
        // The same button is named in all four messages, so the kind must come from the message
        // and not from the control.
        LRESULT answer = wnd.SendMessage(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button.m_hWnd));
        EXPECT_EQ(answer, reinterpret_cast<LRESULT>(wnd.brush.m_hObject));
        EXPECT_EQ(GetTextColor(dc), RGB(0, 128, 0));
        EXPECT_EQ(wnd.lastControl, button.m_hWnd);
    }
    // Comparing the whole list also shows that no other colour request reached the handler.
    EXPECT_EQ(wnd.kinds, (std::vector<UINT>{CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_STATIC, CTLCOLOR_BTN}));
    DeleteDC(dc);
    wnd.DestroyWindow();
}
