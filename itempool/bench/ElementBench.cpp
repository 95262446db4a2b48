// An element set of 10,000 graphs: adding them, selecting them all, moving
// the selection as one undo step, undoing and redoing it, and drawing the
// page into a memory bitmap, with the wall and processor time of each step.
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
#include <random>

namespace {

const int kElements = 10000;
const int kSide = 1200;


// Small closed shapes of every builder, scattered over a 300 mm page.
void AddGraphs(CItemPool& pool, CUndoRedo& undo)
{
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> place(0.0, 290.0);
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    for (int i = 0; i < kElements; ++i) {
        tagELEATTRIBUTE attr = {i % 8, 0, 0.0};
        CDPoint a(place(random), place(random));
        CDPoint b = a + CDPoint(3.0 + i % 5, 2.0 + i % 7);
        int index = 0;
        switch (i % 4) {
        case 0:
            index = graphs->AddRectangle(0, a, b, 0.0, &attr);
            break;
        case 1:
            index = graphs->AddEllipse(0, a, 3.0, 2.0, 0.3, &attr);
            break;
        case 2:
            index = graphs->AddStar(0, a, b, 5, &attr, 1.5);
            break;
        default: {
            CRingArray rings;
            rings.AddRdRect(a, b, 1.0, 0.0, 1);
            CDRect rect = rings.GetOutRect();
            index = graphs->AddRingArray(0, rings, rect, &attr, GRAPHFLAG_PLAIN);
        }
        }
        undo.AddUndo(UNDO_ADDED, 0, pool.AddAnEle(set, index, 0), 0);
    }
    undo.EndANewUndo();
}

void DrawPage(CItemPool& pool)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
    ReleaseDC(nullptr, screen.Detach());
    const HBITMAP hOld = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, kSide, kSide, WHITENESS);
    CDrawOutput out;
    out.SetShowScale(1.0);
    CDRect page(0.0, 0.0, 300.0, 300.0);
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        pool.GetRelBaseSet(ids[i])->DrawSingleEle(&dc, &out, page, pool.GetEleTypeID(ids[i]));
    dc.SelectObject(hOld);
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
