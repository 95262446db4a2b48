// The report grid: a cell opened by clicking its row twice, the arrow-key matrix of the
// in-place editor (store, move, append, read-only columns, the caret rule), losing the focus
// and keeping the editor in view.
#include <panelkit/ReportCtrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reportctrltest {

const int GRID_ID = 40;

// A grid of three columns and three rows ("aN", "bN", "cN") in a window of its own.
class Grid {
public:
    // The frame has to exist before the list, which is its child. The headers and read-only flags
    // are filled in before SetColumns runs, and the rows go in last, once there are columns to
    // hold them. Each entry of readOnly marks the column at its own index, so {0, 1, 0} locks the
    // middle one. The frame is created visible because EditorShown depends on it.
    Grid(std::vector<WORD> readOnly, int nNoAppend, int nRows = 3, int nHeight = 200)
    {
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_POPUP | WS_VISIBLE, 0, 0, 400, nHeight + 20, nullptr,
                         nullptr);
        m_Grid.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 380, nHeight), &m_Frame,
                      GRID_ID);
        for (const char* header : {"名称名称", "数值数值", "说明说明"})
            m_Grid.m_HeaderTexts.Add(header);
        for (WORD flag : readOnly)
            m_Grid.m_ReadOnly.Add(flag);
        m_Grid.m_nNoAppend = nNoAppend;
        m_Grid.SetExtStyle();
        m_Grid.SetColumns();
        for (int i = 0; i < nRows; ++i) {
            CStringArray cells;
            for (char column : {'a', 'b', 'c'})
                cells.Add((std::string(1, column) + std::to_string(i)).c_str());
            m_Grid.FormatInsert(i, cells);
        }
    }
    // Destroying the frame also destroys the list inside it. It happens in the destructor body,
    // while both C++ window objects are still alive to receive their last messages.
    ~Grid() { m_Frame.DestroyWindow(); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    CReportCtrl& Ctrl() { return m_Grid; }
    HWND Editor() const { return m_Grid.m_Edit.m_hWnd; }
    // IsWindowVisible also looks at the parents, so this is true just when the editor, the list
    // and the frame are all shown.
    bool EditorShown() const { return IsWindowVisible(Editor()) != FALSE; }
    std::string Cell(int nRow, int nCol) const { return std::string(m_Grid.GetItemText(nRow, nCol)); }

    // A click in the middle of a cell, as the mouse gives it.
    void ClickCell(int nRow, int nCol)
    {
        RECT row = {};
        m_Grid.GetItemRect(nRow, &row, LVIR_BOUNDS);
        // The x of the click is the row's left edge plus the widths of the columns before nCol
        // plus half of nCol's own width. With three columns of 60 and nCol 2, that is left + 120 +
        // 30.
        int x = row.left;
        for (int i = 0; i < nCol; ++i)
            x += m_Grid.GetColumnWidth(i);
        const LPARAM at = MAKELPARAM(x + m_Grid.GetColumnWidth(nCol) / 2, (row.top + row.bottom) / 2);
        m_Grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_Grid.SendMessage(WM_LBUTTONUP, 0, at);
    }

    // The first click chooses the row, the second opens the cell.
    void OpenCell(int nRow, int nCol)
    {
        ClickCell(nRow, nCol);
        ClickCell(nRow, nCol);
    }

    // Types into the editor, puts the caret and presses the key there.
    void Key(const char* text, int nCaret, UINT nKey)
    {
        // Replacing the text moves the caret, so the text is set first and the caret afterwards. A
        // negative nCaret means the end, measured on the new text: "new" with -1 puts the caret at
        // 3.
        SetWindowTextA(Editor(), text);
        const int nAt = nCaret < 0 ? GetWindowTextLengthA(Editor()) : nCaret;
        // Equal start and end give a bare caret with no selection, which the caret rule for the
        // left and right keys needs.
        SendMessageA(Editor(), EM_SETSEL, static_cast<WPARAM>(nAt), nAt);
        // The key is sent straight to the editor's window procedure and is handled before the call
        // returns, so a test can check the result at once without pumping messages.
        SendMessageA(Editor(), WM_KEYDOWN, nKey, 0);
        SendMessageA(Editor(), WM_KEYUP, nKey, 0);
    }

private:
    CWnd m_Frame;
    CReportCtrl m_Grid;
};

