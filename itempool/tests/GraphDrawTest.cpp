/*
 * Draws graphs into a memory bitmap and checks single pixels or counts of a colour. The fixture
 * fixes the scale, so a position in millimetres becomes a pixel by doubling it. Builders of the
 * graph set make the elements, Draw sends one of them through the output object, and the fill and
 * status settings of that object choose between screen outlines and filled output. The bitmap
 * keeps what was drawn, so a test clears it before drawing a second time.
 */
#include "ProgramSettings.h"

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>
#include <testkit/DibCanvas.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const int SIDE = 100;
const DWORD WHITE = 0xFFFFFF;
const DWORD RED = 0xFF0000;
const DWORD BLUE = 0x0000FF;

// A white memory bitmap whose pixels (0x00RRGGBB) are read from its DIB
// section, with a renderer at 2 pixels per millimetre from the page origin
// and an element set whose colour 1 is red and colour 2 blue.
class GraphDraw : public ::testing::Test {
protected:
    GraphDraw() : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\n"), m_canvas(SIDE, SIDE) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_canvas.IsValid());
        m_out.SetDeviceRes(320, 1280);
        // Together with the resolution this gives 2 pixels per millimetre, so the 50 mm page that
        // Draw uses as its clip just covers the 100 pixel bitmap.
        m_out.SetShowScale(0.5);
        m_out.SetClientOrg(CDPoint(0, 0));
        m_graphs = m_pool.GetGraphSet();
    }

    void Clear() { m_canvas.Clear(); }
    DWORD Pixel(int x, int y) { return m_canvas.Pixel(x, y); }
    int Count(DWORD colour) { return m_canvas.Count(colour); }

    void Draw(int index)
    {
        CDRect page(0.0, 0.0, 50.0, 50.0);
        m_graphs->DrawSingleEle(&m_canvas.DC(), &m_out, page, index);
    }

    // Makes one graph of two rings, the first rectangle outside and the second inside it. The
    // outer rectangle also serves as the graph's extent, so the second must lie within the first.
    int Squares(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2, int colour)
    {
        CRingArray rings;
        CDRect outer(l1, t1, r1, b1);
        CDRect inner(l2, t2, r2, b2);
        rings.Add(outer, nullptr);
        rings.Add(inner, nullptr);
        tagELEATTRIBUTE attr = {colour, 0, 0.0};
        return m_graphs->AddRingArray(0, rings, outer, &attr, GRAPHFLAG_PLAIN);
    }

    // Members are built in the order they are declared: the colour settings must come first, to be
    // in place before the pool and its graph set exist.
    ProgramSettingsFile m_ini;
    testkit::DibCanvas m_canvas;
    CDrawOutput m_out;
    CItemPool m_pool;
    CGraphSet* m_graphs = nullptr;
};

} // namespace

TEST_F(GraphDraw, OutlinesInTheirColourOnTheScreen)
{
    CDPoint a(5, 5), b(20, 15);
    tagELEATTRIBUTE red = {1, 0, 0.0};
    // The box spans 5 to 20 mm by 5 to 15 mm, which is pixels 10 to 40 by 10 to 30; (25,20) is its
    // middle.
    const int box = m_graphs->AddRectangle(0, a, b, 0.0, &red);
    Draw(box);
    EXPECT_EQ(Pixel(10, 10), RED) << "left edge at x = 5 mm";
    EXPECT_EQ(Pixel(25, 10), RED) << "top edge at y = 5 mm";
    EXPECT_EQ(Pixel(25, 20), WHITE) << "not filled on the screen";
}

TEST_F(GraphDraw, FilledOutputGivesEachPartFillRegionItsColour)
{
    const int g = Squares(5, 5, 45, 45, 15, 15, 35, 35, 1);
    // The point (25,25) lies in the inner square, so only that region gets colour 2. In pixels the
    // squares span 10 to 90 and 30 to 70, which puts (20,50) in the band and (50,50) inside.
    ASSERT_TRUE(m_graphs->ChangeElePartFill(g, CDPoint(25, 25), 2));
    m_out.SetFillOut(1);
    Draw(g);
    EXPECT_EQ(Pixel(20, 50), RED) << "the band between the squares keeps the graph's colour";
    EXPECT_EQ(Pixel(50, 50), BLUE) << "the inner region has its own";
    EXPECT_EQ(Pixel(5, 5), WHITE);

    Clear();
    m_out.SetFillOut(0);
    Draw(g);
    EXPECT_EQ(Pixel(10, 50), RED) << "on the screen each ring is outlined in its colour";
    EXPECT_EQ(Pixel(30, 50), BLUE);
    EXPECT_EQ(Pixel(50, 50), WHITE);
}

TEST_F(GraphDraw, GuidesAndCutLines)
{
    CDPoint a(0, 10), b(50, 10);
    tagELEATTRIBUTE blue = {2, 0, 0.0};
    // The line crosses the whole bitmap, 100 pixels, so a count between 20 and 100 means a broken
    // line. Its attribute says blue, yet a cut line is drawn red.
    const int cut = m_graphs->AddCutLine(0, a, b, &blue);
    Draw(cut);
    EXPECT_GT(Count(RED), 20) << "a cut line is a red dash-dot guide";
    EXPECT_LT(Count(RED), 100) << "with gaps";
    EXPECT_EQ(Count(BLUE), 0);

    Clear();
    m_out.SetFillOut(1);
    Draw(cut);
    EXPECT_EQ(Count(RED), 0) << "guides stay out of filled output";

    Clear();
    m_out.SetFillOut(0);
    CDPoint c(0, 30), d(50, 30);
    const int path = m_graphs->AddLine(0, c, d, &blue);
    // Linking a text to the line turns it into a guide, which is what changes its drawing from
    // solid to dash-dot.
    m_graphs->AddAnGraphWordRel(path, 0);
    m_pool.GetTextSet();
    Draw(path);
    EXPECT_GT(Count(BLUE), 20);
    EXPECT_LT(Count(BLUE), 100) << "a path carrying text is a dash-dot guide in its colour";
    Clear();
    m_out.SetDrawStatus(DRAW_PRINT);
    m_out.SetDeviceRes(320, 1280);
    Draw(path);
    EXPECT_EQ(Count(BLUE), 0) << "and is not drawn off the screen";
}

