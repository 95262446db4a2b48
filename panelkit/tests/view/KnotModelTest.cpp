// The node editor's model: what a point hits, the neighbours of a figure, the selection
// rules of clicks and rubber bands, and the marks it draws.
#include "KnotTestHost.h"

#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>

namespace knotmodeltest {

using namespace knothost;

namespace {

// An open polyline, a closed square and a closed ring of one Bezier and one line.
Rings ModelRings()
{
    // Ring 0 has two figures and three knots, ring 1 four figures and four knots, ring 2 two
    // figures and two knots. The indices and counts expected in the tests below rest on this
    // order.
    return {Poly({{0, 0}, {20, 0}, {20, 20}}, false),
            Poly({{40, 0}, {60, 0}, {60, 20}, {40, 20}}, true),
            {B({80, 0}, {80, 20}, {100, 20}, {100, 0}), L({100, 0}, {80, 0})}};
}

// The ring counts from the first ring of ModelRings(); the test adds 1 for the ring it puts in
// front. For KNOT_NONE the figure and the point are not compared.
struct Hit {
    const char* name;
    // The probe is from + at * handle size, so an offset stays the same share of the tolerance at
    // whatever scale the view has.
    CDPoint at;  // in handle sizes from the point given next
    CDPoint from;
    int kind;
    int ring;
    int fig;
    CDPoint pt;
};

// The probe at (0.3, 0.3) lies 0.3 from the vertical line of figure 1 but about 0.42 from the
// knot, so the nearer segment must still lose. The handle line case presses halfway between (80,
// 0) and (80, 20), yet expects the control point itself back. For the Bezier at t = 0.5, x = (80 +
// 240 + 300 + 100) / 8 = 90 and y = (60 + 60) / 8 = 15.
const Hit HITS[] = {
    {"a knot", {0, 0}, {20, 0}, KNOT_START, 0, 1, {20, 0}},
    {"the start of an open ring", {0, 0}, {0, 0}, KNOT_START, 0, 0, {0, 0}},
    {"the end of an open ring", {0, 0}, {20, 20}, KNOT_END, 0, 1, {20, 20}},
    {"the closing knot of a closed ring is knot 0", {0, 0}, {40, 20}, KNOT_START, 1, 3, {40, 20}},
    {"the shared start and end", {0, 0}, {40, 0}, KNOT_START, 1, 0, {40, 0}},
    {"a point on a line", {0, 0.5}, {10, 0}, KNOT_SEGMENT, 0, 0, {10, 0}},
    {"a knot wins over the segment of a later figure", {0.3, 0.3}, {20, 0}, KNOT_START, 0, 1, {20, 0}},
    {"the first control point, along its handle line", {-0.5, 0}, {80, 10}, KNOT_CTRL1, 2, 0, {80, 20}},
    {"the second control point", {0, 0}, {100, 20}, KNOT_CTRL2, 2, 0, {100, 20}},
    {"a point on the Bezier", {0, 0}, {90, 15}, KNOT_SEGMENT, 2, 0, {90, 15}},
    {"exactly one tolerance from a knot misses", {1, 0}, {0, -30}, KNOT_NONE, 2, -1, {0, 0}},
    {"nothing", {0, 0}, {150, 150}, KNOT_NONE, 2, -1, {0, 0}},
};

} // namespace

TEST(KnotModel, HitTestAnswersKnotsFirstThenSegmentsAndHandles)
{
    // The extra line stands at x = 0, so a probe one handle size to its right is exactly the
    // tolerance away, with no rounding from the addition. It also shifts the model rings up by
    // one.
    KnotScene scene({Poly({{0, -30}, {0, -50}}, false), ModelRings()[0], ModelRings()[1], ModelRings()[2]});
    const double tol = scene.host.View().GetHandleSize();
    for (const Hit& c : HITS) {
        SCOPED_TRACE(c.name);
        int ring = -1, fig = -1;
        CDPoint out;
        const CDPoint at(c.from.x + c.at.x * tol, c.from.y + c.at.y * tol);
        EXPECT_EQ(scene.editor->GetPointRealPos(at, ring, fig, out), c.kind);
        // A miss is compared too: 2 + 1 = 3, so ring must then hold the index of the last of the
        // four rings, not the -1 it came with.
        EXPECT_EQ(ring, c.ring + 1);
        if (c.kind == KNOT_NONE)
            continue;
        EXPECT_EQ(fig, c.fig);
        EXPECT_NEAR(out.x, c.pt.x, 1e-6);
        EXPECT_NEAR(out.y, c.pt.y, 1e-6);
    }
}

TEST(KnotModel, NeighboursWrapOnlyOnClosedRings)
{
    KnotScene scene(ModelRings());
    struct Case {
        // The point stays empty because ring, figure and kind are enough to find the neighbours.
        // On ring 2, figure 1 has figure 0 on both sides; KNOT_NONE gives -1 both ways although
        // ring 1 does have a figure 2.
        tagKNOTPOINT knot;
        int prev;
        int next;
    } cases[] = {
        {{{}, 0, 0, KNOT_START}, -1, 1},
        {{{}, 0, 1, KNOT_END}, 0, -1},
        {{{}, 1, 0, KNOT_START}, 3, 1},
        {{{}, 1, 3, KNOT_SEGMENT}, 2, 0},
        {{{}, 2, 1, KNOT_CTRL2}, 0, 0},
        {{{}, 1, 2, KNOT_NONE}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.editor->GetPrevFig(c.knot), c.prev) << c.knot.ring << "/" << c.knot.fig;
        EXPECT_EQ(scene.editor->GetNextFig(c.knot), c.next) << c.knot.ring << "/" << c.knot.fig;
    }
}

namespace {

struct Click {
    const char* name;
    // Selected in this order through SelectKnot before the click. The result is compared in order
    // as well, so a knot added with Shift must come last.
    std::vector<std::pair<int, int>> before;  // (ring, knot)
    tagKNOTPOINT click;
    int nFlags;
    std::vector<std::pair<int, int>> after;  // (ring, knot); knot -1: a segment record on that ring
};

// Turns each record into a knot number, so that the end of an open ring can be written like its
// other knots: KNOT_END on figure 1 becomes knot 2. A segment gives -1, which is no knot number.
std::vector<std::pair<int, int>> Records(CKnotProbe& editor)
{
    std::vector<std::pair<int, int>> out;
    for (const tagKNOTPOINT& k : editor.Selection())
        out.push_back({k.ring, k.kind == KNOT_SEGMENT ? -1 : k.kind == KNOT_END ? k.fig + 1 : k.fig});
    return out;
}

const Click CLICKS[] = {
    {"a knot replaces the selection", {{1, 0}}, {{60, 0}, 1, 1, KNOT_START}, 0, {{1, 1}}},
    {"Shift adds a knot", {{1, 0}}, {{60, 0}, 1, 1, KNOT_START}, MK_SHIFT, {{1, 0}, {1, 1}}},
    {"Shift on a selected knot leaves the selection", {{1, 0}, {1, 1}}, {{60, 0}, 1, 1, KNOT_START}, MK_SHIFT,
     {{1, 0}, {1, 1}}},
    {"a click never deselects", {{1, 1}}, {{60, 0}, 1, 1, KNOT_START}, 0, {{1, 1}}},
    {"the end of an open ring", {}, {{20, 20}, 0, 1, KNOT_END}, 0, {{0, 2}}},
    {"a segment is the whole selection, also with Shift", {{1, 0}}, {{50, 0}, 1, 0, KNOT_SEGMENT}, MK_SHIFT,
     {{1, -1}}},
    {"a control point changes nothing", {{1, 0}}, {{80, 20}, 2, 0, KNOT_CTRL1}, 0, {{1, 0}}},
    {"nothing hit changes nothing", {{1, 0}}, {{0, 0}, 2, 0, KNOT_NONE}, 0, {{1, 0}}},
};

} // namespace

TEST(KnotModel, AClickSelectsByTheRules)
{
    for (const Click& c : CLICKS) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the selection of one case out of the next.
        KnotScene scene(ModelRings());
        for (const auto& k : c.before)
            scene.editor->SelectKnot(k.first, k.second);
        scene.editor->ResetSlctKnots(c.click, c.nFlags);
        EXPECT_EQ(Records(*scene.editor), c.after);
    }
}

