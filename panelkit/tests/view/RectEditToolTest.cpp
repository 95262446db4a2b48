/*
 * Plays mouse presses, moves and releases against two selected rectangles and checks what becomes
 * of the elements, the selection order, the undo stack and the screen. The tables hold a press in
 * page millimetres and the outcome expected of it, and each row gets a fresh HandleScene, so no
 * row sees what an earlier one left behind. The host delivers the mouse messages, while its frame
 * and element view record the messages and hook calls that the tests read back afterwards.
 */
#include "ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <geomstore/RingArray.h>
#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

using viewhost::ViewHost;

namespace {

// Two selected rectangles at 4 pixels a millimetre: the key element K, 20 by 10, first in
// the selection, and O beside it.
struct HandleScene {
    ViewHost host;
    int nKey;
    int nOther;

    HandleScene()
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        nKey = host.AddRectangle(CDPoint(20, 20), CDPoint(40, 30));
        nOther = host.AddRectangle(CDPoint(60, 20), CDPoint(80, 40));
        // A new selection entry goes first.
        host.Pool().AppendNewSelEleID(nOther);
        host.Pool().AppendNewSelEleID(nKey);
        // From this origin and scale, page point (40, 30) lies at client pixel (200, 160), since
        // (40 + 10) * 4 = 200 and (30 + 10) * 4 = 160. The received messages are cleared last, so
        // nothing reported during set-up can count towards the numbers a test expects.
        host.ShowAt(4, CDPoint(-10, -10));
        host.Frame().ClearReceived();
    }

    CDRect Rect(int nID) { return host.Pool().GetEleRectOut(nID); }
    int Elements()
    {
        CWordArray ids;
        return host.Pool().GetAllEleID(ids, 0);
    }
    // The corners of an element's outline.
    std::vector<CDPoint> Outline(int nID)
    {
        CRingArray rings;
        host.Pool().GetRealPureGraphRing(rings, nID);
        std::vector<CDPoint> points;
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            // Only the start of each figure is taken, so a corner where one figure ends and the
            // next begins is listed once.
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
                points.push_back(rings.GetFigure(r, f).p0);
        }
        return points;
    }
    std::vector<int> Selection()
    {
        std::vector<int> ids;
        for (int i = 0; i < host.Pool().GetSelEleNumbers(); ++i)
            ids.push_back(host.Pool().GetSelEleID(i));
        return ids;
    }
};

// Element rectangles of stretched outlines are widened by 2e-5.
void ExpectRect(const CDRect& expected, const CDRect& actual, const char* what)
{
    EXPECT_NEAR(expected.left, actual.left, 1e-4) << what;
    EXPECT_NEAR(expected.top, actual.top, 1e-4) << what;
    EXPECT_NEAR(expected.right, actual.right, 1e-4) << what;
    EXPECT_NEAR(expected.bottom, actual.bottom, 1e-4) << what;
}

void ExpectSameOutline(const std::vector<CDPoint>& expected, const std::vector<CDPoint>& actual)
{
    // A failed ASSERT leaves this helper but not the test that called it; here it keeps the loop
    // from indexing past the shorter list. Points are compared place by place, so the same shape
    // starting from another corner would fail.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-9) << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-9) << i;
    }
}

// One drag from press to press + offset, in page millimetres. The rectangles and nElements
// describe the page after the release, and hook is the one hook call the element view must have
// recorded by then.
struct HandleDrag {
    const char* name;
    CDPoint press;
    CDPoint offset;
    UINT nFlags;
    const char* hook;
    CDRect key;
    CDRect other;
    int nElements;
};

// These repeat the coordinates HandleScene draws with and have to change together with them.
const CDRect KEY(20, 20, 40, 30);
const CDRect OTHER(60, 20, 80, 40);

