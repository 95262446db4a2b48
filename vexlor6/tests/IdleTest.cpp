// What wakes a program nobody uses: after the user's input the deferred refresh reaches the main
// window once, when the pause the idle threshold stands for has passed, and the program's own
// timers wake nothing more; the view's scrolling timer runs only while a drag is outside it.
#include "ShellHost.h"
#include "Vexlor6App.h"

#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

using shellhost::ShellHost;

namespace {

const int kMoves = 6;
const UINT kMoveEveryMs = 20;
// How long the program is left alone after the last move.
const DWORD kQuietMs = 1000;

// A hand moving the mouse over the view, one step a tick, then leaving the program alone for a
// while before it ends the message loop.
struct MouseHand {
    HWND hView;
    std::vector<DWORD> moves;
};

thread_local MouseHand* t_hand = nullptr;

void CALLBACK EndLoop(HWND, UINT, UINT_PTR nID, DWORD)
{
    KillTimer(nullptr, nID);
    PostQuitMessage(0);
}

void CALLBACK MoveMouse(HWND, UINT, UINT_PTR nID, DWORD)
{
    MouseHand& hand = *t_hand;
    const int nMove = static_cast<int>(hand.moves.size());
    if (nMove == kMoves) {
        KillTimer(nullptr, nID);
        SetTimer(nullptr, 0, kQuietMs, EndLoop);
        return;
    }
    // A move counts as input where the cursor moved: the message carries where it is.
    POINT at = {100 + 7 * nMove, 100};
    const LPARAM lParam = MAKELPARAM(at.x, at.y);
    ClientToScreen(hand.hView, &at);
    SetCursorPos(at.x, at.y);
    PostMessageA(hand.hView, WM_MOUSEMOVE, 0, lParam);
    hand.moves.push_back(GetTickCount());
}

std::vector<DWORD> ScrollTicks(const testkit::MessageLog& log)
{
    std::vector<DWORD> ticks;
    for (const testkit::RecordedMessage& message : log.Messages()) {
        if (message.message == WM_TIMER && message.wParam == VIEW_TIMER_SCROLL)
            ticks.push_back(message.time);
    }
    return ticks;
}

} // namespace

namespace {

// The time from the latest move before the refresh to the refresh.
DWORD PauseBefore(const std::vector<DWORD>& moves, DWORD refresh)
{
    DWORD latest = 0;
    for (DWORD move : moves) {
        if (move <= refresh)
            latest = move;
    }
    return refresh - latest;
}

} // namespace

TEST(Idle, TheDeferredRefreshComesOnceAfterTheUserStops)
{
    struct Case {
        const char* pszThreshold;
        DWORD nPauseMs;
    };
    const Case cases[] = {{"1000", 50}, {"4000", 200}, {"0", 0}};
    ShellHost host;
    for (const Case& c : cases) {
        shellhost::WriteSetting("OPTION", "IDLETIME", c.pszThreshold);
        CVexlor6App app;
        app.m_pMainWnd = &host.Frame();
        CVexlor6View* pView = host.View();
        // The view's own timers tick meanwhile, the backup minute shortened.
        pView->SetTimer(VIEW_TIMER_BACKUP, 100, nullptr);
        testkit::MessageLog refreshes(host.Frame().m_hWnd, VM_REFRESH, VM_REFRESH);
        MouseHand hand = {pView->m_hWnd, {}};
        t_hand = &hand;
        SetTimer(nullptr, 0, kMoveEveryMs, MoveMouse);
        app.Run();
        app.m_pMainWnd = nullptr;
        t_hand = nullptr;

        ASSERT_EQ(hand.moves.size(), static_cast<size_t>(kMoves));
        int nAfterLast = 0;
        for (const testkit::RecordedMessage& refresh : refreshes.Messages()) {
            EXPECT_GE(PauseBefore(hand.moves, refresh.time), c.nPauseMs) << "threshold " << c.pszThreshold;
            nAfterLast += refresh.time >= hand.moves.back() ? 1 : 0;
        }
        EXPECT_EQ(nAfterLast, 1) << "threshold " << c.pszThreshold;
    }
    shellhost::WriteSetting("OPTION", "IDLETIME", nullptr);
}

// Dragging a selection frame out past the window's right edge scrolls the view 12 pixels each
// half second while the button stays down; before and after the drag no timer wakes the view.
TEST(Idle, TheViewScrollsOnATimerOnlyWhileADragIsOutside)
{
    ShellHost host;
    host.Frame().MoveWindow(0, 0, 900, 700);
    host.Pump();
    CVexlor6View* pView = host.View();
    testkit::MessageLog timers(pView->m_hWnd, WM_TIMER, WM_TIMER);
    host.PumpFor(700);
    EXPECT_TRUE(ScrollTicks(timers).empty());

    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    CRect client;
    pView->GetClientRect(&client);
    const CPoint inside(client.Width() / 2, client.Height() / 2);
    CPoint outside(client.right + 30, inside.y);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    ASSERT_EQ(GetCapture(), pView->m_hWnd);
    CPoint screen = outside;
    pView->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    const CPoint before = host.ClientOf(CDPoint(100, 100));
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    host.PumpFor(1150);
    const size_t nTicks = ScrollTicks(timers).size();
    EXPECT_GE(nTicks, 2u);
    EXPECT_LE(host.ClientOf(CDPoint(100, 100)).x, before.x - 12);

    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(outside.x, outside.y));
    host.PumpFor(700);
    EXPECT_EQ(ScrollTicks(timers).size(), nTicks);
}
