/*
 * Exercises CTable as a grid of cells, rulings and cell contents, from sizing and hit tests to
 * drawing and copying between pools. The fixture supplies an item pool, and the tests size a
 * table, reshape it, then read the state back as short strings or number lists that can be
 * compared whole. Regions are RECTs with columns in left and right, rows in top and bottom, both
 * ends included. Steps within a test build on each other, so row and column numbers refer to the
 * grid as the previous call left it.
 */
#include "ProgramSettings.h"
#include "TableText.h"

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <testkit/DibCanvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tabletest {

using tabletext::Picture;
using tabletext::R;
using tabletext::Sizes;

// RECT has no comparison operator of its own; as text, two rectangles can be compared, and a
// failure prints all four sides in the order left, top, right, bottom.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Builds the bounding box from the start point of each figure alone. In a closed ring of straight
// segments every corner starts one segment, so no corner is missed; a curve bulging past its ends
// would not be measured. A ring without figures returns the inverted start box.
CDRect RingBox(const CRingArray& rings, int ring)
{
    CDRect box(1e9, 1e9, -1e9, -1e9);
    for (int i = 0; i < rings.GetRingFigureNumber(ring); ++i) {
        const CDPoint p = rings.GetFigure(ring, i).p0;
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// An element set whose cells hold small rectangles as their contents.
class TableTest : public ::testing::Test {
protected:
    TableTest() : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\n") {}

    // Adds a new 1 by 1 rectangle to the pool's graph set and wraps it as an element. The result
    // is the element id, which is what the tables store; GetEleTypeID turns it back into the index
    // within the graph set.
    int Content()
    {
        CDPoint a(0, 0), b(1, 1);
        tagELEATTRIBUTE attr = {0, 0, 0.0};
        const int index = m_pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attr);
        return m_pool.AddAnSingleEle(m_pool.GetGraphSetIndex(), index);
    }

    // Cell (col, row) -> ids of its contents, for every used record.
    std::vector<std::string> Anchors(CTable& t)
    {
        std::vector<std::string> out;
        int col = 0, row = 0;
        // col and row are outputs, filled for the record found, and a zero handle ends the walk.
        // The strings keep the order of this walk, and CellContentsFollowTheStructure relies on it
        // by indexing into the result.
        for (int g = t.m_TableObject.GetFirstGrid(col, row); g != 0; g = t.m_TableObject.GetNextGrid(g, col, row)) {
            CWordArray ids;
            t.m_TableObject.GetSonEle(ids, g, 0, 0);
            std::string s = std::to_string(col) + "," + std::to_string(row) + ":";
            for (INT_PTR i = 0; i < ids.GetSize(); ++i)
                s += " " + std::to_string(ids[i]);
            out.push_back(s);
        }
        return out;
    }

    // Removed graphs give up their rings.
    bool Exists(int id) { return m_pool.GetGraphSet()->m_GraphCollect[m_pool.GetEleTypeID(id)].pRings != nullptr; }

    // Members are constructed in the order of declaration, so the settings file exists before the
    // pool is built and outlives it. Keep it above m_pool.
    ProgramSettingsFile m_ini;
    CItemPool m_pool;
    CDPoint m_origin;
};

TEST_F(TableTest, SizesRegionsAndHits)
{
    CTable t(&m_pool);
    EXPECT_EQ(t.GetTableAllSize().cx, 0.0);
    EXPECT_EQ(t.GetTableAllSize().cy, 0.0);
    EXPECT_TRUE(t.IsThisTableNull());
    // Rows come first, then columns. Without sizes a cell is 20 wide and 10 high, so four columns
    // make 80 and three rows make 30.
    t.SetNewSize(3, 4);
    EXPECT_EQ(t.GetTableAllSize().cx, 80.0);
    EXPECT_EQ(t.GetTableAllSize().cy, 30.0);
    // A range whose end lies before its start has no width.
    EXPECT_EQ(t.GetWidthBetween(2, 1), 0.0);
    // Merges columns 1 to 2 and rows 0 to 1, which covers x from 20 to 60 and y from 0 to 20. Any
    // of the four cells must then report the whole region.
    t.CombineRegion(R(1, 0, 2, 1), m_origin);
    for (int col = 1; col <= 2; ++col) {
        for (int row = 0; row <= 1; ++row) {
            EXPECT_EQ(Text(t.GetMinGrid(col, row)), "1,0,2,1");
            const CDRect r = t.GetGridSize(col, row);
            EXPECT_EQ(r.left, 20.0);
            EXPECT_EQ(r.right, 60.0);
            EXPECT_EQ(r.bottom, 20.0);
        }
    }
    // The two cells alone span columns 0 to 1 and rows 1 to 2. That cuts the merged region, so the
    // result takes it in entirely. This only computes the range: the hits below still find the
    // region as 1,0,2,1.
    EXPECT_EQ(Text(t.CombineGrid(R(0, 1, 0, 1), R(1, 2, 1, 2))), "0,0,2,2") << "grown over the merged region";

    struct Case {
        double x, y;
        int code;
        std::string range;
    };
    const Case cases[] = {
        {19.6, 9.6, TABLEHIT_HORZ, "0,1,0,1"},   // a horizontal ruling wins at a crossing
        {20.4, 25, TABLEHIT_VERT, "1,2,1,2"},
        {40, 10.3, TABLEHIT_CELL, "1,0,2,1"},    // on a line that is invisible there
        {40.3, 5, TABLEHIT_CELL, "1,0,2,1"},
        {5, 5, TABLEHIT_CELL, "0,0,0,0"},
        {-3, 25, TABLEHIT_CELL, "0,2,0,2"},      // left of the table: column 0
        {81, 5, TABLEHIT_NONE, ""},
        {5, 31, TABLEHIT_NONE, ""},
    };
    for (const Case& c : cases) {
        CRect out(-1, -1, -1, -1);
        EXPECT_EQ(t.GetPointPosition(CDPoint(c.x, c.y), out, 0.5), c.code) << c.x << "," << c.y;
        if (c.code != TABLEHIT_NONE) {
            EXPECT_EQ(Text(out), c.range) << c.x << "," << c.y;
        }
    }
}

TEST_F(TableTest, RulingsAsRings)
{
    CTable t(&m_pool);
    t.SetNewSize(2, 2);
    // Gives colour 2 to the right border beside row 0 only, so a single ring below should carry
    // it.
    t.ChangeVTLineStyle(2, 2, 0, 0, CLineStyle(1, 2, 0.0), LINESTYLE_ALL);
    t.CombineRegion(R(0, 1, 1, 1), m_origin);
    CRingArray rings;
    t.GetRealLinePureGraphRing(rings, CDPoint(5, 5), nullptr);
    ASSERT_EQ(rings.GetRingNumbers(), 4);
    // Ring 0 is the outline of the whole table, shifted by the origin (5, 5). The regions follow
    // column by column: cell (0, 0), the merged bottom row, which starts in column 0, then cell
    // (1, 0).
    const CDRect expected[] = {CDRect(5.0, 5.0, 45.0, 25.0), CDRect(5.0, 5.0, 25.0, 15.0), CDRect(5.0, 15.0, 45.0, 25.0),
                               CDRect(25.0, 5.0, 45.0, 15.0)};
    const int attrs[] = {0, 0, 0, 2};
    for (int i = 0; i < 4; ++i) {
        const CDRect box = RingBox(rings, i);
        EXPECT_NEAR(box.left, expected[i].left, 1e-9) << i;
        EXPECT_NEAR(box.top, expected[i].top, 1e-9) << i;
        EXPECT_NEAR(box.right, expected[i].right, 1e-9) << i;
        EXPECT_NEAR(box.bottom, expected[i].bottom, 1e-9) << i;
        EXPECT_EQ(rings.GetRingAttr(i), attrs[i]) << i << ": colour of the region's right border";
    }

    CTable wide(&m_pool);
    wide.SetNewSize(1, 1, 10.0, 10.0, 0.5);
    CRingArray bands;
    wide.GetRealLinePureGraphRing(bands, CDPoint(0, 0), nullptr);
    // The outline moves out by the line width and the cell's ring moves in by it, from -0.5 to
    // 0.5, leaving a band 1.0 across for a width of 0.5.
    EXPECT_NEAR(RingBox(bands, 0).left, -0.5, 1e-9);
    EXPECT_NEAR(RingBox(bands, 1).left, 0.5, 1e-9) << "the band is twice the width";
}

TEST_F(TableTest, RowsAndColumnsAddedAndDeleted)
{
    CTable t(&m_pool);
    t.SetNewSize(3, 3);
    t.SetTableRowHeight(2, 7.0);
    t.ChangeHZLineStyle(3, 3, 0, 2, CLineStyle(1, 1, 0.2), LINESTYLE_ALL);
    t.AddRowsAfter(3, 1, m_origin);
    EXPECT_EQ(Sizes(t.m_RowHeights), (std::vector<double>{10, 10, 7, 7})) << "the last row repeated";
    EXPECT_TRUE(t.H(3, 1) == CLineStyle(1, 1, 0.2)) << "the old bottom border stays as an inner line";
    EXPECT_TRUE(t.H(4, 1) == CLineStyle(1, 1, 0.2));

    t.CombineRegion(R(0, 0, 1, 1), m_origin);
    t.AddRowsAfter(1, 1, m_origin);
    EXPECT_EQ(Text(t.GetMinGrid(0, 0)), "0,0,1,2") << "a row inserted inside a merged region stays merged";
    // Deleting counts from the row after the one given. Rows 4 and 5 are asked for, but the last
    // row is 4, so the whole call is refused rather than cut short.
    EXPECT_EQ(t.DeleteRowsAfter(3, 2, m_origin), 0);
    EXPECT_EQ(t.GetTableRows(), 5) << "refused: nothing changed";

    t.AddColsAfter(1, 2, m_origin);
    EXPECT_EQ(t.GetTableCols(), 5);
    EXPECT_EQ(Text(t.GetMinGrid(0, 0)), "0,0,3,2");
    // -1 stands before the first row, so rows 0 and 1 go. Row 2, the last of the merged region,
    // becomes the top row and keeps its four joined columns.
    EXPECT_EQ(t.DeleteRowsAfter(-1, 2, m_origin), 1);
    EXPECT_EQ(t.GetTableRows(), 3);
    EXPECT_EQ(Picture(t), "|_ _ _ _|_|\n"
                          "|_|_|_|_|_|\n"
                          "|_|_|_|_|_|\n")
        << "the former inner line is the ruled top border";
    for (int col = 0; col < 5; ++col)
        EXPECT_TRUE(t.H(0, col).IsVisible());
    EXPECT_EQ(t.DeleteColsAfter(0, 3, m_origin), 1);
    EXPECT_EQ(t.GetTableCols(), 2);
    EXPECT_EQ(t.DeleteRowsAfter(0, 3, m_origin), 0);
    EXPECT_EQ(t.DeleteRowsAfter(-1, 3, m_origin), 1) << "every row may go";
    EXPECT_EQ(t.GetTableRows(), 0);
}

TEST_F(TableTest, MergingAndSplitting)
{
    CTable t(&m_pool);
    t.SetNewSize(4, 2);
    t.CombineRegion(R(0, 0, 1, 2), m_origin);
    EXPECT_EQ(t.GetTableRows(), 3) << "the first null line is deleted";
    EXPECT_EQ(t.m_HorzLines.IsThisLineNull(1), 1) << "the second stays a null line";
    EXPECT_EQ(Sizes(t.m_RowHeights), (std::vector<double>{20, 10, 10}));

    struct Case {
        double width;
        int cols;
        std::vector<double> widths;
    };
    // A third of 5.0 would be about 1.67, and two columns of 2.5 come out instead; 3.0 is not
    // divided at all. The number of columns asked for is therefore an upper limit for narrow
    // cells.
    const Case cases[] = {
        {10.0, 3, {10.0 / 3, 10.0 / 3, 10.0 / 3}},
        {3.0, 3, {3.0}},          // no division line outside the region
        {5.0, 3, {2.5, 2.5}},
    };
    for (const Case& c : cases) {
        CTable s(&m_pool);
        s.SetNewSize(1, 2, c.width, 10.0, 0.0);
        s.m_bSelect = 0;
        s.SplitRegion(R(0, 0, 0, 0), 1, c.cols, m_origin);
        std::vector<double> widths = Sizes(s.m_ColWidths);
        // Drops the untouched second column, leaving only the parts of the split one.
        widths.pop_back();
        ASSERT_EQ(widths.size(), c.widths.size()) << c.width;
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.width;
        EXPECT_NEAR(s.GetTableAllSize().cx, 2 * c.width, 1e-9) << c.width << ": the table keeps its size";
        std::string walls;
        for (int col = 0; col <= s.GetTableCols(); ++col)
            walls += s.V(col, 0).IsVisible() ? "|" : ".";
        // The n parts and the second column make n + 1 columns, which have n + 2 vertical lines,
        // all of them visible.
        EXPECT_EQ(walls, std::string(c.widths.size() + 2, '|')) << c.width;
    }

    CTable m(&m_pool);
    m.SetNewSize(2, 2);
    m.CombineRegion(R(0, 0, 1, 1), m_origin);
    m.SplitRegion(R(0, 0, 0, 0), 2, 2, m_origin);
    EXPECT_EQ(Picture(m), "|_|_|\n|_|_|\n") << "split back into four";
    m.CombineRegion(R(0, 0, 1, 0), m_origin);
    m.RestoreRegion(R(0, 0, 1, 0), m_origin);
    EXPECT_EQ(Picture(m), "|_|_|\n|_|_|\n");
}

TEST_F(TableTest, SegmentsMovedWithinBounds)
{
    CTable t(&m_pool);
    t.SetNewSize(3, 3);
    RECT segment = R(1, 1, 1, 1);
    double lower = 0, upper = 0;
    t.GetRowPartMoveBound(segment, lower, upper, 3);
    EXPECT_EQ(Text(segment), "1,1,1,1");
    EXPECT_EQ(lower, 2.0);
    EXPECT_EQ(upper, 18.0);

    // Only the part in column 1 moves from 10 to 15. Columns 0 and 2 still need a ruling at 10, so
    // row 1 is divided into two rows of 5 and the cell above the moved part now spans rows 0 and
    // 1.
    EXPECT_EQ(t.MoveHZLineNewPos(1, 15.0, 1, 1, 1), 1) << "a null line was inserted";
    EXPECT_EQ(t.GetTableRows(), 4);
    EXPECT_EQ(Sizes(t.m_RowHeights), (std::vector<double>{10, 5, 5, 10}));
    EXPECT_EQ(Picture(t), "|_| |_|\n"
                          "| |_| |\n"
                          "|_|_|_|\n"
                          "|_|_|_|\n");
    EXPECT_EQ(Text(t.GetMinGrid(1, 0)), "1,0,1,1");

    // 18.5 is 1.5 from the line at 20. The part joins that line, and nothing visible is left on
    // the line at 15.
    EXPECT_EQ(t.MoveHZLineNewPos(2, 18.5, 1, 1, 1), 0) << "within 2.0 of a line: snapped onto it";
    EXPECT_EQ(t.GetTableRows(), 3) << "the moved line became null and went";
    EXPECT_EQ(Picture(t), "|_| |_|\n"
                          "|_|_|_|\n"
                          "|_|_|_|\n");

    RECT whole = R(0, 1, 0, 1);
    t.GetRowPartMoveBound(whole, lower, upper, 4);
    EXPECT_EQ(Text(whole), "0,1,0,1") << "the longest visible run";
    RECT vertical = R(1, 0, 1, 0);
    t.GetColPartMoveBound(vertical, lower, upper, 3);
    EXPECT_EQ(Text(vertical), "1,0,1,1") << "widened to where the regions end alike";
    EXPECT_EQ(lower, 2.0);
    EXPECT_EQ(upper, 38.0);

    t.SetTableColWidth(0, 10.0);
    t.SetTableColWidth(1, 15.0);
    // The mean of 10 and 15 is 12.5, yet each column becomes 13, so the table grows from 45 to 46.
    t.EquWidthBetween(0, 1, m_origin);
    EXPECT_EQ(Sizes(t.m_ColWidths), (std::vector<double>{13, 13, 20}));
}

TEST_F(TableTest, LineStylesByKindOnTheSelection)
{
    struct Case {
        int kind;
        bool merged; // cells (1, 1) and (1, 2) merged first
        std::string widened;
    };
    const Case cases[] = {
        {0, false, "H1:1 H1:2 H2:1 H2:2 H3:1 H3:2 V1:1 V1:2 V2:1 V2:2 V3:1 V3:2"},
        {1, false, "H1:1 H1:2 H3:1 H3:2 V1:1 V1:2 V3:1 V3:2"},
        {2, false, "H2:1 H2:2 V2:1 V2:2"},
        {3, false, "V1:1 V1:2"},
        {4, false, "V3:1 V3:2"},
        {5, false, "H1:1 H1:2"},
        {6, false, "H3:1 H3:2"},
        {7, false, "H2:1 H2:2"},
        {8, false, "V2:1 V2:2"},
        {9, false, ""},
        {7, true, "H2:2"}, // an invisible part stays invisible
    };
    for (const Case& c : cases) {
        CTable t(&m_pool);
        t.SetNewSize(4, 4);
        if (c.merged)
            t.CombineRegion(R(1, 1, 1, 2), m_origin);
        EXPECT_EQ(t.SetLineType(1, 0, 0.5, c.kind), 0) << "nothing without a selection";
        t.m_SelectRect = R(1, 1, 2, 2);
        t.m_bSelect = 1;
        t.SetLineType(1, 0, 0.5, c.kind);
        std::string widened;
        // Scans the whole grid, not just the selection, so that a width set outside it shows up
        // too.
        for (int line = 0; line <= 4; ++line)
            for (int pos = 0; pos < 4; ++pos)
                if (t.H(line, pos).dWidth == 0.5)
                    widened += (widened.empty() ? "H" : " H") + std::to_string(line) + ":" + std::to_string(pos);
        for (int line = 0; line <= 4; ++line)
            for (int pos = 0; pos < 4; ++pos)
                if (t.V(line, pos).dWidth == 0.5)
                    widened += (widened.empty() ? "V" : " V") + std::to_string(line) + ":" + std::to_string(pos);
        EXPECT_EQ(widened, c.widened) << "kind " << c.kind;
    }
}

TEST_F(TableTest, CellContentsFollowTheStructure)
{
    CTable t(&m_pool);
    t.SetNewSize(6, 4);
    const int inRows23 = Content(), atRow5 = Content(), continuing = Content(), atCol2 = Content(), atCol3 = Content();
    t.SetTextIndex(0, 2, inRows23, m_origin);
    t.SetTextIndex(0, 5, atRow5, m_origin);
    t.CombineRegion(R(1, 3, 1, 4), m_origin);
    t.SetTextIndex(1, 3, continuing, m_origin);
    t.SetTextIndex(2, 0, atCol2, m_origin);
    t.SetTextIndex(3, 0, atCol3, m_origin);

    // Divides column 2, so the old column 3 becomes column 4 while the contents of column 2 stay
    // in its left part.
    t.InsertVTNullLine(2, 5.0);
    EXPECT_EQ(t.GetTableCols(), 5);
    // The records come column by column and then by row: (0,2), (0,5), (1,3), (2,0), (4,0).
    // Indices 3 and 4 are therefore the two in row 0.
    EXPECT_EQ(Anchors(t)[3], "2,0: " + std::to_string(atCol2)) << "an anchor in the divided column stays";
    EXPECT_EQ(Anchors(t)[4], "4,0: " + std::to_string(atCol3));
    t.DeleteVTNullLine(3);

    // Removes rows 2 and 3. Contents in row 5 move up to row 3. The region of rows 3 to 4 loses
    // its first row but not its last, so its contents survive with their anchor at row 2.
    t.m_TableObject.DeleteRowsAfter(1, 2);
    EXPECT_FALSE(Exists(inRows23)) << "the region in rows 2 to 3 lost its text";
    const std::vector<std::string> anchors = Anchors(t);
    EXPECT_NE(std::find(anchors.begin(), anchors.end(), "0,3: " + std::to_string(atRow5)), anchors.end());
    EXPECT_NE(std::find(anchors.begin(), anchors.end(), "1,2: " + std::to_string(continuing)), anchors.end());
    EXPECT_TRUE(Exists(continuing));
}

TEST_F(TableTest, MergingKeepsOnlyTheTopLeftContents)
{
    CTable t(&m_pool);
    t.SetNewSize(2, 2);
    std::vector<int> ids;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            ids.push_back(Content());
            t.SetTextIndex(col, row, ids.back(), m_origin);
        }
    }
    t.CombineRegion(R(0, 0, 1, 1), m_origin);
    EXPECT_TRUE(Exists(ids[0]));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(Exists(ids[i])) << i;
    ASSERT_EQ(Anchors(t).size(), 1u);

    CGraphSet* graphs = m_pool.GetGraphSet();
    // Two columns of 20 and two rows of 10 put the region's far corner at (40, 20), which the 1 by
    // 1 rectangle must now reach.
    const CDRect frame = graphs->GetEleRectOut(m_pool.GetEleTypeID(ids[0]));
    EXPECT_NEAR(frame.right, 40.0, 1e-9) << "laid into the merged region";
    EXPECT_NEAR(frame.bottom, 20.0, 1e-9);
}

