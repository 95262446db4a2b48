/*
 * Checks how the show view converts points between page and user coordinates, how it zooms,
 * centres and remembers earlier views, and what it reports to its frame about scrolling. Most
 * tests create a ViewHost, set up its document, drive the view by direct calls or command messages
 * and then read back scale, origin or pixel positions. The view history is also tested by itself,
 * without a window. Comparisons made in pixels allow one pixel of rounding.
 */
#include "ViewHost.h"

#include <panelkit/BaseDoc.h>
#include <panelkit/ViewMessages.h>

#include <itempool/GraphSet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using viewhost::ViewHost;

TEST(ShowViewCoordinates, PageAndUserPointsRoundTripInEveryAxisDirection)
{
    ViewHost host;
    host.Doc().m_UserOrg = CDPoint(30, 40);
    struct Case {
        int nAxis;
        CDPoint user;
    };
    // The page point (50, 70) from the origin (30, 40).
    const Case cases[] = {{AXIS_RIGHT_UP, CDPoint(20, -30)},
                          {AXIS_RIGHT_DOWN, CDPoint(20, 30)},
                          {AXIS_LEFT_UP, CDPoint(-20, -30)},
                          {AXIS_LEFT_DOWN, CDPoint(-20, 30)}};
    // The offset from the origin is (20, 30) on a page whose y grows downward. An upward axis
    // changes the sign of y and a leftward axis that of x. The conversion works in place, so the
    // same variable is then converted back to the page point.
    for (const Case& c : cases) {
        host.Doc().m_nAxisDirect = c.nAxis;
        CDPoint p(50, 70);
        host.View().PPtoUP(p);
        EXPECT_NEAR(p.x, c.user.x, 1e-9) << c.nAxis;
        EXPECT_NEAR(p.y, c.user.y, 1e-9) << c.nAxis;
        host.View().UPtoPP(p);
        EXPECT_NEAR(p.x, 50, 1e-9) << c.nAxis;
        EXPECT_NEAR(p.y, 70, 1e-9) << c.nAxis;
    }
    // A value outside the four directions gives the point (0, 0) instead of leaving the input
    // unchanged.
    host.Doc().m_nAxisDirect = 7;
    CDPoint p(50, 70);
    host.View().PPtoUP(p);
    EXPECT_EQ(p, CDPoint(0, 0));
}

TEST(ShowViewCoordinates, GraphParametersConvertOnlyThePointsTheirKindHolds)
{
    ViewHost host;
    host.Doc().m_UserOrg = CDPoint(10, 10);
    host.Doc().m_nAxisDirect = AXIS_RIGHT_UP;
    struct Case {
        int nKind;
        int nPoints;
    };
    // nPoints is the number of leading x, y pairs in dValue that are coordinates for this kind.
    // Values after them must pass through untouched.
    const Case cases[] = {{GRAPH_LINE, 2}, {GRAPH_POLYLINE, 0}, {GRAPH_RECTANGLE, 1}, {GRAPH_ARC, 1},
                          {GRAPH_POLYGON, 0}, {GRAPH_STAR, 1}, {GRAPH_BEZIER, 0}};
    for (const Case& c : cases) {
        tagGRAPHPARA para = {};
        // The two conversions number the kinds differently: PPtoUP expects one less than UPtoPP,
        // which gets nKind itself below. A change to one numbering has to keep this offset in
        // mind.
        para.nType = c.nKind - 1;
        for (int i = 0; i < 8; ++i)
            para.dValue[i] = 20 + i;
        host.View().PPtoUP(para);
        for (int i = 0; i < 4; ++i) {
            // i / 2 is the pair a value belongs to. With one point the values 0 and 1 are
            // converted and 2 and 3 are not; a line's two points cover all four.
            const bool converted = i / 2 < c.nPoints;
            // With the origin at (10, 10) and y pointing up, x = 20 becomes 10 and y = 21 becomes
            // 10 - 21 = -11.
            const double expected = !converted ? 20 + i : (i % 2 == 0 ? 10 + i : 10 - (20 + i));
            EXPECT_DOUBLE_EQ(para.dValue[i], expected) << "kind " << c.nKind << " value " << i;
        }
        para.nType = c.nKind;
        host.View().UPtoPP(para);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(para.dValue[i], 20 + i, 1e-9) << "kind " << c.nKind << " back " << i;
    }
}

