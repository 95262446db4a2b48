// Reading drawings of other programs: 5,000, 20,000, 80,000 and 320,000
// separate lines as DXF and as HPGL, a DXF of 55,000 entities of every
// kind the reader knows, a DXF polyline of 1,000,000 vertices, DXF arrays of
// 100,000 x 100,000 copies, arrays of 2000 x 2000 copies of a block holding
// inserts that place nothing, and G-code of 200 whole circles of radius
// 10^9 mm, with the wall and processor time of each read, the time a line
// and how the time grows with the number of lines (4.0 a step is linear).
// Each file is read several times and the fastest read counts, so that the
// growth shows the reader's and not what else the machine was doing
// meanwhile. Given DXF files, it reads only those, once each.
#include <itempool/GraveRecords.h>
#include <itempool/ImportFiles.h>

#include <testkit/ProcessTime.h>

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace importbench {

const int kLineCounts[] = {5000, 20000, 80000, 320000};

std::string TempName(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

void WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Line i of a grid: 1 mm long, 2 mm from its neighbours, touching none.
void LineEnds(int i, double& x, double& y)
{
    x = (i % 300) * 2.0;
    y = (i / 300) * 2.0;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.4f", value);
    return text;
}

std::string DxfLine(double x0, double y0, double x1, double y1)
{
    return "0\nLINE\n8\n0\n10\n" + Number(x0) + "\n20\n" + Number(y0) + "\n30\n0.0\n11\n" + Number(x1) + "\n21\n" +
           Number(y1) + "\n31\n0.0\n";
}

const char* kEntitiesHead = "0\nSECTION\n2\nENTITIES\n";
const char* kFileTail = "0\nENDSEC\n0\nEOF\n";

std::string SeparateDxfLines(int count)
{
    std::string text = kEntitiesHead;
    for (int i = 0; i < count; ++i) {
        double x, y;
        LineEnds(i, x, y);
        text += DxfLine(x, y, x + 1.0, y);
    }
    return text + kFileTail;
}

std::string SeparatePltLines(int count)
{
    std::string text = "IN;SP1;";
    for (int i = 0; i < count; ++i) {
        double x, y;
        LineEnds(i, x, y);
        const int px = static_cast<int>(x * 40), py = static_cast<int>(y * 40);
        text += "PU" + std::to_string(px) + "," + std::to_string(py) + ";PD" + std::to_string(px + 40) + "," +
                std::to_string(py) + ";";
    }
    return text + "PU;SP0;";
}

// A block and what it holds.
std::string DxfBlock(const std::string& name, const std::string& held)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + held + "0\nENDBLK\n8\n0\n";
}

// A block of an open path of four lines, for the inserts.
std::string DxfBlocks()
{
    return "0\nSECTION\n2\nBLOCKS\n" +
           DxfBlock("ZIG", DxfLine(0, 0, 1, 1) + DxfLine(1, 1, 2, 0) + DxfLine(2, 0, 3, 1) + DxfLine(3, 1, 4, 0)) +
           "0\nENDSEC\n";
}

// 55,000 entities: 5,000 squares drawn side by side as four lines each,
// 9,000 separate lines, 5,000 arcs, 5,000 circles, 5,000 light-weight
// polylines, 2,000 polylines of three vertices (10,000 entities with their
// vertices and ends) and 1,000 inserts.
std::string MixedDrawing()
{
    std::string text = DxfBlocks() + kEntitiesHead;
    int entities = 0;
    for (int i = 0; i < 5000; ++i, entities += 4) {
        const double x = (i % 100) * 3.0, y = 1000.0 + (i / 100) * 3.0;
        text += DxfLine(x, y, x + 2, y) + DxfLine(x + 2, y, x + 2, y + 2) + DxfLine(x + 2, y + 2, x, y + 2) +
                DxfLine(x, y + 2, x, y);
    }
    for (int i = 0; i < 9000; ++i, ++entities) {
        double x, y;
        LineEnds(i, x, y);
        text += DxfLine(x, y, x + 1.0, y);
    }
    for (int i = 0; i < 5000; ++i, entities += 2) {
        const std::string x = Number(2000.0 + (i % 100) * 3.0), y = Number((i / 100) * 3.0);
        text += "0\nARC\n8\n0\n10\n" + x + "\n20\n" + y + "\n30\n0\n40\n1.0\n50\n10\n51\n200\n";
        text += "0\nCIRCLE\n8\n0\n10\n" + x + "\n20\n" + Number(500.0 + (i / 100) * 3.0) + "\n30\n0\n40\n1.0\n";
    }
    for (int i = 0; i < 5000; ++i, ++entities) {
        const double x = 3000.0 + (i % 100) * 3.0, y = (i / 100) * 3.0;
        text += "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n" + Number(x) + "\n20\n" + Number(y) + "\n42\n0.4\n10\n" +
                Number(x + 2) + "\n20\n" + Number(y) + "\n10\n" + Number(x + 1) + "\n20\n" + Number(y + 2) + "\n";
    }
    for (int i = 0; i < 2000; ++i, entities += 5) {
        const double x = 4000.0 + (i % 100) * 3.0, y = (i / 100) * 3.0;
        text += "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n";
        for (int k = 0; k < 3; ++k)
            text += "0\nVERTEX\n8\n0\n10\n" + Number(x + k) + "\n20\n" + Number(y + (k % 2)) + "\n";
        text += "0\nSEQEND\n8\n0\n";
    }
    for (int i = 0; i < 1000; ++i, ++entities) {
        const double x = 5000.0 + (i % 50) * 6.0, y = (i / 50) * 3.0;
        text += "0\nINSERT\n8\n0\n2\nZIG\n10\n" + Number(x) + "\n20\n" + Number(y) + "\n30\n0\n";
    }
    std::printf("drawing of %d entities, %.1f MB\n", entities, text.size() / 1e6);
    return text + kFileTail;
}

// A light-weight polyline of n vertices zigzagging 0.5 mm up and down.
std::string LongPolyline(int n)
{
    std::string text = std::string(kEntitiesHead) + "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(n) + "\n70\n0\n";
    for (int i = 0; i < n; ++i)
        text += "10\n" + Number(i * 0.5) + "\n20\n" + Number((i % 2) * 0.5) + "\n";
    return text + kFileTail;
}

std::string DxfInsert(const std::string& name, const char* grid = "")
{
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n" + grid;
}

const char* kHugeGrid = "70\n100000\n71\n100000\n44\n6\n45\n4\n";

std::string DxfDrawing(const std::string& blocks, const std::string& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + kEntitiesHead + entities + kFileTail;
}

// A block holding a line and an array of itself, placed once.
std::string ArrayOfItself()
{
    return DxfDrawing(DxfBlock("SELF", DxfLine(0, 0, 5, 3) + DxfInsert("SELF", kHugeGrid)), DxfInsert("SELF"));
}

// Blocks B0 to B63, each placing the next; B63 an array of B64, a line, one level deeper than
// the reader follows.
std::string ArrayTooDeep()
{
    std::string blocks;
    for (int i = 0; i < 63; ++i)
        blocks += DxfBlock("B" + std::to_string(i), DxfInsert("B" + std::to_string(i + 1)));
    blocks += DxfBlock("B63", DxfInsert("B64", kHugeGrid)) + DxfBlock("B64", DxfLine(0, 0, 5, 3));
    return DxfDrawing(blocks, DxfInsert("B0"));
}

// An array of a line, placed until the most one file may place.
std::string ArrayOfALine()
{
    return DxfDrawing(DxfBlock("L", DxfLine(0, 0, 5, 3)), DxfInsert("L", kHugeGrid));
}

// A block of a line and n inserts of the block named, placed as a 2000 x 2000 array: every copy
// looks at n inserts that place nothing.
std::string ArrayOfInsertsOf(int n, const std::string& named)
{
    std::string held = DxfLine(0, 0, 1, 0.5);
    for (int i = 0; i < n; ++i)
        held += DxfInsert(named);
    return DxfDrawing(DxfBlock("S", held), DxfInsert("S", "70\n2000\n71\n2000\n44\n3\n45\n3\n"));
}

// One read of a DXF file, with the copies it left out and the most memory the process has held.
void ReadDxfOnce(const char* label, const std::string& path)
{
    CString name(path.c_str());
    CRingArray rings;
    tagIMPORTSKIPPED skipped;
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    GetDXF(rings, name, skipped);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %9.1f ms wall %9.1f ms processor\n", label, 1000.0 * seconds, 1000.0 * (ProcessSeconds() - cpu));
    unsigned long long left = 0;
    for (INT_PTR i = 0; i < skipped.kinds.GetSize(); ++i)
        left += skipped.kinds[i] == "INSERT" ? skipped.counts[i] : 0;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("%-40s %9d rings, %llu copies left out, %.0f MB most held so far\n", "", rings.GetRingNumbers(), left,
                counters.PeakPagefileUsage / 1048576.0);
}

// One read of a G-code file in millimetres, with the points it placed and the blocks it left out.
void ReadGCodeOnce(const char* label, const std::string& text)
{
    const std::string path = TempName("vx-import-bench.nc");
    WriteText(path, text);
    CString name(path.c_str());
    tagGRAVEDATA data;
    tagIMPORTSKIPPED skipped;
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    Get3DGCode(&data, name, 1, skipped);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %9.1f ms wall %9.1f ms processor\n", label, 1000.0 * seconds, 1000.0 * (ProcessSeconds() - cpu));
    unsigned long long left = 0;
    for (INT_PTR i = 0; i < skipped.counts.GetSize(); ++i)
        left += skipped.counts[i];
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    std::printf("%-40s %9d points, %llu blocks left out, %.0f MB most held so far\n", "",
                static_cast<int>(data.PathPoints.GetSize()), left, counters.PeakPagefileUsage / 1048576.0);
    DeleteFileA(path.c_str());
}

// 200 whole circles of radius 10^9 mm from the origin, each flattened to half a million points.
std::string HugeCircles()
{
    std::string text = "G0X0Y0\r\n";
    for (int i = 0; i < 200; ++i)
        text += "G2X0Y0I1000000000J0\r\n";
    return text;
}

// One read of an array.
void ReadArray(const char* label, const std::string& text)
{
    const std::string path = TempName("vx-import-bench-array.dxf");
    WriteText(path, text);
    ReadDxfOnce(label, path);
    DeleteFileA(path.c_str());
}

const int kReads = 5;

// Writes the text as a file, reads it with the importer kReads times and
// prints the fastest read's wall and processor time and the rings; returns
// that wall time in seconds.
double Read(const char* label, const std::string& text, const char* file, int (*import)(CRingArray&, CString&))
{
    const std::string path = TempName(file);
    WriteText(path, text);
    CString name(path.c_str());
    double wall = 0.0, processor = 0.0;
    int nRings = 0;
    for (int k = 0; k < kReads; ++k) {
        CRingArray rings;
        const double cpu = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        import(rings, name);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (k == 0 || seconds < wall) {
            wall = seconds;
            processor = ProcessSeconds() - cpu;
        }
        nRings = rings.GetRingNumbers();
    }
    std::printf("%-40s %9.1f ms wall %9.1f ms processor, fastest of %d\n", label, 1000.0 * wall, 1000.0 * processor,
                kReads);
    std::printf("%-40s %9d rings\n", "", nRings);
    DeleteFileA(path.c_str());
    return wall;
}

double ReadDxf(const char* label, const std::string& text)
{
    return Read(label, text, "vx-import-bench.dxf", GetDXF);
}

double ReadPlt(const char* label, const std::string& text)
{
    return Read(label, text, "vx-import-bench.plt", GetPlt);
}

template <class READ, class MAKE>
void Growth(const char* format, READ read, MAKE make)
{
    double last = 0.0;
    for (int count : kLineCounts) {
        char label[64];
        std::snprintf(label, sizeof(label), format, count);
        const double seconds = read(label, make(count));
        std::printf("%-40s %9.3f us a line\n", "", 1e6 * seconds / count);
        if (last > 0.0)
            std::printf("%-40s %9.2f x for 4 x the lines\n", "  growth", seconds / last);
        last = seconds;
    }
}

} // namespace importbench

