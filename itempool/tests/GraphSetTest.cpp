/*
 * Tests the set that holds graphs: building, storing, moving, transforming, colouring, copying and
 * removing them. A graph is addressed by an index that its builder returns and that stays valid
 * through changes; its rings, stored rectangle, attribute and companion are then looked up from
 * its entry. Most tests build a graph from plain numbers, apply one operation and read these parts
 * back. Several operations reach further, to the outline companion of a stroked graph, to the
 * texts fitted to it, or to the pool's element records, and those effects are checked as well.
 */
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <geomstore/FigureSplit.h>

#include <gtest/gtest.h>
#include <testkit/AllocationWatch.h>
#include <testkit/MessageBoxRecorder.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

// Takes the width before the second word, while the struct stores them the other way round.
tagELEATTRIBUTE Attr(int colour, double width, int second = 0)
{
    tagELEATTRIBUTE attr = {colour, second, width};
    return attr;
}

// Collects where each figure of a ring starts. For a closed ring these are its corners once each,
// as the last figure's end is the first one's start.
std::vector<CDPoint> RingPoints(CRingArray& rings, int ring)
{
    std::vector<CDPoint> points;
    for (int f = 0; f < rings.GetRingFigureNumber(ring); ++f)
        points.push_back(rings.GetFigure(ring, f).p0);
    return points;
}

// Weighs the four control points with the cubic Bernstein polynomials; t = 0 gives p0 and t = 1
// gives p3.
CDPoint BezierAt(const tagFIGURE& f, double t)
{
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return CDPoint(a * f.p0.x + b * f.p1.x + c * f.p2.x + d * f.p3.x, a * f.p0.y + b * f.p1.y + c * f.p2.y + d * f.p3.y);
}

// How far a point lies from the ellipse (centre, a along x turned by theta, b).
double OffEllipse(const CDPoint& p, const CDPoint& c, double a, double b, double theta)
{
    // The offset from the centre is turned back by theta, so that u runs along a and v along b.
    // The root is then 1 on the curve, and its deviation from 1 is scaled by the shorter
    // semi-axis. With semi-axes 20 and 8, a point 20.2 along the longer one yields 0.01 * 8 =
    // 0.08.
    const double dx = p.x - c.x, dy = p.y - c.y;
    const double u = dx * std::cos(theta) + dy * std::sin(theta);
    const double v = -dx * std::sin(theta) + dy * std::cos(theta);
    return std::fabs(std::sqrt(u * u / (a * a) + v * v / (b * b)) - 1.0) * std::min(a, b);
}

// A text set that records what graphs forward to their fitted texts.
class RecordingTextSet : public CTextSet {
public:
    using CTextSet::CTextSet;
    // Packs index and x offset into one number: text 4 moved by 3 is recorded as 304.
    void MoveEle(int nIndex, CDPoint offset) override { moves.push_back(nIndex + static_cast<int>(offset.x) * 100); }
    // Only records the call and reports success; no text needs to exist.
    int RemoveEle(int nIndex) override
    {
        removed.push_back(nIndex);
        return 1;
    }
    void ChangeSelColorIndex(int nIndex, int nColour) override { colours.push_back(nIndex * 100 + nColour); }
    // Text n stands in the square of side 1 at (n, 20).
    CDRect GetEleRealRectOut(int nIndex) override { return CDRect(static_cast<double>(nIndex), 20.0, nIndex + 1.0, 21.0); }
    std::vector<int> moves;
    std::vector<int> removed;
    std::vector<int> colours;
};

class GraphSetTest : public ::testing::Test {
protected:
    CItemPool pool;
    CGraphSet* graphs = pool.GetGraphSet();

    // The live rings of the graph, not a copy. Fetch them again after an operation that may
    // rebuild the graph.
    CRingArray& Rings(int index) { return *graphs->GetGraph(index).pRings; }
    // The rectangle kept in the set's collection, as opposed to GetEleRectOut, which also takes in
    // the stroke and the fitted texts.
    CDRect Stored(int index) { return graphs->m_RectCollect[graphs->GetGraph(index).nRect]; }
};

} // namespace

