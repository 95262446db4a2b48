// What the status bar tells a new user on a fresh installation: 就绪 from the start, before any
// menu has been opened; the names of the lock keys while the keyboard has them on, at full width
// and 1024 pixels across; and the size of what is selected: three rectangles taken with a rubber
// band together, nothing once 合并 has welded them, and the welded shape once it is clicked.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace programrun;

namespace statusroad {

const int MESSAGE_PANE = 0;
const int SIZE_PANE = 2;
const char READY[] = "就绪";

struct LockKey {
    const char* pszKey; // xdotool's name
    int nPane;
    const char* pszShown;
};

const LockKey LOCK_KEYS[] = {
    {"Caps_Lock", 4, "大写"},
    {"Num_Lock", 5, "数字"},
    {"Scroll_Lock", 6, "滚动"},
};

// Three rectangles that overlap in turn, in the view's pixels, and a rubber band round them all.
const POINT RECTANGLES[][2] = {{{150, 120}, {300, 220}}, {{250, 180}, {400, 300}}, {{350, 260}, {480, 360}}};
const POINT BAND_FROM = {100, 80};
const POINT BAND_TO = {540, 420};
// A point of the first rectangle's left side, which the welded outline keeps.
const POINT WELDED_SIDE = {150, 170};

// The lock keys the test has turned on are pressed again however it ends: their state belongs to
// the display, and would change what the next road tests type.
class LockKeys {
public:
    ~LockKeys()
    {
        for (const std::string& key : m_on)
            road::Keys(key);
    }
    bool Press(const std::string& key)
    {
        auto found = std::find(m_on.begin(), m_on.end(), key);
        if (found != m_on.end())
            m_on.erase(found);
        else
            m_on.push_back(key);
        return road::Keys(key);
    }

private:
    std::vector<std::string> m_on;
};

bool PaneReads(HWND hBar, int nPane, const std::string& text)
{
    return roadsteps::WaitUntil([&] { return roadsteps::PaneText(hBar, nPane) == text; });
}

std::string SizeText(const CDRect& rect)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "宽=%.2f,高=%.2f", rect.Width(), rect.Height());
    return text;
}

CDRect Union(const std::vector<CDRect>& rects)
{
    CDRect all = rects.front();
    for (const CDRect& rect : rects)
        all |= rect;
    return all;
}

} // namespace statusroad

TEST_F(RoadTest, TheStatusBarReadsReadyTheLockKeysAndTheSelectionsSize)
{
    using namespace statusroad;
    road::Album album(8, "The status bar");
    const std::string drawn = roadsteps::FreshFile("road-status-drawn.vx6");
    const std::string welded = roadsteps::FreshFile("road-status-welded.vx6");
    road::RoadProgram program(m_installation, "");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    HWND hBar = roadsteps::StatusBar(hMain);
    ASSERT_NE(hBar, nullptr);
    ASSERT_NE(program.WaitForWelcome(), nullptr);
    EXPECT_TRUE(PaneReads(hBar, MESSAGE_PANE, READY)) << roadsteps::PaneText(hBar, MESSAGE_PANE);
    ASSERT_TRUE(roadsteps::NewPage(program, 210, 297));
    HWND hView = ActiveView(hMain);
    ASSERT_NE(hView, nullptr);
    EXPECT_EQ(roadsteps::PaneText(hBar, MESSAGE_PANE), READY);
    album.Shot("A new page: 就绪 in the status bar before any menu has been opened");

    {
        LockKeys keys;
        for (const LockKey& lock : LOCK_KEYS) {
            EXPECT_EQ(roadsteps::PaneText(hBar, lock.nPane), "") << lock.pszKey << " is off at the start";
            ASSERT_TRUE(keys.Press(lock.pszKey));
            EXPECT_TRUE(PaneReads(hBar, lock.nPane, lock.pszShown)) << lock.pszKey;
        }
        album.Shot("Caps Lock, Num Lock and Scroll Lock on: 大写, 数字 and 滚动 at the right of the status bar");
        ShowWindow(hMain, SW_RESTORE);
        MoveWindow(hMain, 0, 0, 1024, 768, TRUE);
        for (const LockKey& lock : LOCK_KEYS)
            EXPECT_TRUE(PaneReads(hBar, lock.nPane, lock.pszShown)) << lock.pszKey << " at 1024 pixels";
        album.Shot("The same 1024 pixels across");
        // Off in the other order, Scroll Lock first: the virtual display holds no modifier for
        // it, and Wine takes it off by itself at the next other key, to match the display.
        for (auto lock = std::rbegin(LOCK_KEYS); lock != std::rend(LOCK_KEYS); ++lock) {
            ASSERT_TRUE(keys.Press(lock->pszKey));
            EXPECT_TRUE(PaneReads(hBar, lock->nPane, "")) << lock->pszKey << " off again";
        }
    }

    hView = ActiveView(hMain);
    SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
    for (const auto& corners : RECTANGLES)
        Drag(hView, corners[0], corners[1]);
    ASSERT_TRUE(roadsteps::SaveAs(program, hMain, drawn));
    const std::vector<CDRect> rects = RectsInFile(drawn);
    ASSERT_EQ(rects.size(), 3u);
    SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
    Drag(hView, BAND_FROM, BAND_TO);
    EXPECT_EQ(roadsteps::PaneText(hBar, SIZE_PANE), SizeText(Union(rects))) << "the three together";
    album.Shot("Three rectangles taken with a rubber band: the status bar shows their size together");

    SendMessageA(hMain, WM_COMMAND, ID_BOOL_UNION, 0);
    program.Settle();
    EXPECT_EQ(roadsteps::PaneText(hBar, SIZE_PANE), "") << "合并 leaves nothing selected";
    ClickAt(hView, WELDED_SIDE);
    ASSERT_TRUE(roadsteps::SaveAs(program, hMain, welded));
    const std::vector<CDRect> weld = RectsInFile(welded);
    ASSERT_EQ(weld.size(), 1u);
    EXPECT_TRUE(roadsteps::SameRect(weld[0], Union(rects), 1e-6));
    EXPECT_EQ(roadsteps::PaneText(hBar, SIZE_PANE), SizeText(weld[0])) << "the welded shape clicked";
    album.Shot("Welded by 合并 and clicked: the status bar shows the one shape's size");
    program.Close();
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
}
