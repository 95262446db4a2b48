/*
 * Checks the line tool, the two page split tools and the ruler by playing mouse input to them. The
 * drawing tools go through a shared table: each row names a tool factory, the gestures to play and
 * builders for the elements expected from them. The ruler adds nothing to the document, so its
 * test sends the messages one by one and looks at the hint window between press and release.
 */
#include "ToolScene.h"

#include <panelkit/LineOperators.h>
#include <panelkit/RulerOperator.h>

#include <gtest/gtest.h>

using namespace toolscene;

namespace {

COperator* NewLine()
{
    return new CLineOperator(nullptr, nullptr, ID_TOOL_LINE);
}

// The points are captured by value because the builder runs after this call has returned. It is
// mutable so that the captured copies can be passed on as non-const points.
GraphBuilder Line(CDPoint a, CDPoint b)
{
    return [=](CGraphSet& graphs, tagELEATTRIBUTE* pAttr) mutable { return graphs.AddLine(0, a, b, pAttr); };
}

GraphBuilder CutLine(CDPoint a, CDPoint b)
{
    return [=](CGraphSet& graphs, tagELEATTRIBUTE* pAttr) mutable { return graphs.AddCutLine(0, a, b, pAttr); };
}

} // namespace

TEST(LineTools, EachDragMakesOneLineOrPageSplitLine)
{
    const CDPoint a(10, 10), b(40, 20);
    // The casts make both lambdas return COperator*, the same type as NewLine, so that all three
    // fit the factory column.
    auto hcut = [] { return static_cast<COperator*>(new CHCutLineOperator(nullptr, nullptr, ID_TOOL_SLANTCROSS1)); };
    auto vcut = [] { return static_cast<COperator*>(new CVCutLineOperator(nullptr, nullptr, ID_TOOL_SLANTCROSS2)); };
    // Shift keeps the y of the start, so (40, 20) becomes (40, 10); Ctrl keeps its x, giving (10,
    // 20); both together leave only the start. A split line uses one coordinate of the release and
    // runs across the whole page of 400 by 300: releasing at (40, 20) gives y = 20 from x = 0 to
    // 400, or x = 40 from y = 0 to 300.
    ExpectGestures({
        {"a drag makes a line", NewLine, 1, {Drag(a, b)}, {Line(a, b)}},
        {"Shift keeps it horizontal", NewLine, 1, {Drag(a, b, MK_SHIFT)}, {Line(a, CDPoint(40, 10))}},
        {"Ctrl keeps it vertical", NewLine, 1, {Drag(a, b, MK_CONTROL)}, {Line(a, CDPoint(10, 20))}},
        {"both keys shrink it to its start", NewLine, 1, {Drag(a, b, MK_SHIFT | MK_CONTROL)}, {Line(a, a)}},
        {"a click adds a line of no length", NewLine, 1, {Click(a)}, {Line(a, a)}},
        {"every drag is a line of its own", NewLine, 1, {Drag(a, b), Drag(b, a)}, {Line(a, b), Line(b, a)}},
        {"ending the tool between drags adds nothing", NewLine, 1, {Drag(a, b), End(), Right(a)}, {Line(a, b)}},
        {"a horizontal split line spans the page", hcut, 1, {Drag(a, b)},
         {CutLine(CDPoint(0, 20), CDPoint(400, 20))}},
        {"also from above the page", hcut, 1, {Drag(CDPoint(50, -5), CDPoint(60, -4))},
         {CutLine(CDPoint(0, -4), CDPoint(400, -4))}},
        {"a vertical split line runs down the page", vcut, 1, {Drag(a, b, MK_SHIFT)},
         {CutLine(CDPoint(40, 0), CDPoint(40, 300))}},
    });
}

TEST(RulerOperator, TheHintFollowsTheCursorWithTheLineAndGoesAtTheRelease)
{
    struct Case {
        CDPoint from;
        CDPoint to;
        const char* text;
    };
    // Width and height are end minus start and keep their sign, while the length is the distance:
    // 30 and 40 give 50 in both directions.
    const Case cases[] = {
        {{10, 10}, {40, 50}, "宽=30.00,高=40.00,长=50.00"},
        {{40, 50}, {10, 10}, "宽=-30.00,高=-40.00,长=50.00"},
    };
    for (const Case& c : cases) {
        ToolScene scene;
        auto* pRuler = static_cast<CRulerOperator*>(scene.Use(new CRulerOperator(nullptr, nullptr, ID_TOOL_RULER)));
        CHintWnd& hint = pRuler->GetHintWnd();
        EXPECT_FALSE(hint.IsWindowVisible());
        const CPoint end = scene.host.ClientOf(c.to);
        // Press and move are sent without the release, since the hint is to be examined while the
        // button is still down.
        scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(c.from), MK_LBUTTON);
        scene.host.SendMouse(WM_MOUSEMOVE, end, MK_LBUTTON);

        EXPECT_TRUE(hint.IsWindowVisible());
        EXPECT_STREQ(static_cast<LPCSTR>(hint.GetHintString()), c.text);
        CString title;
        hint.GetWindowText(title);
        EXPECT_STREQ(static_cast<LPCSTR>(title), c.text);
        POINT screen = end;
        // GetWindowRect answers in screen coordinates, so the cursor position is converted before
        // comparing; the hint sits 5 pixels to the right of it and 5 below.
        scene.host.View().ClientToScreen(&screen);
        RECT placed;
        hint.GetWindowRect(&placed);
        EXPECT_EQ(placed.left, screen.x + 5);
        EXPECT_EQ(placed.top, screen.y + 5);

        // A move that leaves the end where it is neither moves nor shows the hint.
        hint.ShowWindow(SW_HIDE);
        // The test has just hidden the hint itself, so a tool that updated it again for the same
        // position would make it visible and be noticed.
        scene.host.SendMouse(WM_MOUSEMOVE, end, MK_LBUTTON);
        EXPECT_FALSE(hint.IsWindowVisible());

        scene.host.SendMouse(WM_LBUTTONUP, end, 0);
        EXPECT_FALSE(hint.IsWindowVisible());
        // Measuring leaves neither an element nor an undo step behind.
        EXPECT_TRUE(scene.Elements().empty());
        EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
    }
}
