// The node editor driven by real mouse and key messages to the view: picking, dragging
// knots, segments and control points, rubber bands, freehand strokes and the arrow keys,
// each drag one snapshot that undo restores exactly; and the return of the outlines to
// the document in the undo step the starter opened.
#include "KnotTestHost.h"

#include <panelkit/RingUndoRing.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <itempool/GraphSet.h>

#include <cmath>
#include <functional>

namespace knotmousetest {

using namespace knothost;

namespace {

Ring Square()
{
    return Poly({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true);
}

// Two Beziers meeting at (20, 60), closed by a line.
Ring Arch()
{
    // The control points (10, 60) and (30, 60) lie on one line through the knot (20, 60), 10 to
    // each side, so the smooth and symmetric drags start from a knot that already meets both
    // rules.
    return {B({0, 40}, {0, 50}, {10, 60}, {20, 60}), B({20, 60}, {30, 60}, {40, 50}, {40, 40}), L({40, 40}, {0, 40})};
}

Ring OpenPolyline()
{
    return Poly({{0, 80}, {20, 80}, {20, 100}}, false);
}

// A closed ring of one Bezier that starts and ends at (60, 0).
Ring Loop()
{
    // Figure 0 is its own neighbour here, so moving the one knot has to write both p0 and p3, or
    // the ring would open.
    return {B({60, 0}, {50, 20}, {70, 20}, {60, 0})};
}

Rings DragRings()
{
    // The lambdas in DRAGS address the rings by this order: r[0] the square, r[1] the arch, r[2]
    // the open polyline, r[3] the loop.
    return {Square(), Arch(), OpenPolyline(), Loop()};
}

struct DragCase {
    const char* name;
    CDPoint press;
    CDPoint release;
    UINT nFlags;
    int nSmooth;
    // Applied to a fresh copy of DragRings() to get the expected outlines; whatever it does not
    // touch must come out of the drag unchanged.
    std::function<void(Rings&)> change;
};

// Where two figures meet, the knot is stored twice, as p3 of one and p0 of the next, so a knot
// case sets both. For the bent line the press at (10, 0) is t = 0.5: control points at y = 16/3
// give 2 * 3/8 * 16/3 = 4, the height of the mouse, while their x values stay at the thirds of the
// line.
const DragCase DRAGS[] = {
    {"a knot follows the mouse, its control points stay", {20, 0}, {25, 5}, 0, SMOOTH_SHARP,
     [](Rings& r) { r[0][0].p3 = r[0][1].p0 = CDPoint(25, 5); }},
    {"Shift keeps a knot on its horizontal", {20, 0}, {25, 5}, MK_SHIFT, SMOOTH_SHARP,
     [](Rings& r) { r[0][0].p3 = r[0][1].p0 = CDPoint(25, 0); }},
    {"Ctrl keeps a knot on its vertical", {20, 0}, {25, 5}, MK_CONTROL, SMOOTH_SHARP,
     [](Rings& r) { r[0][0].p3 = r[0][1].p0 = CDPoint(20, 5); }},
    {"Shift wins over Ctrl", {20, 0}, {25, 5}, MK_SHIFT | MK_CONTROL, SMOOTH_SHARP,
     [](Rings& r) { r[0][0].p3 = r[0][1].p0 = CDPoint(25, 0); }},
    {"the end knot of an open ring", {20, 100}, {25, 105}, 0, SMOOTH_SHARP,
     [](Rings& r) { r[2][1].p3 = CDPoint(25, 105); }},
    {"the knot of a closed ring of one figure moves both its ends", {60, 0}, {62, 2}, 0, SMOOTH_SHARP,
     [](Rings& r) { r[3][0].p0 = r[3][0].p3 = CDPoint(62, 2); }},
    {"a line dragged at its middle becomes a curve through the mouse", {10, 0}, {10, 4}, 0, SMOOTH_SHARP,
     [](Rings& r) { r[0][0] = B({0, 0}, {20.0 / 3, 16.0 / 3}, {40.0 / 3, 16.0 / 3}, {20, 0}); }},
    {"Shift moves a segment and its neighbours' adjacent points", {10, 0}, {10, 3}, MK_SHIFT, SMOOTH_SHARP,
     [](Rings& r) {
         // The drag by (0, 3) keeps the figure a line. Figures 1 and 3 follow only with the end
         // that touches it, so (20, 20) and (0, 20) stay where they are.
         r[0][0] = L({0, 3}, {20, 3});
         r[0][1].p0 = CDPoint(20, 3);
         r[0][3].p3 = CDPoint(0, 3);
     }},
    {"a sharp control point moves alone", {30, 60}, {30, 64}, 0, SMOOTH_SHARP,
     [](Rings& r) { r[1][1].p1 = CDPoint(30, 64); }},
    {"a smooth control point turns the other, which keeps its length", {30, 60}, {30, 64}, 0, SMOOTH_SMOOTH,
     [](Rings& r) {
         r[1][1].p1 = CDPoint(30, 64);
         // Seen from the knot (20, 60), the dragged point is at (10, 4), a length of sqrt(116).
         // The other one points the opposite way at its old length 10, so it lands near (10.72,
         // 56.29).
         const double k = 10.0 / std::sqrt(116.0);
         r[1][0].p2 = CDPoint(20 - 10 * k, 60 - 4 * k);
     }},
    {"a symmetric control point mirrors the other", {30, 60}, {30, 64}, 0, SMOOTH_SYMMETRY,
     [](Rings& r) {
         r[1][1].p1 = CDPoint(30, 64);
         // (20, 60) minus (10, 4): here the length is taken over as well as the direction.
         r[1][0].p2 = CDPoint(10, 56);
     }},
    {"the second control point turns the next figure's first", {10, 60}, {10, 56}, 0, SMOOTH_SYMMETRY,
     [](Rings& r) {
         // The same rule the other way round: the offset (-10, -4) from the knot puts the first
         // control point of the next figure at (30, 64).
         r[1][0].p2 = CDPoint(10, 56);
         r[1][1].p1 = CDPoint(30, 64);
     }},
    {"a rubber band changes no outline", {100, 100}, {110, 110}, 0, SMOOTH_SHARP, [](Rings&) {}},
};

} // namespace

TEST(KnotMouse, DragsChangeTheOutlinesByTheRulesAndOneUndoRestoresThem)
{
    for (const DragCase& c : DRAGS) {
        SCOPED_TRACE(c.name);
        KnotScene scene(DragRings());
        scene.editor->SetSmoothStatus(c.nSmooth);
        scene.host.Drag(c.press, c.release, c.nFlags, 3);

        Rings expected = DragRings();
        c.change(expected);
        // Kept so that redo can be compared with what the drag really gave; the computed outlines
        // match it only within 1e-6.
        const Rings after = scene.editor->Outline();
        EXPECT_TRUE(Same(after, expected, 1e-6)) << after << "\nexpected" << expected;
        // This holds for the rubber band too: there is a step to undo even when no outline
        // changed.
        EXPECT_TRUE(scene.editor->CanBeUndo());
        scene.editor->DoUndo();
        // The tolerance is 0: undo has to give back the very coordinates from before the drag,
        // with no rounding left over from the move.
        EXPECT_TRUE(Same(scene.editor->Outline(), DragRings(), 0.0));
        // Undo also empties the selection, whose records name knots by ring and figure index in
        // the outlines just replaced.
        EXPECT_TRUE(scene.editor->Selection().empty());
        scene.editor->DoRedo();
        EXPECT_TRUE(Same(scene.editor->Outline(), after, 0.0));
    }
}

TEST(KnotMouse, ADraggedSegmentCurvePassesThroughTheMouseAtThePressedParameter)
{
    KnotScene scene({Square()});
    // The press at (5, 0) is a quarter of the way along a side of length 20, so t = 0.25, and that
    // point of the curve has to end at the release point (7, -6).
    scene.host.Drag(CDPoint(5, 0), CDPoint(7, -6), 0, 4);
    tagFIGURE f = scene.editor->RingArray().GetFigure(0, 0);
    ASSERT_EQ(f.nType, FIGURE_BEZIER);
    const double t = 0.25, u = 0.75;
    // The cubic Bezier formula; at t = 0.25 the weights are 27/64, 27/64, 9/64 and 1/64.
    const CDPoint at = f.p0 * (u * u * u) + f.p1 * (3 * u * u * t) + f.p2 * (3 * u * t * t) + f.p3 * (t * t * t);
    EXPECT_NEAR(at.x, 7, 1e-9);
    EXPECT_NEAR(at.y, -6, 1e-9);
}

namespace {

struct Pick {
    const char* name;
    CDPoint press;
    CDPoint release;
    UINT nFlags;
    std::vector<int> knots;  // of ring 0 after the gesture
    int nSegments;           // segment records after the gesture
};

} // namespace

TEST(KnotMouse, ClicksAndBandsSelectKnotsAndSegments)
{
    KnotScene scene({Square()});
    // The picks run in order on one scene, and each starts from the selection the previous one
    // left: {1}, {1, 2}, empty, {2, 3}, {2, 3, 0}, then one segment record and no knots. Moving or
    // removing a row changes what the rows after it must expect.
    const Pick picks[] = {
        {"a click on a knot", {20, 0}, {20, 0}, 0, {1}, 0},
        {"Shift-click adds", {20, 20}, {20, 20}, MK_SHIFT, {1, 2}, 0},
        {"a click on empty paper empties", {50, 50}, {50, 50}, 0, {}, 0},
        {"a band over two knots", {-5, 15}, {25, 25}, 0, {2, 3}, 0},
        {"Shift-band adds", {-5, -5}, {5, 5}, MK_SHIFT, {2, 3, 0}, 0},
        {"a click on a segment", {20, 10}, {20, 10}, MK_SHIFT, {}, 1},
    };
    for (const Pick& c : picks) {
        SCOPED_TRACE(c.name);
        scene.host.Drag(c.press, c.release, c.nFlags, c.press == c.release ? 0 : 2);
        // The order counts as well as the content, which is why the knot added by the Shift-band
        // stands last as 0.
        EXPECT_EQ(scene.editor->Knots(0), c.knots);
        int nSegments = 0;
        for (const tagKNOTPOINT& k : scene.editor->Selection())
            nSegments += k.kind == KNOT_SEGMENT;
        EXPECT_EQ(nSegments, c.nSegments);
    }
    // None of the clicks and bands may touch the outlines; one exact comparison after the loop
    // covers them all.
    EXPECT_TRUE(Same(scene.editor->Outline(), {Square()}, 0.0));

    // After a Shift-drag of a segment the release sees no movement: the segment is picked.
    scene.host.Drag(CDPoint(10, 0), CDPoint(10, 2), MK_SHIFT, 2);
    const std::vector<tagKNOTPOINT> picked = scene.editor->Selection();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].kind, KNOT_SEGMENT);
    EXPECT_EQ(picked[0].fig, 0);
}

