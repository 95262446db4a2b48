/*
 * Tests tables as elements of a CItemPool: CTableSet keeps the table records, while pictures
 * inside cells are elements of the pool's image set tied to a cell. Editing commands work on the
 * active table and its selected cells, so a test adds a table, makes it active, sets a selection
 * and then calls the command. Further tests move and transform a table with its contents, store
 * and reload it, and feed damaged payloads to the reader. The mouse tests drive the same table set
 * with button and move events on a real window.
 */
#include "ArchiveBytes.h"
#include "ProgramSettings.h"
#include "TableText.h"

#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>
#include <itempool/RectStatus.h>
#include <itempool/TableSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/DocView.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tablesettest {

using tabletext::Picture;
using tabletext::R;
using tabletext::Sizes;

// A 1 x 1 two-colour picture whose pixel byte tells the cells' contents apart.
HDIB Dot(BYTE level)
{
    // Header, two palette entries and one pixel row, which bitmaps pad to 4 bytes. The level goes
    // into the first byte of that row, 4 bytes before the end.
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 4;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDIB));
    BITMAPINFOHEADER* bi = reinterpret_cast<BITMAPINFOHEADER*>(p);
    bi->biSize = sizeof(BITMAPINFOHEADER);
    bi->biWidth = 1;
    bi->biHeight = 1;
    bi->biPlanes = 1;
    bi->biBitCount = 1;
    p[size - 4] = level;
    GlobalUnlock(hDIB);
    return hDIB;
}

BYTE LevelOf(HDIB hDIB)
{
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(hDIB));
    const BYTE level = p[GlobalSize(hDIB) - 4];
    GlobalUnlock(hDIB);
    return level;
}

// Held by the test, not by the heap: its window's end must not delete it as a
// view's does.
class BlankView : public CView {
public:
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override {}
};

class TableSetTest : public ::testing::Test {
protected:
    TableSetTest() : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\n") { m_tables = m_pool.GetTableSet(); }

    int AddTable(CDPoint origin, int rows, int cols)
    {
        // Two numbers come out of this: the table's index in the table set, which is returned, and
        // its element ID in the pool, kept in m_tableID for the last table added.
        const int index = m_tables->AddAnTable(origin, CDSize(20, 10), rows, cols, 0.0, 0);
        m_tableID = m_pool.AddAnEle(m_pool.GetTableSetIndex(), index, 0);
        return index;
    }

    // A picture laid into cell (col, row) of the table.
    void AddDot(CItemPool& pool, int index, int col, int row, BYTE level)
    {
        CImageSet* images = pool.GetImageSet();
        const int picture = images->AddAnImage(Dot(level), CDRect(0.0, 0.0, 1.0, 1.0), 0);
        const int id = pool.AddAnSingleEle(pool.GetImageSetIndex(), picture);
        // The row comes before the column here, the reverse of this helper's own parameters.
        pool.GetTableSet()->AddAnRelTableObj(index, row, col, id);
    }

    // Cell anchors and the levels of the pictures they hold.
    std::vector<std::string> Contents(CItemPool& pool, int index)
    {
        std::vector<std::string> out;
        CTable* t = pool.GetTableSet()->GetTable(index);
        int col = 0, row = 0;
        // A grid number of 0 ends the walk, and each step also updates col and row. A picture of
        // level 11 in column 1, row 0 gives "1,0=11".
        for (int g = t->m_TableObject.GetFirstGrid(col, row); g != 0; g = t->m_TableObject.GetNextGrid(g, col, row)) {
            CWordArray ids;
            t->m_TableObject.GetSonEle(ids, g, 0, 0);
            for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
                HDIB h = pool.GetImageSet()->GetEleHDIB(pool.GetEleTypeID(ids[i]));
                out.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + std::to_string(LevelOf(h)));
            }
        }
        return out;
    }

    void Select(int index, RECT range)
    {
        // The selection is written straight into the table, with no mouse involved. The range
        // counts cells, right and bottom included, so R(0, 0, 1, 1) covers a block of 2 x 2.
        m_tables->SetActiveTypeID(index);
        m_tables->GetTable(index)->m_SelectRect = range;
        m_tables->GetTable(index)->m_bSelect = 1;
    }

    // Declared before the pool, so the settings are in place when the pool is constructed and stay
    // until it is destroyed.
    ProgramSettingsFile m_ini;
    CItemPool m_pool;
    CTableSet* m_tables = nullptr;
    int m_tableID = -1;
};

