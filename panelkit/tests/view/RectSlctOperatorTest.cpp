/*
 * Clicks, selection bands and guide line drags are played against a page with three elements, and
 * the resulting selection, frame messages, bitmaps and guide lines are compared with table rows.
 * SelectScene builds the page anew for each row and translates element ids into the indices 0 to 2
 * that the tables use. A press near an unlocked guide line takes the line; otherwise the same
 * gesture selects, which is why the guide line rows also state the selection.
 */
#include "ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <algorithm>

using viewhost::ViewHost;

namespace {

// At 4 pixels a millimetre from (-10, -10): the rectangles A and C and the ellipse B.
struct SelectScene {
    ViewHost host;
    int ids[3];

    explicit SelectScene(const std::vector<int>& selected = {})
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        ids[0] = host.AddRectangle(CDPoint(20, 20), CDPoint(40, 30));
        ids[1] = host.AddEllipse(CDPoint(80, 50), 10, 5);
        ids[2] = host.AddRectangle(CDPoint(20, 60), CDPoint(40, 80));
        for (int n : selected)
            host.Pool().AppendNewSelEleID(ids[n]);
        host.ShowAt(4, CDPoint(-10, -10));
        host.Frame().ClearReceived();
    }

    // The selection as indices into ids, in ascending order.
    std::vector<int> Selected()
    {
        std::vector<int> found;
        // An id that is none of the three gives index 3, which no table row expects, so a stray
        // element in the selection fails the comparison.
        for (int i = 0; i < host.Pool().GetSelEleNumbers(); ++i)
            found.push_back(static_cast<int>(std::find(ids, ids + 3, host.Pool().GetSelEleID(i)) - ids));
        std::sort(found.begin(), found.end());
        return found;
    }
};

// A row whose press and release are equal is a click. bTold says whether the frame must get
// MM_GRAPHPARA, which also happens when a selection is cleared.
struct Selection {
    const char* name;
    std::vector<int> before;
    CDPoint press;
    CDPoint release;
    UINT nFlags;
    std::vector<int> after;
    bool bTold;
};

// The band from (15, 15) to (80, 50) encloses A but ends at the point B was placed on, so it meets
// B without containing it; that separates the plain row from the Ctrl row.
const Selection SELECTIONS[] = {
    {"a click on an outline selects it", {}, {20, 25}, {20, 25}, 0, {0}, true},
    {"a click on empty paper clears", {0}, {55, 70}, {55, 70}, 0, {}, true},
    {"a click on empty paper with nothing selected repaints nothing", {}, {55, 70}, {55, 70}, 0, {}, false},
    {"Shift-click adds", {0}, {20, 70}, {20, 70}, MK_SHIFT, {0, 2}, true},
    {"a band selects what it meets", {}, {15, 15}, {80, 50}, 0, {0, 1}, true},
    {"Ctrl selects what lies wholly inside", {}, {15, 15}, {80, 50}, MK_CONTROL, {0}, true},
    {"a band replaces the selection", {0}, {15, 55}, {45, 85}, 0, {2}, true},
    {"Shift-band adds", {0}, {15, 55}, {45, 85}, MK_SHIFT, {0, 2}, true},
};

} // namespace

TEST(RectSlctOperator, ClicksAndBandsSelectAndTellTheMainWindow)
{
    for (const Selection& c : SELECTIONS) {
        SCOPED_TRACE(c.name);
        SelectScene scene(c.before);
        scene.host.Drag(c.press, c.release, c.nFlags);

        EXPECT_EQ(scene.Selected(), c.after);
        EXPECT_EQ(!scene.host.Frame().Received(MM_GRAPHPARA).empty(), c.bTold);
        // Several selected: the status bar is told their size together, not the first one's.
        const auto sizes = scene.host.Frame().Received(MM_HANDLERECT);
        EXPECT_EQ(sizes.size(), c.after.size() > 1 ? 1u : 0u);
        if (sizes.size() == 1) {
            EXPECT_TRUE(viewhost::PayloadRect(sizes[0]) == scene.host.Pool().GetAllSlctRectOut());
        }
    }
}

// The repaint covers what was selected before as well as what is selected now.
TEST(RectSlctOperator, BothBitmapsShowTheSelectionChange)
{
    SelectScene scene({0});
    scene.host.Drag(CDPoint(15, 55), CDPoint(45, 85));
    const testkit::Pixels unselected = testkit::BitmapPixels(*scene.host.ElementView().UnSlctBitmap());
    const testkit::Pixels selected = testkit::BitmapPixels(*scene.host.ElementView().SlctBitmap());
    // Both points lie halfway along a top edge, A's and C's. The band has moved the selection from
    // A to C, so each outline must show in one bitmap and be gone from the other.
    const CPoint a = scene.host.ClientOf(CDPoint(30, 20));
    const CPoint c = scene.host.ClientOf(CDPoint(30, 60));
    EXPECT_NE(unselected.At(a.x, a.y), viewhost::PIXEL_WHITE);
    EXPECT_EQ(selected.At(a.x, a.y), viewhost::PIXEL_WHITE);
    EXPECT_EQ(unselected.At(c.x, c.y), viewhost::PIXEL_WHITE);
    EXPECT_NE(selected.At(c.x, c.y), viewhost::PIXEL_WHITE);
}