TEST_F(TableTest, ACopyHasTheSameGridAndItsOwnContents)
{
    CTable empty(&m_pool);
    CTable untouched(&m_pool);
    empty.CopyTo(&untouched, 0, 0);
    EXPECT_TRUE(untouched.IsThisTableNull());

    CTableSet* tables = m_pool.GetTableSet();
    const int index = tables->AddAnTable(CDPoint(0, 0), CDSize(15, 8), 2, 3, 0.25, 0);
    CTable* source = tables->GetTable(index);
    source->CombineRegion(R(1, 0, 2, 1), m_origin);
    source->SetTableColWidth(0, 4.0);
    const int content = Content();
    tables->AddAnRelTableObj(index, 0, 1, content);

    CItemPool other;
    // Copying works on elements, so the table is first wrapped in one. The id returned belongs to
    // the other pool and must be resolved there.
    const int copyID = m_pool.CopyEleToDest(&other, m_pool.AddAnEle(m_pool.GetTableSetIndex(), index, 0), 2, 1);
    ASSERT_GE(copyID, 0);
    EXPECT_EQ(other.IsEleExist(copyID, 2), 1);
    CTable* copy = other.GetTableSet()->GetTable(other.GetEleTypeID(copyID));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Picture(*copy), Picture(*source));
    EXPECT_EQ(Sizes(copy->m_ColWidths), Sizes(source->m_ColWidths));
    EXPECT_TRUE(copy->H(0, 0) == CLineStyle(1, 0, 0.25));
    CWordArray copied;
    copy->GetAllSonEle(copied);
    ASSERT_EQ(copied.GetSize(), 1);
    // Looking the id up in the other pool shows that the copied table refers to contents held
    // there, not to those of the source.
    EXPECT_NE(other.GetRelGraphSet(copied[0]), nullptr);
}

