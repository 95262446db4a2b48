// The main window's relay: what it answers for each message with and without a document
// window, what reaches the design view, and tools handed over when no window can take them.
#include "CommandDocument.h"
#include "ShellHost.h"
#include "ShellMessages.h"

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>
#include <panelkit/Operator.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

namespace statusbar {

// The status bar's seven panes as the control lays them out and shows them.
struct Pane {
    CRect rect;
    std::string text;
};

std::vector<Pane> Panes(ShellHost& host)
{
    CWnd* pBar = host.Frame().GetDlgItem(AFX_IDW_STATUS_BAR);
    std::vector<Pane> panes;
    if (pBar == nullptr)
        return panes;
    const int count = static_cast<int>(pBar->SendMessage(SB_GETPARTS, 0, 0));
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pBar->SendMessage(SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&pane.rect));
        char text[128] = {};
        pBar->SendMessage(SB_GETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        pane.text = text;
        panes.push_back(pane);
    }
    return panes;
}

// The width of the text in the font the bar draws with.
int TextWidth(ShellHost& host, const std::string& text)
{
    CWnd* pBar = host.Frame().GetDlgItem(AFX_IDW_STATUS_BAR);
    CClientDC dc(pBar);
    HFONT hFont = reinterpret_cast<HFONT>(pBar->SendMessage(WM_GETFONT));
    HGDIOBJ old = SelectObject(dc.m_hDC, hFont != nullptr ? hFont : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent = {};
    GetTextExtentPoint32A(dc.m_hDC, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc.m_hDC, old);
    return extent.cx;
}

std::string Format(const char* pszFormat, double a, double b)
{
    char text[128] = {};
    std::snprintf(text, sizeof(text), pszFormat, a, b);
    return text;
}

// The control draws a pane's text inside its sunken edge and three pixels in.
const int TEXT_MARGIN = 5;

// Every pane lies inside the bar, after the one before it; panes 1 to 3 are at least as wide as
// the layout asks and as their texts at the widest figures need, the lock indicators as wide as
// their names, and the message pane takes what is left.
void ExpectWholePanes(ShellHost& host)
{
    const std::vector<Pane> panes = Panes(host);
    ASSERT_EQ(panes.size(), 7u);
    CRect bar;
    host.Frame().GetDlgItem(AFX_IDW_STATUS_BAR)->GetClientRect(&bar);
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_GE(panes[i].rect.left, i == 0 ? 0 : panes[i - 1].rect.right) << "pane " << i;
        EXPECT_LE(panes[i].rect.right, bar.right) << "pane " << i;
        EXPECT_GT(panes[i].rect.Width(), TEXT_MARGIN) << "pane " << i;
    }
    const int least[] = {100, 120, 180};
    const std::string widest[] = {Format("X=%.2f,Y=%.2f", -8888.88, -8888.88),
                                  Format("宽=%.2f,高=%.2f", -8888.88, -8888.88),
                                  Format("字宽:%.2f,字高:%.2f,字符=", -8888.88, -8888.88) + "龍"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(panes[i + 1].rect.Width(), least[i]) << "pane " << i + 1;
        EXPECT_GE(panes[i + 1].rect.Width(), TextWidth(host, widest[i]) + TEXT_MARGIN) << widest[i];
    }
    const UINT locks[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.LoadString(locks[i]);
        EXPECT_GE(panes[i + 4].rect.Width(), TextWidth(host, LPCSTR(name)) + TEXT_MARGIN) << LPCSTR(name);
    }
    EXPECT_GT(panes[0].rect.Width(), 200) << "the message pane takes what the others leave";
}

// Each pane's text fits inside it.
void ExpectTextsWhole(ShellHost& host)
{
    for (const Pane& pane : Panes(host))
        EXPECT_LE(TextWidth(host, pane.text) + TEXT_MARGIN, pane.rect.Width()) << pane.text;
}

} // namespace statusbar