// When memory runs out a builder tells the user and makes nothing: no graph
// and no record half made.
TEST_F(GraphSetTest, BuildersMakeNothingWhenMemoryRunsOut)
{
    tagELEATTRIBUTE thin = Attr(1, 0.0);
    CDPoint a(0, 0), b(10, 5);
    const int kept = graphs->AddRectangle(0, a, b, 0.0, &thin);
    CDRect rect = Stored(kept);
    CArray<CDPoint, CDPoint> points;
    points.Add(a);
    points.Add(b);
    // The builders are kept as functions because each one runs twice, first with memory refused
    // and then with memory available.
    struct Case {
        const char* what;
        std::function<int()> build;
    } cases[] = {
        {"rectangle", [&] { return graphs->AddRectangle(0, a, b, 0.0, &thin); }},
        {"ellipse", [&] { return graphs->AddEllipse(0, a, 4.0, 2.0, 0.0, &thin); }},
        {"polyline", [&] { return graphs->AddPolyline(0, points, &thin); }},
        {"ring set", [&] { return graphs->AddRingArray(0, Rings(kept), rect, &thin, GRAPHFLAG_PLAIN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::MessageBoxRecorder boxes;
        // Taken anew in every round, since the successful build at the end of a round adds a graph
        // to the page.
        CDWordArray before;
        graphs->m_PageRelation.GetRelativeKeys(0, before);
        {
            // Memory is refused until this block ends. The page is read again only afterwards, so
            // that the check itself can allocate.
            testkit::MemoryRefusal refusal("Geomstore.dll");
            ASSERT_TRUE(refusal.Refusing());
            // A failed build must answer -1, leave the page's list as long as before and show one
            // message box, no more.
            EXPECT_EQ(c.build(), -1);
        }
        CDWordArray after;
        graphs->m_PageRelation.GetRelativeKeys(0, after);
        EXPECT_EQ(after.GetSize(), before.GetSize());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "内存分配失败");
        EXPECT_GE(c.build(), 0) << "with memory again it is made";
    }
    EXPECT_EQ(Rings(kept).GetRingFigureNumber(0), 4) << "the graph made before is as it was";
}

TEST_F(GraphSetTest, EachBuilderStoresItsKind)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 0), b(10, 5), c(5, 5);
    CDRect quick(0.0, 0.0, 20.0, 5.0);
    CArray<CDPoint, CDPoint> points;
    points.Add(a);
    points.Add(b);
    points.Add(c);
    points.Add(CDPoint(0, 5));
    // The graphs are built while this table is filled, from top to bottom, all on page 0 or, for
    // the quick arc, on the page it picks itself; the count at the end finds them all on page 0.
    const struct {
        int index;
        int kind;
    } cases[] = {
        {graphs->AddLine(0, a, b, &attr), GRAPH_LINE},
        {graphs->AddPolyline(0, points, &attr), GRAPH_POLYLINE},
        {graphs->AddRectangle(0, a, b, 0.3, &attr), GRAPH_RECTANGLE},
        {graphs->AddRdRect(0, a, b, 1.0, 0.0, &attr, 1), GRAPH_ROUNDRECT},
        {graphs->AddRdRect(0, a, b, 1.0, 0.0, &attr, 0), GRAPH_INVROUNDRECT},
        {graphs->AddEllipse(0, c, 4.0, 2.0, 0.5, &attr), GRAPH_ELLIPSE},
        {graphs->AddArc(0, c, 4.0, 4.0, 0.0, b, a, GRAPH_SECTOR, 1, &attr), GRAPH_SECTOR},
        {graphs->AddPolygon(0, points, &attr), GRAPH_POLYGON},
        {graphs->AddRegularPolygon(0, c, b, 6, &attr), GRAPH_REGULARPOLYGON},
        {graphs->AddStar(0, c, b, 5, &attr, 2.0), GRAPH_STAR},
        {graphs->AddBezier(0, points, &attr), GRAPH_BEZIER},
        {graphs->AddQuickArc(quick, 1, 0), GRAPH_ARC},
    };
    for (const auto& k : cases) {
        // With a zero width no graph needs an outline, hence the plain flags and the missing
        // companion.
        const tagGRAPH& graph = graphs->GetGraph(k.index);
        EXPECT_EQ(graph.nKind, k.kind) << k.index;
        EXPECT_EQ(graph.nFlags, GRAPHFLAG_PLAIN) << k.index;
        EXPECT_EQ(graph.nCount, 1) << k.index;
        EXPECT_EQ(graph.nCompanion, -1) << k.index;
        EXPECT_EQ(Rings(k.index).GetRingNumbers(), 1) << k.index;
    }
    const int cut = graphs->AddCutLine(0, a, b, &attr);
    EXPECT_EQ(graphs->GetGraph(cut).nFlags, GRAPHFLAG_CUTLINE);
    // A curve without points is refused with -1 and must not appear in the page count below.
    CArray<CDPoint, CDPoint> none;
    EXPECT_EQ(graphs->AddBezier(0, none, &attr), -1);

    CDWordArray onPage;
    // Twelve graphs from the table and the cut line.
    EXPECT_EQ(graphs->m_PageRelation.GetRelativeKeys(0, onPage), 13);
}

TEST_F(GraphSetTest, EqualAttributesAreStoredOnce)
{
    CDPoint a(0, 0), b(1, 0);
    // Widths are compared with a tolerance, the other fields exactly: 0.500001 is 0.000001 away
    // and shares the entry, 0.50002 is 0.00002 away and gets its own, and so does a different
    // second word.
    tagELEATTRIBUTE half = Attr(2, 0.5, 7);
    tagELEATTRIBUTE nearly = Attr(2, 0.500001, 7);
    tagELEATTRIBUTE wider = Attr(2, 0.50002, 7);
    tagELEATTRIBUTE otherWord = Attr(2, 0.5, 8);
    const int g1 = graphs->AddLine(0, a, b, &half);
    const int g2 = graphs->AddLine(0, a, b, &nearly);
    const int g3 = graphs->AddLine(0, a, b, &wider);
    const int g4 = graphs->AddLine(0, a, b, &otherWord);
    EXPECT_EQ(graphs->GetGraph(g1).nAttribute, graphs->GetGraph(g2).nAttribute);
    EXPECT_NE(graphs->GetGraph(g1).nAttribute, graphs->GetGraph(g3).nAttribute);
    EXPECT_NE(graphs->GetGraph(g1).nAttribute, graphs->GetGraph(g4).nAttribute);
    EXPECT_EQ(graphs->GetEleAttr(g4).nSecondWord, 8);
    // An index of -1 and a null attribute are both answered with zeros, so callers need no check
    // of their own.
    EXPECT_EQ(graphs->GetEleAttr(-1).nColorIndex, 0);
    EXPECT_EQ(graphs->GetEleAttrLineWidth(nullptr), 0.0);

    // A missing attribute is the all-zero one, never whatever happens to be stored first.
    CRingArray rings;
    rings.AddLine(a, b);
    CDRect rect = rings.GetOutRect();
    const int g5 = graphs->AddRingArray(0, rings, rect, nullptr, GRAPHFLAG_PLAIN);
    EXPECT_EQ(graphs->GetEleAttr(g5).nColorIndex, 0);
    EXPECT_EQ(graphs->GetEleAttr(g5).dLineWidth, 0.0);
    // Asking again for the missing attribute finds the entry stored for g5 and adds no second one.
    EXPECT_EQ(graphs->AddEleAttribute(nullptr), graphs->GetGraph(g5).nAttribute);
}

TEST_F(GraphSetTest, BezierGraphsHaveNoWidth)
{
    CArray<CDPoint, CDPoint> points;
    points.Add(CDPoint(0, 0));
    points.Add(CDPoint(1, 2));
    points.Add(CDPoint(3, 2));
    points.Add(CDPoint(4, 0));
    tagELEATTRIBUTE attr = Attr(1, 1.0);
    const int g = graphs->AddBezier(0, points, &attr);
    // The builder clears the width in the caller's own struct. Code that goes on using the same
    // attribute for another graph must set the width again.
    EXPECT_EQ(attr.dLineWidth, 0.0);
    EXPECT_EQ(graphs->GetEleAttr(g).dLineWidth, 0.0);
    EXPECT_EQ(graphs->GetGraph(g).nCompanion, -1);
    EXPECT_EQ(Rings(g).GetFigure(0, 0).nType, FIGURE_BEZIER);
}