TEST_F(GraphDraw, NothingOutsideTheClip)
{
    CDPoint a(5, 5), b(20, 15);
    tagELEATTRIBUTE red = {1, 0, 0.0};
    const int box = m_graphs->AddRectangle(0, a, b, 0.0, &red);
    CDRect elsewhere(30.0, 30.0, 50.0, 50.0);
    m_graphs->DrawSingleEle(&m_canvas.DC(), &m_out, elsewhere, box);
    EXPECT_EQ(Count(RED), 0);
}

TEST_F(GraphDraw, SmallRingGraphsAreDrawnOnceIntoTheCache)
{
    const int g = Squares(5, 5, 20, 20, 8, 8, 12, 12, 1);
    Draw(g);
    const std::string first = std::to_string(Count(RED));
    // A reference into the set, so bCached read after the move shows the new state. The cell
    // rectangle is copied below because the entry does not keep it.
    const tagGRAPH& graph = m_graphs->GetGraph(g);
    ASSERT_EQ(graph.bCached, 1);
    const CRect cells(graph.nCacheLeft, graph.nCacheTop, graph.nCacheRight, graph.nCacheBottom);
    // The cache is divided into cells of 16 pixels, addressed by row and then column; a cell that
    // is given up answers -1.
    EXPECT_EQ(m_graphs->m_BitmapBuff.GetCellKey(cells.top / 16, cells.left / 16), 1);

    Clear();
    Draw(g);
    EXPECT_EQ(std::to_string(Count(RED)), first) << "copied from the cache";
    EXPECT_EQ(Pixel(10, 20), RED);

    // 10 mm are 20 pixels: the left edge goes from x = 10 to x = 30.
    m_graphs->MoveEle(g, CDPoint(10, 0));
    EXPECT_EQ(graph.bCached, 0) << "a change gives the cells up";
    EXPECT_EQ(m_graphs->m_BitmapBuff.GetCellKey(cells.top / 16, cells.left / 16), -1);
    Clear();
    Draw(g);
    EXPECT_EQ(Pixel(10, 20), WHITE);
    EXPECT_EQ(Pixel(30, 20), RED);

    // Doubles the scale to 4 pixels per millimetre. The left edge, now at 15 mm, falls on pixel
    // 60, so a copy of the old cells would miss it.
    m_out.SetShowScale(1.0);
    Clear();
    Draw(g);
    EXPECT_EQ(Pixel(60, 40), RED) << "another size on screen draws afresh";
}

TEST_F(GraphDraw, SelectionFramesMarkTheFirstElement)
{
    CDPoint a(5, 5), b(20, 15), c(25, 25), d(45, 45);
    tagELEATTRIBUTE black = {0, 0, 0.0};
    CWordArray both;
    both.Add(static_cast<WORD>(m_graphs->AddRectangle(0, a, b, 0.0, &black)));
    both.Add(static_cast<WORD>(m_graphs->AddRectangle(0, c, d, 0.0, &black)));
    const HGDIOBJ pen = GetCurrentObject(m_canvas.DC(), OBJ_PEN);
    CDRect page(0.0, 0.0, 50.0, 50.0);
    // Centres are at (12.5,10) and (35,35) mm, hence the crosses looked for at pixels (25,20) and
    // (70,70).
    m_graphs->DrawSlct(&m_canvas.DC(), &m_out, page, 0, both);
    EXPECT_EQ(Pixel(25, 20), RED) << "the current element's centre cross";
    EXPECT_EQ(Pixel(70, 70), WHITE) << "no cross on the others";
    EXPECT_EQ(GetCurrentObject(m_canvas.DC(), OBJ_PEN), pen) << "the pen is put back";

    Clear();
    m_graphs->DrawSlct(&m_canvas.DC(), &m_out, page, 0, both[1]);
    EXPECT_EQ(Pixel(70, 70), RED) << "a single element's frame is marked as the current one";
}

TEST_F(GraphDraw, AStrokedLineShowsTheBandOfItsStroke)
{
    CDPoint a(5, 20), b(45, 20);
    // Path at pixel 40, half the width 2 mm or 4 pixels: the band runs from 36 to 44. Filled
    // output covers it, the screen draws only its edges, so 38 is red in one and white in the
    // other.
    tagELEATTRIBUTE wide = {1, 0, 4.0};
    const int line = m_graphs->AddLine(0, a, b, &wide);
    m_out.SetFillOut(1);
    Draw(line);
    EXPECT_EQ(Pixel(50, 40), RED) << "on the path";
    EXPECT_EQ(Pixel(50, 37), RED) << "within half the width";
    EXPECT_EQ(Pixel(50, 46), WHITE) << "beyond it";

    Clear();
    m_out.SetFillOut(0);
    Draw(line);
    EXPECT_EQ(Pixel(50, 36), RED) << "the band's edge";
    EXPECT_EQ(Pixel(50, 38), WHITE) << "inside the band on the screen";
}
