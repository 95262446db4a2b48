// Documents of many graphs: building, saving, loading and drawing 10,000,
// 100,000 and 1,000,000 graphs, with the wall and processor time of each step,
// the bytes written and the memory the process holds. A document registers
// at most 65,536 elements (their ids are kept in 16-bit lists), so the
// graphs go through the graph set and its payload stream at every size, and
// through the whole document, elements and all, at the sizes it can hold.
#include "BenchGraphs.h"

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <classlib/Gdi.h>
#include <testkit/ProcessTime.h>

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <string>

namespace documentbench {

const int kSide = 1200;

std::string TempName()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vx-document-bench.vx6";
}

void PrintMemory(const char* what)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("  %-38s %9.1f MB held\n", what, counters.PagefileUsage / 1048576.0);
}

void PrintBytes(const std::string& path)
{
    CFile sized;
    sized.Open(path.c_str(), CFile::modeRead);
    std::printf("  %-38s %9.1f MB\n", "stream", sized.GetLength() / 1048576.0);
}

// Rectangles, ellipses, stars and polygons scattered over the page.
int AddGraph(CGraphSet& graphs, benchgraphs::Scatter& scatter, int i)
{
    return scatter.Add(graphs, i, [](CGraphSet& g, CDPoint& a, CDPoint& b, tagELEATTRIBUTE& attr) {
        CArray<CDPoint, CDPoint> points;
        points.Add(a);
        points.Add(CDPoint(b.x, a.y));
        points.Add(b);
        return g.AddPolygon(0, points, &attr);
    });
}

// The page into a memory bitmap, the page's 300 mm across it.
template <class DRAW>
void DrawInto(DRAW draw)
{
    benchgraphs::DrawIntoBitmap(kSide, kSide / 300.0, draw);
}

// The graphs' payloads one after the other, as the document stream holds them.
void SaveGraphs(CGraphSet& graphs, int nCount, const std::string& path)
{
    CFile file;
    file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << nCount;
    CDWordArray indexes;
    graphs.m_PageRelation.GetRelativeKeys(0, indexes);
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i)
        graphs.WriteEle(ar, static_cast<int>(indexes[i]));
}

void LoadGraphs(CGraphSet& graphs, const std::string& path)
{
    CFile file;
    file.Open(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int count = 0;
    ar >> count;
    for (int i = 0; i < count && !ar.IsFailed(); ++i) {
        int index = -1;
        graphs.ReadEle(ar, index);
    }
}

void GraphSetRun(int nCount)
{
    std::printf("%d graphs in the graph set\n", nCount);
    const std::string path = TempName();
    {
        auto pool = std::make_unique<CItemPool>();
        CGraphSet* graphs = pool->GetGraphSet();
        TimeStep("  build", [&] {
            benchgraphs::Scatter scatter;
            for (int i = 0; i < nCount; ++i)
                AddGraph(*graphs, scatter, i);
        });
        PrintMemory("after building");
        TimeStep("  save", [&] { SaveGraphs(*graphs, nCount, path); });
        PrintBytes(path);
        TimeStep("  free", [&] { pool.reset(); });
    }
    CItemPool loaded;
    CGraphSet* graphs = loaded.GetGraphSet();
    TimeStep("  load", [&] { LoadGraphs(*graphs, path); });
    PrintMemory("after loading");
    TimeStep("  draw the page", [&] {
        DrawInto([&](CDC& dc, CDrawOutput& out, CDRect& page) { graphs->DrawPage(&dc, &out, page, 0); });
    });
    DeleteFileA(path.c_str());
}

void DocumentRun(int nCount)
{
    std::printf("%d graph elements in a document\n", nCount);
    const std::string path = TempName();
    {
        auto pool = std::make_unique<CItemPool>();
        TimeStep("  build", [&] {
            CGraphSet* graphs = pool->GetGraphSet();
            const int set = pool->GetGraphSetIndex();
            benchgraphs::Scatter scatter;
            for (int i = 0; i < nCount; ++i)
                pool->AddAnEle(set, AddGraph(*graphs, scatter, i), 0);
        });
        TimeStep("  save", [&] {
            CFile file;
            file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            pool->Serialize(ar);
        });
        PrintBytes(path);
        TimeStep("  free", [&] { pool.reset(); });
    }
    CItemPool loaded;
    loaded.GetTextSet();
    TimeStep("  load", [&] {
        CFile file;
        file.Open(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.LoadFromFile(ar);
    });
    TimeStep("  draw the page", [&] {
        DrawInto([&](CDC& dc, CDrawOutput& out, CDRect& page) { loaded.DrawPage(&dc, &out, page, 0, 0); });
    });
    DeleteFileA(path.c_str());
}

} // namespace documentbench

int main()
{
    for (int count : {10000, 60000})
        documentbench::DocumentRun(count);
    for (int count : {10000, 100000, 1000000})
        documentbench::GraphSetRun(count);
    return 0;
}