// The free corner drag makes K 30 by 12, factors 1.5 and 1.2; without Shift the larger factor
// counts for both sides, giving 30 by 15. A stretch holds the opposite corner or side still. Ctrl
// on the corner (20, 20) scales both elements by 1.5 about (40, 30), so O's left edge goes from 60
// to 40 + 20 * 1.5 = 70. Shift keeps the larger component of a move. A press at (20, 22.5) is on
// K's left edge but between two handles, so it counts as the edge.
const HandleDrag HANDLE_DRAGS[] = {
    {"corner keeps the proportions", {40, 30}, {10, 2}, 0, "StretchKey", {20, 20, 50, 35}, OTHER, 2},
    {"Shift frees the corner", {40, 30}, {10, 2}, MK_SHIFT, "StretchKey", {20, 20, 50, 32}, OTHER, 2},
    {"right middle keeps the height", {40, 25}, {10, 5}, 0, "StretchKey", {20, 20, 50, 30}, OTHER, 2},
    {"right middle with Shift too", {40, 25}, {10, 5}, MK_SHIFT, "StretchKey", {20, 20, 50, 30}, OTHER, 2},
    {"top middle", {30, 20}, {3, -5}, 0, "StretchKey", {20, 15, 40, 30}, OTHER, 2},
    {"Ctrl corner stretches all", {20, 20}, {-10, -5}, MK_CONTROL, "StretchAll", {10, 15, 40, 30},
     {70, 15, 100, 45}, 2},
    {"inside moves the key", {25, 22}, {7, 3}, 0, "MoveKey", {27, 23, 47, 33}, OTHER, 2},
    {"Shift locks to x", {25, 22}, {7, 3}, MK_SHIFT, "MoveKey", {27, 20, 47, 30}, OTHER, 2},
    {"Shift locks to y", {25, 22}, {3, 7}, MK_SHIFT, "MoveKey", {20, 27, 40, 37}, OTHER, 2},
    {"a tie goes vertical", {25, 22}, {5, 5}, MK_SHIFT, "MoveKey", {20, 25, 40, 35}, OTHER, 2},
    {"Ctrl inside moves all", {25, 22}, {7, 3}, MK_CONTROL, "MoveAll", {27, 23, 47, 33}, {67, 23, 87, 43}, 2},
    {"edge moves all", {20, 22.5}, {5, 5}, 0, "MoveAll", {25, 25, 45, 35}, {65, 25, 85, 45}, 2},
    {"Ctrl edge copies all", {20, 22.5}, {5, 5}, MK_CONTROL, "MoveAllCopy", KEY, OTHER, 4},
};

} // namespace

TEST(RectEditTool, HandleDragsMoveOrStretchInOneUndoStepAndReportTheBand)
{
    for (const HandleDrag& c : HANDLE_DRAGS) {
        SCOPED_TRACE(c.name);
        HandleScene scene;
        // Outlines are kept for the undo check because they are compared to 1e-9, where the
        // rectangle check would let a difference of nearly 1e-4 pass.
        const std::vector<CDPoint> key = scene.Outline(scene.nKey);
        const std::vector<CDPoint> other = scene.Outline(scene.nOther);
        const int nMoves = 3;
        scene.host.Drag(c.press, c.press + c.offset, c.nFlags, nMoves);

        // Comparing the whole list also proves that the three moves called no hook of their own.
        EXPECT_EQ(scene.host.ElementView().m_HookCalls, std::vector<std::string>{c.hook});
        ExpectRect(c.key, scene.Rect(scene.nKey), "key element");
        ExpectRect(c.other, scene.Rect(scene.nOther), "other element");
        EXPECT_EQ(scene.Elements(), c.nElements);
        // Each move reports the band; the release, the size of the two selected together.
        const auto bands = scene.host.Frame().Received(MM_HANDLERECT);
        // This has to be fatal, because the checks below take the last band and the one at nMoves
        // - 1, the report of the final move.
        ASSERT_EQ(bands.size(), static_cast<size_t>(nMoves + 1));
        ExpectRect(scene.host.Pool().GetAllSlctRectOut(), viewhost::PayloadRect(bands.back()), "selection");
        // After a copy the originals still lie at KEY and OTHER, so the copies are checked through
        // the extent of the whole page: from K's corner (20, 20) to O's moved corner (80 + 5, 40 +
        // 5).
        if (c.nElements == 2)
            ExpectRect(c.key, viewhost::PayloadRect(bands[nMoves - 1]), "rubber band");
        else
            ExpectRect(CDRect(20, 20, 85, 45), scene.host.Pool().GetAllOutRect(0), "originals and moved copies");

        CUndoRedo& undo = scene.host.Doc().m_UndoRedo;
        undo.DoUndo();
        ExpectSameOutline(key, scene.Outline(scene.nKey));
        ExpectSameOutline(other, scene.Outline(scene.nOther));
        EXPECT_EQ(scene.Elements(), 2);
        // With nothing left after a single undo, the whole drag was one step, for both elements
        // and for copies too.
        EXPECT_FALSE(undo.CanBeUndo());
    }
}

