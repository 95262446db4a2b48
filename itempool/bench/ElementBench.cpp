// An element set of 10,000 graphs: adding them, selecting them all, moving
// the selection as one undo step, undoing and redoing it, and drawing the
// page into a memory bitmap, with the wall and processor time of each step.
#include "BenchGraphs.h"

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>
#include <testkit/ProcessTime.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const int kElements = 10000;
const int kSide = 1200;


// Small closed shapes of every builder, rounded rectangles the fourth kind.
void AddGraphs(CItemPool& pool, CUndoRedo& undo)
{
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    benchgraphs::Scatter scatter;
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    for (int i = 0; i < kElements; ++i) {
        const int index = scatter.Add(*graphs, i, [](CGraphSet& g, CDPoint& a, CDPoint& b, tagELEATTRIBUTE& attr) {
            CRingArray rings;
            rings.AddRdRect(a, b, 1.0, 0.0, 1);
            CDRect rect = rings.GetOutRect();
            return g.AddRingArray(0, rings, rect, &attr, GRAPHFLAG_PLAIN);
        });
        undo.AddUndo(UNDO_ADDED, 0, pool.AddAnEle(set, index, 0), 0);
    }
    undo.EndANewUndo();
}

void DrawPage(CItemPool& pool)
{
    benchgraphs::DrawIntoBitmap(kSide, 1.0, [&](CDC& dc, CDrawOutput& out, CDRect& page) {
        CWordArray ids;
        pool.GetAllEleID(ids, 0);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            pool.GetRelBaseSet(ids[i])->DrawSingleEle(&dc, &out, page, pool.GetEleTypeID(ids[i]));
    });
}

} // namespace

int main()
{
    CItemPool pool;
    CUndoRedo undo;
    undo.SetItemPool(&pool);
    pool.SetUndoRedo(&undo);
    CDPoint org;

    TimeStep("add 10,000 graph elements", [&] { AddGraphs(pool, undo); });
    TimeStep("select all by a rubber rectangle",
             [&] { pool.ChangeSlctStatus(CDRect(-20.0, -20.0, 320.0, 320.0), 0, 0, 1); });
    std::printf("  %d elements selected\n", pool.GetSelEleNumbers());
    TimeStep("move the selection (one undo step)", [&] {
        undo.StartANewUndo(org, 1.0);
        pool.MoveAllSlct(CDPoint(2.5, -1.5));
        undo.EndANewUndo();
    });
    TimeStep("undo the move", [&] { undo.DoUndo(); });
    TimeStep("redo the move", [&] { undo.DoRedo(); });
    TimeStep("undo the move and the additions", [&] {
        undo.DoUndo();
        undo.DoUndo();
    });
    TimeStep("redo the additions", [&] { undo.DoRedo(); });
    TimeStep("draw the page (first time)", [&] { DrawPage(pool); });
    TimeStep("draw the page (from the cache)", [&] { DrawPage(pool); });
    return 0;
}
