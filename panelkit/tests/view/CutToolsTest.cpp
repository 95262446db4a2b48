/*
 * Cuts one rectangle with the line, rectangle and ellipse cutting tools and checks the pieces by
 * their left and right extents. Each table row gets a new scene, in which the rectangle is
 * selected first and the tool then plays its steps. A row that cuts must leave exactly one undo
 * step that brings the rectangle back, and a row without pieces must leave the scene as it was. A
 * separate test covers a line drawn over an element that is not selected.
 */
#include "ToolScene.h"

#include <panelkit/CutOperators.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace toolscene;

namespace {

struct Cut {
    const char* name;
    std::function<COperator*()> make;
    // Handed to scene.Use with the tool. It is 0 in the row where the rectangle takes a further
    // step after its drag, which the right button ends, and 1 in the others.
    int nRotateStyle;
    std::vector<Step> steps;
    // The pieces' extents left to right, or none when nothing is cut.
    std::vector<std::pair<double, double>> pieces;
};

// The figures of a description without the graph kind: an element restored by an undo comes
// back as a general outline.
std::string Figures(const std::string& description)
{
    // Drops the text before the first colon only, which suits the single rectangle compared here.
    // Without a colon, substr would throw std::out_of_range.
    return description.substr(description.find(':'));
}

// A selected rectangle from (10, 10) to (50, 40), cut.
void ExpectCuts(const std::vector<Cut>& cuts)
{
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        ToolScene scene;
        const int nID = scene.host.AddRectangle(CDPoint(10, 10), CDPoint(50, 40));
        scene.host.Pool().AppendNewSelEleID(nID);
        // Cleared after the set-up, so that a set flag further down is owed to the cut.
        scene.host.Doc().SetModifiedFlag(FALSE);
        const std::string before = scene.DescribeAll();
        scene.Use(cut.make(), cut.nRotateStyle);
        scene.Play(cut.steps);

        std::vector<std::pair<double, double>> extents;
        for (int id : scene.Elements()) {
            const CDRect rect = scene.host.Pool().GetEleRectOut(id);
            extents.push_back({rect.left, rect.right});
        }
        // Pairs sort by left edge and then by right, so the table does not depend on the order in
        // which elements are listed: (10, 50) comes before (20, 40).
        std::sort(extents.begin(), extents.end());
        if (cut.pieces.empty()) {
            EXPECT_EQ(scene.DescribeAll(), before);
            EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
            continue;
        }
        // A wrong count returns from the function here, before the loop could index past the
        // shorter list; the rows after it are then not run.
        ASSERT_EQ(extents.size(), cut.pieces.size());
        for (size_t i = 0; i < extents.size(); ++i) {
            EXPECT_NEAR(extents[i].first, cut.pieces[i].first, 0.01);
            EXPECT_NEAR(extents[i].second, cut.pieces[i].second, 0.01);
        }
        EXPECT_EQ(scene.host.Pool().GetSelEleNumbers(), 0);
        EXPECT_TRUE(scene.host.Doc().IsModified());
        // One undo must restore the figure and leave nothing further to undo, which shows that the
        // removal and the new pieces were recorded as a single step.
        scene.host.Doc().m_UndoRedo.DoUndo();
        EXPECT_EQ(Figures(scene.DescribeAll()), Figures(before));
        EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
    }
}

} // namespace

TEST(CutTools, TheFinishedFigureCutsTheSelectionInOneUndoStep)
{
    const auto line = Make<CLineCutOperator>(ID_TOOL_SPLITLINE);
    const auto rect = Make<CRectCutOperator>(ID_TOOL_SPLITRECT);
    const auto ellipse = Make<CEllipseCutOperator>(ID_TOOL_SPLITELLIPSE);
    const auto centre = Make<CEllpCenterCutOperator>(ID_TOOL_SPLITELLIPSE);
    const auto threePoint = Make<CEllp3PtCutOperator>(ID_TOOL_SPLITELLIPSE);
    const CDPoint top(30, 0), bottom(30, 60);
    const std::vector<std::pair<double, double>> halves = {{10, 30}, {30, 50}};
    // The ellipse rows describe the same circle, centre (30, 25) and radius 10, which lies wholly
    // inside the rectangle. The outer piece keeps the extent 10 to 50 and the inner one spans 20
    // to 40.
    const std::vector<std::pair<double, double>> inAndOut = {{10, 50}, {20, 40}};
    ExpectCuts({
        {"a line across it", line, 1, {Drag(top, bottom)}, halves},
        {"Ctrl keeps the line vertical", line, 1, {Drag(top, CDPoint(45, 60), MK_CONTROL)}, halves},
        {"a rectangle over its left half", rect, 1, {Drag(CDPoint(0, 0), bottom)}, halves},
        {"a rectangle of no size cuts nothing", rect, 1, {Click(top)}, {}},
        {"a turned rectangle, the right button leaving it unturned", rect, 0, {Drag(CDPoint(0, 0), bottom), Right()},
         halves},
        {"an ellipse in a frame", ellipse, 1, {Drag(CDPoint(20, 15), CDPoint(40, 35))}, inAndOut},
        {"an ellipse about a centre", centre, 1, {Drag(CDPoint(30, 25), CDPoint(40, 25)), Click(CDPoint(30, 35))},
         inAndOut},
        {"a circle on a dragged diameter", threePoint, 1, {Drag(CDPoint(20, 25), CDPoint(40, 25)), Right()},
         inAndOut},
        {"a circle through three points", threePoint, 1, {Drag(CDPoint(20, 25), CDPoint(30, 15)), Click(CDPoint(40, 25))},
         inAndOut},
        {"ending the tool between cuts cuts nothing", centre, 1, {End()}, {}},
    });
}

TEST(CutTools, WithNothingSelectedNothingChanges)
{
    ToolScene scene;
    // The rectangle is added but not selected; the same drag splits it in the table above.
    scene.host.AddRectangle(CDPoint(10, 10), CDPoint(50, 40));
    const std::string before = scene.DescribeAll();
    scene.Use(new CLineCutOperator(nullptr, nullptr, ID_TOOL_SPLITLINE));
    scene.Play({Drag(CDPoint(30, 0), CDPoint(30, 60))});
    EXPECT_EQ(scene.DescribeAll(), before);
    EXPECT_FALSE(scene.host.Doc().m_UndoRedo.CanBeUndo());
}