namespace {

// Positions are page millimetres: horz holds y values and vert holds x values.
struct GuideDrag {
    const char* name;
    int bLocked;
    std::vector<double> horz;
    std::vector<double> vert;
    CDPoint press;
    CDPoint release;
    std::vector<double> horzAfter;
    std::vector<double> vertAfter;
    std::vector<int> selectedAfter;
};

// The press at 50.5 is 2 pixels off the line and still takes it, and the line ends at the mouse's
// 70, not at 50 + 19.5. A release at y = -15 is 20 pixels above the client area. In the locked row
// the band from (15, 50) to (45, 85) encloses C.
const GuideDrag GUIDE_DRAGS[] = {
    {"a horizontal line moves", 0, {50}, {}, {55, 50.5}, {55, 70}, {70}, {}, {}},
    {"a vertical line moves", 0, {}, {100}, {99.5, 30}, {130, 30}, {}, {130}, {}},
    {"horizontal lines are tried first", 0, {50}, {55}, {55, 50}, {55, 70}, {70}, {55}, {}},
    {"a line let go outside the window is deleted", 0, {50, 90}, {}, {55, 50}, {55, -15}, {90}, {}, {}},
    {"locked lines let a band start on them", 1, {50}, {}, {15, 50}, {45, 85}, {50}, {}, {2}},
};

std::vector<double> Lines(CArray<double, double>& lines)
{
    return std::vector<double>(lines.GetData(), lines.GetData() + lines.GetSize());
}

// Pixels that are not white along a row or column of the client area, over a stretch of
// it where no element lies.
int InkAcross(const testkit::Pixels& pixels, int nAt, bool bRow)
{
    int n = 0;
    // A row is read at x = 120 to 140 mm and a column at y = 85 to 105 mm, clear of all three
    // elements. A table row with lines both ways must keep its vertical lines out of that x range
    // and its horizontal lines out of that y range, or the crossing line counts as ink.
    for (int k = 520; k < 600; ++k)
        n += (bRow ? pixels.At(k, nAt) : pixels.At(nAt, k - 140)) != viewhost::PIXEL_WHITE;
    return n;
}

} // namespace

TEST(RectSlctOperator, APressOnAGuideLineDragsItOrDeletesIt)
{
    for (const GuideDrag& c : GUIDE_DRAGS) {
        SCOPED_TRACE(c.name);
        SelectScene scene;
        CHintLineSet& lines = scene.host.Doc().m_HintLineSet;
        lines.SetLockStatus(c.bLocked);
        for (double y : c.horz)
            lines.AddNewHintLine(y, 1);
        for (double x : c.vert)
            lines.AddNewHintLine(x, 0);
        // The lines went straight into the document's set, so the view is told to redraw before
        // the drag starts.
        scene.host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
        // Clears whatever the set-up marked, so that the flag read later can only come from the
        // drag.
        scene.host.Doc().SetModifiedFlag(FALSE);
        scene.host.Drag(c.press, c.release);

        EXPECT_EQ(Lines(lines.m_HorzLines), c.horzAfter);
        EXPECT_EQ(Lines(lines.m_VertLines), c.vertAfter);
        const bool bChanged = c.horz != c.horzAfter || c.vert != c.vertAfter;
        EXPECT_EQ(scene.host.Doc().IsModified() != 0, bChanged) << "the guide lines are the document's";
        EXPECT_EQ(scene.Selected(), c.selectedAfter);
        const testkit::Pixels screen = testkit::ClientPixels(scene.host.ViewWnd());
        // An old position must be blank unless a line still lies there, as the one at 90 does when
        // 50 is deleted; this catches a line that moved but was not erased.
        for (double y : c.horz)
            EXPECT_EQ(InkAcross(screen, scene.host.ClientOf(CDPoint(0, y)).y, true) > 0,
                      std::count(c.horzAfter.begin(), c.horzAfter.end(), y) > 0) << y;
        for (double y : c.horzAfter)
            EXPECT_GT(InkAcross(screen, scene.host.ClientOf(CDPoint(0, y)).y, true), 0) << y;
        for (double x : c.vertAfter)
            EXPECT_GT(InkAcross(screen, scene.host.ClientOf(CDPoint(x, 0)).x, false), 0) << x;
    }
}