TEST_F(TableSetTest, ANewTable)
{
    const int index = m_tables->AddAnTable(CDPoint(5, 6), CDSize(20, 10), 3, 4, 0.5, 0);
    const tagTableEle record = m_tables->m_TableCollect[index];
    EXPECT_EQ(record.size.cx, 80.0);
    EXPECT_EQ(record.size.cy, 30.0);
    EXPECT_EQ(record.nMatrix, -1);
    // Three rows are bounded by four horizontal lines and four columns by five vertical ones,
    // hence the <= in the outer loops.
    for (int line = 0; line <= 3; ++line)
        for (int col = 0; col < 4; ++col)
            EXPECT_TRUE(record.pTable->H(line, col) == CLineStyle(1, 0, 0.5));
    for (int line = 0; line <= 4; ++line)
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(record.pTable->V(line, row) == CLineStyle(1, 0, 0.5));
    const CDRect rect = m_tables->GetEleRectOut(index);
    EXPECT_EQ(rect.left, 5.0);
    EXPECT_EQ(rect.bottom, 36.0);
    EXPECT_EQ(m_tables->GetEleRectOut(index + 1).Width(), 0.0);

    CDPoint onRuling(25, 16), inCell(10, 10), onCorner(5, 6);
    EXPECT_EQ(m_tables->GetCursorStatus(onRuling, 0.5, 0, index), TABLEHIT_HORZ);
    EXPECT_EQ(m_tables->GetCursorStatus(inCell, 0.5, 0, index), TABLEHIT_CELL);
    EXPECT_EQ(m_tables->GetCursorStatus(onCorner, 0.5, 0, index), HIT_LEFT_TOP) << "frame codes stay";

    CDRect frame;
    int row = -1, col = -1;
    m_tables->GetGridSize(CDPoint(30, 20), index, frame, row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_NEAR(frame.left, 25.0 + 0.5 + 0.1, 1e-9) << "inside the ruling and a margin";
    EXPECT_NEAR(frame.bottom, 26.0 - 0.5 - 0.1, 1e-9);
}

TEST_F(TableSetTest, CommandsWorkOnTheActiveTablesSelection)
{
    const int index = AddTable(CDPoint(0, 0), 3, 3);
    // The result is the table that was active before: none at first, then this one. Being active
    // is not enough for the commands, which return 0 until cells are selected.
    EXPECT_EQ(m_tables->SetActiveTypeID(index), -1);
    EXPECT_EQ(m_tables->SetActiveTypeID(index), index);
    EXPECT_EQ(m_tables->IsActive(), 0) << "no selection";
    EXPECT_EQ(m_tables->CombineCells(), 0);
    EXPECT_EQ(m_tables->AddOneRow(), 0);

    CTable* t = m_tables->GetTable(index);
    Select(index, R(0, 0, 1, 1));
    EXPECT_EQ(m_tables->CombineCells(), 1);
    EXPECT_EQ(Picture(*t), "|   |_|\n"
                           "|_ _|_|\n"
                           "|_|_|_|\n");
    Select(index, R(2, 1, 2, 1));
    EXPECT_EQ(m_tables->AddOneRow(), 1);
    EXPECT_EQ(t->GetTableRows(), 4);
    EXPECT_EQ(m_tables->m_TableCollect[index].size.cy, 40.0);
    EXPECT_EQ(m_tables->AddOneCol(), 1);
    EXPECT_EQ(m_tables->m_TableCollect[index].size.cx, 80.0);
    Select(index, R(0, 0, 0, 0));
    // The merged block already spans two grid columns, so splitting it into two uses the ruling
    // between them. The row still shows four cells, nine characters before the line break.
    EXPECT_EQ(m_tables->SplitCells(1, 2), 1);
    EXPECT_EQ(Picture(*t).substr(0, 11), "| | |_|_|\n|");
    Select(index, R(0, 0, 3, 3));
    EXPECT_EQ(m_tables->ChangeTableLineStyle(1, 0.3), 1);
    EXPECT_EQ(t->H(0, 2).dWidth, 0.3);
    EXPECT_EQ(t->H(2, 2).dWidth, 0.0) << "kind 1: only the frame";

    Select(index, R(0, 1, 3, 1));
    EXPECT_EQ(m_tables->DelSelectRow(), 1);
    EXPECT_EQ(t->GetTableRows(), 3);
    EXPECT_EQ(m_tables->IsActive(), 0) << "deleting rows ends the selection";

    // With the table among the pool's selected elements, its removal has to clear that entry too.
    // Three rows are left, so the range 0 to 2 deletes them all, and t must not be used
    // afterwards.
    m_pool.AppendNewSelEleID(m_tableID);
    Select(index, R(0, 0, 3, 2));
    EXPECT_EQ(m_tables->DelSelectRow(), 1);
    EXPECT_EQ(m_tables->GetTable(index), nullptr) << "no row left: the table is removed";
    EXPECT_EQ(m_pool.GetSelEleNumbers(), 0);
    EXPECT_EQ(m_tables->m_bActive, 0);
    CWordArray onPage;
    EXPECT_EQ(m_pool.GetAllEleID(onPage, 0), 0);
}

TEST_F(TableSetTest, MovedStretchedAndTransformed)
{
    const int index = AddTable(CDPoint(10, 10), 2, 2);
    AddDot(m_pool, index, 1, 1, 7);
    CImageSet* images = m_pool.GetImageSet();
    // Cell (1, 1) starts at 10 + 20 = 30 across and 10 + 10 = 20 down, so the picture goes from
    // (30, 20) to (35, 15).
    m_tables->MoveEle(index, CDPoint(5, -5));
    EXPECT_EQ(m_tables->m_TableCollect[index].origin.x, 15.0);
    EXPECT_EQ(images->GetEleRectOut(0).left, 35.0) << "the cell's contents moved along";
    EXPECT_EQ(images->GetEleRectOut(0).top, 15.0);

    // Widths double around x = 15: the picture's left edge goes to 15 + (35 - 15) x 2 = 55.
    m_tables->StretchEle(index, CDPoint(15, 5), 2.0, 1.0);
    EXPECT_EQ(Sizes(m_tables->GetTable(index)->m_ColWidths), (std::vector<double>{40, 40}));
    EXPECT_EQ(images->GetEleRectOut(0).left, 55.0);
    // A rectangle without height gives no vertical ratio, as it would be 0 / 0, so the row heights
    // must stay at 10.
    CDRect flat = m_tables->GetEleRectOut(index), line(flat.left, flat.top, flat.right, flat.top);
    m_tables->StretchEle(index, line, line, 0);
    EXPECT_EQ(Sizes(m_tables->GetTable(index)->m_RowHeights), (std::vector<double>{10, 10}))
        << "a collapsed axis keeps its scale";

    CMatric turn;
    turn.SetData(0, 0, 0.0);
    turn.SetData(0, 1, 1.0);
    turn.SetData(1, 0, -1.0);
    turn.SetData(1, 1, 0.0);
    EXPECT_EQ(m_tables->Trans2DimSelected(index, &turn), index);
    EXPECT_GE(m_tables->m_TableCollect[index].nMatrix, 0);
    CMatric back;
    back.SetData(0, 0, 0.0);
    back.SetData(0, 1, -1.0);
    back.SetData(1, 0, 1.0);
    back.SetData(1, 1, 0.0);
    // This matrix times the first is the identity. The record then goes back to -1, the value of a
    // table that was never transformed.
    m_tables->Trans2DimSelected(index, &back);
    EXPECT_EQ(m_tables->m_TableCollect[index].nMatrix, -1) << "the inverse leaves no matrix";
}

TEST_F(TableSetTest, PayloadRoundTrip)
{
    const int index = AddTable(CDPoint(3.5, 4.25), 3, 3);
    CTable* t = m_tables->GetTable(index);
    t->CombineRegion(R(1, 0, 2, 1), CDPoint(3.5, 4.25));
    t->ChangeHZLineStyle(3, 3, 0, 2, CLineStyle(1, 1, 0.2), LINESTYLE_ALL);
    t->SetTableColWidth(0, 12.5);
    // Two pictures share the merged cell and one sits in a plain cell, so the comparison of
    // contents covers several entries in one cell.
    AddDot(m_pool, index, 1, 0, 11);
    AddDot(m_pool, index, 1, 0, 12);
    AddDot(m_pool, index, 0, 2, 13);
    CMatric turn;
    turn.SetData(0, 0, 0.0);
    turn.SetData(0, 1, 1.0);
    turn.SetData(1, 0, -1.0);
    turn.SetData(1, 1, 0.0);
    m_tables->Trans2DimSelected(index, &turn);

    const testkit::Bytes stored = archivebytes::Stored([&](CArchive& ar) {
        const DWORD written = m_tables->WriteEle(ar, index);
        EXPECT_EQ(written, static_cast<DWORD>(ar.GetFile()->GetPosition()));
    });
    // Of these 12 bytes, 104 to 111 are the end of the matrix and 112 to 115 the column count, 3.
    testkit::Bytes head(stored.begin() + 104, stored.begin() + 116);
    EXPECT_TRUE(testkit::BytesEqual(head, testkit::Hex("000000000000F03F 03000000")))
        << "the matrix ends at 112 bytes, where the grid's column count follows";

    CItemPool other;
    CTableSet* tables = other.GetTableSet();
    // A start value that is neither a valid index nor the -1 of a failed read shows that ReadEle
    // sets it.
    int read = -5;
    ASSERT_TRUE(archivebytes::Loaded(stored, [&](CArchive& ar) { EXPECT_EQ(tables->ReadEle(ar, read), stored.size()); }));
    ASSERT_GE(read, 0);
    CTable* back = tables->GetTable(read);
    EXPECT_EQ(Picture(*back), Picture(*t));
    EXPECT_EQ(Sizes(back->m_ColWidths), Sizes(t->m_ColWidths));
    EXPECT_TRUE(back->H(3, 1) == CLineStyle(1, 1, 0.2));
    EXPECT_EQ(Contents(other, read), Contents(m_pool, index));
    EXPECT_GE(tables->m_TableCollect[read].nMatrix, 0);
    const testkit::Bytes again = archivebytes::Stored([&](CArchive& ar) { tables->WriteEle(ar, read); });
    EXPECT_TRUE(testkit::BytesEqual(again, stored)) << "written again byte for byte";
}

TEST_F(TableSetTest, DamagedPayloadsAddNoTable)
{
    const int index = AddTable(CDPoint(0, 0), 2, 2);
    m_tables->GetTable(index)->CombineRegion(R(0, 0, 1, 0), CDPoint(0, 0));
    AddDot(m_pool, index, 1, 1, 9);
    const testkit::Bytes stored = archivebytes::Stored([&](CArchive& ar) { m_tables->WriteEle(ar, index); });
    // Without a matrix the grid follows at byte 40; the one in the round trip above moves it to
    // 112. The horizontal lines of two rows are three, so their body has 14 + 4 header bytes, 3 x
    // 4 for the line heads and 4 for each free record before its pool.
    const size_t grid = 40;
    const size_t horzPool = grid + 40 + 14 + 3 * 4 + 4 + 4 * m_tables->GetTable(index)->m_HorzLines.m_FreeParts.GetSize();
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
    };
    const Case cases[] = {
        {"more columns than the lines have", grid, 3},
        {"top border not ruled", horzPool + 24 + 4, 0},
        {"cell outside the grid", stored.size() - 4 - (64 + 40 + 52 + 4) - 8, 5},
        {"negative page", 3, 0x80},
    };
    for (const Case& c : cases) {
        testkit::Bytes damaged = stored;
        // The offset counted back from the end is unsigned and would wrap to a huge number if the
        // payload were shorter than expected; this stops the test before the write.
        ASSERT_LT(c.offset, damaged.size()) << c.what;
        damaged[c.offset] = c.value;
        CItemPool other;
        int read = -5;
        archivebytes::Loaded(damaged, [&](CArchive& ar) { EXPECT_EQ(other.GetTableSet()->ReadEle(ar, read), 0u) << c.what; });
        EXPECT_EQ(read, -1) << c.what;
        // The pool was empty before the read, so anything counted here would be a picture that was
        // loaded and not taken back after the refusal.
        EXPECT_EQ(other.m_EleCollect.GetNewPos(), 0) << c.what << ": no cell contents left behind";
    }

    testkit::ScratchFile file;
    testkit::MutationRun run("table payload");
    run.Seed("merged cells with a picture", stored).Library("ItemPool.dll");
    // One pool serves all the inputs. An accepted table therefore has to be taken out again at the
    // end of its case, cell contents first and then the table, or they would pile up.
    CItemPool other;
    CTableSet* tables = other.GetTableSet();
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        int read = -5;
        archivebytes::Loaded(file, data, size, [&](CArchive& ar) { tables->ReadEle(ar, read); });
        if (read < 0)
            return;
        CTable* t = tables->GetTable(read);
        for (int row = 0; row < t->GetTableRows(); ++row)
            for (int col = 0; col < t->GetTableCols(); ++col)
                t->GetMinGrid(col, row);
        CRingArray rings;
        tables->GetRealPureGraphRing(rings, read);
        t->m_SelectRect = R(0, 0, t->GetTableCols() - 1, t->GetTableRows() - 1);
        t->m_bSelect = 1;
        tables->SetActiveTypeID(read);
        tables->CombineCells();
        CWordArray contents;
        t->GetAllSonEle(contents);
        for (INT_PTR i = 0; i < contents.GetSize(); ++i)
            other.RemoveMainEle(contents[i]);
        tables->RemoveEle(read);
    }));
}

