/*
 * Checks how a page's elements are chosen and ordered for drawing, how the single-colour cut
 * preview hides what lies beneath other elements, and whether exported pages can be read back. The
 * page walks run on a pool that notes element numbers instead of drawing, while a recording device
 * catches the selection frames. The preview is drawn on a real bitmap and probed pixel by pixel,
 * or on the recording device to count draw calls. Exports go through temporary files, which must
 * be closed before they are read, and are compared by area and extent because curves need not come
 * back figure for figure.
 */
#include "ProgramSettings.h"

#include <itempool/GraphSet.h>
#include <itempool/ImportFiles.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>

#include <classlib/File.h>
#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>
#include <testkit/RecordingDC.h>

#include <cmath>
#include <string>
#include <vector>

namespace pagedrawtest {

// Records which elements the page walks hand over for drawing.
class RecordingPool : public CItemPool {
public:
    // Nothing is passed on to the base class, so the rectangles that reach the device during a
    // walk come from the selection frames alone, and Frames() can count them.
    void DrawSingleEle(CDC*, CDrawOutput*, CDRect&, int nID) override { drawn.push_back(nID); }
    std::vector<int> drawn;
};

struct PageDraw : ::testing::Test {
    PageDraw()
    {
        CGraphSet* pGraphs = pool.GetGraphSet();
        CDPoint a(10, 10), b(20, 20), c(30, 30);
        first = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(0, a, b, nullptr), 0);
        second = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(0, b, c, nullptr), 0);
        third = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(0, a, c, nullptr), 0);
        other = pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(1, a, c, nullptr), 1);
        // Raising the first element makes the layer order differ from the order of adding: page 0
        // is now second, third, first. The fourth element is on page 1 and must stay out of every
        // walk of page 0.
        pool.MoveEleTopLayer(first);
    }

    // Selection frames drawn: each has eight handles, the current one's filled.
    int Frames() const { return static_cast<int>(dc.m_Rectangles.size()) / 8; }
    int FilledFrames() const
    {
        int filled = 0;
        // A handle of the current element is known by its solid red brush. The comparison adds 1
        // or 0 for each rectangle, and eight filled handles make one frame.
        for (const testkit::RectangleCall& call : dc.m_Rectangles)
            filled += call.look.lbStyle == BS_SOLID && call.look.lbColor == RGB(255, 0, 0);
        return filled / 8;
    }

    RecordingPool pool;
    testkit::RecordingDC dc;
    CDrawOutput out;
    CDRect clip = CDRect(0, 0, 100, 100);
    int first = 0, second = 0, third = 0, other = 0;
};

TEST_F(PageDraw, WholePageInLayerOrder)
{
    pool.DrawPage(&dc, &out, clip, 0, 0);
    EXPECT_EQ(pool.drawn, (std::vector<int>{second, third, first}));
    EXPECT_EQ(Frames(), 0);
}

TEST_F(PageDraw, TheTwoLayersDrawEveryElementOnce)
{
    pool.AppendNewSelEleID(third);
    pool.AppendNewSelEleID(first);
    pool.DrawUnSlctPage(&dc, &out, clip, 0);
    EXPECT_EQ(pool.drawn, std::vector<int>{second});
    pool.drawn.clear();
    pool.DrawSlctPage(&dc, &out, clip, 0);
    EXPECT_EQ(pool.drawn, (std::vector<int>{third, first})) << "layer 0 before the raised element";
    // The device is not cleared between the two walks, so a count of 2 also shows that the
    // unselected walk drew no frames.
    EXPECT_EQ(Frames(), 2);
    EXPECT_EQ(FilledFrames(), 1) << "only the current element's frame is marked";
}

TEST_F(PageDraw, AGroupIsFramedMemberByMember)
{
    pool.AppendNewSelEleID(second);
    pool.AppendNewSelEleID(third);
    // After combining, the group is the selection, yet its members are what gets drawn and framed;
    // the group's own number must not turn up in the list.
    pool.CombineSelEle();
    pool.DrawUnSlctPage(&dc, &out, clip, 0);
    EXPECT_EQ(pool.drawn, std::vector<int>{first});
    pool.drawn.clear();
    pool.DrawSlctPage(&dc, &out, clip, 0);
    CWordArray members;
    pool.GetRealSelEleArray(members);
    ASSERT_EQ(members.GetSize(), 2);
    EXPECT_EQ(pool.drawn, (std::vector<int>{members[0], members[1]}));
    EXPECT_EQ(Frames(), 2);
    EXPECT_EQ(FilledFrames(), 1);
}