// At 1024 pixels across, the narrowest the layout is made for, a 3 m banner is drawn, selected
// and stretched by its corner handle, and traditional characters are typed: the pointer, the
// shape's size and the character's size with the character show whole, each in its own pane.
TEST(MainFrameRelay, TheStatusBarShowsPointerSizeAndCharacterWholeInTheirPanes)
{
    ShellHost host;
    host.Frame().ShowWindow(SW_RESTORE);
    host.Frame().MoveWindow(0, 0, 1024, 768);
    host.Pump();
    statusbar::ExpectWholePanes(host);

    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    CVexlor6View* pView = host.View();
    pView->SetNewScale(0.25 * pView->GetDrawOutput()->DPtoLP(1));
    CDPoint origin(0.0, 0.0);
    pView->SetNewClientOrg(origin);
    pView->OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const int banner = host.AddRectangle(CDPoint(100, 100), CDPoint(3100, 1100));
    host.Select({banner});
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(3100, 1100), MK_LBUTTON);
    host.SendMouse(WM_MOUSEMOVE, CDPoint(3300, 1300), MK_LBUTTON);
    host.Pump();
    std::vector<statusbar::Pane> panes = statusbar::Panes(host);
    ASSERT_EQ(panes.size(), 7u);
    CDPoint pointer(3300, 1300);
    host.View()->PPtoUP(pointer);
    EXPECT_EQ(panes[1].text, statusbar::Format("X=%.2f,Y=%.2f", pointer.x, pointer.y));
    EXPECT_EQ(panes[2].text.rfind("宽=3", 0), 0u) << panes[2].text;
    statusbar::ExpectTextsWhole(host);
    host.SendMouse(WM_LBUTTONUP, CDPoint(3300, 1300));
    host.Pump();
    const CDRect stretched = host.Pool().GetEleRectOut(banner);
    EXPECT_EQ(statusbar::Panes(host)[2].text, statusbar::Format("宽=%.2f,高=%.2f", stretched.Width(), stretched.Height()));

    host.Frame().SendMessage(WM_COMMAND, ID_MODE_TEXT);
    host.SendMouse(WM_LBUTTONDOWN, CDPoint(400, 2000), MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, CDPoint(400, 2000));
    for (const char* pszCharacter : {"龍", "鳳", "關"}) {
        for (const char* p = pszCharacter; *p; ++p)
            host.View()->SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
        host.Pump();
        const std::string shown = statusbar::Panes(host)[3].text;
        EXPECT_EQ(shown.substr(shown.size() - 2), pszCharacter) << shown;
        statusbar::ExpectTextsWhole(host);
    }
    statusbar::ExpectWholePanes(host);
}

namespace statusbar {

// What the size pane is to show: the selection's size, or nothing when nothing is selected.
std::string SelectionSize(CItemPool& pool)
{
    if (pool.GetSelEleNumbers() == 0)
        return std::string();
    const CDRect all = pool.GetAllSlctRectOut();
    return Format("宽=%.2f,高=%.2f", all.Width(), all.Height());
}

} // namespace statusbar

// Commands and keys that take the selection away or change it are followed in the size pane once
// the program is idle again: a cut, a paste, a text made graphs, elements combined into one graph
// and the undo of that leave nothing selected here, and a turn by the space bar a selection of
// another shape.
TEST(MainFrameRelay, TheSizePaneFollowsTheSelectionThroughCommandsAndUndo)
{
    using commanddocument::Click;
    commanddocument::CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(40, 10, 50, 20);
    const int text = doc.AddText(20, 60, "AB");
    const int c = doc.AddRect(60, 60, 100, 70);
    const int d = doc.AddRect(110, 10, 150, 20);
    struct Step {
        const char* pszName;
        std::vector<int> selection; // shown first, as a click shows it; none keeps what is selected
        std::function<void()> command;
    };
    const Step steps[] = {
        {"cut", {a}, [&] { doc.Run(ID_EDIT_CUT); }},
        {"paste", {}, [&] { doc.RunWithDialog(ID_EDIT_PASTE, {Click(IDOK)}); }},
        {"text to graphs", {text}, [&] { doc.RunWithDialog(ID_TEXT_TOGRAPH, {Click(IDOK)}); }},
        {"combine into a graph", {b, c}, [&] { doc.Run(ID_ARRANGE_COMBINE); }},
        {"undo of the combining", {}, [&] { doc.Run(ID_EDIT_UNDO); }},
        {"a turn by the space bar", {d}, [&] { doc.host.View()->SendMessage(WM_CHAR, ' ', 1); }},
    };
    for (const Step& step : steps) {
        if (!step.selection.empty()) {
            doc.Pool().ClearSelElements();
            for (int nID : step.selection)
                doc.Pool().AppendNewSelEleID(nID);
            doc.host.View()->ResetParas(doc.host.Doc());
        }
        const std::string before = statusbar::Panes(doc.host)[2].text;
        step.command();
        doc.host.Pump();
        AfxGetApp()->OnIdle(0);
        EXPECT_EQ(statusbar::Panes(doc.host)[2].text, statusbar::SelectionSize(doc.Pool()))
            << step.pszName << ", showing " << before << " before";
    }
}
