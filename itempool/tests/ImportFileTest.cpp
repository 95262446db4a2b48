#include <itempool/ImportFiles.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <string>
#include <vector>

namespace importfiletest {

std::string DataFile(const char* name)
{
    return std::string(VX_TEST_DIR) + "/tests/data/" + name;
}

// Every ring as its figure ends, "type:x,y" rounded to 0.01 mm.
std::vector<std::string> Outline(CRingArray& rings)
{
    std::vector<std::string> lines;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        std::string line;
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            char text[96];
            if (f == 0)
                snprintf(text, sizeof(text), "%.2f,%.2f", fig.p0.x, fig.p0.y);
            else
                text[0] = 0;
            line += text;
            snprintf(text, sizeof(text), " %d:%.2f,%.2f", fig.nType, fig.p3.x, fig.p3.y);
            line += text;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReadEpsText(const std::string& text)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    EXPECT_EQ(GetEps(rings, const_cast<char*>(file.Path().c_str())), 1);
    return Outline(rings);
}

std::vector<std::string> ReadPltText(const std::string& text)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    CString path(file.Path().c_str());
    EXPECT_EQ(GetPlt(rings, path), 1);
    return Outline(rings);
}

using Lines = std::vector<std::string>;

TEST(EpsImport, OperatorsOfThePageDescription)
{
    struct Case {
        const char* what;
        const char* text;
        Lines rings;
    } cases[] = {
        {"no set-up end: nothing is read", "100 200 moveto 172 200 lineto\n", {}},
        {"points to millimetres", "%%EndSetup\n100 200 moveto 172 200 lineto\n", {"35.28,70.56 1:60.68,70.56"}},
        {"two moves leave no empty ring", "%%EndPageSetup\n0 0 m\n72 0 m 144 0 l\n", {"25.40,0.00 1:50.80,0.00"}},
        {"closing adds the closing side",
         "%%EndSetup\n0 0 moveto 72 0 lineto 72 72 lineto closepath\n",
         {"0.00,0.00 1:25.40,0.00 1:25.40,25.40 1:0.00,0.00"}},
        {"several operators a line, h closes",
         "%%EndSetup\n0 0 m 72 0 l 0 72 l h\n",
         {"0.00,0.00 1:25.40,0.00 1:0.00,25.40 1:0.00,0.00"}},
        {"cm lines are no curves, and scale the page",
         "%%EndPageSetup\nq 0.1 0 0 0.1 0 0 cm\n720 0 m 1440 0 l\nQ\n",
         {"25.40,0.00 1:50.80,0.00"}},
        {"comments and strings are passed over",
         "%%EndSetup\n% 5 5 lineto\n(10 10 lineto) pop 0 0 moveto 72 0 lineto\n",
         {"0.00,0.00 1:25.40,0.00"}},
        {"relative operators",
         "%%EndSetup\n72 72 moveto 72 0 rlineto 0 72 72 72 72 0 rcurveto\n",
         {"25.40,25.40 1:50.80,25.40 13:76.20,25.40"}},
        {"a rectangle operator", "%%EndSetup\n0 0 72 36 re\n",
         {"0.00,0.00 1:25.40,0.00 1:25.40,12.70 1:0.00,12.70 1:0.00,0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadEpsText(c.text), c.rings) << c.what;
}

// Ghostscript's EPS writer draws in tenths of a point under a scaling cm
// and writes rectangles with re.
TEST(EpsImport, GhostscriptOutput)
{
    CRingArray rings;
    std::string path = DataFile("ghostscript-square-lobe.eps");
    ASSERT_EQ(GetEps(rings, &path[0]), 1);
    EXPECT_EQ(Outline(rings), (Lines{"35.28,35.28 1:60.68,35.28 1:60.68,60.68 1:35.28,60.68 1:35.28,35.28",
                                     "105.83,105.83 13:141.11,105.83"}));
}

TEST(PltImport, PenCommands)
{
    struct Case {
        const char* what;
        const char* text;
        Lines rings;
    } cases[] = {
        {"one open path", "IN;SP1;PU0,0;PD1016,0,1016,1016;PU;", {"0.00,0.00 1:25.40,0.00 1:25.40,25.40"}},
        {"relative after a lift to the origin", "PU0,0;PR;PD100,0,0,100;PU;",
         {"0.00,0.00 1:2.50,0.00 1:2.50,2.50"}},
        {"at the start the first pair only moves, once", "PR;PD100,0,0,100;PU;", {"2.50,0.00 1:2.50,2.50"}},
        {"after a bare lift the first pair moves", "PU;PD1016,0;PD2032,0;PU;", {"25.40,0.00 1:50.80,0.00"}},
        {"a last command without a letter after it is kept", "PU0,0;PD1016,0", {"0.00,0.00 1:25.40,0.00"}},
        {"label text is no command", "PU0,0;LBPUMP PD\x03;PD0,1016;PU;", {"0.00,0.00 1:0.00,25.40"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPltText(c.text), c.rings) << c.what;
}

TEST(PltImport, HandWrittenFile)
{
    CRingArray rings;
    CString path(DataFile("hand-pen-paths.plt").c_str());
    ASSERT_EQ(GetPlt(rings, path), 1);
    EXPECT_EQ(Outline(rings), (Lines{"0.00,0.00 1:25.40,0.00 1:25.40,25.40",
                                     "50.80,0.00 1:76.20,0.00 1:76.20,25.40 1:50.80,25.40"}));
}

void AddPath(CRingArray& rings, std::initializer_list<CDPoint> points)
{
    CFigureArray path;
    const CDPoint* p = points.begin();
    for (size_t i = 1; i < points.size(); ++i)
        path.Add(MakeLineFigure(p[i - 1], p[i]));
    rings.AddNewRing(path);
}

TEST(ImportedPaths, OpenPathsChainAtTheirEnds)
{
    CDPoint a(0, 0), b(10, 0), c(5, 8), d(20, 20);
    CRingArray in, out;
    AddPath(in, {a, b});
    AddPath(in, {d, d + CDPoint(1, 0), d});
    AddPath(in, {c, b});
    AddPath(in, {c, a});
    JoinImportedPaths(out, in);
    EXPECT_EQ(Outline(out), (Lines{"20.00,20.00 1:21.00,20.00 1:20.00,20.00",
                                   "0.00,0.00 1:10.00,0.00 1:5.00,8.00 1:0.00,0.00"}));
}

TEST(ImportedPaths, HostileFiles)
{
    testkit::MessageBoxRecorder boxes;
    testkit::ScratchFile file;
    const testkit::Bytes eps = testkit::ReadFileBytes(DataFile("ghostscript-square-lobe.eps"));
    const size_t body = std::string(eps.begin(), eps.end()).find("%%EndPageSetup");
    testkit::MutationRun epsRun("eps import");
    epsRun.Seed("ghostscript page", testkit::Bytes(eps.begin() + static_cast<long>(body), eps.end()))
        .Library("ItemPool.dll")
        .Cases(400);
    EXPECT_TRUE(epsRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray rings;
        GetEps(rings, const_cast<char*>(file.Path()));
    }));
    testkit::MutationRun pltRun("hpgl import");
    pltRun.Seed("pen paths", testkit::ReadFileBytes(DataFile("hand-pen-paths.plt"))).Library("ItemPool.dll").Cases(400);
    EXPECT_TRUE(pltRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray rings;
        CString path(file.Path());
        GetPlt(rings, path);
    }));
}

} // namespace importfiletest