TEST(ReportCtrl, ColumnsFitTheirHeadersAndRowsCarryTheUncheckedStateImage)
{
    Grid grid({0, 0, 0}, 0);
    CReportCtrl& ctrl = grid.Ctrl();
    // The width is measured by the list itself with its own font, so the expected column width
    // holds for whatever font the machine uses.
    const int nText = static_cast<int>(ctrl.SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("名称名称")));
    EXPECT_EQ(ctrl.GetColumnWidth(0), nText + 12);
    EXPECT_EQ(ctrl.GetItemCount(), 3);
    EXPECT_EQ(grid.Cell(2, 1), "b2");
    // State images count from 1, and 0 means no image. INDEXTOSTATEIMAGEMASK(1) is 1 << 12, the
    // first image, which a checkbox list shows for an unticked row.
    EXPECT_EQ(ctrl.GetItemState(1, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    const DWORD style = ctrl.GetExtendedStyle();
    EXPECT_TRUE(style & LVS_EX_GRIDLINES);
    EXPECT_TRUE(style & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(grid.EditorShown());
}

TEST(ReportCtrl, TheFirstClickChoosesTheRowAndTheSecondOpensTheCell)
{
    Grid grid({0, 1, 0}, 0);
    grid.ClickCell(1, 0);
    EXPECT_FALSE(grid.EditorShown());
    EXPECT_EQ(grid.Ctrl().m_nCurRow, 1);
    grid.ClickCell(1, 0);
    ASSERT_TRUE(grid.EditorShown());
    EXPECT_EQ(grid.Ctrl().m_nCurCol, 0);
    char text[16] = {};
    GetWindowTextA(grid.Editor(), text, sizeof text);
    EXPECT_STREQ(text, "a1");
    // A click on the read-only middle column opens the editable column to its right.
    grid.ClickCell(1, 1);
    EXPECT_EQ(grid.Ctrl().m_nCurCol, 2);
    EXPECT_TRUE(grid.EditorShown());
}

// One key press in an open cell and the state expected after it. nWantRow can lie past the last
// row: pressing down in row 2 of three rows with nNoAppend 1 gives a current row of 3, a hidden
// editor and still three rows.
struct MoveCase {
    const char* name;
    int nRow;
    int nCol;
    int nCaret;  // -1 the end of the text
    UINT nKey;
    int nNoAppend;
    int nWantRow;
    int nWantCol;
    bool bShown;
    int nWantRows;
    std::string storedAt;  // the cell the typed text went to, as "r,c", or "" for none
};

// GoogleTest finds this overload by argument lookup, and PrintToStringParamName builds the test
// name from it. The names must therefore be unique and hold just letters, digits and underscores.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Columns 0 and 1 are editable, column 2 is read-only; the typed text is "new".
const MoveCase MOVE_CASES[] = {
    {"right_at_the_end_moves_on", 1, 0, -1, VK_RIGHT, 0, 1, 1, true, 3, "1,0"},
    {"right_inside_the_text_moves_the_caret", 1, 1, 1, VK_RIGHT, 0, 1, 1, true, 3, ""},
    {"right_into_a_read_only_column_hides_the_editor", 1, 1, -1, VK_RIGHT, 0, 1, 2, false, 3, "1,1"},
    {"left_at_the_start_moves_back", 1, 1, 0, VK_LEFT, 0, 1, 0, true, 3, "1,1"},
    {"left_inside_the_text_moves_the_caret", 1, 1, 2, VK_LEFT, 0, 1, 1, true, 3, ""},
    {"left_in_the_first_column_stores_and_stays", 1, 0, 0, VK_LEFT, 0, 1, 0, true, 3, "1,0"},
    {"up_in_the_first_row_stores_and_stays", 0, 1, 1, VK_UP, 0, 0, 1, true, 3, "0,1"},
    {"up_moves_whatever_the_caret", 2, 1, 1, VK_UP, 0, 1, 1, true, 3, "2,1"},
    {"down_moves_whatever_the_caret", 0, 0, 1, VK_DOWN, 0, 1, 0, true, 3, "0,0"},
    {"down_from_the_last_row_appends_a_copy", 2, 0, -1, VK_DOWN, 0, 3, 0, true, 4, "2,0"},
    {"down_from_the_last_row_without_appending", 2, 0, -1, VK_DOWN, 1, 3, 0, false, 3, "2,0"},
};

class ReportGridMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ReportGridMove, ArrowKeysStoreAndMoveTheEditor)
{
    const MoveCase& c = GetParam();
    Grid grid({0, 0, 1}, c.nNoAppend);
    grid.OpenCell(c.nRow, c.nCol);
    // Without an open editor the key would have nothing to act on, so the test stops here instead
    // of reporting a string of follow-on failures.
    ASSERT_TRUE(grid.EditorShown());
    grid.Key("new", c.nCaret, c.nKey);
    EXPECT_EQ(grid.Ctrl().m_nCurRow, c.nWantRow);
    EXPECT_EQ(grid.Ctrl().m_nCurCol, c.nWantCol);
    EXPECT_EQ(grid.EditorShown(), c.bShown);
    EXPECT_EQ(grid.Ctrl().GetItemCount(), c.nWantRows);
    // All nine original cells are compared, not just the target, so text stored in a wrong cell
    // shows up as well. For r 2 and col 1 the key is "2,1" and the untouched text is "b2".
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const std::string at = std::to_string(r) + "," + std::to_string(col);
            const std::string original = std::string(1, static_cast<char>('a' + col)) + std::to_string(r);
            EXPECT_EQ(grid.Cell(r, col), at == c.storedAt ? "new" : original) << at;
        }
    }
    if (c.nWantRows == 4) {
        // The new row copies the last row as it is after the store.
        EXPECT_EQ(grid.Cell(3, 0), "new");
        EXPECT_EQ(grid.Cell(3, 2), "c2");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportGridMove, ::testing::ValuesIn(MOVE_CASES), ::testing::PrintToStringParamName());