TEST(ShowViewZoom, TheFixedPointStaysUnderItsPixelAndZoomIsBounded)
{
    ViewHost host;
    CShowView& view = host.View();
    const CDPoint fixed(700, 900);
    const CPoint pixel = host.ClientOf(fixed);
    // The factors build on each other, so the scale runs through 2, 16, 8 and 0.08 times its
    // starting value.
    for (double factor : {2.0, 8.0, 0.5, 0.01}) {
        ASSERT_EQ(view.ResetbyPointFix(fixed, view.GetScale() * factor), 1) << factor;
        const CPoint now = host.ClientOf(fixed);
        EXPECT_LE(std::abs(now.x - pixel.x), 1) << factor;
        EXPECT_LE(std::abs(now.y - pixel.y), 1) << factor;
        // The way back is checked too: the old pixel must still lead to the fixed point, within
        // the page length of one pixel.
        const CDPoint back = view.GetDrawOutput()->CPtoPP(pixel);
        EXPECT_LT((back - fixed).GetLength(), view.GetDrawOutput()->CPtoPP(1)) << factor;
    }
    const double dScale = view.GetScale();
    const CDPoint origin = view.GetClientOrg();
    // Scales that are too large, too small, zero or negative are refused with 0, and a refusal
    // must leave both scale and origin as they were.
    EXPECT_EQ(view.ResetbyPointFix(fixed, 512.5), 0);
    EXPECT_EQ(view.ResetbyPointFix(fixed, MIN_SHOW_SCALE_ZOOM / 2), 0);
    EXPECT_EQ(view.ResetbyPointFix(fixed, 0.0), 0);
    EXPECT_EQ(view.ResetbyPointFix(fixed, -1.0), 0);
    EXPECT_EQ(view.GetScale(), dScale);
    EXPECT_EQ(view.GetClientOrg(), origin);
}

TEST(ShowViewZoom, WholePageFitsTheClientWithTenMillimetresLeftAndCentresThePage)
{
    ViewHost host(640, 480);
    // The page is 400 wide and 300 high: the height comes first.
    host.Doc().ChangePageSize(300.0, 400.0);
    CShowView& view = host.View();
    ASSERT_EQ(view.SetSplcScaleTypePara(SCALE_WHOLEPAGE), 1);
    const CRect page = view.GetDrawOutput()->PPtoCP(host.Doc().m_PageRect);
    EXPECT_LE(std::abs((page.left + page.right) / 2 - 320), 1);
    EXPECT_LE(std::abs((page.top + page.bottom) / 2 - 240), 1);
    // The client's width in millimetres less the width of the scaled page. The direction with less
    // room decides the scale, so the smaller of the two remainders has to be 10.
    const double free = view.GetDrawOutput()->DPtoLP(640) - 400 * view.GetScale();
    const double freeY = view.GetDrawOutput()->DPtoLP(480) - 300 * view.GetScale();
    EXPECT_NEAR(std::fmin(free, freeY), 10.0, 1e-6);
    EXPECT_EQ(view.GetNewScaleType(), SCALE_WHOLEPAGE);

    // Here the width alone decides, whatever happens to the height.
    ASSERT_EQ(view.SetSplcScaleTypePara(SCALE_PAGEWIDTH), 1);
    EXPECT_NEAR(view.GetDrawOutput()->DPtoLP(640) - 400 * view.GetScale(), 10.0, 1e-6);
}

TEST(ShowViewZoom, FittingARectangleShowsItAndAnEmptyOneChangesNothing)
{
    ViewHost host;
    CShowView& view = host.View();
    const double dScale = view.GetScale();
    // Left and right are both 100, so the rectangle has no width from which a scale could follow.
    EXPECT_EQ(view.ResetbyMaxRect(CDRect(100.0, 100.0, 100.0, 300.0)), 0);
    EXPECT_EQ(view.GetScale(), dScale);
    // This rectangle is 100 wide and 50 high, with its centre at (150, 125). Its width must fill
    // the client.
    ASSERT_EQ(view.ResetbyMaxRect(CDRect(100.0, 100.0, 200.0, 150.0)), 1);
    const CDRect shown = view.GetClientPageRect();
    EXPECT_NEAR(shown.Width(), 100.0, 0.5);
    EXPECT_NEAR((shown.left + shown.right) / 2, 150.0, 0.5);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, 125.0, 0.5);
}

TEST(ShowViewZoom, FixedScaleCommandsCentreThePageAndCheckTheirItem)
{
    ViewHost host;
    CShowView& view = host.View();
    view.SendMessage(WM_COMMAND, ID_VIEW_SCALE75);
    EXPECT_DOUBLE_EQ(view.GetScale(), 0.75);
    const CRect page = view.GetDrawOutput()->PPtoCP(host.Doc().m_PageRect);
    CRect client;
    view.GetClientRect(&client);
    EXPECT_LE(std::abs((page.left + page.right) / 2 - client.Width() / 2), 1);

    struct Check {
        UINT nID;
        int bChecked;
    };
    for (const Check& c : {Check{ID_VIEW_SCALE75, 1}, Check{ID_VIEW_SCALE50, 0}, Check{ID_VIEW_WHOLEPAGE, 0}}) {
        CTestCmdUI state;
        state.m_nID = c.nID;
        // FALSE keeps DoUpdate from disabling an item that has no handler, so only the check mark
        // is examined.
        state.DoUpdate(&view, FALSE);
        EXPECT_EQ(state.m_nCheck, c.bChecked) << c.nID;
    }
    view.SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
    CTestCmdUI whole;
    whole.m_nID = ID_VIEW_WHOLEPAGE;
    whole.DoUpdate(&view, FALSE);
    EXPECT_EQ(whole.m_nCheck, 1);
}