TEST(RectEditTool, TheBandReportsTheStretchOfTheCornerExample)
{
    HandleScene scene;
    scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(CDPoint(40, 30)), MK_LBUTTON);
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(50, 32)), MK_LBUTTON);
    const CDRect proportional = viewhost::PayloadRect(scene.host.Frame().Received(MM_HANDLERECT).back());
    // The mouse stays at the same point and only Shift changes, so the difference between the two
    // bands comes from the key alone.
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(50, 32)), MK_LBUTTON | MK_SHIFT);
    const CDRect free = viewhost::PayloadRect(scene.host.Frame().Received(MM_HANDLERECT).back());
    scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(CDPoint(50, 32)), 0);

    EXPECT_NEAR(proportional.Width(), 30, 1e-9);
    EXPECT_NEAR(proportional.Height(), 15, 1e-9);
    EXPECT_NEAR(free.Width(), 30, 1e-9);
    EXPECT_NEAR(free.Height(), 12, 1e-9);
    // The last move's Shift decides, not the release's keys.
    ExpectRect(CDRect(20, 20, 50, 32), scene.Rect(scene.nKey), "key element");
}

namespace {

struct HandleClick {
    const char* name;
    CDPoint press;
    // Whether the other element comes first in the selection afterwards.
    bool bOtherFirst;
    bool bHandedToView;
};

// Both selected elements take a press: (65, 25) lies inside O but off its centre, which brings O
// to the front. The centre of K, (30, 25), leaves the order alone and is passed on with K's id.
const HandleClick HANDLE_CLICKS[] = {
    {"a corner stretches nothing", {40, 30}, false, false},
    {"inside puts the element first", {65, 25}, true, false},
    {"the centre goes to the view", {30, 25}, false, true},
};

} // namespace

TEST(RectEditTool, ClicksWithoutADragChangeNoElement)
{
    for (const HandleClick& c : HANDLE_CLICKS) {
        SCOPED_TRACE(c.name);
        HandleScene scene;
        const CPoint at = scene.host.ClientOf(c.press);
        scene.host.SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        scene.host.SendMouse(WM_LBUTTONUP, at, 0);

        EXPECT_TRUE(scene.host.ElementView().m_HookCalls.empty());
        // Exact comparison works here because no outline was stretched, so no rectangle was
        // widened.
        EXPECT_EQ(scene.Rect(scene.nKey), KEY);
        EXPECT_EQ(scene.Rect(scene.nOther), OTHER);
        const std::vector<int> order = c.bOtherFirst ? std::vector<int>{scene.nOther, scene.nKey}
                                                     : std::vector<int>{scene.nKey, scene.nOther};
        EXPECT_EQ(scene.Selection(), order);
        EXPECT_EQ(scene.host.ElementView().m_HandleToolEnds,
                  c.bHandedToView ? std::vector<int>{scene.nKey} : std::vector<int>{});
        EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
    }
}

TEST(RectEditTool, TheRubberBandDrawnTwiceLeavesTheScreenAsItWas)
{
    HandleScene scene;
    const testkit::Pixels before = testkit::ClientPixels(scene.host.ViewWnd());
    const CPoint corner = scene.host.ClientOf(CDPoint(40, 30));
    // With Ctrl the other element's rectangle goes along.
    scene.host.SendMouse(WM_LBUTTONDOWN, corner, MK_LBUTTON | MK_CONTROL);
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(50, 35)), MK_LBUTTON | MK_CONTROL);
    const testkit::Pixels during = testkit::ClientPixels(scene.host.ViewWnd());
    // Releasing back at the pressed corner makes the total offset zero, so the elements keep their
    // size and any pixel that differs afterwards was left by the band.
    scene.host.SendMouse(WM_LBUTTONUP, corner, 0);
    const testkit::Pixels after = testkit::ClientPixels(scene.host.ViewWnd());
    testkit::WritePng(testkit::TestOutputPath("handle_band.png"), during);

    EXPECT_GT(during.Count(viewhost::PIXEL_BLUE), before.Count(viewhost::PIXEL_BLUE));
    // The other element's band, stretched by 1.5 about K's top-left corner, ends at x = 110.
    const CPoint top = scene.host.ClientOf(CDPoint(110, 20));
    const CPoint bottom = scene.host.ClientOf(CDPoint(110, 50));
    int nBandPixels = 0;
    for (int y = top.y; y <= bottom.y; ++y)
        nBandPixels += during.At(top.x, y) == viewhost::PIXEL_BLUE;
    // Client rows 120 to 240 are looked at, and more than half of them must be blue, which leaves
    // room for gaps in the line.
    EXPECT_GT(nBandPixels, (bottom.y - top.y) / 2);
    EXPECT_EQ(after.Differences(before), 0);
}