TEST_F(GraphSetTest, StarsAndRegularPolygons)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint centre(10, 10), first(10, 0);
    const int star = graphs->AddStar(0, centre, first, 5, &attr, 4.0);
    std::vector<CDPoint> v = RingPoints(Rings(star), 0);
    // Corners alternate between the outer and the inner radius, starting with the given outer one:
    // even positions lie at 10, odd ones at 4.
    ASSERT_EQ(v.size(), 10u) << "11 vertices give 10 sides";
    for (size_t i = 0; i < v.size(); ++i) {
        const double r = (v[i] - centre).GetLength();
        EXPECT_NEAR(r, i % 2 ? 4.0 : 10.0, 1e-6) << i;
    }
    // With both radii equal the ten corners lie on one circle, 36 degrees apart, so every side is
    // the chord 2 * 10 * sin(18 degrees), about 6.18.
    const int decagon = graphs->AddStar(0, centre, first, 5, &attr, 10.0);
    v = RingPoints(Rings(decagon), 0);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_NEAR((v[(i + 1) % v.size()] - v[i]).GetLength(), 2 * 10.0 * std::sin(PI / 10), 1e-6);

    const int square = graphs->AddRegularPolygon(0, centre, first, 4, &attr);
    v = RingPoints(Rings(square), 0);
    ASSERT_EQ(v.size(), 4u);
    // Compared without a tolerance: a rounding error from sine and cosine would leave sides that
    // are not quite level or upright. The corners go from the given one to (20,10) next.
    const CDPoint expected[] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i].x) << "quarter turns are exact";
        EXPECT_EQ(v[i].y, expected[i].y);
    }
}

TEST_F(GraphSetTest, StoredRectangles)
{
    tagELEATTRIBUTE stroked = Attr(1, 0.4);
    CDPoint centre(10, 10), first(10, 0), a(0, 0), b(8, 6);
    const int star = graphs->AddStar(0, centre, first, 5, &stroked, 4.0);
    const int polygon = graphs->AddRegularPolygon(0, centre, first, 4, &stroked);
    const int rect = graphs->AddRectangle(0, a, b, 0.0, &stroked);
    // Polygons and stars are stored with the full width added on each side: the square reaches
    // from 0 to 20, so -0.4 and 20.4. The rectangle below has the same stroke but is stored
    // without it.
    EXPECT_NEAR(Stored(polygon).left, -0.4, 1e-9);
    EXPECT_NEAR(Stored(polygon).bottom, 20.4, 1e-9);
    EXPECT_NEAR(Stored(star).top, -0.4, 1e-9);
    EXPECT_NEAR(Stored(rect).right, 8.0, 1e-9) << "other kinds store the bare extent";
    EXPECT_NEAR(Stored(rect).left, 0.0, 1e-9);

    // A quarter turn puts the long semi-axis upright, so the box runs from 10 - 2 = 8 on the left
    // and from 10 - 5 = 5 at the top.
    const int ellipse = graphs->AddEllipse(0, centre, 5.0, 2.0, PI / 2, &stroked);
    EXPECT_NEAR(Stored(ellipse).left, 8.0, 1e-6);
    EXPECT_NEAR(Stored(ellipse).top, 5.0, 1e-6);
    // The bare right side is 12, and half of the 0.4 stroke makes it 12.2.
    const CDRect out = graphs->GetEleRectOut(ellipse);
    EXPECT_NEAR(out.right, 12.2, 1e-6) << "the stroke's outline reaches half the width further";
}

TEST_F(GraphSetTest, StrokedGraphsGetAnOutlineCompanion)
{
    CDPoint a(0, 0), b(20, 0);
    // These two widths stand on either side of the limit: 0.00001 still counts as no stroke,
    // 0.00002 already gets an outline.
    tagELEATTRIBUTE hairline = Attr(2, 0.00001);
    tagELEATTRIBUTE thin = Attr(2, 0.00002, 5);
    const int plain = graphs->AddLine(0, a, b, &hairline);
    EXPECT_EQ(graphs->GetGraph(plain).nCompanion, -1);
    EXPECT_EQ(graphs->GetGraph(plain).nFlags, GRAPHFLAG_PLAIN);
    const int line = graphs->AddLine(0, a, b, &thin);
    // The stroke's outline is a graph of its own, linked by this index. The original then becomes
    // a guide, and the companion is what shows the stroke.
    const int companion = graphs->GetGraph(line).nCompanion;
    ASSERT_GE(companion, 0);
    EXPECT_EQ(graphs->GetGraph(line).nFlags, GRAPHFLAG_GUIDE);
    EXPECT_EQ(graphs->GetGraph(companion).nFlags, GRAPHFLAG_COMPANION);
    EXPECT_EQ(graphs->GetGraph(companion).nCompanion, -1);
    EXPECT_EQ(graphs->GetEleAttr(companion).dLineWidth, 0.00002) << "a shape's companion keeps the attribute";
    EXPECT_EQ(graphs->GetEleAttr(companion).nSecondWord, 5);
    CDWordArray owners;
    EXPECT_EQ(graphs->m_ParentRelation.GetRelativeKeys(companion, owners), 1);

    tagELEATTRIBUTE wide = Attr(3, 2.0);
    CRingArray rings;
    CDRect box(0.0, 0.0, 10.0, 10.0);
    rings.Add(box, nullptr);
    // A ring set treats its companion differently from a line: the colour is kept but the width is
    // cleared, as the band's shape already contains it.
    const int ringGraph = graphs->AddRingArray(0, rings, box, &wide, GRAPHFLAG_PLAIN);
    const int ringCompanion = graphs->GetGraph(ringGraph).nCompanion;
    ASSERT_GE(ringCompanion, 0);
    EXPECT_EQ(graphs->GetEleAttr(ringCompanion).dLineWidth, 0.0) << "a ring set's companion has no width";
    EXPECT_EQ(graphs->GetEleAttr(ringCompanion).nColorIndex, 3);
    // Half of the width 2.0 lies outside the square, which puts the left side at -1.
    EXPECT_NEAR(graphs->GetEleRectOut(ringGraph).left, -1.0, 1e-4);
    CRingArray visible;
    graphs->GetRealPureGraphRing(visible, ringGraph);
    EXPECT_EQ(visible.GetRingNumbers(), 2) << "the visible outline is the band of the stroke";
    // The wide attribute would call for an outline, but the companion flag wins; otherwise each
    // outline would ask for another.
    const int asCompanion = graphs->AddRingArray(0, rings, box, &wide, GRAPHFLAG_COMPANION);
    EXPECT_EQ(graphs->GetGraph(asCompanion).nCompanion, -1) << "a companion never gets one";

    // The companion has to move along: its left side goes from -1 to 4.
    graphs->MoveEle(ringGraph, CDPoint(5, 0));
    EXPECT_NEAR(graphs->m_RectCollect[graphs->GetGraph(ringCompanion).nRect].left, 4.0, 1e-4);
    graphs->RemoveEle(line);
    EXPECT_FALSE(graphs->IsGraph(companion)) << "the companion goes with its owner";
    // The array was not emptied after the earlier call and still holds the key found then. The
    // expected 1 is that key, not a pair left behind.
    EXPECT_EQ(graphs->m_ParentRelation.GetRelativeKeys(companion, owners), 1) << "and its pair with it";

    // Points are multiplied as rows, so this matrix takes (x,y) to (-y,x).
    CMatric turn;
    turn.SetData(0, 0, 0.0);
    turn.SetData(0, 1, 1.0);
    turn.SetData(1, 0, -1.0);
    turn.SetData(1, 1, 0.0);
    CDPoint c(0, 0), d(10, 4);
    const int rect = graphs->AddRectangle(0, c, d, 0.0, &wide);
    const int oldCompanion = graphs->GetGraph(rect).nCompanion;
    EXPECT_EQ(graphs->Trans2DimSelected(rect, &turn), rect);
    EXPECT_EQ(graphs->GetGraph(rect).nKind, GRAPH_RINGS);
    EXPECT_GE(graphs->GetGraph(rect).nCompanion, 0) << "a transformed stroked graph gets a new companion";
    // The 10 by 4 box now spans x from -4 to 0, and half the stroke carries it to 1.
    EXPECT_NEAR(graphs->GetEleRectOut(rect).right, 1.0, 1e-4);
    // The old companion's index is either free or already reused by the new one; both are correct,
    // so callers must not hold on to a companion's index across a transform.
    EXPECT_TRUE(oldCompanion == graphs->GetGraph(rect).nCompanion || !graphs->IsGraph(oldCompanion));
}

