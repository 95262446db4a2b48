// The main window's relay: what it answers for each message with and without a document
// window, what reaches the design view, and tools handed over when no window can take them.
#include "ShellHost.h"
#include "ShellMessages.h"

#include <panelkit/Operator.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <commctrl.h>

using shellhost::ShellHost;

namespace {

struct RelayCase {
    UINT message;
    LRESULT withDocument;
    LRESULT withoutDocument;
    bool reachesView;
};

// 0x40B has no view handler of this program yet (the view answers 0); 0x450 closes the
// text kind's font file and answers 1.
const RelayCase RELAYED[] = {
    {MM_SETTEXTSIZE, 1, 1, true},       {MM_SETTEXTFORMAT, 1, 1, true}, {MM_GRAPHACTION, 0, 0, true},
    {MM_SETFONTS, 1, 1, true},          {VM_TRANSFORM, 1, 1, true},     {VM_REFRESH, 1, 1, true},
    {VM_NEWTEXT, 1, 1, true},        {MM_SETALIGNBITS, 1, 1, true},     {MM_ARRANGE, 1, 1, true},
    {VM_ABSSIZE, 1, 1, true},        {MM_CLOSEFONTFILE, 1, 0, true},
};

class CountedTool : public COperator {
public:
    explicit CountedTool(int* pDeleted) : COperator(nullptr, nullptr, ID_TOOL_RECT), m_pDeleted(pDeleted) {}
    ~CountedTool() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

} // namespace

TEST(MainFrameRelay, DocumentMessagesReachTheActiveViewAndAnswerAsTheTableSays)
{
    ShellHost host;
    testkit::MessageLog log(host.View()->m_hWnd, WM_USER, WM_USER + 0xFF);
    for (const RelayCase& c : RELAYED) {
        // Null parameters: every relayed handler must take them without harm.
        EXPECT_EQ(host.Frame().SendMessage(c.message, 0, 0), c.withDocument) << std::hex << c.message;
        bool bReached = false;
        for (const testkit::RecordedMessage& m : log.Messages())
            bReached = bReached || m.message == c.message;
        EXPECT_EQ(bReached, c.reachesView) << std::hex << c.message;
    }
}

TEST(MainFrameRelay, WithoutADocumentWindowNothingIsRelayedAndToolsAreNotKept)
{
    ShellHost host(false);
    for (const RelayCase& c : RELAYED)
        EXPECT_EQ(host.Frame().SendMessage(c.message, 0, 0), c.withoutDocument) << std::hex << c.message;

    int nDeleted = 0;
    auto* pTool = new CountedTool(&nDeleted);
    EXPECT_EQ(host.Frame().SendMessage(MM_INSTALLTOOL, ID_TOOL_RECT, reinterpret_cast<LPARAM>(pTool)), 0);
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
    EXPECT_EQ(host.Frame().GetCurToolID(), 0u);
}

TEST(MainFrameRelay, AToolHandedOverWithADocumentBecomesTheCurrentToolAndGoesWithTheWindow)
{
    ShellHost host;
    int nDeleted = 0;
    auto* pTool = new CountedTool(&nDeleted);
    EXPECT_EQ(host.Frame().SendMessage(MM_INSTALLTOOL, ID_TOOL_RECT, reinterpret_cast<LPARAM>(pTool)), 1);
    EXPECT_EQ(host.Frame().GetOperator(), pTool);
    EXPECT_EQ(host.Frame().GetCurToolID(), static_cast<UINT>(ID_TOOL_RECT));
    host.CloseDocument();
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
}

TEST(MainFrameRelay, CursorPositionGoesToTheSecondStatusPane)
{
    ShellHost host;
    host.ShowAt(2, CDPoint(0.0, 0.0));
    host.SendMouse(WM_MOUSEMOVE, CDPoint(25.0, 40.0));
    CWnd* pBar = host.Frame().GetDlgItem(AFX_IDW_STATUS_BAR);
    ASSERT_NE(pBar, nullptr);
    char text[64] = {};
    pBar->SendMessage(SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    CDPoint user(25.0, 40.0);
    host.View()->PPtoUP(user);
    char expected[64] = {};
    std::snprintf(expected, sizeof(expected), "X=%.2f,Y=%.2f", user.x, user.y);
    EXPECT_STREQ(text, expected);
}