// With DXF files named, reads each of them once; else reads the drawings made here.
int main(int argc, char** argv)
{
    using namespace importbench;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            ReadDxfOnce(argv[i], argv[i]);
        return 0;
    }
    Growth("DXF, %d separate lines", ReadDxf, SeparateDxfLines);
    Growth("HPGL, %d separate lines", ReadPlt, SeparatePltLines);
    ReadDxf("DXF, 55,000 entities", MixedDrawing());
    ReadDxf("DXF, a polyline of 1,000,000 vertices", LongPolyline(1000000));
    ReadArray("DXF, 10^10 copies of a block in itself", ArrayOfItself());
    ReadArray("DXF, 10^10 copies too deep", ArrayTooDeep());
    ReadArray("DXF, 10^10 copies of a line", ArrayOfALine());
    ReadArray("DXF, 2000^2 copies, 100 inserts of itself", ArrayOfInsertsOf(100, "S"));
    ReadArray("DXF, 2000^2 copies, 100 missing inserts", ArrayOfInsertsOf(100, "NONE"));
    ReadArray("DXF, 2000^2 copies, 1000 inserts of itself", ArrayOfInsertsOf(1000, "S"));
    ReadGCodeOnce("G-code, 200 circles of radius 10^9 mm", HugeCircles());
    return 0;
}