TEST(KnotModel, ARubberBandSelectsTheKnotsInsideOnceAndNeverSegments)
{
    KnotScene scene(ModelRings());
    CDRect all(-5, -5, 105, 25);
    scene.editor->ResetSlctKnots(all, 0);
    EXPECT_EQ(scene.editor->Knots(0), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(scene.editor->Knots(1), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(scene.editor->Knots(2), std::vector<int>({0, 1}));
    // 3 + 4 + 2 knots: a knot recorded twice or a segment record would raise the total.
    EXPECT_EQ(scene.editor->Selection().size(), 9u);

    // The band from x = 55 to 65 takes in (60, 0) and (60, 20), knots 1 and 2 of the square.
    // Without Shift the nine earlier records must go.
    CDRect right(55, -5, 65, 25);
    scene.editor->ResetSlctKnots(right, 0);
    EXPECT_EQ(Records(*scene.editor), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    // (40, 0) is inside and (40, 20) is not, as this band ends at y = 5. With Shift, knot 0 goes
    // behind the records already there.
    CDRect left(35, -5, 45, 5);
    scene.editor->ResetSlctKnots(left, MK_SHIFT);
    EXPECT_EQ(Records(*scene.editor), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 0}}));
}

namespace {

// The knot marks drawn on a white canvas of the view's size.
struct Marks {
    int red;
    int blue;
};

// Paints on a fresh canvas at each call, so the counts come from this one paint and not from marks
// left by an earlier one.
Marks PaintMarks(KnotScene& scene)
{
    testkit::DibCanvas canvas(640, 480);
    scene.editor->OnPaint(&canvas.DC(), scene.host.View().GetClientPageRect());
    return {canvas.Count(0xFF0000), canvas.Count(0x0000FF)};
}

} // namespace

TEST(KnotModel, SelectedKnotsAreMarkedRedAndRecordsPastTheOutlinesAreSkipped)
{
    KnotScene scene(ModelRings());
    const Marks none = PaintMarks(scene);
    EXPECT_EQ(none.red, 0);
    EXPECT_GT(none.blue, 0);

    scene.editor->SelectKnot(1, 2);
    const Marks one = PaintMarks(scene);
    EXPECT_GT(one.red, 0);
    // The red mark takes the place of a blue one instead of being added to it, so the blue count
    // drops.
    EXPECT_LT(one.blue, none.blue);

    // The rings shrink below the record: it gets no mark, and nothing fails.
    CRingArray smaller;
    Load(smaller, {ModelRings()[0]});
    // The rings are swapped without telling the selection, so the record for ring 1, knot 2 is
    // still there while only ring 0 remains.
    scene.editor->RingArray().RemoveAll();
    scene.editor->RingArray().Add(smaller);
    EXPECT_EQ(PaintMarks(scene).red, 0);
}

} // namespace knotmodeltest
