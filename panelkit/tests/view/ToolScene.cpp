/*
 * Plays mouse gestures on a tool in a test view and turns the elements they leave behind into text
 * that can be compared. The expected graphs are built directly in a pool of their own and
 * described by the same functions, so both sides share one format and one rounding. ExpectGestures
 * ties this together: it sets the tool, plays the steps, compares the texts, checks the selection
 * and then undoes everything. A tool has to be set with Use before steps are played, because an
 * END step calls the tool directly.
 */
#include "ToolScene.h"

#include <geomstore/FigureMeasure.h>
#include <itempool/ImageSet.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <cmath>
#include <cstdio>

namespace toolscene {

Step Drag(CDPoint from, CDPoint to, UINT nFlags)
{
    return Step{Step::DRAG, from, to, nFlags};
}

// A click is a drag whose two ends are equal, which Play recognises and sends without moves in
// between.
Step Click(CDPoint at, UINT nFlags)
{
    return Step{Step::DRAG, at, at, nFlags};
}

Step Right(CDPoint at)
{
    return Step{Step::RIGHT, at, at, 0};
}

Step End()
{
    return Step{Step::END, CDPoint(), CDPoint(), 0};
}

namespace {

// Hundredths, without a sign on a zero.
std::string Number(double v)
{
    // Values that would round to zero are set to plain zero; otherwise -0.004 would print as -0.00
    // and differ from 0.00.
    if (std::fabs(v) < 0.005)
        v = 0.0;
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", v);
    return text;
}

std::string Point(const CDPoint& p)
{
    return Number(p.x) + "," + Number(p.y);
}

std::string DescribeFigure(tagFIGURE figure)
{
    switch (figure.nType) {
    case FIGURE_LINE:
        return "L " + Point(figure.p0) + " " + Point(figure.p3);
    case FIGURE_BEZIER:
        return "B " + Point(figure.p0) + " " + Point(figure.p1) + " " + Point(figure.p2) + " " + Point(figure.p3);
    case FIGURE_ELLIPSE:
    case FIGURE_ARC: {
        CDPoint centre;
        double a = 0.0, b = 0.0, theta = 0.0;
        GetEllipseParas(figure, centre, a, b, theta);
        std::string text = figure.nType == FIGURE_ELLIPSE ? "E" : "A " + Point(figure.p0) + " " + Point(figure.p3);
        text += " c" + Point(centre) + " r" + Number(a) + "," + Number(b);
        // The turn of the axes is left out when they are equal to within the printed precision,
        // since a circle looks the same at any angle and two equal circles could otherwise differ
        // in the text.
        if (std::fabs(a - b) > 0.005)
            text += " t" + Number(theta);
        return text + " d" + std::to_string(figure.nDirect);
    }
    default:
        // An unknown type is written with its number, so it shows up as a difference in the text.
        return "?" + std::to_string(figure.nType);
    }
}

} // namespace

// Gives the kind, a cut mark if flagged, then the figures, parted by semicolons within a ring and
// by bars between rings. A graph without rings gives only the first part.
std::string DescribeGraph(CGraphSet& graphs, int nIndex)
{
    tagGRAPH& graph = graphs.GetGraph(nIndex);
    std::string text = "k" + std::to_string(graph.nKind);
    if (graph.nFlags & GRAPHFLAG_CUTLINE)
        text += " cut";
    CRingArray* pRings = graph.pRings;
    for (int r = 0; pRings != nullptr && r < pRings->GetRingNumbers(); ++r) {
        text += r == 0 ? ": " : " | ";
        for (int f = 0; f < pRings->GetRingFigureNumber(r); ++f)
            text += (f == 0 ? "" : "; ") + DescribeFigure(pRings->GetFigure(r, f));
    }
    return text;
}

// The builder returns the index of the graph it added. The pool lasts only for this call, and the
// text returned does not depend on it.
std::string DescribeBuilt(const GraphBuilder& build)
{
    CItemPool pool;
    tagELEATTRIBUTE attribute = {1, 0, 0.0};
    CGraphSet* pGraphs = pool.GetGraphSet();
    return DescribeGraph(*pGraphs, build(*pGraphs, &attribute));
}

ToolScene::ToolScene(CRuntimeClass* pViewClass) : host(640, 480, pViewClass), pTool(nullptr)
{
    host.Doc().ChangePageSize(300.0, 400.0);
    host.ShowAt(4, CDPoint(-10, -10));
    // Drops what the frame received during the setup, so a test sees only what its own steps
    // cause.
    host.Frame().ClearReceived();
}

COperator* ToolScene::Use(COperator* pNewTool, int nRotateStyle)
{
    pNewTool->SetRotateStyle(nRotateStyle);
    host.ElementView().SetTool(pNewTool);
    pTool = pNewTool;
    return pNewTool;
}

void ToolScene::Play(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == Step::DRAG)
            host.Drag(step.from, step.to, step.nFlags, step.from == step.to ? 0 : 3);
        else if (step.kind == Step::RIGHT)
            host.SendMouse(WM_RBUTTONDOWN, host.ClientOf(step.from), MK_RBUTTON);
        else
            pTool->EndOperator(1);
    }
}

