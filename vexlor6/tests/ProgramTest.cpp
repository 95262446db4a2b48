// The main program as a user meets it: started as a process, driven through its windows'
// messages, its document saved, closed and opened again, and a second start handing its
// document to the first.
#include "ProgramRun.h"
#include "ShellHost.h"

#include <classlib/Archive.h>
#include <classlib/File.h>

#include <testkit/DialogDriver.h>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace programrun;
using shellhost::OutputFile;
using shellhost::ShellHost;

namespace {

// A rectangle drawn with the mouse in the active document window; that window's view.
HWND DrawRectangle(HWND hMain)
{
    HWND hView = ActiveView(hMain);
    if (hView == nullptr)
        return nullptr;
    SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
    Drag(hView, POINT{150, 120}, POINT{320, 260});
    return hView;
}

// The number of elements in the document in the file, read as the program reads it, and the
// first one's rectangle; -1 when there is no file.
int ElementsInFile(const std::string& path, CDRect* pFirst)
{
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return -1;
    const std::vector<CDRect> rects = RectsInFile(path);
    if (!rects.empty() && pFirst != nullptr)
        *pFirst = rects[0];
    return static_cast<int>(rects.size());
}

bool SameRect(const CDRect& a, const CDRect& b)
{
    return std::fabs(a.left - b.left) < 1e-3 && std::fabs(a.top - b.top) < 1e-3 && std::fabs(a.right - b.right) < 1e-3 &&
           std::fabs(a.bottom - b.bottom) < 1e-3;
}

} // namespace

TEST(Program, DrawSaveCloseAndOpenAgain)
{
    const std::string path = OutputFile("road.vx6");
    WriteEmptyDocument(path);
    {
        Program program("\"" + path + "\"");
        HWND hMain = program.WaitForMainWindow();
        ASSERT_NE(hMain, nullptr);
        ASSERT_NE(DrawRectangle(hMain), nullptr);
        SendMessageA(hMain, WM_COMMAND, ID_FILE_SAVE, 0);
        program.Close();
        // Saved: closing asks nothing and the program ends.
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }
    CDRect rect;
    ASSERT_EQ(ElementsInFile(path, &rect), 1);
    EXPECT_GT(rect.Width(), 10.0);
    EXPECT_GT(rect.Height(), 10.0);

    Program again("\"" + path + "\"");
    HWND hMain = again.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    const std::vector<std::string> titles = DocumentWindowTitles(hMain);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "road.vx6");
    again.Close();
    EXPECT_EQ(again.WaitForExit(START_LIMIT_MS), 0u);
}

TEST(Program, ASecondStartHandsItsDocumentToTheFirst)
{
    const std::string path = OutputFile("handed.vx6");
    WriteEmptyDocument(path);
    Program first("");
    HWND hMain = first.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    ASSERT_TRUE(first.AcceptWelcome());
    ASSERT_EQ(DocumentWindowTitles(hMain).size(), 1u);

    Program second("\"" + path + "\"");
    EXPECT_EQ(second.WaitForExit(START_LIMIT_MS), 0u);
    const std::vector<std::string> titles = DocumentWindowTitles(hMain);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_TRUE(titles[0] == "handed.vx6" || titles[1] == "handed.vx6");
}

TEST(Program, AHandOverCarriesADocumentPathAndNoFlags)
{
    Program program("");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    ASSERT_TRUE(program.AcceptWelcome());
    const std::string path = OutputFile("flagged.vx6");
    WriteEmptyDocument(path);
    HWND hSender = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const std::string flagged = "/p " + path;
    COPYDATASTRUCT data = {2024, static_cast<DWORD>(flagged.size()), const_cast<char*>(flagged.data())};
    EXPECT_EQ(SendMessageA(hMain, WM_COPYDATA, reinterpret_cast<WPARAM>(hSender), reinterpret_cast<LPARAM>(&data)), 0);
    // Without a window of the sender's the path alone is not taken either.
    COPYDATASTRUCT plain = {2024, static_cast<DWORD>(path.size()), const_cast<char*>(path.data())};
    EXPECT_EQ(SendMessageA(hMain, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&plain)), 0);
    EXPECT_EQ(DocumentWindowTitles(hMain).size(), 1u);
    EXPECT_NE(SendMessageA(hMain, WM_COPYDATA, reinterpret_cast<WPARAM>(hSender), reinterpret_cast<LPARAM>(&plain)), 0);
    EXPECT_EQ(DocumentWindowTitles(hMain).size(), 2u);
    DestroyWindow(hSender);
}

// Two running programs: this test's own windows and the program. Elements copied in either are
// pasted in the other, where they are the same elements.
TEST(Program, ElementsCopiedInOneRunningProgramArePastedInAnother)
{
    const std::string path = OutputFile("clipboard.vx6");
    WriteEmptyDocument(path);
    Program program("\"" + path + "\"");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    HWND hView = DrawRectangle(hMain);
    ASSERT_NE(hView, nullptr);
    SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
    Drag(hView, POINT{100, 80}, POINT{400, 320});
    SendMessageA(hMain, WM_COMMAND, ID_EDIT_COPY, 0);

    ShellHost host;
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    testkit::RunDialogScript([&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_EDIT_PASTE)); },
                             {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
    const CDRect fromProgram = host.Pool().GetEleRectOut(ids[0]);
    EXPECT_GT(fromProgram.right - fromProgram.left, 10.0);

    const int nOwn = host.AddRectangle(CDPoint(5, 6), CDPoint(25, 36));
    host.Select({nOwn});
    host.Frame().SendMessage(WM_COMMAND, ID_EDIT_COPY);
    PostMessageA(hMain, WM_COMMAND, ID_EDIT_PASTE, 0);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hMain, &nProcess);
    HWND hMove = WaitForWindow(nProcess, IsOpenDialog);
    ASSERT_NE(hMove, nullptr);
    SendMessageA(hMove, WM_COMMAND, IDOK, 0);
    SendMessageA(hMain, WM_COMMAND, ID_FILE_SAVE, 0);
    program.Close();
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    const std::vector<CDRect> rects = RectsInFile(path);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(SameRect(rects[0], fromProgram) || SameRect(rects[1], fromProgram));
    EXPECT_TRUE(SameRect(rects[0], CDRect(5.0, 6.0, 25.0, 36.0)) || SameRect(rects[1], CDRect(5.0, 6.0, 25.0, 36.0)));
}

TEST(Program, TheStarterSymbolsShowInTheClipArtPicker)
{
    Program program("");
    HWND hMain = program.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    // Closing the main window under the welcome dialog leaves both.
    ASSERT_NE(program.WaitForWelcome(), nullptr);
    SendMessageA(hMain, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.AcceptWelcome());
    SendMessageA(hMain, WM_COMMAND, ID_VIEW_MAPLIB, 0);
    HWND hPicker = nullptr;
    while ((hPicker = FindWindowExA(nullptr, hPicker, nullptr, "图库选择")) != nullptr && GetWindow(hPicker, GW_OWNER) != hMain) {
    }
    ASSERT_NE(hPicker, nullptr);
    EXPECT_TRUE(IsWindowVisible(hPicker));
    char library[64] = {};
    GetDlgItemTextA(hPicker, 1159, library, sizeof(library));
    EXPECT_STREQ(library, "常用符号");
    EXPECT_EQ(SendDlgItemMessageA(hPicker, 1160, LB_GETCOUNT, 0, 0), 5);
    SendMessageA(hMain, WM_COMMAND, ID_VIEW_MAPLIB, 0);
    EXPECT_FALSE(IsWindowVisible(hPicker));
    program.Close();
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
}
