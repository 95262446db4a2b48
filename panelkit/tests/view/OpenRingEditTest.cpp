// The gap-cutting tool driven by real messages: cut lines become gaps of the set width,
// gaps are selected, moved, deleted and widened, and OpenRing cuts them out of the outline
// in one snapshot of the tool's own undo ring.
#include "KnotTestHost.h"

#include <panelkit/OpenRingEditOperator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace openringedittest {

using namespace knothost;

namespace {

// The tool comes from new and is handed to the view by pointer. The destructor body runs before
// the members are destroyed, so the view gives the tool up while host is still alive.
struct GapScene {
    explicit GapScene(const Rings& rings) : host(640, 480, RUNTIME_CLASS(CKnotView))
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(4, CDPoint(-10, -10));
        CDrawOutput* pOutput = host.View().GetDrawOutput();
        CDPoint org = pOutput->GetClientOrg();
        // The origin and scale come from the output just after ShowAt, so this has to follow it.
        // This is the document's undo, apart from the ring the tool keeps for itself.
        host.Doc().m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
        tool = new COpenRingEditOperator(&host.View(), &host.Doc(), ID_TOOL_KNOTEDIT);
        CRingArray start;
        Load(start, rings);
        tool->SetInitRingArray(start);
        View().SetKnotTool(tool);
    }
    ~GapScene() { View().SetKnotTool(nullptr); }

    CKnotView& View() { return static_cast<CKnotView&>(host.View()); }
    Rings Outline()
    {
        CRingArray rings;
        tool->GetCurrRingArray(rings);
        return Read(rings);
    }
    // Draws a cut line in a mode.
    void CutLine(UINT nMode, CDPoint from, CDPoint to, std::vector<CDPoint> via = {})
    {
        // The mode stays set after the call. Points are in page units and pass through ClientOf as
        // whole pixels; at scale 4 a pixel is 0.25 units, so the exact comparisons need points on
        // quarter units.
        tool->SetCurrOperatorID(nMode);
        host.SendMouse(WM_LBUTTONDOWN, host.ClientOf(from), MK_LBUTTON);
        for (const CDPoint& p : via)
            host.SendMouse(WM_MOUSEMOVE, host.ClientOf(p), MK_LBUTTON);
        // The end point is sent as a move before the release, so even a line without via points
        // gives the tool one move, and a click gives it a move of no length.
        host.SendMouse(WM_MOUSEMOVE, host.ClientOf(to), MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, host.ClientOf(to), 0);
    }
    std::vector<int> Selected()
    {
        std::vector<int> out;
        for (int i = 0; i < tool->GetGapNumber(); ++i) {
            if (tool->GetGap(i).bSelected)
                out.push_back(i);
        }
        return out;
    }

    viewhost::ViewHost host;
    COpenRingEditOperator* tool;
};

Ring Square10()
{
    return Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
}

// The y extent of each ring, lowest first.
std::vector<std::pair<double, double>> Bands(const Rings& rings)
{
    std::vector<std::pair<double, double>> bands;
    for (const Ring& ring : rings) {
        // Starts from the first segment, so a ring must not be empty. Only segment end points are
        // read, which is exact for straight edges.
        double lo = ring[0].p0.y, hi = ring[0].p0.y;
        for (const Seg& s : ring) {
            lo = std::min({lo, s.p0.y, s.p3.y});
            hi = std::max({hi, s.p0.y, s.p3.y});
        }
        bands.push_back({lo, hi});
    }
    // Sorting frees the checks from the order in which the cut returns its rings.
    std::sort(bands.begin(), bands.end());
    return bands;
}

} // namespace