// The active table on a view at 2 pixels per millimetre.
class TableMouseTest : public TableSetTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr));
        // 1280 pixels over 320 mm are 4 per millimetre, and the scale of 0.5 halves that to the 2
        // stated above.
        m_out.SetDeviceRes(320, 1280);
        m_out.SetShowScale(0.5);
        m_out.SetClientOrg(CDPoint(0, 0));
        // The mouse tests count on this layout: vertical lines at x = 10, 30, 50 and 70,
        // horizontal lines at y = 10, 20, 30 and 40.
        m_index = AddTable(CDPoint(10, 10), 3, 3);
        m_tables->SetActiveTypeID(m_index);
        m_table = m_tables->GetTable(m_index);
    }
    void TearDown() override { m_view.DestroyWindow(); }

    void Down(double x, double y, UINT flags = MK_LBUTTON)
    {
        CDPoint p(x, y);
        m_tables->OnLButtonDown(&m_view, &m_out, flags, p, 0);
    }
    void Move(double x, double y, UINT flags = MK_LBUTTON)
    {
        CDPoint p(x, y);
        m_tables->OnMouseMove(&m_view, &m_out, flags, p, 0);
    }
    void Up(double x, double y, UINT flags = 0)
    {
        CDPoint p(x, y);
        m_tables->OnLButtonUp(&m_view, &m_out, flags, p, 0);
    }
    void Drag(double x0, double y0, double x1, double y1, UINT flags = MK_LBUTTON)
    {
        // Positions are table coordinates, not pixels. The halfway step makes the handler see more
        // than one move, and the button flag is cleared for the release, as Windows reports it.
        Down(x0, y0, flags);
        Move((x0 + x1) / 2, (y0 + y1) / 2, flags);
        Move(x1, y1, flags);
        Up(x1, y1, flags & ~MK_LBUTTON);
    }

    BlankView m_view;
    CDrawOutput m_out;
    int m_index = -1;
    CTable* m_table = nullptr;
};