TEST_F(GraphSetTest, HitTests)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 5), b(20, 5);
    const int line = graphs->AddLine(0, a, b, &attr);
    EXPECT_TRUE(graphs->IsPointOnIt(CDPoint(10, 5.000005), 1.0, line));
    // The stored rectangle is tested before the distance, and it does not grow with the tolerance:
    // 0.1 away misses even though 1.0 would allow it.
    EXPECT_FALSE(graphs->IsPointOnIt(CDPoint(10, 5.1), 1.0, line)) << "a hairline's stored rectangle has no height";

    CRingArray rings;
    rings.AddEllipse(CDPoint(0, 0), 5.0, 5.0, 0.0);
    CDRect rect = rings.GetOutRect();
    const int companion = graphs->AddRingArray(0, rings, rect, &attr, GRAPHFLAG_COMPANION);
    EXPECT_FALSE(graphs->IsPointOnIt(CDPoint(5, 0), 100.0, companion)) << "a companion is never hit";

    CDPoint origin(0, 0);
    const int circle = graphs->AddEllipse(0, origin, 5.0, 5.0, 0.0, &attr);
    // The top of the circle is at y = 5: 4.8 is 0.2 away and within the tolerance of 0.3, 4.6 is
    // 0.4 away and outside it.
    EXPECT_TRUE(graphs->IsPointOnIt(CDPoint(0, 4.8), 0.3, circle));
    EXPECT_FALSE(graphs->IsPointOnIt(CDPoint(0, 4.6), 0.3, circle));
    int piece = -1;
    EXPECT_NEAR(graphs->GetMinGraphPtDist(CDPoint(0, 1), circle, piece), 4.0, 1e-6);
    // A piece of unknown type is reported as very far away, so a search for the nearest piece
    // passes over it.
    tagBASEELEMENT odd = {};
    odd.nType = 99;
    CDPoint p(1, 1);
    EXPECT_EQ(graphs->GetDistPtEle(p, odd), 10000.0);
}

TEST_F(GraphSetTest, MovingAndStretching)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 5), b(10, 5);
    const int line = graphs->AddLine(0, a, b, &attr);
    // Both rectangles have no height, so a scale in y would be 0 divided by 0. That axis must be
    // left alone, or the coordinates would no longer be finite numbers.
    CDRect from(0.0, 5.0, 10.0, 5.0);
    CDRect to(0.0, 5.0, 30.0, 5.0);
    graphs->StretchEle(line, from, to, 0);
    tagFIGURE f = Rings(line).GetFigure(0, 0);
    EXPECT_NEAR(f.p3.x, 30.0, 1e-9) << "the axis with extent scales";
    EXPECT_EQ(f.p3.y, 5.0) << "the axis without extent keeps its scale";
    EXPECT_TRUE(std::isfinite(f.p0.y));

    CDPoint c(0, 0), d(4, 3);
    const int box = graphs->AddRectangle(0, c, d, 0.0, &attr);
    CDRect same(0.0, 0.0, 4.0, 3.0);
    // Stretching onto the same rectangle changes nothing, which the exact comparison confirms.
    graphs->StretchEle(box, same, same, 0);
    EXPECT_EQ(Rings(box).GetFigure(0, 2).p0.x, 4.0);
    // Left and right are swapped, so x = 0 goes to 8 and x = 4 to 0, while the height doubles from
    // 3 to 6. The rings keep the mirrored order, but the stored rectangle must have its left below
    // its right.
    CDRect mirrored(8.0, 0.0, 0.0, 6.0);
    graphs->StretchEle(box, same, mirrored, 0);
    EXPECT_NEAR(Rings(box).GetFigure(0, 0).p0.x, 8.0, 1e-9);
    EXPECT_NEAR(Stored(box).left, 0.0, 1e-9) << "the stored rectangle is normalised";

    graphs->MoveEle(box, CDPoint(1, 2));
    EXPECT_NEAR(Rings(box).GetFigure(0, 0).p0.y, 2.0, 1e-9);
    EXPECT_NEAR(Stored(box).top, 2.0, 1e-9);
    // This form scales about a fixed point. The box spans 1 to 9 and 2 to 8 by now, so the right
    // side becomes 1 + 8 * 0.5 = 5 and the bottom 2 + 6 * 2 = 14.
    graphs->StretchEle(box, CDPoint(1, 2), 0.5, 2.0);
    // Box extents of upright lines are widened by 2e-5.
    EXPECT_NEAR(Stored(box).right, 5.0, 1e-4);
    EXPECT_NEAR(Stored(box).bottom, 14.0, 1e-4);
}

