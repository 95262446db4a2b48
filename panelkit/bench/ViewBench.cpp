// The design view over a page of 10,000 elements (graphs of every builder and one-row texts):
// a full redraw, the redraw of the rectangle an element moved in, a zoom step and a scroll
// step, each with its time and the frames per second it allows; then a page of 60,000 small
// outlines as an import leaves them. Full redraws also show what they cost above the empty
// page's redraw (the frame, the bitmaps and their copy to the window), which the elements
// must keep under 16 ms for 60 frames a second.
#include "../tests/view/ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <itempool/GraphSet.h>

#include <geomstore/RingArray.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const int kGraphs = 9000;
const int kTexts = 1000;
const int kOutlines = 60000;
const int kRounds = 5;

void FillPage(viewhost::ViewHost& host)
{
    CItemPool& pool = host.Pool();
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    for (int i = 0; i < kGraphs; ++i) {
        // 100 graphs to a row, 20 mm by 30 mm apart: graph 250 starts at (1020, 80) and, as 250 %
        // 4 is 2, is a line. The last row starts at 2690, and the texts begin at 2750.
        const double x = 20 + (i % 100) * 20.0;
        const double y = 20 + (i / 100) * 30.0;
        CDPoint a(x, y), b(x + 15, y + 10), c(x + 7, y + 5);
        int index = -1;
        switch (i % 4) {
        case 0:
            index = graphs->AddRectangle(0, a, b, 0.0, &attribute);
            break;
        case 1:
            index = graphs->AddEllipse(0, c, 7.0, 4.0, 0.3, &attribute);
            break;
        case 2:
            index = graphs->AddLine(0, a, b, &attribute);
            break;
        default:
            index = graphs->AddStar(0, c, a, 5, &attribute, 2.0);
            break;
        }
        pool.AddAnEle(set, index, 0);
    }
    // 50 texts to a row in 20 rows, from 2750 to 2940, inside the page height of 2970.
    for (int i = 0; i < kTexts; ++i)
        host.AddText(CDPoint(25 + (i % 50) * 40.0, 2750 + (i / 50) * 10.0), "Sign字");
}

// A letter-like outline of lines and a curve in a 6 x 8 mm box, closed.
void AddOutline(CItemPool& pool, CDPoint at)
{
    // Each figure begins where the one before it ends, and the curve returns to corners[0], which
    // closes the ring.
    const CDPoint corners[4] = {at, at + CDPoint(0, 8), at + CDPoint(6, 8), at + CDPoint(6, 5)};
    CFigureArray figures;
    figures.Add(MakeLineFigure(corners[0], corners[1]));
    figures.Add(MakeLineFigure(corners[1], corners[2]));
    figures.Add(MakeLineFigure(corners[2], corners[3]));
    figures.Add(MakeBezierFigure(corners[3], at + CDPoint(6, 1), at + CDPoint(3, -1), corners[0]));
    CRingArray rings;
    rings.AddNewRing(figures);
    CDRect rect = rings.GetQuickOutRect();
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    CGraphSet* graphs = pool.GetGraphSet();
    pool.AddAnEle(pool.GetGraphSetIndex(), graphs->AddRingArray(0, rings, rect, &attribute, GRAPHFLAG_PLAIN), 0);
}

void FillOutlines(CItemPool& pool)
{
    // 250 outlines to a row make 240 rows; the last outline starts at about (2077, 2950), so the 6
    // x 8 mm boxes stay on the 2100 x 2970 page.
    for (int i = 0; i < kOutlines; ++i)
        AddOutline(pool, CDPoint(10 + (i % 250) * 8.3, 10 + (i / 250) * 12.3));
}

double Milliseconds(const std::function<void()>& step)
{
    // Gives the mean of kRounds runs, the first included. A step runs on the state the run before
    // left, so one that changes the page or the view changes it five times.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / kRounds;
}

void Report(const char* what, double ms)
{
    std::printf("%-44s %9.2f ms %9.1f frames/s\n", what, ms, ms > 0 ? 1000.0 / ms : 0.0);
}

double FullRedraw(CShowView& view)
{
    return Milliseconds([&] { view.OnUpdate(nullptr, HINT_REDRAW, nullptr); });
}

// The frame rate printed is that of the full redraw; the empty page's time is subtracted only in
// the second line.
void ReportAboveEmpty(const char* what, double ms, double empty)
{
    Report(what, ms);
    std::printf("%-44s %9.2f ms (aim: under 16 ms)\n", "  above the empty page", ms - empty);
}

void OutlinePage()
{
    viewhost::ViewHost host(1024, 768);
    host.Doc().ChangePageSize(2970.0, 2100.0);
    CShowView& view = host.View();
    view.SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
    // Measured before the outlines go in, at the same window and page size, so the difference
    // shows what they add.
    const double empty = FullRedraw(view);
    FillOutlines(host.Pool());
    view.SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
    std::printf("%d outlines of lines and a curve on the same page\n", kOutlines);
    ReportAboveEmpty("full redraw, whole page", FullRedraw(view), empty);
}

void MixedPage()
{
    viewhost::ViewHost host(1024, 768);
    host.Doc().ChangePageSize(2970.0, 2100.0);
    CShowView& view = host.View();
    view.SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
    const double empty = FullRedraw(view);
    FillPage(host);
    view.SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
    std::printf("%d elements on a page of 2100 x 2970 mm, view 1024 x 768 pixels\n", kGraphs + kTexts);
    Report("full redraw, empty page", empty);
    ReportAboveEmpty("full redraw, whole page", FullRedraw(view), empty);

    CItemPool& pool = host.Pool();
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    const int nID = ids[ids.GetSize() / 2];
    Report("redraw after moving one element", Milliseconds([&] {
               // The old rectangle is joined with the new one, so the redraw covers both the place
               // left and the place taken. Over the five rounds the element moves 15 by 10 mm.
               CDRect area = pool.GetEleRectOut(nID);
               pool.MoveEle(nID, CDPoint(3, 2));
               area |= pool.GetEleRectOut(nID);
               view.OnUpdate(nullptr, HINT_PAGERECT, reinterpret_cast<CObject*>(&area));
           }));

    const CDPoint centre(1050, 1485);
    // A round holds two redraws, hence the halving, and ends at the scale it began with.
    Report("zoom step (x2 and back, each a full redraw)", Milliseconds([&] {
               view.ResetbyPointFix(centre, view.GetScale() * 2);
               view.ResetbyPointFix(centre, view.GetScale() / 2);
           }) / 2);

    view.ResetbyPointFix(centre, view.GetScale() * 4);
    int step = 0;
    Report("scroll step (a twentieth of the view)", Milliseconds([&] {
               const CDSize extent = view.GetViewSizes();
               const double margin = view.GetDrawOutput()->DPtoLP(5);
               // The sign alternates, starting with plus, so the view swings about one place
               // instead of running towards the page's edge.
               const double shift = view.GetClientPageRect().Width() / 20 * ((step++ % 2) ? -1 : 1);
               const double target = view.GetClientOrg().x + shift + margin;
               // The position goes out as a share of 100000, rounded: a target at a quarter of the
               // extent gives 25000.
               view.SendMessage(VM_HSCROLL, static_cast<WPARAM>(target / extent.cx * 100000 + 0.5), 100000);
           }));
    Report("full redraw, four times the whole page scale", FullRedraw(view));
}

} // namespace

int main()
{
    // Each page gets a host of its own, so the mixed page's elements are not in the outline page's
    // empty redraw.
    MixedPage();
    OutlinePage();
    return 0;
}