TEST_F(TableMouseTest, DraggingRulings)
{
    Drag(30, 10, 30, 4);
    EXPECT_EQ(m_tables->m_TableCollect[m_index].origin.y, 4.0) << "the top border moves the table";
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(m_tables->m_nHitCode, TABLEHIT_HORZ) << "the code stays until the next button down";

    Drag(30, 14, 30, 17);
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{13, 10, 10})) << "only the row above changes";
    Drag(30, 27, 30, 22, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{13, 5, 15})) << "with Shift the row below gives way";
    Drag(30, 22, 30, 40, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{13, 18, 2})) << "kept 2.0 from the line below";

    Drag(30, 20, 11, 20);
    EXPECT_EQ(m_table->m_ColWidths[0], 2.0) << "vertical line 1 stops 2.0 from the left border";
    EXPECT_EQ(m_tables->m_TableCollect[m_index].size.cx, 42.0);
}

TEST_F(TableMouseTest, ControlMovesSegments)
{
    const CDPoint origin = m_tables->m_TableCollect[m_index].origin;
    m_table->CombineRegion(R(0, 0, 2, 0), origin);
    // The merged top row borders this line along its full width, so the whole line moves between
    // its two rows: 10 + 3 and 10 - 3, with the lines below staying put.
    Drag(30, 20, 30, 23, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(m_tables->m_nMoveMode, TABLEMOVE_BETWEEN) << "the segment widened to every column";
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{13, 7, 10}));

    // Only the segment under the middle column moves, from y = 30 to 35. That needs a new grid
    // line at 35, which cuts the last row into 5 and 5. The outer columns keep their ruling at 30
    // and show nothing at 35.
    Drag(40, 30, 40, 35, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(m_tables->m_nMoveMode, TABLEMOVE_REGIONS);
    EXPECT_EQ(Sizes(m_table->m_RowHeights), (std::vector<double>{13, 7, 5, 5})) << "moved onto a new null line";
    EXPECT_EQ(Picture(*m_table), "|_ _ _|\n"
                                 "|_| |_|\n"
                                 "| |_| |\n"
                                 "|_|_|_|\n");
}