TEST_F(GraphSetTest, CutLinesMoveOnlyAcrossThemselves)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 50), b(200, 50);
    const int cut = graphs->AddCutLine(0, a, b, &attr);
    // For a level cut line only the y part of the offset counts, so the 5 is dropped and the line
    // still reaches across from 0 to 200.
    graphs->MoveEle(cut, CDPoint(5, 7));
    tagFIGURE f = Rings(cut).GetFigure(0, 0);
    EXPECT_EQ(f.p0.x, 0.0);
    EXPECT_EQ(f.p0.y, 57.0);
    EXPECT_NEAR(Stored(cut).left, 0.0, 1e-4) << "the rectangle follows the line";
    EXPECT_NEAR(Stored(cut).top, 57.0, 1e-4);
    // Neither form of stretching nor the rotation below may alter a cut line. They are called in a
    // row and the line is checked once at the end.
    graphs->StretchEle(cut, CDPoint(0, 0), 2.0, 2.0);
    CDRect from(0.0, 57.0, 200.0, 57.0), to(0.0, 0.0, 10.0, 10.0);
    graphs->StretchEle(cut, from, to, 0);
    CMatric rotate;
    rotate.SetData(0, 0, 0.0);
    rotate.SetData(0, 1, 1.0);
    rotate.SetData(1, 0, -1.0);
    rotate.SetData(1, 1, 0.0);
    EXPECT_EQ(graphs->Trans2DimSelected(cut, &rotate), cut);
    // GetFigure hands out a copy, so the figure has to be fetched again to see the present state.
    f = Rings(cut).GetFigure(0, 0);
    EXPECT_EQ(f.p3.x, 200.0);
    EXPECT_EQ(f.p3.y, 57.0);
    EXPECT_EQ(graphs->GetGraph(cut).nKind, GRAPH_LINE);
}

TEST_F(GraphSetTest, TransformingMakesARingGraphAtTheSameIndex)
{
    tagELEATTRIBUTE attr = Attr(3, 0.0);
    CDPoint a(0, 0), b(10, 4);
    const int box = graphs->AddRectangle(1, a, b, 0.0, &attr);
    CMatric rotate;
    rotate.SetData(0, 0, 0.0);
    rotate.SetData(0, 1, 1.0);
    rotate.SetData(1, 0, -1.0);
    rotate.SetData(1, 1, 0.0);
    // The rotated shape replaces the old one under the same index, so references held elsewhere
    // stay valid. It can no longer be described as a rectangle and becomes a general ring graph;
    // page and colour carry over.
    EXPECT_EQ(graphs->Trans2DimSelected(box, &rotate), box);
    const tagGRAPH& graph = graphs->GetGraph(box);
    EXPECT_EQ(graph.nKind, GRAPH_RINGS);
    EXPECT_EQ(graph.nPage, 1);
    EXPECT_EQ(graphs->GetEleAttr(box).nColorIndex, 3);
    EXPECT_NEAR(Stored(box).left, -4.0, 1e-4);
    EXPECT_NEAR(Stored(box).bottom, 10.0, 1e-4);
    CDWordArray onPage;
    // Rebuilding must not enter the graph on its page a second time.
    EXPECT_EQ(graphs->m_PageRelation.GetRelativeKeys(1, onPage), 1);
}

TEST_F(GraphSetTest, PartFillAndColours)
{
    CRingArray rings;
    CDRect outer(0.0, 0.0, 20.0, 20.0);
    CDRect inner(5.0, 5.0, 15.0, 15.0);
    rings.Add(outer, nullptr);
    rings.Add(inner, nullptr);
    tagELEATTRIBUTE attr = Attr(3, 0.0);
    const int g = graphs->AddRingArray(0, rings, outer, &attr, GRAPHFLAG_PLAIN);
    EXPECT_EQ(graphs->GetGraph(g).nCount, 2);
    EXPECT_FALSE(graphs->NeedCancelPartFill(g));

    // The point lies in the inner square, so its ring gets colour 5. A ring value of 0 means that
    // the ring follows the graph's colour; since the rings now differ, the outer one is given 3
    // explicitly.
    EXPECT_TRUE(graphs->ChangeElePartFill(g, CDPoint(10, 10), 5));
    EXPECT_EQ(Rings(g).GetRingAttr(0), 3) << "the graph's own colour went into the plain rings first";
    EXPECT_EQ(Rings(g).GetRingAttr(1), 5);
    EXPECT_TRUE(graphs->NeedCancelPartFill(g));
    // A point outside all rings finds no region, and nothing is changed.
    EXPECT_FALSE(graphs->ChangeElePartFill(g, CDPoint(50, 50), 6));

    CRingArray pure;
    graphs->GetPureGraphRing(pure, g);
    ASSERT_EQ(pure.GetRingNumbers(), 2);
    EXPECT_EQ(pure.GetRingAttr(0), 3);
    EXPECT_EQ(pure.GetRingAttr(1), 5);

    // Sets the rings back to 0, so they follow the graph's colour again. It answers 1 if there was
    // something to cancel, and the second call therefore gives 0.
    EXPECT_EQ(graphs->CancelPartFill(g), 1);
    EXPECT_EQ(Rings(g).GetRingAttr(0), 0);
    EXPECT_EQ(Rings(g).GetRingAttr(1), 0);
    EXPECT_EQ(graphs->CancelPartFill(g), 0);
    pure.RemoveAll();
    graphs->GetPureGraphRing(pure, g);
    EXPECT_EQ(pure.GetRingAttr(1), 3) << "one value: plain rings take the graph's colour";

    // Changes the colour alone; the other attribute values must come through.
    graphs->ChangeSelColorIndex(g, 7);
    EXPECT_EQ(graphs->GetEleAttr(g).nColorIndex, 7);
    EXPECT_EQ(graphs->GetEleAttr(g).dLineWidth, 0.0);
}