TEST(ReportCtrl, TheEditorOpensInTheCellItMovesTo)
{
    Grid grid({0, 0, 0}, 0);
    grid.OpenCell(0, 0);
    grid.Key("x", -1, VK_RIGHT);
    char text[16] = {};
    GetWindowTextA(grid.Editor(), text, sizeof text);
    EXPECT_STREQ(text, "b0");
    RECT editor = {};
    GetWindowRect(grid.Editor(), &editor);
    // GetWindowRect gives screen coordinates, while the item position is relative to the list. A
    // RECT is laid out as two POINTs, hence the count of 2.
    MapWindowPoints(nullptr, grid.Ctrl().m_hWnd, reinterpret_cast<POINT*>(&editor), 2);
    POINT item = {};
    grid.Ctrl().SendMessage(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&item));
    // The key moved the editor from column 0 to column 1, so its left edge is the row's start plus
    // the width of the one column it passed.
    EXPECT_EQ(editor.left, item.x + grid.Ctrl().GetColumnWidth(0));
    EXPECT_EQ(editor.top, item.y);
    EXPECT_EQ(editor.right - editor.left, grid.Ctrl().GetColumnWidth(1));
}

TEST(ReportCtrl, LosingTheFocusStoresTheCellAndHidesTheEditor)
{
    Grid grid({0, 0, 0}, 0);
    grid.OpenCell(2, 1);
    SetWindowTextA(grid.Editor(), "kept");
    // SetFocus delivers WM_KILLFOCUS to the window losing the focus before it returns, so the
    // store and the hiding can be checked on the next lines.
    SetFocus(grid.Ctrl().GetParent()->m_hWnd);
    EXPECT_FALSE(grid.EditorShown());
    EXPECT_EQ(grid.Cell(2, 1), "kept");
    EXPECT_EQ(grid.Ctrl().m_nCurRow, 2);
}

TEST(ReportCtrl, MovingBelowTheVisibleRowsScrollsTheEditorIntoView)
{
    // Thirty rows in a list 120 high leave most of them out of view, and twelve steps from row 0
    // end at row 12, far from the last row, so no row is appended on the way.
    Grid grid({0, 0, 0}, 0, 30, 120);
    grid.OpenCell(0, 0);
    for (int i = 0; i < 12; ++i)
        grid.Key("v", 0, VK_DOWN);
    EXPECT_EQ(grid.Ctrl().m_nCurRow, 12);
    EXPECT_GT(grid.Ctrl().GetTopIndex(), 0);
    RECT editor = {};
    GetWindowRect(grid.Editor(), &editor);
    MapWindowPoints(nullptr, grid.Ctrl().m_hWnd, reinterpret_cast<POINT*>(&editor), 2);
    RECT client = {};
    GetClientRect(grid.Ctrl().m_hWnd, &client);
    EXPECT_TRUE(grid.EditorShown());
    EXPECT_LE(editor.bottom, client.bottom + 2);
    EXPECT_GE(editor.top, 12);
    // The row's rectangle is read after the scrolling, so the editor has to match where row 12 is
    // now and not where it was before the list moved.
    RECT row = {};
    grid.Ctrl().GetItemRect(12, &row, LVIR_LABEL);
    EXPECT_EQ(editor.top, row.top);
}

} // namespace reportctrltest