TEST_F(TableMouseTest, SelectingCells)
{
    // The first cell spans x = 10 to 30, so its left third ends near 16.7. A press there starts
    // selecting at once, and the release at (45, 25) lies in column 1, row 1.
    Down(15, 15);
    EXPECT_EQ(m_tables->m_nHitCode, TABLEHIT_CELL) << "the left third of a region";
    Move(45, 25);
    Up(45, 25);
    EXPECT_EQ(m_tables->m_nHitCode, TABLEHIT_NONE);
    ASSERT_EQ(m_tables->IsActive(), 1);
    EXPECT_EQ(m_table->m_SelectRect.right, 1);
    EXPECT_EQ(m_table->m_SelectRect.bottom, 1);

    Down(25, 15);
    EXPECT_EQ(m_tables->IsActive(), 0) << "a click in the rest of a region clears the selection";
    Move(26, 16);
    Up(26, 16);
    EXPECT_EQ(m_tables->IsActive(), 0) << "a drag that stays in the region selects nothing";

    // The press at x = 25 is outside the left third, so selecting begins only when the pointer
    // passes x = 30. The range still starts at column 0, where the button went down.
    Down(25, 15);
    Move(45, 15);
    EXPECT_EQ(m_tables->m_nHitCode, TABLEHIT_CELL) << "leaving the region starts a selection";
    Up(45, 15);
    EXPECT_EQ(m_tables->IsActive(), 1);
    EXPECT_EQ(m_table->m_SelectRect.left, 0);
    EXPECT_EQ(m_table->m_SelectRect.right, 1);
}

} // namespace tablesettest