TEST_F(PageDraw, FramesOnlyForElementsOfThePage)
{
    CWordArray ids;
    // The element of page 1 is listed first on purpose: the filled mark belongs to the first one
    // listed, and it must not pass to the next when that one is skipped.
    ids.Add(static_cast<WORD>(other));
    ids.Add(static_cast<WORD>(second));
    pool.DrawSlct(&dc, &out, clip, 0, ids);
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(FilledFrames(), 0) << "the element of page 1 was the first listed";
    EXPECT_TRUE(pool.drawn.empty());
}

// The cut preview on a white 32-bit bitmap, a pixel a millimetre.
struct CutPreview : ::testing::Test {
    CutPreview() { out.SetFillOut(1); }

    int AddShape(int nColour, bool bCircle, double l, double t, double r, double b)
    {
        tagELEATTRIBUTE attr = {nColour, 0, 0.0};
        CDPoint a(l, t), c(r, b), centre((l + r) / 2, (t + b) / 2);
        CGraphSet* graphs = pool.GetGraphSet();
        const int index = bCircle ? graphs->AddEllipse(0, centre, (r - l) / 2, (b - t) / 2, 0.0, &attr)
                                  : graphs->AddRectangle(0, a, c, 0.0, &attr);
        return pool.AddAnEle(pool.GetGraphSetIndex(), index, 0);
    }
    DWORD At(double x, double y)
    {
        // Pixels are probed by page position through the same mapping the drawing uses. The values
        // read back have red in the high byte, so red is 0xFF0000 here, while RGB(255, 0, 0) is
        // 0x0000FF.
        const CPoint p = out.PPtoCP(CDPoint(x, y));
        return canvas.Pixel(p.x, p.y);
    }

    // Declared before the pool so that the colour settings exist when the pool is built and
    // outlive it. Colour numbers follow the order of the list: 0 black, 1 red, 2 green.
    ProgramSettingsFile ini{"vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nGreen=0 255 0\r\n"};
    CItemPool pool;
    testkit::DibCanvas canvas{100, 100};
    CDrawOutput out;
    CDRect clip = CDRect(0, 0, 100, 100);
};

TEST_F(CutPreview, EachColourShowsWhatNoElementAboveCovers)
{
    ASSERT_TRUE(canvas.IsValid());
    AddShape(1, false, 10, 10, 50, 50);
    // The circle is added later and so lies above the red square. When red is shown, its area must
    // stay white, as if cut out of the square; the points (30, 21) and (30, 30) test this near its
    // edge and at its centre.
    AddShape(2, true, 20, 20, 40, 40);
    AddShape(2, false, 60, 10, 90, 40);
    const struct {
        int colour, black;
        DWORD square, underCircle, circle, right;
    } cases[] = {
        {1, 0, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {1, 1, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {2, 0, 0xFFFFFF, 0x00FF00, 0x00FF00, 0x00FF00},
    };
    for (const auto& c : cases) {
        canvas.Clear();
        pool.DrawPageSlctColor(&canvas.DC(), &out, clip, c.colour, 0, c.black);
        EXPECT_EQ(At(12, 12), c.square) << "colour " << c.colour;
        EXPECT_EQ(At(30, 21), c.underCircle) << "colour " << c.colour;
        EXPECT_EQ(At(30, 30), c.circle) << "colour " << c.colour;
        EXPECT_EQ(At(75, 25), c.right) << "colour " << c.colour;
        EXPECT_EQ(At(55, 55), 0xFFFFFFu);
    }
}

TEST_F(CutPreview, AnElementWhollyUnderALaterOneDrawsNothing)
{
    const int circle = AddShape(1, true, 20, 20, 40, 40);
    const int square = AddShape(1, false, 10, 10, 50, 50);
    const int other = AddShape(2, false, 60, 10, 90, 40);
    testkit::RecordingDC dc;
    const struct {
        int id, colour;
        int sets;
        size_t draws;
    } cases[] = {{circle, 1, 1, 0}, {square, 1, 1, 1}, {other, 1, 0, 0}, {other, 2, 1, 1}, {circle, -1, 1, 0}};
    for (const auto& c : cases) {
        dc.Clear();
        EXPECT_EQ(pool.DrawSingleEleSlctColor(&dc, &out, clip, c.id, c.colour, 0), c.sets) << c.id << " in " << c.colour;
        EXPECT_EQ(dc.m_Draws.size(), c.draws) << c.id << " in " << c.colour;
    }
}

std::string TempName(const char* suffix)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vx-page-export" + suffix;
}

// Area and extent of what a reader brings back, flattened finely.
struct Shape {
    double area = 0.0;
    CDRect extent;
};

// The cubic Bezier formula; the four weights add up to 1, and at t = 0.5 they are 1/8, 3/8, 3/8
// and 1/8. At t = 1 only p3 remains, so the last chord ends exactly on the figure's end.
CDPoint BezierPoint(const tagFIGURE& f, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return CDPoint(a * f.p0.x + b * f.p1.x + c * f.p2.x + d * f.p3.x, a * f.p0.y + b * f.p1.y + c * f.p2.y + d * f.p3.y);
}

// Lines and Beziers only: what the exports and the readers of them hold.
Shape Measure(CRingArray& rings)
{
    Shape shape;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        double twice = 0.0;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE figure = rings.GetFigure(r, f);
            const int steps = figure.nType == FIGURE_BEZIER ? 64 : 1;
            CDPoint from = figure.p0;
            for (int k = 1; k <= steps; ++k) {
                const CDPoint to = steps == 1 ? figure.p3 : BezierPoint(figure, static_cast<double>(k) / steps);
                // The shoelace sum, which gives twice the signed area of a closed ring: 2400 in
                // size for the 40 by 30 rectangle below. The absolute value is taken ring by ring,
                // so an importer may reverse a ring's direction, but a hole would be added and not
                // subtracted.
                twice += from.x * to.y - to.x * from.y;
                from = to;
            }
        }
        shape.area += std::fabs(twice) / 2.0;
    }
    shape.extent = rings.GetOutRect();
    return shape;
}