// Ellipses drawn taller than wide (the second semi-axis the longer) once put
// their focus on the shorter axis and flattened to nothing.
TEST_F(GraphSetTest, PureRingsFollowEllipsesAndArcs)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    const CDPoint c(50, 40);
    const double theta = 0.4;
    // The same ellipse with the longer semi-axis first and then second, so that both cases of
    // choosing the focus are covered.
    const double radii[][2] = {{20.0, 8.0}, {8.0, 20.0}};
    for (const auto& r : radii) {
        SCOPED_TRACE(r[0]);
        const double a = r[0], b = r[1];
        CDPoint cc = c;
        const int ellipse = graphs->AddEllipse(0, cc, a, b, theta, &attr);
        // The start is the end of semi-axis a and the other point the end of semi-axis b, both
        // turned by theta. From one to the other is a quarter turn in one direction and three
        // quarters in the other, which the direction argument selects.
        CDPoint start = c + CDPoint(a * std::cos(theta), a * std::sin(theta));
        CDPoint endAt90 = c + CDPoint(-b * std::sin(theta), b * std::cos(theta));
        const int ccw = graphs->AddArc(0, cc, a, b, theta, start, endAt90, GRAPH_ARC, 1, &attr);
        const int cw = graphs->AddArc(0, cc, a, b, theta, start, endAt90, GRAPH_ARC, 0, &attr);
        int quarterPieces = 0;
        // The order matters: the quarter arc must come before the long one, because its number of
        // pieces is the measure for the latter.
        for (int g : {ellipse, ccw, cw}) {
            CRingArray pure;
            graphs->GetPureGraphRing(pure, g);
            ASSERT_EQ(pure.GetRingNumbers(), 1);
            const int n = pure.GetRingFigureNumber(0);
            ASSERT_GT(n, 0);
            for (int f = 0; f < n; ++f) {
                const tagFIGURE fig = pure.GetFigure(0, f);
                ASSERT_EQ(fig.nType, FIGURE_BEZIER);
                // Steps of an eighth are exact in binary, so the loop really reaches t = 1 and
                // tests both ends of the piece.
                for (double t = 0.0; t <= 1.0; t += 0.125) {
                    EXPECT_LT(OffEllipse(BezierAt(fig, t), c, a, b, theta), 0.01) << g << " piece " << f;
                }
                if (f > 0) {
                    EXPECT_LT((pure.GetFigure(0, f - 1).p3 - fig.p0).GetLength(), 1e-6) << "pieces join";
                }
            }
            const tagFIGURE first = pure.GetFigure(0, 0);
            const tagFIGURE last = pure.GetFigure(0, n - 1);
            if (g == ellipse) {
                EXPECT_LT((first.p0 - last.p3).GetLength(), 1e-6);
                continue;
            }
            EXPECT_LT((first.p0 - start).GetLength(), 1e-6) << "an arc keeps its start";
            EXPECT_LT((last.p3 - endAt90).GetLength(), 1e-6) << "and its end";
            // The quarter arc one way, three quarters the other way round.
            if (g == ccw) {
                quarterPieces = n;
                continue;
            }
            EXPECT_EQ(n, 3 * quarterPieces);
        }
        // A transform keeps the ellipse whole: a quarter turn about its centre
        // swaps the extents of its box.
        CMatric turn;
        turn.SetData(0, 0, 0.0);
        turn.SetData(0, 1, 1.0);
        turn.SetData(1, 0, -1.0);
        turn.SetData(1, 1, 0.0);
        // The shift keeps the centre in place. With (50,40), the turn alone gives (-40,50); adding
        // 50 + 40 = 90 and 40 - 50 = -10 leads back to (50,40).
        turn.SetData(2, 0, c.x + c.y);
        turn.SetData(2, 1, c.y - c.x);
        // Must be taken before the transform, which replaces the graph under the same index.
        const CDRect before = graphs->GetEleRectOut(ellipse);
        const int turned = graphs->Trans2DimSelected(ellipse, &turn);
        CRingArray pure;
        graphs->GetPureGraphRing(pure, turned);
        ASSERT_EQ(pure.GetRingNumbers(), 1);
        const CDRect after = pure.GetOutRect();
        EXPECT_NEAR(after.Width(), before.Height(), 1e-3);
        EXPECT_NEAR(after.Height(), before.Width(), 1e-3);
    }
}

TEST_F(GraphSetTest, SnappingToEllipseFeatures)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint c(30, 30);
    const int ellipse = graphs->AddEllipse(0, c, 10.0, 5.0, 0.0, &attr);
    CDPoint p(30.2, 29.7);
    int done = 0;
    // The point is corrected in place and done collects which coordinates were snapped. The centre
    // is 0.2 away in x and 0.3 in y, both within 0.5, so both are set and the two bits add up to
    // 3.
    graphs->GetNearHintPoint(p, ellipse, 0.5, SNAP_CENTRES, done);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(p.x, 30.0);
    EXPECT_EQ(p.y, 30.0);

    // Only x is near an extreme: the right end of the ellipse is at 30 + 10 = 40, while y = 10 is
    // far from both 25 and 35. The next point is the reverse case, with y close to the top at 30 -
    // 5 = 25.
    CDPoint q(39.8, 10.0);
    done = 0;
    graphs->GetNearHintPoint(q, ellipse, 0.5, SNAP_AXES, done);
    EXPECT_EQ(done, SNAPPED_X);
    EXPECT_NEAR(q.x, 40.0, 1e-9);
    CDPoint r(0.0, 25.3);
    done = 0;
    graphs->GetNearHintPoint(r, ellipse, 0.5, SNAP_AXES, done);
    EXPECT_EQ(done, SNAPPED_Y);
    EXPECT_NEAR(r.y, 25.0, 1e-9);

    CRingArray rings;
    rings.AddEllipse(c, 10.0, 5.0, 0.0);
    CDRect rect = rings.GetOutRect();
    // The same ellipse as a general ring graph: the kind of the graph decides about snapping, not
    // the figure inside it.
    const int general = graphs->AddRingArray(0, rings, rect, &attr, GRAPHFLAG_PLAIN);
    CDPoint s(30.2, 29.7);
    done = 0;
    graphs->GetNearHintPoint(s, general, 0.5, SNAP_CENTRES, done);
    EXPECT_EQ(done, 0) << "ring graphs take no part in snapping";
}