std::vector<int> ToolScene::Elements()
{
    CWordArray ids;
    host.Pool().GetAllEleID(ids, 0);
    std::vector<int> found;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        found.push_back(ids[i]);
    return found;
}

// Elements are joined in the pool's order, so the order in which they were made counts in a
// comparison. Those without a graph set are described by their rectangle, tables also by rows and
// columns: table 2x2 and then two corners.
std::string ToolScene::DescribeAll()
{
    std::string text;
    CItemPool& pool = host.Pool();
    for (int id : Elements()) {
        std::string one;
        if (CGraphSet* pGraphs = pool.GetRelGraphSet(id)) {
            one = DescribeGraph(*pGraphs, pool.GetEleRecord(id).nIndexInSet);
        } else {
            const CDRect rect = pool.GetEleRectOut(id);
            one = "image ";
            if (CTableSet* pTables = pool.GetRelTableSet(id)) {
                const CTable* pTable = pTables->GetTable(pool.GetEleRecord(id).nIndexInSet);
                one = "table " + std::to_string(pTable->GetTableRows()) + "x" + std::to_string(pTable->GetTableCols()) +
                      " ";
            }
            one += Point(rect.TopLeft()) + " " + Point(rect.BottomRight());
        }
        text += (text.empty() ? "" : " / ") + one;
    }
    return text;
}

void ExpectGestures(const std::vector<Gesture>& gestures)
{
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        ToolScene scene;
        scene.Use(gesture.make(), gesture.nRotateStyle);
        scene.Play(gesture.steps);
        std::string expected;
        for (const GraphBuilder& build : gesture.expected)
            expected += (expected.empty() ? "" : " / ") + DescribeBuilt(build);
        EXPECT_EQ(scene.DescribeAll(), expected);
        const std::vector<int> added = scene.Elements();
        if (!added.empty()) {
            EXPECT_EQ(scene.host.Pool().GetSelEleNumbers(), 1);
            // After a gesture that makes several elements, only the last one stays selected.
            EXPECT_EQ(scene.host.Pool().GetSelEleID(0), added.back());
            EXPECT_TRUE(scene.host.Doc().IsModified());
        }
        // One undo step is expected for each graph. This comes last because undoing empties the
        // scene that the checks above read.
        EXPECT_EQ(scene.UndoAll(), static_cast<int>(gesture.expected.size()));
        EXPECT_TRUE(scene.Elements().empty());
    }
}

int ToolScene::UndoAll()
{
    CUndoRedo& undo = host.Doc().m_UndoRedo;
    int n = 0;
    while (undo.CanBeUndo()) {
        undo.DoUndo();
        ++n;
    }
    return n;
}

int ToolScene::SelectedPixels()
{
    // Counts the pixels that are not white in the bitmap of selected elements, so 0 means that
    // nothing is drawn there.
    const testkit::Pixels pixels = testkit::BitmapPixels(*host.ElementView().SlctBitmap());
    return pixels.width * pixels.height - pixels.Count(viewhost::PIXEL_WHITE);
}

} // namespace toolscene