// A page exported as EPS and HPGL comes back through the importers with
// the same areas and extents, within the flattening tolerance.
TEST(PageExport, ReadBackByTheImporters)
{
    CItemPool pool;
    CGraphSet* pGraphs = pool.GetGraphSet();
    CDPoint a(10, 10), b(50, 40), c(80, 60);
    pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddRectangle(0, a, b, 0.0, nullptr), 0);
    pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddEllipse(0, c, 15, 10, 0.0, nullptr), 0);
    CRingArray original;
    // Numbering in a fresh pool starts at 0, so 0 and 1 are the rectangle and the ellipse. Their
    // rings gather in one array: about 1200 + 471 in area, which makes the 1% tolerance below
    // about 17.
    for (int id = 0; id < 2; ++id)
        pool.GetRealPureGraphRing(original, id);
    const Shape expected = Measure(original);

    const std::string eps = TempName(".eps"), plt = TempName(".plt");
    {
        CFile file;
        ASSERT_TRUE(file.Open(eps.c_str(), CFile::modeCreate | CFile::modeWrite));
        // The pool writes only the page's drawing, so the test supplies the lines around it. The
        // 35 counts the characters without the closing null; the inner scope then closes the file
        // before the importer opens it.
        file.Write("%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n", 35);
        pool.WriteEps(file, 0);
        file.Write("showpage\n", 9);
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(plt.c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write("IN;", 3);
        pool.WritePlt(file, 0);
        file.Write("PU;", 3);
    }
    CRingArray fromEps, fromPlt;
    ASSERT_EQ(GetEps(fromEps, const_cast<char*>(eps.c_str())), 1);
    CString pltPath(plt.c_str());
    ASSERT_EQ(GetPlt(fromPlt, pltPath), 1);
    for (CRingArray* pRings : {&fromEps, &fromPlt}) {
        const Shape got = Measure(*pRings);
        EXPECT_EQ(pRings->GetRingNumbers(), 2);
        EXPECT_NEAR(got.area, expected.area, expected.area * 0.01);
        EXPECT_NEAR(got.extent.left, expected.extent.left, 0.05);
        EXPECT_NEAR(got.extent.right, expected.extent.right, 0.05);
        EXPECT_NEAR(got.extent.top, expected.extent.top, 0.05);
        EXPECT_NEAR(got.extent.bottom, expected.extent.bottom, 0.05);
    }
    DeleteFileA(eps.c_str());
    DeleteFileA(plt.c_str());
}

TEST(PageExport, AnEmptyPageWritesNothing)
{
    CItemPool pool;
    const std::string dxf = TempName(".dxf");
    {
        CFile file;
        ASSERT_TRUE(file.Open(dxf.c_str(), CFile::modeCreate | CFile::modeWrite));
        pool.WriteDXF(file, 0);
        pool.WriteEps(file, 0);
        pool.WritePlt(file, 0);
    }
    // All three writers share one file, so its being empty proves that none of them puts out even
    // a header for a page without elements.
    EXPECT_TRUE(testkit::ReadFileBytes(dxf).empty());
    DeleteFileA(dxf.c_str());
}

} // namespace pagedrawtest