TEST_F(GraphSetTest, FittedTextsFollowTheirGraph)
{
    // The graph set finds the text set through the pool's list, so once the recorder is in it, the
    // calls forwarded to texts arrive here.
    RecordingTextSet* pTexts = new RecordingTextSet(&pool);
    pool.m_SetList.Add(pTexts);
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 0), b(10, 0);
    const int g = graphs->AddLine(0, a, b, &attr);
    graphs->AddAnGraphWordRel(g, 4);
    graphs->AddAnGraphWordRel(g, 6);
    EXPECT_EQ(graphs->GetGraph(g).nFlags, GRAPHFLAG_GUIDE);
    CWordArray texts;
    EXPECT_EQ(graphs->AddSelTextIDArray(g, texts), 2);
    // Texts 4 and 6 stand at y 20 to 21 and within the line's x range, so they extend only the
    // bottom.
    const CDRect rect = graphs->GetEleRectOut(g);
    EXPECT_EQ(rect.left, 0.0);
    EXPECT_EQ(rect.top, 0.0);
    EXPECT_EQ(rect.right, 10.0);
    EXPECT_EQ(rect.bottom, 21.0) << "the outer rectangle takes in the texts";
    graphs->MoveEle(g, CDPoint(3, 0));
    EXPECT_EQ(pTexts->moves, (std::vector<int>{304, 306}));
    graphs->ChangeSelColorIndex(g, 9);
    EXPECT_EQ(pTexts->colours, (std::vector<int>{409, 609}));

    // From here on only text 4 belongs to the line, which is why the removal further down records
    // no 6.
    graphs->RemoveAnGraphWordRel(g, 6);
    EXPECT_EQ(graphs->GetGraph(g).nFlags, GRAPHFLAG_GUIDE) << "the flags stay";
    const int other = graphs->AddLine(0, a, b, &attr);
    // Hands the remaining text over to the other line and answers the index it was taken from.
    EXPECT_EQ(graphs->ChangeRelWord(g, other), g);
    texts.RemoveAll();
    EXPECT_EQ(graphs->AddSelTextIDArray(other, texts), 1);
    // The array still holds text 4 from the call before; the result counts only what this call
    // adds.
    EXPECT_EQ(graphs->AddSelTextIDArray(g, texts), 0);

    graphs->RemoveEle(other);
    EXPECT_EQ(pTexts->removed, std::vector<int>{4}) << "removing a graph removes its texts";
    EXPECT_FALSE(graphs->IsGraph(other));
}

TEST_F(GraphSetTest, PiecesTurnBackIntoFigures)
{
    const CDPoint c(50, 40);
    const double theta = 0.4;
    CRingArray rings;
    rings.AddEllipse(c, 20.0, 8.0, theta);
    rings.AddLine(CDPoint(1, 2), CDPoint(3, 4));
    const tagFIGURE ellipse = rings.GetFigure(0, 0);
    const tagFIGURE line = rings.GetFigure(1, 0);
    ASSERT_EQ(ellipse.nType, FIGURE_ELLIPSE);
    // Copies a figure field by field into a piece: start, two inner points, end and direction.
    // GetEle does the reverse, so a wrong pairing here would look like a fault there.
    auto pieceOf = [](const tagFIGURE& f) {
        tagBASEELEMENT piece = {};
        piece.nType = f.nType;
        piece.ptStart = f.p0;
        piece.ptInner1 = f.p1;
        piece.ptInner2 = f.p2;
        piece.ptEnd = f.p3;
        piece.nDirect = f.nDirect;
        return piece;
    };

    tagFIGURE back;
    // Into a single figure the ellipse stays whole, with p1 as its centre. The form below that
    // takes an array may split it up instead.
    graphs->GetEle(back, pieceOf(ellipse));
    EXPECT_EQ(back.nType, FIGURE_ELLIPSE);
    EXPECT_EQ(back.p1.x, c.x);
    EXPECT_EQ(back.p2.y, ellipse.p2.y);

    CFigureArray figures;
    graphs->GetEle(figures, pieceOf(line));
    ASSERT_EQ(figures.GetSizes(), 1);
    EXPECT_EQ(figures[0].p3.y, 4.0);

    // A full ellipse becomes its four quarter arcs, from axis end to axis end.
    figures.RemoveAll();
    graphs->GetEle(figures, pieceOf(ellipse));
    ASSERT_EQ(figures.GetSizes(), 4);
    // The ends of the two semi-axes as offsets from the centre, both turned by theta. The arcs run
    // through them in the order given in ends, and the last arc closes at the first point again.
    const CDPoint major(20.0 * std::cos(theta), 20.0 * std::sin(theta));
    const CDPoint minor(-8.0 * std::sin(theta), 8.0 * std::cos(theta));
    const CDPoint ends[] = {c + major, c + minor, c - major, c - minor};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(figures[k].nType, FIGURE_ARC);
        EXPECT_LT((figures[k].p0 - ends[k]).GetLength(), 1e-6) << k;
        EXPECT_LT((figures[k].p3 - ends[(k + 1) % 4]).GetLength(), 1e-6) << k;
        EXPECT_LT(OffEllipse(GetMiddlePoint(figures[k]), c, 20.0, 8.0, theta), 1e-6) << k;
    }
}

TEST_F(GraphSetTest, RemovalFreesTheIndexForTheNextGraph)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 0), b(10, 0);
    const int g0 = graphs->AddLine(2, a, b, &attr);
    const int g1 = graphs->AddLine(2, a, b, &attr);
    // Removal answers the index that was removed, and the removal calls below pass -1 through
    // without doing anything.
    EXPECT_EQ(graphs->RemoveEle(g0), g0);
    EXPECT_EQ(graphs->RemoveOnlyGraph(-1), -1);
    EXPECT_EQ(graphs->RemoveParentGraph(-1), -1);
    CDWordArray onPage;
    graphs->m_PageRelation.GetRelativeKeys(2, onPage);
    ASSERT_EQ(onPage.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(onPage[0]), g1);
    // The freed place is used again, so an index kept after a removal may later name a different
    // graph.
    EXPECT_EQ(graphs->AddLine(2, a, b, &attr), g0);
}