TEST(KnotMouse, HoverHighlightsAndRubberBandsLeaveTheScreenAsItWas)
{
    KnotScene scene({Arch()});
    scene.host.Pump();
    // The reference for the whole test: hover and band must each bring the client area back to
    // these pixels without a single difference.
    const testkit::Pixels before = testkit::ClientPixels(scene.host.ViewWnd());
    // (20, 60) is the knot where the two Beziers meet; (90, 90) below is clear of the outline.
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(20, 60)));
    EXPECT_GT(testkit::ClientPixels(scene.host.ViewWnd()).Differences(before), 0);
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(90, 90)));
    EXPECT_EQ(testkit::ClientPixels(scene.host.ViewWnd()).Differences(before), 0);

    scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(CDPoint(60, 60)), MK_LBUTTON);
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(70, 70)), MK_LBUTTON);
    EXPECT_GT(testkit::ClientPixels(scene.host.ViewWnd()).Differences(before), 0);
    // A second move while a band is already drawn: the first band has to be gone in the end too,
    // or it would show in the last comparison.
    scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(CDPoint(80, 75)), MK_LBUTTON);
    scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(CDPoint(80, 75)), 0);
    // The band from (60, 60) to (80, 75) holds no knot of the arch, so no selection mark is left
    // to make a difference.
    EXPECT_EQ(testkit::ClientPixels(scene.host.ViewWnd()).Differences(before), 0);
}