TEST(ShowViewZoom, EveryViewChangeIsOneHistoryStepAndPreviousNextWalkThem)
{
    ViewHost host;
    CShowView& view = host.View();
    const double dFirst = view.GetScale();
    const CDPoint first = view.GetClientOrg();
    view.ResetbyPointFix(CDPoint(500, 500), dFirst * 2);
    const double dSecond = view.GetScale();
    view.ResetbyPointToCenter(CDPoint(800, 800));
    const CDPoint third = view.GetClientOrg();

    // Two changes were made, and two steps back reach the starting view, so that view is in the
    // history as well. After two steps forward there is nothing newer and the command must be
    // disabled.
    view.SendMessage(WM_COMMAND, ID_VIEW_PREVIOUS);
    EXPECT_DOUBLE_EQ(view.GetScale(), dSecond);
    view.SendMessage(WM_COMMAND, ID_VIEW_PREVIOUS);
    EXPECT_DOUBLE_EQ(view.GetScale(), dFirst);
    EXPECT_EQ(view.GetClientOrg(), first);
    view.SendMessage(WM_COMMAND, ID_VIEW_NEXT);
    view.SendMessage(WM_COMMAND, ID_VIEW_NEXT);
    EXPECT_EQ(view.GetClientOrg(), third);
    CTestCmdUI next;
    next.m_nID = ID_VIEW_NEXT;
    next.DoUpdate(&view, FALSE);
    EXPECT_FALSE(next.m_bEnabled);
}

TEST(ViewHistory, StepsBackAndForthAcrossTheWrapOfItsRing)
{
    CUndoViewSize history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    history.AddANewViewSize(1.0, CDPoint(0, 0));
    // A single entry is the current view, with nothing before it to go back to.
    EXPECT_FALSE(history.CanUndo());

    // With the first entry this makes 65. Going back takes 63 steps and ends at scale 2, so the
    // ring holds 64 entries and the oldest, scale 1, has been overwritten.
    for (int i = 2; i <= 65; ++i)
        history.AddANewViewSize(i, CDPoint(i, 0));
    double dScale = 0;
    CDPoint origin;
    int steps = 0;
    while (history.CanUndo()) {
        history.DoUndo(dScale, origin);
        ++steps;
    }
    EXPECT_EQ(steps, 63);
    EXPECT_DOUBLE_EQ(dScale, 2.0);
    history.DoRedo(dScale, origin);
    EXPECT_DOUBLE_EQ(dScale, 3.0);
    // Added while the history stands at scale 3, this entry drops the newer ones from 4 to 65. One
    // step back therefore leads to 3 again.
    history.AddANewViewSize(100.0, CDPoint(1, 1));
    EXPECT_FALSE(history.CanRedo());
    history.DoUndo(dScale, origin);
    EXPECT_DOUBLE_EQ(dScale, 3.0);
}

TEST(ViewHistory, AnEntryWithoutAScaleIsSteppedOverWithoutChangingTheView)
{
    CUndoViewSize history;
    history.AddANewViewSize(2.0, CDPoint(5, 5));
    history.AddANewViewSize(0.0, CDPoint(9, 9));
    history.AddANewViewSize(3.0, CDPoint(7, 7));
    // Start from the values of the newest entry, so that an unwanted change by the first step back
    // would show.
    double dScale = 3.0;
    CDPoint origin(7, 7);
    // This step lands on the entry with scale 0 and leaves both outputs alone; the next one
    // reaches the entry with scale 2.
    history.DoUndo(dScale, origin);
    EXPECT_DOUBLE_EQ(dScale, 3.0);
    EXPECT_EQ(origin, CDPoint(7, 7));
    history.DoUndo(dScale, origin);
    EXPECT_DOUBLE_EQ(dScale, 2.0);
}

TEST(ShowViewScroll, MarginsGrowWithTheOriginLeftOfThePageAndTheFrameIsTold)
{
    ViewHost host;
    CShowView& view = host.View();
    // Drops what the frame received during setup, so that the message examined below comes from
    // the move.
    host.Frame().ClearReceived();
    // Centring on the page corner puts the client's origin left of the page. Its x is negative,
    // and the margin is that distance in device units.
    view.ResetbyPointToCenter(CDPoint(0, 0));
    auto& elementView = host.ElementView();
    const CDPoint org = view.GetClientOrg();
    EXPECT_EQ(elementView.HorzMargin(), -view.GetDrawOutput()->LPtoDP(org.x));
    const auto sent = host.Frame().Received(FM_SCROLLINFO);
    // back() below needs at least one message.
    ASSERT_FALSE(sent.empty());
    CDSize extent;
    std::memcpy(&extent, sent.back().payload.data(), sizeof(extent));
    // The scroll width is the page plus a margin on both sides, with the margins converted from
    // device units to page lengths.
    EXPECT_NEAR(extent.cx, host.Doc().m_PageRect.Width() + view.GetDrawOutput()->DPtoLP(2 * elementView.HorzMargin()),
                1e-9);

    // With the view well inside the page the margin falls back to its smallest value, 5.
    view.ResetbyPointToCenter(CDPoint(1050, 1485));
    EXPECT_EQ(elementView.HorzMargin(), 5);
}
