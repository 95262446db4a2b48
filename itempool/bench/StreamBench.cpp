// Saving and loading documents through the document stream: 10,000 small
// graphs of every builder, and a page of text-like outlines (ring sets of
// many Bezier pieces), with the wall and processor time of each step and
// the bytes written.
#include "BenchGraphs.h"

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <testkit/ProcessTime.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace streambench {

// Both counts size the load alone. The letters go 30 to a row, so 600 of them fill 20 rows and
// hold 28,800 Bezier pieces.
const int kElements = 10000;
const int kLetters = 600;
const int kPiecesPerLetter = 48;


void AddGraphs(CItemPool& pool)
{
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    benchgraphs::Scatter scatter;
    for (int i = 0; i < kElements; ++i) {
        const int index = scatter.Add(*graphs, i, [](CGraphSet& g, CDPoint& a, CDPoint& b, tagELEATTRIBUTE& attr) {
            return g.AddLine(0, a, b, &attr);
        });
        // A builder returns an index in the graph set only. This second step registers the graph
        // with the pool as an element, under the set's own index and that one.
        pool.AddAnEle(set, index, 0);
    }
}

// Closed outlines of Bezier pieces round a letter-sized wobbly circle.
void AddLetters(CItemPool& pool)
{
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    for (int i = 0; i < kLetters; ++i) {
        // Letter 31, for example, is in column 1 of row 1 and gets the centre (19, 22). The radius
        // below stays between 3 and 4, so neighbours 9 apart never touch.
        const CDPoint centre(10.0 + (i % 30) * 9.0, 10.0 + (i / 30) * 12.0);
        CFigureArray figures;
        for (int k = 0; k < kPiecesPerLetter; ++k) {
            // The end angle of one piece is the same expression as the start angle of the next, so
            // their shared point comes out identical and the ring has no gaps between pieces.
            const double a0 = 2 * 3.14159265 * k / kPiecesPerLetter, a1 = 2 * 3.14159265 * (k + 1) / kPiecesPerLetter;
            const double r0 = 3.5 + 0.5 * std::sin(5 * a0), r1 = 3.5 + 0.5 * std::sin(5 * a1);
            tagFIGURE piece;
            piece.nType = FIGURE_BEZIER;
            piece.p0 = centre + CDPoint(r0 * std::cos(a0), r0 * std::sin(a0));
            piece.p3 = centre + CDPoint(r1 * std::cos(a1), r1 * std::sin(a1));
            // The control points lie on the chord, about a third and two thirds along, so each
            // piece is straight in shape but is still stored with the four points of a Bezier.
            piece.p1 = piece.p0 + (piece.p3 - piece.p0) * 0.33;
            piece.p2 = piece.p0 + (piece.p3 - piece.p0) * 0.66;
            figures.Add(piece);
        }
        CRingArray rings;
        rings.AddNewRing(figures);
        CDRect rect = rings.GetOutRect();
        pool.AddAnEle(set, graphs->AddRingArray(0, rings, rect, nullptr, GRAPHFLAG_PLAIN), 0);
    }
}

std::string TempName()
{
    // The path Windows returns ends in a backslash, so the file name can follow it directly.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vx-stream-bench.vx6";
}

// The pool is built before the first timed step, so the save time holds only the file and stream
// work. The load goes into a second, separate pool.
void SaveAndLoad(const char* what, const std::function<void(CItemPool&)>& build)
{
    CItemPool pool;
    build(pool);
    const std::string path = TempName();
    std::string label = std::string("save ") + what;
    TimeStep(label.c_str(), [&] {
        CFile file;
        file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, the archive is destroyed first, while the file is still there.
        // Both end inside the timed step, so the stream is finished before its length is read
        // below.
        CArchive ar(&file, CArchive::store);
        pool.Serialize(ar);
    });
    CFile sized;
    sized.Open(path.c_str(), CFile::modeRead);
    std::printf("%-40s %9lu bytes\n", "  stream", static_cast<unsigned long>(sized.GetLength()));
    sized.Close();
    CItemPool loaded;
    // The result is dropped. The call stands before the timed step, so its work is not counted as
    // loading.
    loaded.GetTextSet();
    label = std::string("load ") + what;
    TimeStep(label.c_str(), [&] {
        CFile file;
        file.Open(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.LoadFromFile(ar);
    });
    DeleteFileA(path.c_str());
}

} // namespace streambench

int main()
{
    streambench::SaveAndLoad("10,000 graphs", streambench::AddGraphs);
    streambench::SaveAndLoad("a page of 600 letter outlines", streambench::AddLetters);
    return 0;
}