namespace {

void SendKey(KnotScene& scene, UINT nKey)
{
    // SendMessage returns only after the view has handled the key, so the caller can check the
    // result at once. The message carries no Shift state; SetShiftKey supplies that.
    SendMessageA(scene.host.ViewWnd(), WM_KEYDOWN, nKey, 0);
}

void SetShiftKey(bool bDown)
{
    // Changes the key state table of this thread, where the high bit 0x80 means down. The other
    // keys are read first and written back as they were.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = bDown ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace

TEST(KnotMouse, ArrowKeysMoveTheSelectionOnePixelCarryingControlPoints)
{
    KnotScene scene({Square(), Arch()});
    scene.editor->SelectKnot(0, 1);
    scene.editor->SelectKnot(1, 1);
    // Builds the outlines expected after a move by (dx, dy). On the arch the control points on
    // both sides of the knot go along by the same amount.
    auto moved = [](double dx, double dy) {
        Rings r = {Square(), Arch()};
        r[0][0].p3 = r[0][1].p0 = CDPoint(20 + dx, dy);
        r[1][0].p2 = CDPoint(10 + dx, 60 + dy);
        r[1][0].p3 = r[1][1].p0 = CDPoint(20 + dx, 60 + dy);
        r[1][1].p1 = CDPoint(30 + dx, 60 + dy);
        return r;
    };
    // One pixel is 0.25 in outline units here and y grows downwards, so Right and Up together give
    // (0.25, -0.25).
    SendKey(scene, VK_RIGHT);
    SendKey(scene, VK_UP);
    EXPECT_TRUE(Same(scene.editor->Outline(), moved(0.25, -0.25), 1e-9)) << scene.editor->Outline();
    // Each of the two key presses is an undo step of its own: the first undo takes back Up, the
    // second Right.
    scene.editor->DoUndo();
    EXPECT_TRUE(Same(scene.editor->Outline(), moved(0.25, 0), 1e-9));
    scene.editor->DoUndo();
    EXPECT_TRUE(Same(scene.editor->Outline(), {Square(), Arch()}, 0.0));

    // A selected segment is reshaped through its moved point, or moved whole with Shift.
    KnotScene segment({Square()});
    segment.editor->SelectSegment(0, 0, 0.5);
    SendKey(segment, VK_DOWN);
    tagFIGURE f = segment.editor->RingArray().GetFigure(0, 0);
    EXPECT_EQ(f.nType, FIGURE_BEZIER);
    // The cubic at t = 0.5, the parameter given to SelectSegment, where the weights are 1/8, 3/8,
    // 3/8 and 1/8. Down moves that point one pixel, from 0 to 0.25.
    EXPECT_NEAR((f.p0.y + 3 * f.p1.y + 3 * f.p2.y + f.p3.y) / 8, 0.25, 1e-9);
    SetShiftKey(true);
    SendKey(segment, VK_LEFT);
    // Released at once, as a Shift left down would still count for the keys sent after it.
    SetShiftKey(false);
    f = segment.editor->RingArray().GetFigure(0, 0);
    EXPECT_NEAR(f.p0.x, -0.25, 1e-9);
    // Figure 3 ends at the knot that just moved from x = 0, so it has to follow or the square
    // would open.
    EXPECT_NEAR(segment.editor->RingArray().GetFigure(0, 3).p3.x, -0.25, 1e-9);

    SendKey(segment, VK_DELETE);
    EXPECT_EQ(segment.editor->RingArray().GetRingFigureNumber(0), 4) << "a segment is no knot to delete";
    segment.editor->SelectKnot(0, 2);
    SendKey(segment, VK_DELETE);
    // Without corner 2 the two sides that met there become one figure, so four figures become
    // three.
    EXPECT_EQ(segment.editor->RingArray().GetRingFigureNumber(0), 3);
}

TEST(KnotMouse, AFreehandStrokeBecomesAFittedRingAndTheRightButtonEndsFreehand)
{
    KnotScene scene({});
    // With no outline to edit, the editor starts in freehand mode.
    EXPECT_EQ(scene.editor->GetDrawStatus(), KNOTDRAW_FREEHAND);
    // Presses at the first point, moves to each further one and releases at the last. With a
    // single point there is no move at all.
    auto stroke = [&scene](const std::vector<CDPoint>& points) {
        scene.host.SendMouse(WM_LBUTTONDOWN, scene.host.ClientOf(points.front()), MK_LBUTTON);
        for (size_t i = 1; i < points.size(); ++i)
            scene.host.SendMouse(WM_MOUSEMOVE, scene.host.ClientOf(points[i]), MK_LBUTTON);
        scene.host.SendMouse(WM_LBUTTONUP, scene.host.ClientOf(points.back()), 0);
    };
    stroke({{0, 0}, {5, 1}, {10, 2}, {15, 2}, {20, 1}, {25, 0}});
    // 25 points in steps of 15 degrees; the last one falls back on the first, so this stroke is
    // expected to become a closed ring.
    std::vector<CDPoint> circle;
    for (int i = 0; i <= 24; ++i)
        circle.push_back(CDPoint(50 + 10 * std::cos(i * 3.14159265 / 12), 50 + 10 * std::sin(i * 3.14159265 / 12)));
    stroke(circle);
    stroke({{80, 80}});

    const Rings rings = scene.editor->Outline();
    // Two rings from three strokes: the single point at (80, 80) adds none.
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_FALSE(IsClosed(rings[0]));
    // Fitted within half a pixel.
    EXPECT_NEAR(rings[0].front().p0.x, 0, 0.125);
    EXPECT_NEAR(rings[0].back().p3.x, 25, 0.125);
    EXPECT_TRUE(IsClosed(rings[1]));

    // The same press answers 0 while it ends freehand and 1 once selection is active.
    EXPECT_EQ(scene.editor->OnRButtonDown(&scene.host.View(), 0, CDPoint(0, 0)), 0);
    EXPECT_EQ(scene.editor->GetDrawStatus(), KNOTDRAW_SELECT);
    EXPECT_EQ(scene.editor->OnRButtonDown(&scene.host.View(), 0, CDPoint(0, 0)), 1);
}

namespace {

// The number is the x of the end point, so an outline read back tells which snapshot it came from.
Rings Numbered(int n)
{
    return {Poly({{0, 0}, {static_cast<double>(n), 0}}, false)};
}

} // namespace

// A ring of 128 snapshots: before the first wrap every snapshot can be restored; after it
// undo stops one short of a full turn. A new snapshot after undoing drops the redo steps.
TEST(KnotMouse, TheUndoRingKeepsAtMostOneTurnLessOneStep)
{
    CRingUndoRing ring(128);
    CRingArray rings;
    for (int i = 0; i < 10; ++i) {
        Load(rings, Numbered(i));
        ring.Add(rings);
    }
    int nUndone = 0;
    // Undo puts a snapshot into rings at each step until it returns false. Snapshots 0 to 9 were
    // added, so ten steps back end at number 0.
    while (ring.Undo(rings))
        ++nUndone;
    EXPECT_EQ(nUndone, 10);
    EXPECT_TRUE(Same(Read(rings), Numbered(0), 0.0));
    EXPECT_TRUE(ring.Redo(rings));
    Load(rings, Numbered(99));
    // Ten steps were undone and one redone, so there are still steps ahead at this point; adding
    // must discard them.
    ring.Add(rings);
    EXPECT_FALSE(ring.CanRedo());

    // 200 snapshots go more than once around the 128 places. After that 127 steps lead back, and
    // redo must walk the same 127 forward.
    CRingUndoRing full(128);
    for (int i = 0; i < 200; ++i) {
        Load(rings, Numbered(i));
        full.Add(rings);
    }
    nUndone = 0;
    while (full.Undo(rings))
        ++nUndone;
    EXPECT_EQ(nUndone, 127);
    int nRedone = 0;
    while (full.Redo(rings))
        ++nRedone;
    EXPECT_EQ(nRedone, 127);

    // The gap tool's ring of 32: the 33rd snapshot wraps, then 31 steps can be undone.
    CRingUndoRing small(32);
    for (int i = 0; i < 33; ++i) {
        Load(rings, Numbered(i));
        small.Add(rings);
    }
    nUndone = 0;
    while (small.Undo(rings))
        ++nUndone;
    EXPECT_EQ(nUndone, 31);
}

TEST(KnotMouse, ANewPressAfterUndoingMakesRedoImpossible)
{
    KnotScene scene({Square()});
    scene.host.Drag(CDPoint(20, 0), CDPoint(22, 0), 0, 2);
    scene.editor->DoUndo();
    EXPECT_TRUE(scene.editor->CanBeRedo());
    // A press and release on empty paper moves nothing, yet it is enough to drop the redo step.
    scene.host.Drag(CDPoint(50, 50), CDPoint(50, 50), 0, 0);
    EXPECT_FALSE(scene.editor->CanBeRedo());
}

namespace {

// The document with one rectangle element and node editing started on it, as the main
// program starts it.
struct CommitScene {
    // The order matters: the outlines are read and the undo entry is made while the element still
    // exists, and only then is it removed. The undo step stays open here, and ending the editor
    // closes it.
    CommitScene()
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(4, CDPoint(-10, -10));
        nOriginal = host.AddRectangle(CDPoint(0, 0), CDPoint(20, 10), 3);
        CItemPool& pool = host.Pool();
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, nOriginal);
        CDrawOutput* pOutput = host.View().GetDrawOutput();
        CDPoint org = pOutput->GetClientOrg();
        host.Doc().m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
        host.Doc().m_UndoRedo.AddUndo(2, 0, nOriginal, 0);
        pool.RemoveEle(nOriginal);
        editor = new CKnotProbe(&host.View(), &host.Doc(), ID_TOOL_KNOTEDIT);
        editor->SetInitRingArray(rings);
        // Read back from the editor before any edit, as the reference for what undo has to
        // restore.
        original = editor->Outline();
        host.ElementView().SetTool(editor);
    }
    // Runs before the members are destroyed, so the host and its view still exist when the tool is
    // taken off.
    ~CommitScene() { host.ElementView().SetTool(nullptr); }

    std::vector<int> Elements()
    {
        CWordArray ids;
        host.Pool().GetAllEleID(ids, 0);
        // The array holds 16-bit words; the range constructor widens them to int.
        return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
    }
    Rings OutlineOf(int nID)
    {
        CRingArray rings;
        // The graph set is asked by type id, so the pool first has to translate the element id.
        host.Pool().GetGraphSet()->GetGraphRing(rings, host.Pool().GetEleTypeID(nID));
        return Read(rings);
    }

    viewhost::ViewHost host;
    int nOriginal;
    CKnotProbe* editor;
    Rings original;
};

} // namespace

