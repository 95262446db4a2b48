// The progress window: reports outside the bars or the percents change nothing, Cancel turns
// every later answer to 0, each report lets one waiting message through, and the bars show
// their percent.
#include <panelkit/DlgProgress.h>

#include "PanelkitRes.h"

#include <testkit/MessageWindow.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <vector>

namespace progressdialogtest {

// Sent rather than posted, so the dialog's answer comes back as the result: 1 to go on, 0 once
// Cancel was pressed.
LRESULT Report(CDlgProgress& dialog, WPARAM nBar, LPARAM nPercent)
{
    return SendMessageA(dialog.m_hWnd, WM_PROGRESS_REPORT, nBar, nPercent);
}

// Counts the posted messages it is given.
class PostedCounter : public testkit::MessageWindow {
public:
    int m_nPosted = 0;

protected:
    LRESULT Answer(UINT msg, WPARAM, LPARAM, bool& bHandled) override
    {
        if (msg != WM_APP)
            return 0;
        bHandled = true;
        ++m_nPosted;
        return 0;
    }
};

int BarPixels(CDlgProgress& dialog, int nBar, DWORD colour)
{
    // Bar n is found by adding n to the first bar's id, so the three ids must stay consecutive.
    HWND hBar = GetDlgItem(dialog.m_hWnd, IDC_PROGRESS_BAR0 + nBar);
    // Paints any pending update at once, so that the count does not see the bar as it was before
    // the last report.
    UpdateWindow(hBar);
    return testkit::ClientPixels(hBar).Count(colour);
}

TEST(ProgressDialog, AnswersOneUntilCancelAndKeepsEachBarsPercent)
{
    CDlgProgress dialog;
    ASSERT_NE(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog.m_hWnd));
    // Not shown yet, a report must not wait for a paint that never comes.
    EXPECT_EQ(Report(dialog, 1, 20), 1);
    dialog.CenterWindow();
    dialog.ShowWindow(SW_SHOW);

    // Each entry breaks one bound: bars 3 and -1 (the largest WPARAM) lie outside 0 to 2, percents
    // 101 and -1 outside 0 to 100.
    const struct {
        WPARAM nBar;
        LPARAM nPercent;
    } ignored[] = {{3, 50}, {static_cast<WPARAM>(-1), 50}, {0, 101}, {2, -1}};
    for (const auto& report : ignored)
        EXPECT_EQ(Report(dialog, report.nBar, report.nPercent), 1);
    EXPECT_EQ(std::vector<int>(dialog.m_nPercent, dialog.m_nPercent + 3), (std::vector<int>{0, 20, 0}));

    PostedCounter counter;
    // Nothing in the test fetches posted messages, so this one waits in the queue until a report
    // lets it through.
    PostMessageA(counter.Wnd()->m_hWnd, WM_APP, 0, 0);
    EXPECT_EQ(Report(dialog, 2, 40), 1);
    EXPECT_EQ(counter.m_nPosted, 1) << "a report lets a waiting message through";

    SendMessageA(GetDlgItem(dialog.m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd)) << "Cancel keeps the window";
    EXPECT_EQ(Report(dialog, 0, 30), 0);
    // Bar 7 would be ignored with a 1 before Cancel; afterwards the answer is 0 whatever the bar.
    // The 30 for bar 0 is still stored.
    EXPECT_EQ(Report(dialog, 7, 30), 0);
    EXPECT_EQ(std::vector<int>(dialog.m_nPercent, dialog.m_nPercent + 3), (std::vector<int>{30, 20, 40}));
    dialog.DestroyWindow();
}

TEST(ProgressDialog, ABarIsFilledInItsColourAsFarAsItsPercent)
{
    CDlgProgress dialog;
    dialog.ShowWindow(SW_SHOW);
    RECT rect;
    GetClientRect(GetDlgItem(dialog.m_hWnd, IDC_PROGRESS_BAR0), &rect);
    // Leaves out one pixel on each side: a client area of 102 by 12 counts as 100 * 10 = 1000.
    const int nInside = (rect.right - 2) * (rect.bottom - 2);

    Report(dialog, 0, 0);
    EXPECT_EQ(BarPixels(dialog, 0, 0xFF0000), 0);
    EXPECT_GT(BarPixels(dialog, 0, 0xFFFFFF), nInside / 2) << "an empty white bar";
    Report(dialog, 0, 100);
    EXPECT_GT(BarPixels(dialog, 0, 0xFF0000), nInside * 9 / 10);
    Report(dialog, 2, 50);
    const int nHalf = BarPixels(dialog, 2, 0x0000FF);
    EXPECT_GT(nHalf, nInside * 4 / 10);
    EXPECT_LT(nHalf, nInside * 6 / 10);
    EXPECT_EQ(BarPixels(dialog, 1, 0x00FF00), 0);
    dialog.DestroyWindow();
}

} // namespace progressdialogtest
