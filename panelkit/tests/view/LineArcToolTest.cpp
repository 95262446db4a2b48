/*
 * Drives the continuous line and arc tool with mouse gestures and compares a text description of
 * the elements it makes. Each segment runs from the end of the previous one to the point of
 * release, and the point of the press matters just where an arc is laid through three points. The
 * path stays inside the tool until the tool ends, and then becomes one element. The tests
 * therefore look at the document before and after the end, and undo what was added.
 */
#include "ToolScene.h"

#include <panelkit/LineArcOperator.h>

#include <gtest/gtest.h>

using namespace toolscene;

namespace {

// Continuous drawing as the main frame starts it: automatic style, open.
struct LineArcScene {
    ToolScene scene;
    CLineArcOperator* pTool;

    LineArcScene()
    {
        // The cast back is sound because Use is given this very type one line earlier in the
        // expression. The style and the closing flag are set afterwards, so each scene starts from
        // the same state.
        pTool = static_cast<CLineArcOperator*>(scene.Use(new CLineArcOperator(nullptr, nullptr, ID_TOOL_CONTINUOUS)));
        pTool->m_nDrawStyle = LINEARC_AUTO;
        pTool->m_bClose = 0;
    }

    // The segment from the last end: pressed at the through point, let go at the target.
    void Segment(CDPoint through, CDPoint target) { scene.Play({Drag(through, target)}); }
};

// The left end, the lowest point and the right end of the circle about (30, 20) of radius 10.
const CDPoint ARC_LEFT(20, 20);
// Y grows downwards here, so the lowest point has the larger y: 20 + 10 = 30.
const CDPoint ARC_LOW(30, 30);
const CDPoint ARC_RIGHT(40, 20);

} // namespace

