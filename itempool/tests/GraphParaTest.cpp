/*
 * Checks the numbers a graph reports about itself and the reading of the older graph block. For
 * the first, graphs are built from known points and the reported values compared with them; for
 * the second, OldBlock writes a block byte by byte into a scratch file, ReadVX5Graph reads it into
 * a pool, and the pool's elements show what came of it. Blocks cut short, with sizes out of range
 * or with mutated bytes go the same way.
 */
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <classlib/File.h>
#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <vector>

namespace graphparatest {

struct GraphPara : ::testing::Test {
    CItemPool pool;
    // Belongs to the pool above, which must be declared first because this initialiser calls it.
    CGraphSet* graphs = pool.GetGraphSet();
    tagELEATTRIBUTE attr = {0, 0, 0.25};

    // Starts from an all-zero record, so a value the call does not fill reads as 0 and not as
    // leftovers. The expected return value is checked here, and is 0 for a graph without
    // parameters.
    tagGRAPHPARA Para(int index, int expected = 1)
    {
        tagGRAPHPARA para{};
        EXPECT_EQ(graphs->GetGraphPara(index, para), expected);
        return para;
    }
};

TEST_F(GraphPara, ValuesByKind)
{
    CDPoint a(10, 20), b(40, 60), c(50, 50);
    tagGRAPHPARA line = Para(graphs->AddLine(0, a, b, &attr));
    // The reported type counts from one below the graph kinds.
    EXPECT_EQ(line.nType, GRAPH_LINE - 1);
    EXPECT_EQ(std::vector<double>(line.dValue, line.dValue + 4), (std::vector<double>{10, 20, 40, 60}));
    EXPECT_EQ(line.dWidth, 0.25);

    // A rectangle reports a corner, its width and height and the slant: from (10,20) to (40,60)
    // that is 10, 20, 30, 40, 0.
    tagGRAPHPARA box = Para(graphs->AddRectangle(0, a, b, 0.0, &attr));
    EXPECT_NEAR(box.dValue[0], 10, 1e-9);
    EXPECT_NEAR(box.dValue[1], 20, 1e-9);
    EXPECT_NEAR(box.dValue[2], 30, 1e-9);
    EXPECT_NEAR(box.dValue[3], 40, 1e-9);
    EXPECT_NEAR(box.dValue[4], 0, 1e-9) << "an unrotated rectangle has no slant";

    tagGRAPHPARA ellipse = Para(graphs->AddEllipse(0, c, 8, 5, 0.0, &attr));
    EXPECT_NEAR(ellipse.dValue[0], 50, 1e-9);
    EXPECT_NEAR(ellipse.dValue[2], 8, 1e-9);
    EXPECT_NEAR(ellipse.dValue[3], 5, 1e-9);

    // Relative to the centre the ends are (8,0) and (0,5), the ends of the two semi-axes, so their
    // angles are 0 and 90 degrees.
    CDPoint start(58, 50), end(50, 55);
    tagGRAPHPARA arc = Para(graphs->AddArc(0, c, 8, 5, 0.0, start, end, GRAPH_ARC, 1, &attr));
    EXPECT_NEAR(arc.dValue[5], 0, 1e-6) << "the start's parameter angle";
    EXPECT_NEAR(arc.dValue[6], 90, 1e-6) << "the end's parameter angle";
    EXPECT_EQ(arc.nFlag, 1);

    CDPoint vertex(60, 50);
    // The vertex lies 10 to the right of the centre, which is the radius reported here and for the
    // star.
    tagGRAPHPARA hexagon = Para(graphs->AddRegularPolygon(0, c, vertex, 6, &attr));
    EXPECT_EQ(hexagon.nCount, 6);
    EXPECT_NEAR(hexagon.dValue[2], 10, 1e-6);
    tagGRAPHPARA star = Para(graphs->AddStar(0, c, vertex, 5, &attr, 4.0));
    EXPECT_EQ(star.nCount, 5);
    EXPECT_NEAR(star.dValue[2], 10, 1e-6);
    EXPECT_NEAR(star.dValue[4], 4, 1e-6) << "the inner radius";

    CArray<CDPoint, CDPoint> points;
    points.Add(a);
    points.Add(b);
    points.Add(c);
    // The points span x from 10 to 50 and y from 20 to 60, so both sides are 40.
    tagGRAPHPARA polygon = Para(graphs->AddPolygon(0, points, &attr));
    EXPECT_NEAR(polygon.dValue[0], 40, 1e-9) << "width of the stored rectangle";
    EXPECT_NEAR(polygon.dValue[1], 40, 1e-9) << "height";

    CRingArray none;
    CDRect empty;
    Para(graphs->AddRingArray(0, none, empty, &attr, GRAPHFLAG_PLAIN), 0);
}

TEST_F(GraphPara, CentresOfEllipsesAndArcsOnly)
{
    CDPoint c(50, 50), vertex(60, 50), centre(-1, -1);
    // A polygon has no centre to give: the call answers 0 and must leave the caller's point as it
    // was.
    EXPECT_EQ(graphs->GetRadiusCenter(graphs->AddRegularPolygon(0, c, vertex, 6, &attr), centre), 0);
    EXPECT_TRUE(centre == CDPoint(-1, -1));
    EXPECT_EQ(graphs->GetRadiusCenter(graphs->AddEllipse(0, c, 8, 5, 0.3, &attr), centre), 1);
    EXPECT_TRUE(centre == c);
}

TEST_F(GraphPara, CutLinePositions)
{
    CDPoint top(100, 0), bottom(100, 200), left(0, 80), right(300, 80), slant(0, 0), across(50, 60);
    graphs->AddCutLine(0, top, bottom, &attr);
    graphs->AddCutLine(0, left, right, &attr);
    graphs->AddCutLine(0, slant, across, &attr);
    graphs->AddLine(0, top, bottom, &attr);
    graphs->AddCutLine(1, top, bottom, &attr);
    // Of the five lines only the upright cut line on page 0 counts for direction 0, and only the
    // level one for direction 1. The slanted cut line, the plain line and the one on page 1 are
    // left out. A null array asks for the count alone; one double is enough below because that
    // count is 1.
    EXPECT_EQ(graphs->GetSplitPos(0, 0, nullptr), 1);
    double position = 0;
    EXPECT_EQ(graphs->GetSplitPos(0, 0, &position), 1);
    EXPECT_EQ(position, 100);
    EXPECT_EQ(graphs->GetSplitPos(0, 1, &position), 1);
    EXPECT_EQ(position, 80);
}

// The graph block of the older format: 16-bit fields, the width, the older
// ring record; type 17 ends it.
testkit::Bytes OldBlock(std::initializer_list<short> head, bool bEnd, double width = 0.0, double endX = 10)
{
    testkit::Bytes bytes;
    // Appends the raw bytes of a value, so the fields follow each other without padding.
    auto put = [&](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    // The tests rely on this order: type, id, page, flags, colour, and a last word they leave at
    // 0.
    for (short v : head)
        put(&v, 2);
    put(&width, 8);
    const short rings = 1, figures = 1, type = 1, direct = 0;
    put(&rings, 2);
    put(&figures, 2);
    put(&type, 2);
    // Four points of a line figure; only the last, (endX,5), differs from zero.
    const double coords[8] = {0, 0, 0, 0, 0, 0, endX, 5};
    put(coords, sizeof(coords));
    put(&direct, 2);
    // Left out when another graph is to follow or when the block should break off.
    if (bEnd) {
        const short end = 17;
        put(&end, 2);
    }
    return bytes;
}

TEST_F(GraphPara, OlderGraphBlock)
{
    testkit::ScratchFile file;
    const short endMark = 17;
    file.Rewrite(&endMark, 2);
    EXPECT_EQ(graphs->ReadVX5Graph(file), 1);
    CWordArray ids;
    EXPECT_EQ(pool.GetAllEleID(ids, 0), 0) << "a block that starts with its end mark makes nothing";

    const testkit::Bytes block = OldBlock({1, 7, 2, GRAPHFLAG_PLAIN, 3, 0}, true);
    file.Rewrite(block.data(), block.size());
    EXPECT_EQ(graphs->ReadVX5Graph(file), 1);
    ASSERT_EQ(pool.GetAllEleID(ids, 2), 1);
    const int index = graphs->GetIndexRelID(7);
    ASSERT_GE(index, 0);
    // Two numberings meet here: ids holds pool elements, while index is the graph's place in its
    // set.
    EXPECT_EQ(pool.GetEleRecord(ids[0]).nIndexInSet, index);
    EXPECT_EQ(graphs->GetEleAttr(index).nColorIndex, 3);
    EXPECT_EQ(graphs->GetGraph(index).nKind, GRAPH_LINE);

    const testkit::Bytes cut = OldBlock({1, 8, 2, GRAPHFLAG_PLAIN, 3, 0}, false);
    // The block is 92 bytes without its end mark: 12 for the head, 8 for the width, 6 for the
    // counts and type, 64 for the points, 2 for the direction. Ten fewer drop the direction and
    // the end point's y, so the read stops inside the figure.
    file.Rewrite(cut.data(), cut.size() - 10);
    EXPECT_EQ(graphs->ReadVX5Graph(file), 0);
    ids.RemoveAll();
    EXPECT_EQ(pool.GetAllEleID(ids, 2), 1) << "a block cut short adds nothing";
}

// A width or a figure reaching beyond any page is damage: following it
// would take the stroke outline minutes and gigabytes.
TEST_F(GraphPara, OlderGraphBlockBeyondEveryPage)
{
    const struct {
        const char* what;
        double width, endX;
        int read;
    } cases[] = {
        {"a wide stroke of a large page", 1000.0, 90000.0, 1},
        {"a width of a kilometre", 1e6, 10.0, 0},
        {"a line a kilometre long", 0.0, 1e6, 0},
    };
    testkit::ScratchFile file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pool for each row, so the number of elements equals what this block added; that is
        // why one column serves for both the return value and the count.
        CItemPool fresh;
        const testkit::Bytes block = OldBlock({1, 7, 0, GRAPHFLAG_PLAIN, 3, 0}, true, c.width, c.endX);
        file.Rewrite(block.data(), block.size());
        EXPECT_EQ(fresh.GetGraphSet()->ReadVX5Graph(file), c.read);
        CWordArray ids;
        EXPECT_EQ(fresh.GetAllEleID(ids, 0), c.read);
    }
}

TEST(GraphParaHostile, OlderGraphBlocks)
{
    testkit::ScratchFile file;
    // No end mark here, so that the reader goes on to the second graph, a cut line on page 1,
    // before it finds one.
    testkit::Bytes two = OldBlock({1, 7, 0, GRAPHFLAG_PLAIN, 3, 0}, false);
    const testkit::Bytes second = OldBlock({14, 8, 1, GRAPHFLAG_CUTLINE, 1, 0}, true);
    two.insert(two.end(), second.begin(), second.end());
    testkit::MutationRun run("older graph block");
    run.Seed("two graphs", two).Library("ItemPool.dll").Cases(400);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CItemPool pool;
        // The return value is dropped on purpose: a mutated block may be read or refused, and both
        // are fine here. Each input gets its own pool, so no damage carries over.
        pool.GetGraphSet()->ReadVX5Graph(file);
    }));
}

} // namespace graphparatest