TEST_F(TableTest, BackgroundsFilledAtTheCellsPlace)
{
    testkit::DibCanvas canvas(200, 200);
    ASSERT_TRUE(canvas.IsValid());
    CDrawOutput out;
    out.SetDeviceRes(320, 1280);
    out.SetShowScale(0.5);
    out.SetClientOrg(CDPoint(0, 0));
    CTable t(&m_pool);
    t.SetNewSize(2, 2);
    // SetGridbkColor colours the selected cells, so cell (1, 0) is selected just for that call.
    // The flag is cleared again because a selection would be drawn inverted.
    t.m_SelectRect = R(1, 0, 1, 0);
    t.m_bSelect = 1;
    t.SetGridbkColor(1);
    t.m_bSelect = 0;
    CDRect clip(0, 0, 100, 100);
    t.Draw(&canvas.DC(), &out, clip, CDPoint(10, 10), nullptr);
    // Converts table coordinates with the same output object that Draw uses, so the samples follow
    // its resolution and scale.
    auto at = [&](double x, double y) {
        const CPoint p = out.PPtoCP(CDPoint(x, y));
        return canvas.Pixel(p.x, p.y);
    };
    // The cell spans x from 30 to 50 and y from 10 to 20, so this samples its middle. Colour 1 is
    // the second entry in the settings, red.
    EXPECT_EQ(at(40, 15), 0xFF0000u) << "cell (1, 0) of a table at (10, 10)";
    EXPECT_EQ(at(20, 15), 0xFFFFFFu);
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(20, 10), 0x000000u) << "the top border";

    canvas.Clear();
    // m_SelectRect still holds cell (1, 0), so setting the flag is enough; red 0xFF0000 inverts to
    // 0x00FFFF.
    t.m_bSelect = 1;
    t.Draw(&canvas.DC(), &out, clip, CDPoint(10, 10), nullptr);
    EXPECT_EQ(at(40, 15), 0x00FFFFu) << "a shown selection is inverted";
    canvas.Clear();
    CMatric identity;
    // The selection flag is still set, so plain red here shows that passing a matrix is what
    // suppresses the inversion, even one that moves nothing.
    t.Draw(&canvas.DC(), &out, clip, CDPoint(10, 10), &identity);
    EXPECT_EQ(at(40, 15), 0xFF0000u) << "a transformed table shows no selection";
}

} // namespace tabletest
