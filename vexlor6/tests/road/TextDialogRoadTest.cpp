// A line of lettering being typed as a user meets the program's dialogs and bars over it: typed
// on a new page and selected with Shift+Home, it stays as it was through every dialog that can
// open while it is typed, each left with Escape, and through the lists of the font and arrangement
// bars and the palette's colour sheet; an Escape pressed once more after a dialog, which the line
// itself then gets, leaves it too. A real change is one undo step that puts the line back as it
// was. With the arrow tool a click on an empty part of the page leaves the line whole, in the
// document and in its EPS. Then the status bar's size pane shows the selection's size, or nothing,
// after a cut, a paste, a conversion to graphs, a combining into one graph and its undo.
#include "CommandDocument.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include "../../panelkit/res/TextGraphRes.h"

#include <testkit/PostScriptSheets.h>

#include <gtest/gtest.h>

#include <string>

using namespace programrun;

namespace textdialogroad {

const char TEXT[] = "回国图";
const POINT TEXT_AT = {300, 300};
// Inside the page, away from the line.
const POINT EMPTY_AT = {450, 500};
// A rubber band round the line.
const POINT BAND_FROM = {270, 260};
const POINT BAND_TO = {620, 380};
const char CHINESE_FONT[] = "文泉驿正黑";
const int TEXT_HEIGHT = 40;
const int SIZE_PANE = 2;

struct MenuDialog {
    UINT nCommand;
    const char* pszItem;
};

// Every menu item with a dialog that can be chosen while a line is typed.
const MenuDialog MENU_DIALOGS[] = {
    {ID_TEXT_ALONGLINE, "文字 > 沿线排版"},   {ID_TEXT_ARC, "文字 > 弧排"},
    {ID_TEXT_FONT, "文字 > 字体类型"},        {ID_TEXT_SIZE, "文字 > 字体大小"},
    {ID_TEXT_ABSSIZE, "文字 > 绝对字号"},     {ID_TEXT_SLANT, "文字 > 水平倾斜"},
    {ID_TEXT_BASELINE, "文字 > 基线调整"},    {ID_TEXT_ROTATE, "文字 > 字体旋转"},
    {ID_TEXT_SPACING, "文字 > 行距和字距"},   {ID_TEXT_ATTRIBUTE, "文字 > 文字属性"},
    {ID_TEXT_TOGRAPH, "文字 > 变为图形"},     {ID_TEXT_ADDFRAME, "文字 > 文字加框"},
    {ID_TEXT_COLUMNS, "文字 > 分栏"},         {ID_TEXT_REGLANGUAGE, "文字 > 注册其他语言"},
    {ID_EDIT_QUICKINPUT, "编辑 > 快速录入"},  {ID_EDIT_REPLACECOPY, "编辑 > 替换复制"},
    {ID_FILE_READ, "文件 > 读入"},            {ID_FILE_SAVEOTHER, "文件 > 存为其他格式"},
    {ID_VIEW_ARBITRARY, "查看 > 显示比例 > 任意"}, {ID_TOOL_REGPOLYGON, "绘图 > 正多边形"},
    {ID_TOOL_STAR, "绘图 > 画星形"},          {ID_TOOL_CIRCLEMODE, "绘图 > 画圆方式"},
    {ID_TABLE_INSERT, "表格 > 插入表格"},     {ID_SNAP_SETTINGS, "设置 > 捕获设置"},
    {ID_SET_BACKGRID, "设置 > 背景栅格"},     {ID_SET_GUIDELINES, "设置 > 辅助线设置"},
    {ID_SET_LOCK, "设置 > 加锁和解锁"},       {ID_SET_AUTOSAVE, "设置 > 自动存盘"},
    {ID_DOC_PAGESIZE, "设置 > 页面设置"},     {ID_DOC_PUNCTUATION, "设置 > 标点设置"},
};

// The lists of the font and arrangement bars, dropped and left with Escape; the arrangement bar
// is shown from the menu first.
const int BAR_LISTS[] = {IDC_FONTBAR_LANGUAGE, IDC_FONTBAR_GROUP,   IDC_FONTBAR_NAME,
                         IDC_FONTBAR_HEIGHT,   IDC_FONTBAR_WIDTH,   IDC_ARRANGEBAR_ALIGN};
// The arrangement list's entry that asks for an arc.
const int ARC_ENTRY = 4;

// The page as the document in the file holds it, one line per element.
std::string PageOf(const std::string& path)
{
    CVexlor6Doc doc;
    if (!ReadDocument(path, doc))
        return "no document at " + path;
    return commanddocument::CommandDocument::PageDump(doc.m_ItemPool, 0);
}

// The page as the program holds it now, saved under a name of its own.
std::string PageNow(Program& program, HWND hMain)
{
    static int s_nSaved = 0;
    const std::string path = roadsteps::FreshFile(("road-typed-line-" + std::to_string(++s_nSaved) + ".vx6").c_str());
    return roadsteps::SaveAs(program, hMain, path) ? PageOf(path) : "not saved to " + path;
}

// A dialog that is not the palette, which stays open beside the others.
HWND g_hPalette = nullptr;
bool IsOtherDialog(HWND hWnd)
{
    return hWnd != g_hPalette && IsOpenDialog(hWnd);
}

bool IsPalette(HWND hWnd)
{
    return IsOpenDialog(hWnd) && GetDlgItem(hWnd, IDC_PALETTE_ADD) != nullptr;
}

// The dialog left with Escape as a user leaves it.
bool Escape(HWND hDialog)
{
    return hDialog != nullptr && road::Keys("Escape") && WaitForWindowGone(hDialog);
}

bool PaneReads(HWND hBar, const std::string& text)
{
    return roadsteps::WaitUntil([&] { return roadsteps::PaneText(hBar, SIZE_PANE) == text; });
}

} // namespace textdialogroad