TEST(OpenRingEdit, AHorizontalGapOfThreeCutsAClosedRingWithEdgesHalfItsWidthFromTheLine)
{
    GapScene scene({Square10()});
    scene.tool->SetSplitWidth(3);
    // The pointer strays to y 2, 9 and finally 8, but a horizontal line keeps the y of its press,
    // 5, and takes only its x from the pointer.
    scene.CutLine(OPENRING_HORZ, CDPoint(-5, 5), CDPoint(15, 8), {CDPoint(0, 2), CDPoint(8, 9)});
    ASSERT_EQ(scene.tool->GetGapNumber(), 1);
    const tagOPENRINGGAP gap = scene.tool->GetGap(0);
    EXPECT_DOUBLE_EQ(gap.end.y, 5);
    EXPECT_DOUBLE_EQ(gap.end.x, 15);
    EXPECT_DOUBLE_EQ(gap.dWidth, 3);

    scene.tool->OpenRing();
    // Opening uses the gaps up, so a second call would have none to cut.
    EXPECT_EQ(scene.tool->GetGapNumber(), 0);
    const Rings cut = scene.Outline();
    const auto bands = Bands(cut);
    ASSERT_EQ(bands.size(), 2u) << cut;
    EXPECT_NEAR(bands[0].first, 0, 1e-6);
    // The width of 3 is shared by both sides of the line at y 5: 5 - 1.5 = 3.5 and 5 + 1.5 = 6.5.
    EXPECT_NEAR(bands[0].second, 3.5, 1e-6);
    EXPECT_NEAR(bands[1].first, 6.5, 1e-6);
    EXPECT_NEAR(bands[1].second, 10, 1e-6);
    for (const Ring& ring : cut)
        EXPECT_TRUE(IsClosed(ring));

    ASSERT_TRUE(scene.tool->CanBeUndo());
    scene.tool->DoUndo();
    // The tolerance is 0 because undo and redo must bring back the stored outlines, not compute
    // them again.
    EXPECT_TRUE(Same(scene.Outline(), {Square10()}, 0.0));
    // Compared before DoRedo, so the list shows that drawing, cutting and undoing together asked
    // for one refresh, with the value 1.
    EXPECT_EQ(scene.View().m_Refreshes, std::vector<WPARAM>({1}));
    scene.tool->DoRedo();
    EXPECT_TRUE(Same(scene.Outline(), cut, 0.0));
}

TEST(OpenRingEdit, AClickMakesNoGapAndOpeningWithoutGapsChangesNothing)
{
    GapScene scene({Square10()});
    scene.tool->SetSplitWidth(3);
    // Press, move and release all fall on one pixel, so the line has no length.
    scene.CutLine(OPENRING_SLANT, CDPoint(5, 5), CDPoint(5, 5));
    EXPECT_EQ(scene.tool->GetGapNumber(), 0);
    scene.tool->OpenRing();
    EXPECT_TRUE(Same(scene.Outline(), {Square10()}, 0.0));
    scene.tool->DoUndo();
    EXPECT_FALSE(scene.tool->CanBeUndo()) << "only the first snapshot was there";

    // With no mode the mouse is ignored.
    scene.CutLine(OPENRING_NONE, CDPoint(-5, 5), CDPoint(15, 5));
    EXPECT_EQ(scene.tool->GetGapNumber(), 0);
}