TEST(KnotMouse, EndingTheEditorAddsTheOutlinesBackInOneDocumentUndoStep)
{
    CommitScene scene;
    // Set only after the editor exists: the new element must take its colour and line width from
    // the frame when editing ends.
    scene.host.Frame().m_nCurColorIndex = 5;
    scene.host.Frame().m_dLineWidth = 0.5;
    EXPECT_TRUE(scene.Elements().empty());
    scene.host.Drag(CDPoint(20, 0), CDPoint(30, 0));
    const Rings edited = scene.editor->Outline();
    scene.editor->EndOperator(1);
    // The second call must have no effect, as exactly one element is expected below.
    scene.editor->EndOperator(1);

    const std::vector<int> ids = scene.Elements();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(Same(scene.OutlineOf(ids[0]), edited, 1e-9)) << scene.OutlineOf(ids[0]) << edited;
    const tagELEATTRIBUTE attribute = scene.host.Pool().GetGraphSet()->GetEleAttr(scene.host.Pool().GetEleTypeID(ids[0]));
    EXPECT_EQ(attribute.nColorIndex, 5);
    EXPECT_DOUBLE_EQ(attribute.dLineWidth, 0.5);

    CUndoRedo& undo = scene.host.Doc().m_UndoRedo;
    ASSERT_TRUE(undo.CanBeUndo());
    // One undo has to both remove the edited element and bring the original back, because the
    // removal at the start and the new outline belong to the same step.
    undo.DoUndo();
    const std::vector<int> back = scene.Elements();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(Same(scene.OutlineOf(back[0]), scene.original, 1e-9));
    // A step left over here would mean that the editor had opened one of its own instead of using
    // the one already open.
    EXPECT_FALSE(undo.CanBeUndo());
}

TEST(KnotMouse, EndingWithNoOutlineAddsNothingButClosesTheStep)
{
    CommitScene scene;
    CRingArray none;
    // Replaces the rectangle's outlines with none, so ending has nothing to put into the pool.
    scene.editor->SetInitRingArray(none);
    scene.editor->EndOperator(1);
    EXPECT_TRUE(scene.Elements().empty());
    CUndoRedo& undo = scene.host.Doc().m_UndoRedo;
    ASSERT_TRUE(undo.CanBeUndo());
    undo.DoUndo();
    // The step still holds the removal made when editing started, so undoing it brings the
    // rectangle back.
    EXPECT_EQ(scene.Elements().size(), 1u);
}

} // namespace knotmousetest