TEST_F(RoadTest, ALineBeingTypedOutlastsEveryDialogAndBarOverIt)
{
    using namespace textdialogroad;
    road::Album album(9, "A line being typed under the dialogs and bars");
    road::RoadProgram program(m_installation, "");
    HWND hMain = nullptr;
    HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
    ASSERT_NE(hView, nullptr);
    ASSERT_TRUE(roadsteps::SetFontBar(hMain, CHINESE_FONT, TEXT_HEIGHT));
    roadsteps::TypeLine(hView, TEXT_AT, TEXT);
    ASSERT_TRUE(road::Keys("shift+Home"));
    program.Settle();
    album.Shot("回国图 typed on a new page and selected with Shift+Home");
    const std::string typed = PageNow(program, hMain);
    ASSERT_EQ(typed.find("kind 2 "), 0u) << typed;
    ASSERT_EQ(typed.find('\n'), typed.size() - 1) << "one text element: " << typed;

    // The issue's own way first: 文字 > 行距和字距 from the menu by its keys, left with Escape.
    ASSERT_TRUE(roadsteps::OpenMenu(program, "alt+t"));
    ASSERT_TRUE(road::Keys("z"));
    HWND hSpacing = roadsteps::WaitForDialog(program);
    ASSERT_NE(hSpacing, nullptr);
    EXPECT_EQ(roadsteps::TextOf(hSpacing), "设置字体间距");
    album.Shot("文字 > 行距和字距 over the selected line", hSpacing);
    ASSERT_TRUE(Escape(hSpacing));
    EXPECT_EQ(PageNow(program, hMain), typed) << "after 文字 > 行距和字距";

    for (const MenuDialog& item : MENU_DIALOGS) {
        PostMessageA(hMain, WM_COMMAND, item.nCommand, 0);
        HWND hDialog = roadsteps::WaitForDialog(program);
        ASSERT_NE(hDialog, nullptr) << item.pszItem << " opened no dialog";
        ASSERT_TRUE(Escape(hDialog)) << item.pszItem;
        program.Settle();
        // A second Escape, as a user presses it to be sure, goes to the line being typed.
        ASSERT_TRUE(road::Keys("Escape"));
        EXPECT_EQ(PageNow(program, hMain), typed) << "after " << item.pszItem;
    }

    PostMessageA(hMain, WM_COMMAND, ID_BAR_ARRANGE, 0);
    for (const int nList : BAR_LISTS) {
        HWND hList = roadsteps::BarControl(hMain, nList);
        ASSERT_NE(hList, nullptr) << nList;
        ASSERT_TRUE(roadsteps::DropAndEscape(program, hList)) << nList;
        EXPECT_EQ(PageNow(program, hMain), typed) << "after the bar's list " << nList;
    }
    HWND hArrange = roadsteps::BarControl(hMain, IDC_ARRANGEBAR_ARRANGE);
    ASSERT_NE(hArrange, nullptr);
    ASSERT_TRUE(roadsteps::ChooseFromDropDown(program, hArrange, ARC_ENTRY));
    ASSERT_TRUE(Escape(roadsteps::WaitForDialog(program)));
    EXPECT_EQ(PageNow(program, hMain), typed) << "after the arrangement bar's arc";
    album.Shot("The arrangement bar shown at the foot of the window");
    PostMessageA(hMain, WM_COMMAND, ID_BAR_ARRANGE, 0);

    PostMessageA(hMain, WM_COMMAND, ID_VIEW_PALETTE, 0);
    g_hPalette = program.WaitFor(IsPalette);
    ASSERT_NE(g_hPalette, nullptr);
    ASSERT_TRUE(road::Click(GetDlgItem(g_hPalette, IDC_PALETTE_ADD), POINT{10, 5}));
    HWND hSheet = program.WaitFor(IsOtherDialog);
    album.Shot("The palette's colour sheet over the line", hSheet);
    ASSERT_TRUE(Escape(hSheet));
    PostMessageA(hMain, WM_COMMAND, ID_VIEW_PALETTE, 0);
    ASSERT_TRUE(WaitForWindowGone(g_hPalette));
    EXPECT_EQ(PageNow(program, hMain), typed) << "after the palette's colour sheet";
    album.Shot("The line after every dialog and bar, left with Escape");

    // A real change is one undo step, and its undo puts the line back as it was.
    PostMessageA(hMain, WM_COMMAND, ID_TEXT_SPACING, 0);
    hSpacing = roadsteps::WaitForDialog(program);
    ASSERT_NE(hSpacing, nullptr);
    ASSERT_TRUE(roadsteps::TypeInto(GetDlgItem(hSpacing, IDC_FONTDIST_WORD), "5"));
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hSpacing, IDOK));
    const std::string spaced = PageNow(program, hMain);
    EXPECT_NE(spaced, typed) << "5 mm between the characters";
    ASSERT_TRUE(road::Keys("ctrl+z"));
    EXPECT_EQ(PageNow(program, hMain), typed) << "the spacing undone";

    ASSERT_TRUE(roadsteps::ClickToolButton(hMain, ID_MODE_SELECT));
    ASSERT_TRUE(road::Click(hView, EMPTY_AT));
    program.Settle();
    album.Shot("The arrow tool and a click on an empty part of the page: the line is there");
    EXPECT_EQ(PageNow(program, hMain), typed);
    const std::string eps = roadsteps::FreshFile("road-typed-line.eps");
    ASSERT_TRUE(roadsteps::ChooseFile(program, hMain, ID_FILE_SAVEOTHER, eps));
    const testkit::PostScriptPaths written = testkit::ReadPostScriptPaths(eps);
    ASSERT_TRUE(written.error.empty()) << written.error;
    EXPECT_GE(written.paths.size(), 6u) << "the outlines of 回国图";

    // The size pane after commands that leave nothing selected; the cut, the conversion and the
    // combining each come after a rubber band has shown the size of what it took.
    HWND hBar = roadsteps::StatusBar(hMain);
    const struct {
        const char* pszCommand;
        UINT nCommand;
        bool bSelectFirst;
        bool bDialog;
    } commands[] = {
        {"剪切", ID_EDIT_CUT, true, false},
        {"粘贴", ID_EDIT_PASTE, false, true},
        {"变为图形", ID_TEXT_TOGRAPH, true, true},
        {"组合成图形", ID_ARRANGE_COMBINE, true, false},
        {"取消上次操作 of the combining", ID_EDIT_UNDO, false, false},
    };
    for (const auto& command : commands) {
        if (command.bSelectFirst) {
            Drag(hView, BAND_FROM, BAND_TO);
            ASSERT_TRUE(roadsteps::WaitUntil([&] { return !roadsteps::PaneText(hBar, SIZE_PANE).empty(); }))
                << "the size of what the band took, before " << command.pszCommand;
        }
        PostMessageA(hMain, WM_COMMAND, command.nCommand, 0);
        if (command.bDialog) {
            ASSERT_TRUE(roadsteps::PressAndWaitGone(roadsteps::WaitForDialog(program), IDOK)) << command.pszCommand;
        }
        EXPECT_TRUE(PaneReads(hBar, "")) << command.pszCommand << " leaves "
                                         << roadsteps::PaneText(hBar, SIZE_PANE);
    }
    album.Shot("After 组合成图形 and its undo: no size in the status bar, nothing being selected");
    program.Close();
    // The document was changed after its last save: the program asks, and No closes it.
    HWND hAsk = roadsteps::WaitForDialog(program);
    ASSERT_NE(hAsk, nullptr);
    ASSERT_TRUE(roadsteps::PressAndWaitGone(hAsk, IDNO));
    EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
}
