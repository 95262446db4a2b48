#pragma once
// A design view with a drawing tool in it, driven by the mouse messages of a user's hand, and
// the figures of the elements the tool added written out for comparison.
#include "ViewHost.h"

#include <panelkit/Operator.h>

#include <itempool/GraphSet.h>

#include <functional>
#include <string>
#include <vector>

namespace toolscene {

// One action of the user: a drag, a click, the right button, or the frame ending the tool.
struct Step {
    enum Kind { DRAG, RIGHT, END } kind;
    CDPoint from;
    CDPoint to;
    UINT nFlags;
};

Step Drag(CDPoint from, CDPoint to, UINT nFlags = 0);
// A press and a release at one point, with no move between.
Step Click(CDPoint at, UINT nFlags = 0);
Step Right(CDPoint at = CDPoint(0.0, 0.0));
Step End();

// A maker of a tool as the main frame creates it: null view and document, the command id.
template <class Tool>
std::function<COperator*()> Make(UINT nID)
{
    return [nID] { return static_cast<COperator*>(new Tool(nullptr, nullptr, nID)); };
}

// Builds the graph a gesture should have made, in a graph set of its own; returns its index.
using GraphBuilder = std::function<int(CGraphSet&, tagELEATTRIBUTE*)>;

// The figures of a graph, ring by ring: kind, then each figure's type and points rounded to
// hundredths ("L" line, "E" ellipse, "A" arc, "B" Bezier).
std::string DescribeGraph(CGraphSet& graphs, int nIndex);
// The figures the builder makes, for comparison with what a tool added.
std::string DescribeBuilt(const GraphBuilder& build);

// A tool, the user's actions, and the graphs they should add, in order.
struct Gesture {
    const char* name;
    std::function<COperator*()> make;
    int nRotateStyle;
    std::vector<Step> steps;
    std::vector<GraphBuilder> expected;
};

// Plays each gesture in a scene of its own and checks the figures added, that each is one
// undo step, that undoing them all empties the page, and that the last one is the selection.
void ExpectGestures(const std::vector<Gesture>& gestures);

// A 640 x 480 view of a 400 x 300 mm page at 4 pixels a millimetre from (-10, -10).
class ToolScene {
public:
    explicit ToolScene(CRuntimeClass* pViewClass = &viewhost::CElementView::classCElementView);

    // Hands the tool to the view as the main frame does: null view and document, the
    // frame's rotate style.
    COperator* Use(COperator* pTool, int nRotateStyle = 1);
    void Play(const std::vector<Step>& steps);

    std::vector<int> Elements();
    // The descriptions of all elements on the page, joined by " / ".
    std::string DescribeAll();
    // The number of undo steps, undoing each; the page must be empty after them.
    int UndoAll();
    // Non-white pixels of the selected elements' bitmap.
    int SelectedPixels();

    viewhost::ViewHost host;
    COperator* pTool;
};

} // namespace toolscene