TEST(LineArcOperator, SegmentsOfEachStyleJoinIntoOneOutline)
{
    struct Case {
        const char* name;
        std::function<void(LineArcScene&)> draw;
        const char* expected;
    };
    // Each case gets a scene of its own, so no style or path carries over. In the expected text, A
    // lists the start and end of an arc, then its centre after c, its radii after r and its
    // direction after d.
    const Case cases[] = {
        {"horizontal and vertical lines alternate",
         [](LineArcScene& s) {
             // The release at (20, 13) keeps the start's y and ends at (20, 10). The next segment
             // is vertical without another call: (22, 30) keeps x = 20. The third is horizontal
             // again, so (40, 32) becomes (40, 30).
             s.pTool->SetDrawStyle(LINEARC_HORIZONTAL);
             s.scene.Play({Drag(CDPoint(10, 10), CDPoint(20, 13))});
             s.Segment(CDPoint(21, 14), CDPoint(22, 30));
             s.Segment(CDPoint(23, 31), CDPoint(40, 32));
         },
         "k14: L 10.00,10.00 20.00,10.00; L 20.00,10.00 20.00,30.00; L 20.00,30.00 40.00,30.00"},
        {"the automatic style follows the first drag's longer axis",
         [](LineArcScene& s) {
             // The drag covers 20 across and 5 down, so the first line is horizontal and ends at
             // (30, 10). The second takes only y from its release and ends at (30, 40).
             s.scene.Play({Drag(CDPoint(10, 10), CDPoint(30, 15))});
             s.Segment(CDPoint(30, 12), CDPoint(31, 40));
         },
         "k14: L 10.00,10.00 30.00,10.00; L 30.00,10.00 30.00,40.00"},
        {"a free line of no length is left out",
         [](LineArcScene& s) {
             s.pTool->SetDrawStyle(LINEARC_FREE);
             s.scene.Play({Drag(CDPoint(10, 10), CDPoint(20, 25))});
             // Released exactly on the last end, so nothing is added, and the next segment still
             // leaves from (20, 25).
             s.Segment(CDPoint(20, 25), CDPoint(20, 25));
             s.Segment(CDPoint(21, 26), CDPoint(35, 25));
         },
         "k14: L 10.00,10.00 20.00,25.00; L 20.00,25.00 35.00,25.00"},
        {"a three-point arc: the first click only starts the path",
         [](LineArcScene& s) {
             // The click supplies the start, the press of the next drag the through point and its
             // release the end. Passing through the lowest point gives d0; the next case passes
             // above the centre and gives d1.
             s.pTool->SetDrawStyle(LINEARC_THREEPOINT);
             s.scene.Play({Click(ARC_LEFT)});
             s.Segment(ARC_LOW, ARC_RIGHT);
         },
         "k14: A 20.00,20.00 40.00,20.00 c30.00,20.00 r10.00,10.00 d0"},
        {"a tangent arc before any segment is drawn through three points",
         [](LineArcScene& s) {
             // With no earlier segment there is no tangent to follow, so the press at (30, 10) is
             // used as the through point.
             s.pTool->SetDrawStyle(LINEARC_TANGENT);
             s.scene.Play({Click(ARC_LEFT)});
             s.Segment(CDPoint(30, 10), ARC_RIGHT);
         },
         "k14: A 20.00,20.00 40.00,20.00 c30.00,20.00 r10.00,10.00 d1"},
        {"three points in one line give a line, not an arc ending off its circle",
         [](LineArcScene& s) {
             // All three points have y = 20, so no circle passes through them.
             s.pTool->SetDrawStyle(LINEARC_THREEPOINT);
             s.scene.Play({Click(ARC_LEFT)});
             s.Segment(CDPoint(30, 20), ARC_RIGHT);
         },
         "k14: L 20.00,20.00 40.00,20.00"},
        {"tangent arcs leave a line and an arc along their tangents",
         [](LineArcScene& s) {
             s.pTool->SetDrawStyle(LINEARC_FREE);
             s.scene.Play({Drag(CDPoint(10, 20), ARC_LEFT)});
             s.pTool->SetDrawStyle(LINEARC_TANGENT);
             // The line arrives along y = 20, so the centre must lie on x = 20; being equally far
             // from (20, 20) and (30, 30) puts it at (20, 30) with radius 10. That arc arrives at
             // (30, 30) going down, so the next centre lies on y = 30 and is the same point. The
             // presses at (25, 25) and (25, 40) are not on the circle and have no influence.
             s.Segment(CDPoint(25, 25), ARC_LOW);
             s.Segment(CDPoint(25, 40), CDPoint(20, 40));
         },
         "k14: L 10.00,20.00 20.00,20.00; A 20.00,20.00 30.00,30.00 c20.00,30.00 r10.00,10.00 d1; "
         "A 30.00,30.00 20.00,40.00 c20.00,30.00 r10.00,10.00 d1"},
        {"closing appends the line back to the start",
         [](LineArcScene& s) {
             s.pTool->SetDrawStyle(LINEARC_FREE);
             s.scene.Play({Drag(CDPoint(10, 10), CDPoint(30, 10))});
             s.Segment(CDPoint(30, 11), CDPoint(30, 30));
             s.Segment(CDPoint(29, 30), CDPoint(10, 30));
             // Closing adds the line from (10, 30) to (10, 10) to the path, but the element still
             // appears only when the tool ends.
             EXPECT_EQ(s.pTool->SetDrawStyle(LINEARC_CLOSE), 1);
         },
         "k14: L 10.00,10.00 30.00,10.00; L 30.00,10.00 30.00,30.00; L 30.00,30.00 10.00,30.00; "
         "L 10.00,30.00 10.00,10.00"},
        {"closing an empty path does nothing",
         [](LineArcScene& s) {
             // The return value 0 and the unchanged flag show that the request was turned down,
             // and the later end makes no element.
             EXPECT_EQ(s.pTool->SetDrawStyle(LINEARC_CLOSE), 0);
             EXPECT_EQ(s.pTool->m_bClose, 0);
         },
         ""},
        {"the right button leaves the path alone",
         [](LineArcScene& s) {
             s.pTool->SetDrawStyle(LINEARC_FREE);
             s.scene.Play({Drag(CDPoint(10, 10), CDPoint(30, 10)), Right(CDPoint(50, 50))});
             s.Segment(CDPoint(30, 11), CDPoint(30, 30));
             EXPECT_EQ(s.pTool->SetDrawStyle(LINEARC_END), 1);
         },
         "k14: L 10.00,10.00 30.00,10.00; L 30.00,10.00 30.00,30.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineArcScene s;
        c.draw(s);
        EXPECT_TRUE(s.scene.Elements().empty()) << "nothing is added before the tool ends";
        s.scene.Play({End()});
        EXPECT_EQ(s.scene.DescribeAll(), c.expected);
        // Counted before undoing, because UndoAll takes the elements away; each element must cost
        // exactly one undo step.
        const int n = static_cast<int>(s.scene.Elements().size());
        EXPECT_EQ(s.scene.UndoAll(), n);
        EXPECT_TRUE(s.scene.Elements().empty());
    }
}

// Ending the tool ends the outline; the style chosen stays for the next one.
TEST(LineArcOperator, EachEndMakesOneElementAndStartsANewPath)
{
    LineArcScene s;
    s.pTool->SetDrawStyle(LINEARC_FREE);
    // The second drag starts at its own press point (10, 40) and not at the old end (30, 10),
    // because the end in between closed off the first path.
    s.scene.Play({Drag(CDPoint(10, 10), CDPoint(30, 10)), End(), Drag(CDPoint(10, 40), CDPoint(30, 50)), End()});
    EXPECT_EQ(s.scene.DescribeAll(), "k14: L 10.00,10.00 30.00,10.00 / k14: L 10.00,40.00 30.00,50.00");
    EXPECT_EQ(s.pTool->m_nDrawStyle, LINEARC_FREE);
    // Two elements exist but only one is selected, so the selection does not pile up from one
    // outline to the next.
    EXPECT_EQ(s.scene.host.Pool().GetSelEleNumbers(), 1);
}