// A copy is the graph as it is: an undo that brings a graph back from its
// copy must not turn an ellipse into a ring set or make its companion anew.
TEST_F(GraphSetTest, CopiesKeepTheGraphAsItIs)
{
    tagELEATTRIBUTE attr = Attr(4, 0.0, 2);
    CDPoint c(5, 5);
    const int g = graphs->AddEllipse(0, c, 3.0, 2.0, 0.0, &attr);
    CItemPool dest;
    // Answers an element id of the destination pool, which GetEleTypeID turns into the index
    // within its graph set. The last argument decides whether the copy is entered on page 3.
    const int placed = graphs->CopyEleToDest(&dest, g, 3, 1);
    const int single = graphs->CopyEleToDest(&dest, g, 3, 0);
    EXPECT_TRUE(dest.IsEleExist(placed, 3));
    EXPECT_FALSE(dest.IsEleExist(single, 3)) << "place 0 registers the copy on no page";
    CGraphSet* pDest = dest.GetGraphSet();
    const int copy = dest.GetEleTypeID(placed);
    EXPECT_EQ(pDest->GetGraph(copy).nKind, GRAPH_ELLIPSE);
    EXPECT_EQ(pDest->GetEleAttr(copy).nColorIndex, 4);
    EXPECT_EQ(pDest->GetEleAttr(copy).nSecondWord, 2);
    EXPECT_EQ(pDest->GetGraph(copy).pRings->GetFigure(0, 0).nType, FIGURE_ELLIPSE) << "arcs are kept";

    tagELEATTRIBUTE wide = Attr(1, 0.8);
    CDPoint a(0, 0), b(10, 6);
    // With a stroke there is a companion to carry over too. The outline's points are compared
    // exactly, because a copy has the same numbers.
    const int stroked = graphs->AddRectangle(0, a, b, 0.0, &wide);
    const int copied = dest.GetEleTypeID(graphs->CopyEleToDest(&dest, stroked, 0, 1));
    const tagGRAPH& source = graphs->GetGraph(stroked);
    const tagGRAPH& made = pDest->GetGraph(copied);
    EXPECT_EQ(made.nKind, GRAPH_RECTANGLE);
    EXPECT_EQ(made.nFlags, source.nFlags);
    ASSERT_GE(made.nCompanion, 0);
    CRingArray sourceOutline, copyOutline;
    graphs->GetRealPureGraphRing(sourceOutline, stroked);
    pDest->GetRealPureGraphRing(copyOutline, copied);
    ASSERT_EQ(copyOutline.m_FigureArray.GetSizes(), sourceOutline.m_FigureArray.GetSizes());
    for (int f = 0; f < copyOutline.m_FigureArray.GetSizes(); ++f)
        EXPECT_EQ(copyOutline.m_FigureArray.GetAt(f).p0, sourceOutline.m_FigureArray.GetAt(f).p0) << f;
}

TEST_F(GraphSetTest, OlderFormatTypes)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 0), b(1, 1);
    const int g = graphs->AddLine(0, a, b, &attr);
    // Pairs of the older type number and the kind it becomes. Several older numbers share kind 11,
    // so the way back is not unique.
    const int map[][2] = {{1, 1}, {3, 3}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {12, 11},
                          {14, 11}, {15, 14}, {16, 15}, {17, 17}};
    for (const auto& m : map) {
        graphs->SetGraphType(g, m[0]);
        EXPECT_EQ(graphs->GetGraph(g).nKind, m[1]) << m[0];
    }
    // Ties an id from a file to a graph's index; an id that was not registered gives -1.
    graphs->SetIndexRelID(77, g);
    EXPECT_EQ(graphs->GetIndexRelID(77), g);
    EXPECT_EQ(graphs->GetIndexRelID(78), -1);
}

TEST_F(GraphSetTest, OverlapFreeCopiesAreNewElementsRecordedAsAdded)
{
    CUndoRedo undo;
    // The pool and the undo object need to know each other: the pool reports its changes there,
    // and undoing acts on the pool.
    undo.SetItemPool(&pool);
    pool.SetUndoRedo(&undo);
    CRingArray rings;
    CDRect a(0.0, 0.0, 10.0, 10.0);
    CDRect b(5.0, 5.0, 15.0, 15.0);
    rings.Add(a, nullptr);
    rings.Add(b, nullptr);
    tagELEATTRIBUTE attr = Attr(2, 0.0);
    CDRect all(0.0, 0.0, 15.0, 15.0);
    const int g = graphs->AddRingArray(1, rings, all, &attr, GRAPHFLAG_PLAIN);
    CDPoint org;
    // The copy must be made between start and end to become part of this undo step; the step is
    // then what DoUndo takes back.
    undo.StartANewUndo(org, 1.0);
    const int id = graphs->DelGraphIntersect(g);
    undo.EndANewUndo();
    ASSERT_GE(id, 0);
    EXPECT_TRUE(pool.IsEleExist(id, 1));
    const int clean = pool.GetEleTypeID(id);
    // The squares overlap between 5 and 10, and joining them leaves a single outline.
    EXPECT_EQ(graphs->GetGraph(clean).pRings->GetRingNumbers(), 1) << "the union of the two squares";
    EXPECT_EQ(graphs->GetEleAttr(clean).nColorIndex, 2);
    EXPECT_TRUE(undo.CanBeUndo());
    undo.DoUndo();
    EXPECT_FALSE(pool.IsEleExist(id, 1));

    CRingArray one;
    one.Add(a, nullptr);
    // Takes its shape from the rings passed in and its colour from the last argument, 6, not from
    // g's own 2. Like the call above it answers a pool element id.
    const int viaChange = graphs->ChangeGraph(one, g, 6);
    EXPECT_EQ(graphs->GetEleAttr(pool.GetEleTypeID(viaChange)).nColorIndex, 6);
}

TEST_F(GraphSetTest, ReplacingAGraphByANewOne)
{
    tagELEATTRIBUTE attr = Attr(1, 0.0);
    CDPoint a(0, 0), b(10, 0);
    const int old = graphs->AddLine(0, a, b, &attr);
    graphs->AddAnGraphWordRel(old, 3);
    const int fresh = graphs->AddLine(0, a, b, &attr);
    // The new graph takes over the old one's texts and the old one is removed. Its index is the
    // one answered, so callers must go on with that.
    EXPECT_EQ(graphs->ChangeAnGraphToNewGraph(old, fresh), fresh);
    EXPECT_FALSE(graphs->IsGraph(old));
    CWordArray texts;
    EXPECT_EQ(graphs->AddSelTextIDArray(fresh, texts), 1);
    EXPECT_EQ(graphs->GetGraph(fresh).nFlags, GRAPHFLAG_GUIDE) << "a graph carrying texts is a guide";

    const int cut = graphs->AddCutLine(0, a, b, &attr);
    const int next = graphs->AddLine(0, a, b, &attr);
    // The cut line's flag passes to the plain line that replaces it.
    graphs->ChangeAnGraphToNewGraph(cut, next);
    EXPECT_EQ(graphs->GetGraph(next).nFlags, GRAPHFLAG_CUTLINE);

    // Empties the set with its page lists; indexes then start from 0 again, so none from before
    // may be used.
    graphs->ClearMyself();
    CDWordArray onPage;
    EXPECT_EQ(graphs->m_PageRelation.GetRelativeKeys(0, onPage), 0);
    EXPECT_EQ(graphs->AddLine(0, a, b, &attr), 0);
}