TEST(OpenRingEdit, GapsAreSelectedByABandMovedDeletedAndWidened)
{
    GapScene scene({Square10()});
    scene.tool->SetSplitWidth(2);
    scene.CutLine(OPENRING_VERT, CDPoint(3, -5), CDPoint(4, 15));
    scene.CutLine(OPENRING_SLANT, CDPoint(-5, 2), CDPoint(15, 8));
    ASSERT_EQ(scene.tool->GetGapNumber(), 2);
    // Released at x 4, but a vertical line keeps the x of its press, 3.
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).end.x, 3);

    // Each band starts away from both gaps, since a press on a gap would drag it. The first
    // touches only the top end of gap 0. The second, dragged backwards, covers y 2 to 6 beside the
    // end of gap 1, where its line is at y 8, so it meets the box around the gap and not the line.
    // The empty third band clears the selection.
    struct Band {
        CDPoint from, to;
        std::vector<int> selected;
    } bands[] = {
        {{1, -7}, {5, -4}, {0}},
        {{17, 6}, {15.1, 2}, {1}},
        {{-9, -9}, {-8, -8}, {}},
        {{-9, -9}, {20, 20}, {0, 1}},
    };
    for (const Band& b : bands) {
        scene.CutLine(OPENRING_SELECT, b.from, b.to);
        EXPECT_EQ(scene.Selected(), b.selected);
    }

    // Both gaps are still selected by the last band, so both become 4 wide. Then only gap 1 is
    // selected and set to 1, while gap 0 keeps its 4.
    scene.tool->ResetSplitWidth(4);
    scene.CutLine(OPENRING_SELECT, CDPoint(17, 6), CDPoint(15.1, 2));
    scene.tool->ResetSplitWidth(1);
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).dWidth, 4);
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(1).dWidth, 1);

    // A press on a gap and a release at the same point moves nothing; a drag moves it.
    scene.CutLine(OPENRING_SELECT, CDPoint(3, 0), CDPoint(3, 0));
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).start.x, 3);
    // The drag is 2 across and 1 down, and both ends follow: start x 3 becomes 5 and end y 15
    // becomes 16.
    scene.CutLine(OPENRING_SELECT, CDPoint(3, 0), CDPoint(5, 1));
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).start.x, 5);
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).end.y, 16);

    // The arrow keys move the selected gaps a pixel; Delete removes them.
    SendMessageA(scene.host.ViewWnd(), WM_KEYDOWN, VK_RIGHT, 0);
    // Gap 1 goes from -5 to -4.75, one pixel at scale 4. Gap 0 stays at 5, so dragging it did not
    // select it; the selection is still the one the band made.
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(1).start.x, -4.75);
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).start.x, 5);
    // This band meets nothing and empties the selection, so the Delete that follows has no gap to
    // remove.
    scene.CutLine(OPENRING_SELECT, CDPoint(-9, -9), CDPoint(-8, -8));
    SendMessageA(scene.host.ViewWnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(scene.tool->GetGapNumber(), 2);
    scene.CutLine(OPENRING_SELECT, CDPoint(17, 6), CDPoint(15.1, 2));
    SendMessageA(scene.host.ViewWnd(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(scene.tool->GetGapNumber(), 1);
    // The gap left is the one dragged to x 5, so Delete took the selected gap and not simply the
    // first.
    EXPECT_DOUBLE_EQ(scene.tool->GetGap(0).start.x, 5);
}

TEST(OpenRingEdit, OutlinesWithOpenPathsAreClippedNotSubtracted)
{
    // One open line beside the square is enough to have the whole outline clipped, the closed
    // square included.
    GapScene scene({Square10(), {L({-5, 20}, {15, 20})}});
    scene.tool->SetSplitWidth(2);
    scene.CutLine(OPENRING_VERT, CDPoint(5, -5), CDPoint(5, 25));
    scene.tool->OpenRing();
    const Rings cut = scene.Outline();
    int nClosed = 0;
    for (const Ring& ring : cut)
        nClosed += IsClosed(ring);
    // Clipping adds no edges along the gap, so the square too falls into open pieces.
    EXPECT_EQ(nClosed, 0) << cut;
    // The line loses the part inside the gap: x from 4 to 6.
    int nLinePieces = 0;
    for (const Ring& ring : cut) {
        // The square ends at y 10, so only pieces of the line can lie at y 20.
        if (ring.front().p0.y == 20 && ring.back().p3.y == 20) {
            ++nLinePieces;
            // A piece may run either way, so its ends are put in order before they are compared
            // with -5 to 4 and 6 to 15.
            const double a = std::min(ring.front().p0.x, ring.back().p3.x);
            const double b = std::max(ring.front().p0.x, ring.back().p3.x);
            EXPECT_TRUE((std::fabs(a + 5) < 1e-6 && std::fabs(b - 4) < 1e-6) ||
                        (std::fabs(a - 6) < 1e-6 && std::fabs(b - 15) < 1e-6))
                << a << " " << b;
        }
    }
    EXPECT_EQ(nLinePieces, 2);
}

TEST(OpenRingEdit, EndingPutsTheOutlineBackAsANewElement)
{
    GapScene scene({Square10()});
    scene.tool->EndOperator(1);
    CWordArray ids;
    scene.host.Pool().GetAllEleID(ids, 0);
    ASSERT_EQ(ids.GetSize(), 1);
    CRingArray rings;
    scene.host.Pool().GetRealPureGraphRing(rings, ids[0]);
    // The outline has gone into the pool and back here, so a small tolerance is allowed where the
    // tool's own undo had none.
    EXPECT_TRUE(Same(Read(rings), {Square10()}, 1e-9));
    EXPECT_TRUE(scene.host.Doc().m_UndoRedo.CanBeUndo());
}

} // namespace openringedittest
