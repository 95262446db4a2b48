#include <itempool/GraveManager.h>
#include <itempool/GraveOutput.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include "../../geomstore/tests/GlyphText.h"
#include "DxfReader.h"
#include "GCodeReader.h"
#include "GravePathLists.h"
#include "HpglReader.h"
#include "ProgramSettings.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <testkit/ScratchFile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gravemachinefiletest {

// The square with a hole of the path tests and the matrix of its output.
struct tagSQUAREJOB {
    CGraveManager manager;
    CMatric matrix;
    tagSQUAREJOB() { gravepathlists::PrepareSquareWithHole(manager); }
};

tagGRAVEFILEPARA FilePara(int nKind)
{
    tagGRAVEFILEPARA para{};
    para.nFileKind = nKind;
    para.nDecimals = 3;
    para.dSafeHeight = 5.0;
    para.rcArea = CDRect(0, 0, 10, 10);
    para.dPrecision = 0.01;
    return para;
}

// The file of the elements' records.
std::string WriteElements(CGraveManager& manager, tagGRAVEFILEPARA& para, std::initializer_list<int> eleIDs,
                          int nKnife = -1)
{
    CMatric matrix;
    CWordArray ids;
    for (int id : eleIDs)
        ids.Add(static_cast<WORD>(id));
    testkit::ScratchFile file;
    EXPECT_EQ(manager.WriteGraveTXTFile(file, ids, para, matrix, nKnife), 1);
    file.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    return std::string(bytes.begin(), bytes.end());
}

std::string WriteText(tagSQUAREJOB& job, tagGRAVEFILEPARA& para, int nKnife = -1)
{
    return WriteElements(job.manager, para, {1}, nKnife);
}

// The text with every line ending in CR LF.
std::string CrLf(const char* psz)
{
    std::string out;
    for (const char* p = psz; *p != 0; ++p)
        out += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "text after the last line end";
    return lines;
}

std::vector<int> BodyInts(const testkit::Bytes& bytes, size_t from)
{
    std::vector<int> ints((bytes.size() - from) / 4);
    memcpy(ints.data(), bytes.data() + from, ints.size() * 4);
    return ints;
}

// The nearest distance from the point to the polylines.
double DistToPaths(const C3DDPoint& p, const std::vector<std::vector<C3DDPoint>>& paths)
{
    double best = 1e300;
    for (const std::vector<C3DDPoint>& path : paths) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const C3DDPoint d = path[i + 1] - path[i];
            const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
            const C3DDPoint w = p - path[i];
            double t = len2 > 0 ? (w.x * d.x + w.y * d.y + w.z * d.z) / len2 : 0.0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            best = std::min(best, (p - (path[i] + d * t)).GetLength());
        }
    }
    return best;
}

// How far either way of the tool strays from the other.
double PathsApart(const std::vector<std::vector<C3DDPoint>>& a, const std::vector<std::vector<C3DDPoint>>& b)
{
    double worst = 0;
    for (const auto* pair : {&a, &b}) {
        const auto& from = *pair;
        const auto& to = pair == &a ? b : a;
        for (const std::vector<C3DDPoint>& path : from)
            for (const C3DDPoint& p : path)
                worst = std::max(worst, DistToPaths(p, to));
    }
    return worst;
}

int CountMoves(const gcodereader::Program& program, int nMotion)
{
    int n = 0;
    for (const gcodereader::Move& m : program.moves)
        n += m.nMotion == nMotion ? 1 : 0;
    return n;
}


// The machine-file formats a new installation comes with, as "ngrvfile.cfg" holds them.
std::vector<tagGRAVEFILEPARA> ShippedFormats()
{
    const std::string bytes = ShippedFileText("ngrvfile.cfg");
    std::vector<tagGRAVEFILEPARA> formats;
    int nCount = 0;
    if (bytes.size() < 8)
        return formats;
    memcpy(&nCount, bytes.data(), sizeof nCount);
    EXPECT_EQ(bytes.size(), 8 + nCount * sizeof(tagGRAVEFILEPARA));
    for (int i = 0; i < nCount && 8 + (i + 1) * sizeof(tagGRAVEFILEPARA) <= bytes.size(); ++i) {
        tagGRAVEFILEPARA para;
        memcpy(&para, bytes.data() + 8 + i * sizeof(tagGRAVEFILEPARA), sizeof para);
        formats.push_back(para);
    }
    return formats;
}

// A job of both kinds of content: element 1 the square with a hole engraved in three
// passes of 0.2 mm down to 0.5 mm, element 2 a bar V-carved 2 mm deep.
struct tagTWOKINDJOB {
    CGraveManager manager;
    tagTWOKINDJOB()
    {
        gravepathlists::PrepareSquareWithHole(manager);
        CObArray records;
        manager.GetGraveData(1, records);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[i]);
            pData->bLayered = 1;
            pData->dPassDepth = 0.2;
        }
        tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
        tagGRAVEKNIFESTYLE vcarve = gravepathlists::VCarveStyle(2.0);
        CRingArray bar;
        gravepathlists::AddSquare(bar, 20, 0, 3);
        manager.PrepareGraveData(nullptr, bar, 2, vcarve, tool, tool, 0, 0.0, 1);
    }
    std::string Write(tagGRAVEFILEPARA& para) { return WriteElements(manager, para, {1, 2}); }
};

// A point as the machine goes: x, y and the height above the work top in
// millimetres, whichever way the file's z runs downward.
C3DDPoint OnMachine(const C3DDPoint& p, const tagGRAVEFILEPARA& para)
{
    const double scale = para.nUnit == 1 ? 25.4 : 1.0;
    return C3DDPoint(p.x * scale, p.y * scale, (para.bZPositive ? -p.z : p.z) * scale);
}

// The G-code moves as the machine goes, each with whether it is a rapid one;
// every rapid move ends at the lift distance or above, and one that starts
// below it goes straight up.
std::vector<std::pair<int, C3DDPoint>> GCodeMoves(const std::string& text, const tagGRAVEFILEPARA& para)
{
    const gcodereader::Program program = gcodereader::Read(text);
    EXPECT_EQ(program.error, "");
    const double lift = para.dSafeHeight - 0.01;
    std::vector<std::pair<int, C3DDPoint>> moves;
    for (const gcodereader::Move& move : program.moves) {
        const C3DDPoint from = OnMachine(move.from, para);
        const C3DDPoint to = OnMachine(move.to, para);
        moves.push_back({move.nMotion == 0, to});
        if (move.nMotion != 0)
            continue;
        EXPECT_GE(to.z, lift) << "a rapid move to " << to.x << ", " << to.y << " at " << to.z << " mm";
        if (from.z < lift) {
            EXPECT_NEAR(to.x, from.x, 1e-9) << "a rapid move sideways from " << from.z << " mm";
            EXPECT_NEAR(to.y, from.y, 1e-9) << "a rapid move sideways from " << from.z << " mm";
        }
    }
    return moves;
}

// The DXF vertices as the machine goes, polyline by polyline; each polyline
// starts and ends at the lift distance and goes no higher.
std::vector<std::vector<C3DDPoint>> DxfPolylines(const std::string& text, const tagGRAVEFILEPARA& para)
{
    Lines(text);  // every line ends with CR LF
    std::vector<std::vector<C3DDPoint>> polylines = dxfreader::Polylines(text);
    for (std::vector<C3DDPoint>& polyline : polylines) {
        for (C3DDPoint& p : polyline)
            p = OnMachine(p, para);
    }
    for (const std::vector<C3DDPoint>& polyline : polylines) {
        EXPECT_GT(polyline.size(), 2u);
        if (polyline.empty())
            continue;
        EXPECT_NEAR(polyline.front().z, para.dSafeHeight, 1e-6);
        EXPECT_NEAR(polyline.back().z, para.dSafeHeight, 1e-6);
        for (const C3DDPoint& p : polyline)
            EXPECT_LE(p.z, para.dSafeHeight + 1e-6);
    }
    return polylines;
}

// The job kinds of engraving, each filed under an element of its own: a V-carve, outlines in
// passes, rings clearing a square, a V-carve whose flat bottom a second tool clears, a single
// line in passes, a hole drilled and widened, and a relief of a picture from black to white.
struct tagJOBKINDS {
    enum { RELIEF, VCARVE, OUTLINE_PASSES, RING_CLEARING, FLAT_BOTTOM, SINGLE_LINE, DRILLING };
    ProgramSettingsFile ini;
    CItemPool pool;
    CGraveManager& manager;

    tagJOBKINDS() : ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\n"), manager(*pool.GetGraveManager())
    {
        tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
        const int index = pool.GetImageSet()->AddAnImage(
            testpictures::GreyPicture(4, 2, {0, 0, 128, 255, 0, 0, 128, 255}), CDRect(0, 0, 8, 4), 0);
        EXPECT_EQ(pool.AddAnEle(pool.GetImageSetIndex(), index, 0), RELIEF);
        tagGRAVEKNIFESTYLE grey{};
        grey.kind = 1;
        grey.depth = 2.0;
        grey.secondMode = -1;
        grey.secondStep = 1.0;   // line spacing
        grey.thirdStep = 2.0;    // depth of black
        manager.PrepareImageMachineData(nullptr, RELIEF, grey, tool, tool);
        CRingArray bar;
        bar.AddRectangle(CDPoint(0, 0), CDPoint(20, 3), 0.0);
        CRingArray square;
        gravepathlists::AddSquare(square, 0, 0, 10);
        CRingArray framed;
        gravepathlists::AddSquare(framed, 0, 0, 10);
        gravepathlists::AddSquare(framed, 3, 3, 4);
        CArray<CDPoint, CDPoint> polyline;
        for (const CDPoint& p : {CDPoint(0, 0), CDPoint(8, 2), CDPoint(4, 9)})
            polyline.Add(p);
        CRingArray line;
        line.AddNewRing(polyline);
        CRingArray circle;
        circle.AddEllipse(CDPoint(5, 5), 3, 3, 0);
        Prepare(bar, VCARVE, Style(6, -1, 2.0, 0.0, 0.4), tool);
        Prepare(framed, OUTLINE_PASSES, Style(4, -1, 1.0, 0.4, 0.0), tool);
        Prepare(square, RING_CLEARING, Style(5, -1, 1.5, 0.0, 0.4), tool);
        Prepare(square, FLAT_BOTTOM, Style(6, 5, 1.0, 0.0, 0.4), tool);
        Prepare(line, SINGLE_LINE, Style(7, -1, 1.2, 0.5, 0.0), tool);
        // One hole of 2 mm radius at the circle's centre.
        Prepare(circle, DRILLING, Style(14, -1, 2.0, 0.0, 2.0), tool);
    }
    // A style of the modes and depth, cut in passes of the pass depth when one is given, with
    // the step between rings (the radius of a drilled hole).
    static tagGRAVEKNIFESTYLE Style(int nMain, int nSecond, double dDepth, double dPass, double dStep)
    {
        tagGRAVEKNIFESTYLE style = gravepathlists::OutlineStyle();
        style.mainMode = nMain;
        style.secondMode = nSecond;
        style.depth = dDepth;
        style.layered = dPass > 0.0;
        style.passDepth = dPass;
        style.mainStep = style.secondStep = dStep;
        return style;
    }
    void Prepare(CRingArray& rings, int nEleID, tagGRAVEKNIFESTYLE style, tagGRAVEKNIFEPARA& tool)
    {
        EXPECT_EQ(manager.PrepareGraveData(nullptr, rings, nEleID, style, tool, tool, 0, 0.0, 1), 1) << nEleID;
    }
    std::string Write(int nEleID, tagGRAVEFILEPARA& para) { return WriteElements(manager, para, {nEleID}); }
};

// A move of the tool as the machine goes: whether it travels (a rapid move, or one with the pen
// up) or cuts, x and y in millimetres, z the height above the work's top.
struct tagTOOLMOVE {
    bool bTravel;
    C3DDPoint from;
    C3DDPoint to;
};

// Where the tool rests when a file starts: on the work's top, away from the first cut.
const CDPoint TOOL_ON_THE_WORK(37.5, 12.25);

bool IsHpgl3D(const tagGRAVEFILEPARA& para)
{
    return para.nFileKind == GRAVEFILE_HPGL_3D || para.nFileKind == GRAVEFILE_HPGL_3D_ABSOLUTE;
}

// The G-code file as an interpreter reads it, the tool resting on the work.
gcodereader::Program ReadGCode(const std::string& text, const tagGRAVEFILEPARA& para)
{
    const double scale = para.nUnit == 1 ? 25.4 : 1.0;
    const gcodereader::Program program =
        gcodereader::Read(text, C3DDPoint(TOOL_ON_THE_WORK.x / scale, TOOL_ON_THE_WORK.y / scale, 0.0));
    EXPECT_EQ(program.error, "");
    return program;
}

// The moves of a G-code or 3D HPGL file read back, the tool resting on the work.
std::vector<tagTOOLMOVE> ToolMoves(const std::string& text, const tagGRAVEFILEPARA& para)
{
    std::vector<tagTOOLMOVE> moves;
    if (!IsHpgl3D(para)) {
        for (const gcodereader::Move& m : ReadGCode(text, para).moves)
            moves.push_back({m.nMotion == 0, OnMachine(m.from, para), OnMachine(m.to, para)});
        return moves;
    }
    const double unit = 1.0 / 40;
    const double height = para.bZPositive ? -unit : unit;
    const hpglreader::Plot plot =
        hpglreader::Read(text, C3DDPoint(TOOL_ON_THE_WORK.x / unit, TOOL_ON_THE_WORK.y / unit, 0.0));
    EXPECT_EQ(plot.error, "");
    for (const hpglreader::Move& m : plot.moves) {
        moves.push_back({!m.bPenDown, C3DDPoint(m.from.x * unit, m.from.y * unit, m.from.z * height),
                         C3DDPoint(m.to.x * unit, m.to.y * unit, m.to.z * height)});
    }
    return moves;
}

bool SamePlace(const C3DDPoint& a, const CDPoint& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// The first move that breaks the rules of a safe file, or nothing: the tool lifts straight up
// to the lift distance first, travels only at that height or above, leaving any lower height
// straight up, and comes down from it only cutting, straight down. The deepest height it cuts at.
std::string FirstWrongMove(const std::vector<tagTOOLMOVE>& moves, const tagGRAVEFILEPARA& para, double& deepest)
{
    // Heights are written to the file's unit: 1/40 mm in HPGL, the last decimal in G-code.
    const double halfUnit =
        (IsHpgl3D(para) ? 1.0 / 40 : std::pow(10.0, -para.nDecimals) * (para.nUnit == 1 ? 25.4 : 1.0)) / 2;
    const double safe = para.dSafeHeight - halfUnit;
    deepest = 0.0;
    if (moves.empty())
        return "no move";
    const tagTOOLMOVE& first = moves[0];
    if (!first.bTravel || !SamePlace(first.to, TOOL_ON_THE_WORK) || std::fabs(first.to.z - para.dSafeHeight) > halfUnit)
        return "the first move does not lift the tool straight up to the lift distance";
    for (size_t i = 0; i < moves.size(); ++i) {
        const tagTOOLMOVE& m = moves[i];
        deepest = std::min(deepest, m.to.z);
        std::ostringstream what;
        what << "move " << i << " from " << m.from.x << ", " << m.from.y << ", " << m.from.z << " to " << m.to.x
             << ", " << m.to.y << ", " << m.to.z << ": ";
        if (m.bTravel && m.to.z < safe)
            return what.str() + "travel below the lift distance";
        const bool bStraight = SamePlace(m.from, CDPoint(m.to.x, m.to.y));
        if (m.bTravel && m.from.z < safe && !bStraight)
            return what.str() + "travel sideways from below the lift distance";
        if (!m.bTravel && m.from.z >= safe && m.to.z < safe && !bStraight)
            return what.str() + "down from the lift distance sideways";
    }
    return "";
}

double Deepest(const std::vector<std::pair<int, C3DDPoint>>& moves)
{
    double deepest = 0.0;
    for (const auto& move : moves)
        deepest = std::min(deepest, move.second.z);
    return deepest;
}

} // namespace gravemachinefiletest

TEST(GraveMachineFile, SquareWithHoleInEveryKind)
{
    gravemachinefiletest::tagSQUAREJOB job;
    const struct {
        int nKind;
        const char* pszGolden;
    } cases[] = {
        {0,
         "G21 F1000\n"
         "N0 G0 Z5.000 \n"
         "N1 G0 X3.000 Y3.000 Z5.000 \n"
         "N2 G1 X3.000 Y3.000 Z-0.000 \n"
         "N3 G1 X3.000 Y3.000 Z-0.500 \n"
         "N4 G1 X7.000 Y3.000 Z-0.500 \n"
         "N5 G1 X7.000 Y7.000 Z-0.500 \n"
         "N6 G1 X3.000 Y7.000 Z-0.500 \n"
         "N7 G1 X3.000 Y3.000 Z-0.500 \n"
         "N8 G1 X3.000 Y3.000 Z5.000 \n"
         "N9 G0 X0.000 Y0.000 Z5.000 \n"
         "N10 G1 X0.000 Y0.000 Z-0.000 \n"
         "N11 G1 X0.000 Y0.000 Z-0.500 \n"
         "N12 G1 X0.000 Y10.000 Z-0.500 \n"
         "N13 G1 X10.000 Y10.000 Z-0.500 \n"
         "N14 G1 X10.000 Y0.000 Z-0.500 \n"
         "N15 G1 X0.000 Y0.000 Z-0.500 \n"
         "N16 G1 X0.000 Y0.000 Z5.000 \n"
         "N17 M2\n"},
        {1,
         "IN;\n"
         "VS32,1;\n"
         "VS32,2;\n"
         "VS32,3;\n"
         "VS32,4;\n"
         "VS32,5;\n"
         "VS32,6;\n"
         "VS32,7;\n"
         "VS32,8;\n"
         "WU0;\n"
         "PW0.350,1;\n"
         "PW0.350,2;\n"
         "PW0.350,3;\n"
         "PW0.350,4;\n"
         "PW0.350,5;\n"
         "PW0.350,6;\n"
         "PW0.350,7;\n"
         "PW0.350,8;\n"
         "SP1;\n"
         "LT;\n"
         "PU120,120;\n"
         "PD120,120;\n"
         "PD120,120;\n"
         "PD280,120;\n"
         "PD280,280;\n"
         "PD120,280;\n"
         "PD120,120;\n"
         "PD120,120;\n"
         "PU0,0;\n"
         "PD0,0;\n"
         "PD0,0;\n"
         "PD0,400;\n"
         "PD400,400;\n"
         "PD400,0;\n"
         "PD0,0;\n"
         "PD0,0;\n"
         "SP0;\n"},
        {2,
         "G21 F1000\n"
         "G0 Z5.000 \n"
         "G0 X3.000 Y3.000 \n"
         "G1 Z-0.000 \n"
         "G1 Z-0.500 \n"
         "G1 X7.000 \n"
         "G1 Y7.000 \n"
         "G1 X3.000 \n"
         "G1 Y3.000 \n"
         "G1 Z5.000 \n"
         "G0 X0.000 Y0.000 \n"
         "G1 Z-0.000 \n"
         "G1 Z-0.500 \n"
         "G1 Y10.000 \n"
         "G1 X10.000 \n"
         "G1 Y0.000 \n"
         "G1 X0.000 \n"
         "G1 Z5.000 \n"
         "G0 X0.0 Y0.0\n"
         "M2\n"},
        {3,
         "IN;ZZ1;PA;SP1;\n"
         "PR;PU0,0,200;PA;\n"
         "PU120,120,200;\n"
         "PD120,120,0;\n"
         "PD120,120,-20;\n"
         "PD280,120,-20;\n"
         "PD280,280,-20;\n"
         "PD120,280,-20;\n"
         "PD120,120,-20;\n"
         "PD120,120,200;\n"
         "PU0,0,200;\n"
         "PD0,0,0;\n"
         "PD0,0,-20;\n"
         "PD0,400,-20;\n"
         "PD400,400,-20;\n"
         "PD400,0,-20;\n"
         "PD0,0,-20;\n"
         "PD0,0,200;\n"
         "SP0;\n"},
        {5,
         ";IN;PU;ZZ1;PA;\n"
         "SF10,5;VS50,50;\n"
         "SP1;\n"
         "PR;PU0,0,200;PA;\n"
         "PU120,120,200;\n"
         "PD;\n"
         "PA120,120,0;\n"
         "PA120,120,-20;\n"
         "PA280,120,-20;\n"
         "PA280,280,-20;\n"
         "PA120,280,-20;\n"
         "PA120,120,-20;\n"
         "PU120,120,200;\n"
         "PU0,0,200;\n"
         "PD;\n"
         "PA0,0,0;\n"
         "PA0,0,-20;\n"
         "PA0,400,-20;\n"
         "PA400,400,-20;\n"
         "PA400,0,-20;\n"
         "PA0,0,-20;\n"
         "PU0,0,200;\n"
         "SP;\n"},
    };
    for (const auto& c : cases) {
        tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(c.nKind);
        EXPECT_EQ(gravemachinefiletest::WriteText(job, para), gravemachinefiletest::CrLf(c.pszGolden)) << "kind " << c.nKind;
    }
}

// With no lift distance the tool comes out of a cut only to the work's top:
// the 3D HPGL kinds still travel from one ring to the next with the pen up,
// and move sideways with the pen down only along the rings, at their depth.
TEST(GraveMachineFile, ThreeDHpglTravelsPenUpBetweenCutsWithoutALift)
{
    using namespace gravemachinefiletest;
    tagSQUAREJOB job;
    for (int nKind : {GRAVEFILE_HPGL_3D, GRAVEFILE_HPGL_3D_ABSOLUTE}) {
        SCOPED_TRACE(testing::Message() << "kind " << nKind);
        tagGRAVEFILEPARA para = FilePara(nKind);
        para.dSafeHeight = 0.0;
        double cut = 0.0;
        for (const tagTOOLMOVE& m : ToolMoves(WriteText(job, para), para)) {
            if (m.bTravel || SamePlace(m.from, CDPoint(m.to.x, m.to.y)))
                continue;
            EXPECT_NEAR(m.from.z, -0.5, 1e-9) << m.from.x << ", " << m.from.y << " to " << m.to.x << ", " << m.to.y;
            EXPECT_NEAR(m.to.z, -0.5, 1e-9) << m.from.x << ", " << m.from.y << " to " << m.to.x << ", " << m.to.y;
            cut += std::hypot(m.to.x - m.from.x, m.to.y - m.from.y);
        }
        EXPECT_NEAR(cut, 4 * 4.0 + 4 * 10.0, 1e-9);
    }
}

// The DXF file read as group code and value pairs: one 3D POLYLINE per ring
// whose vertices carry the same points as the G-code, handles running on.
TEST(GraveMachineFile, DxfHoldsThreeDPolylinesWithTheGCodePoints)
{
    gravemachinefiletest::tagSQUAREJOB job;
    tagGRAVEFILEPARA gcode = gravemachinefiletest::FilePara(GRAVEFILE_GCODE_NUMBERED);
    std::vector<std::string> expected;
    for (const std::string& line : gravemachinefiletest::Lines(gravemachinefiletest::WriteText(job, gcode))) {
        // The lift that starts the file goes straight up from wherever the tool stands.
        if (line.find(" G") == std::string::npos || line.find(" X") == std::string::npos)
            continue;
        double x = 0, y = 0, z = 0;
        int n = 0, g = 0;
        ASSERT_EQ(sscanf(line.c_str(), "N%d G%d X%lf Y%lf Z%lf", &n, &g, &x, &y, &z), 5) << line;
        char buffer[96];
        snprintf(buffer, sizeof(buffer), "%.6f %.6f %.6f", x, y, z == 0 ? 0.0 : z);
        expected.push_back(buffer);
    }
    tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(GRAVEFILE_DXF);
    const std::vector<std::string> lines = gravemachinefiletest::Lines(gravemachinefiletest::WriteText(job, para));
    ASSERT_EQ(lines.size() % 2, 0u);
    std::vector<std::string> vertices;
    std::vector<std::string> entities;
    int nHandle = 63;
    std::string entity;
    double xyz[3] = {0, 0, 0};
    for (size_t i = 0; i < lines.size(); i += 2) {
        const int code = atoi(lines[i].c_str());
        const std::string& value = lines[i + 1];
        if (code == 0) {
            if (entity == "VERTEX") {
                char buffer[96];
                snprintf(buffer, sizeof(buffer), "%.6f %.6f %.6f", xyz[0], xyz[1], xyz[2] == 0 ? 0.0 : xyz[2]);
                vertices.push_back(buffer);
            }
            entity = value;
            entities.push_back(value);
        } else if (code == 5) {
            EXPECT_EQ(atoi(value.c_str()), nHandle++);
        } else if (code == 70) {
            EXPECT_EQ(atoi(value.c_str()), entity == "POLYLINE" ? 8 : 32);
        } else if (code >= 10 && code <= 30 && code % 10 == 0 && entity == "VERTEX") {
            xyz[code / 10 - 1] = atof(value.c_str());
        }
    }
    EXPECT_EQ(vertices, expected);
    const std::vector<std::string> ring = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
                                           "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
    std::vector<std::string> all = {"SECTION"};
    all.insert(all.end(), ring.begin(), ring.end());
    all.insert(all.end(), ring.begin(), ring.end());
    all.insert(all.end(), {"ENDSEC", "EOF"});
    EXPECT_EQ(entities, all);
}

TEST(GraveMachineFile, HeadTailKnifeFilterAndFailedWrites)
{
    gravemachinefiletest::tagSQUAREJOB job;
    tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(GRAVEFILE_HPGL_3D);
    EXPECT_EQ(gravemachinefiletest::WriteText(job, para, 7), "IN;ZZ1;PA;SP1;\r\nPR;PU0,0,200;PA;\r\nSP0;\r\n");
    para.bUserHead = 1;
    para.bUserTail = 1;
    strcpy(para.szHead, "%\r\nG21\r\n");
    strcpy(para.szTail, "M30\r\n");
    EXPECT_EQ(gravemachinefiletest::WriteText(job, para, 7), "%\r\nG21\r\nPR;PU0,0,200;PA;\r\nM30\r\n");
    // A DXF with its own head starts its handles at 1.
    para.nFileKind = GRAVEFILE_DXF;
    para.bUserTail = 0;
    EXPECT_NE(gravemachinefiletest::WriteText(job, para).find("POLYLINE\r\n5\r\n1\r\n"), std::string::npos);

    CFile closed;
    CWordArray ids;
    ids.Add(1);
    EXPECT_EQ(job.manager.WriteGraveTXTFile(closed, ids, para, job.matrix, -1), 0);
}

// The moves start on a line of their own whatever the head typed ends with.
TEST(GraveMachineFile, AHeadTypedWithoutALineEndGetsOne)
{
    const struct {
        const char* head;
        const char* written;
    } cases[] = {{"G21\r\nF600", "G21\r\nF600\r\n"},
                 {"G21\r\nF600\r\n", "G21\r\nF600\r\n"},
                 {"F600\n", "F600\n"},
                 {"", ""}};
    gravemachinefiletest::tagSQUAREJOB job;
    tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(GRAVEFILE_GCODE);
    para.bUserHead = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        strcpy(para.szHead, c.head);
        const std::string text = gravemachinefiletest::WriteText(job, para);
        const std::string written(c.written);
        EXPECT_EQ(text.substr(0, written.size()), written);
        EXPECT_EQ(text.substr(written.size(), 3), "G0 ");
    }
}

TEST(GraveMachineFile, PointLinesUnitsAndPlacement)
{
    // The first line of a file carries every axis, even one at 0.
    testkit::ScratchFile file;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    C3DDPoint previous(nan, nan, nan);
    int nCounter = 0;
    C3DDPoint p(25.4, 0.0, 0.0);
    WriteTxtPoint(file, &p, &previous, GRAVEFILE_GCODE, 3, 1, &nCounter, 1);
    WriteTxtPoint(file, &p, &previous, GRAVEFILE_GCODE, 3, 1, &nCounter, 0);
    C3DDPoint q(25.4, 0.0, -2.54);
    WriteTxtPoint(file, &q, &previous, GRAVEFILE_GCODE, 3, 1, &nCounter, 0);
    file.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "G0 X1.000 Y0.000 Z0.000 \r\nG1 Z-0.100 \r\n");
    EXPECT_EQ(nCounter, 2);

    CMatric identity;
    CDRect area(0, 0, 200, 100);
    const struct {
        int nOrigin;
        int nDirection;
        double x, y;
    } cases[] = {{0, 0, 30, 20}, {1, 0, 170, 20}, {2, 0, 30, 80}, {3, 0, 170, 80}, {4, 0, -70, 30}, {4, 1, 30, -70},
                 {3, 7, 30, 20}};
    for (const auto& c : cases) {
        C3DDPoint page(30, 20, 1.5);
        const C3DDPoint on = ChangeCor(page, c.nOrigin, c.nDirection, area, identity);
        EXPECT_NEAR(on.x, c.x, 1e-9) << c.nOrigin << " " << c.nDirection;
        EXPECT_NEAR(on.y, c.y, 1e-9) << c.nOrigin << " " << c.nDirection;
        EXPECT_DOUBLE_EQ(on.z, 1.5);
    }
}

TEST(GraveMachineFile, NewFileNamesCountFromTheLastFileWritten)
{
    gravemachinefiletest::tagSQUAREJOB job;
    tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(GRAVEFILE_GCODE);
    gravemachinefiletest::WriteText(job, para);
    CString nc("C:\\jobs\\job.nc");
    EXPECT_STREQ(job.manager.GenerateNewFile(nc), "C:\\jobs\\job.G01");
    EXPECT_STREQ(job.manager.GenerateNewFile(nc), "C:\\jobs\\job.G02");
    CString bare("C:\\v1.2\\job");
    EXPECT_STREQ(job.manager.GenerateNewFile(bare), "C:\\v1.2\\job.G03");
    gravemachinefiletest::WriteText(job, para);
    EXPECT_STREQ(job.manager.GenerateNewFile(bare), "C:\\v1.2\\job.G01");
}

// The configured program gets the written file as one quoted argument.
TEST(GraveMachineFile, ExternalCommandRunsOnlyTheConfiguredProgram)
{
    EXPECT_STREQ(GetOutProgCommandLine("C:\\tools\\post.exe", "C:\\out\\a&b c.nc"),
                 "\"C:\\tools\\post.exe\" \"C:\\out\\a&b c.nc\"");
    EXPECT_STREQ(GetOutProgCommandLine("C:\\tools\\post.exe", "x\" & calc \"y"), "");
    testkit::ScratchFile written;
    CString file(written.Path());
    CString missing("C:\\no\\such\\program.exe");
    EXPECT_EQ(ExecOutProg(missing, file), 0);
    CString noFile("C:\\no\\such\\job.nc");
    CString program(written.Path());
    EXPECT_EQ(ExecOutProg(program, noFile), 0);
}

// A G-code file written with the defaults runs on a standard interpreter as
// it is: it sets its unit and a feed rate before its first move and ends the
// program, so that a controller left in the other unit cuts it at its size.
// A head of the user's replaces all of that.
TEST(GraveMachineFile, GCodeWithTheDefaultsRunsAsItIs)
{
    gravemachinefiletest::tagSQUAREJOB job;
    for (int nKind : {GRAVEFILE_GCODE_NUMBERED, GRAVEFILE_GCODE}) {
        for (int nUnit : {0, 1}) {
            SCOPED_TRACE(nKind * 10 + nUnit);
            tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(nKind);
            para.nUnit = nUnit;
            const gcodereader::Program program = gcodereader::Read(gravemachinefiletest::WriteText(job, para));
            EXPECT_EQ(program.error, "");
            EXPECT_EQ(gcodereader::FeedPaths(program, 1.0).size(), 2u);
            ASSERT_FALSE(program.moves.empty());
            for (const gcodereader::Move& move : program.moves)
                ASSERT_EQ(move.modes.nUnits, nUnit == 1 ? 20 : 21);
            para.bUserHead = 1;
            strcpy(para.szHead, "G21\r\n");
            EXPECT_EQ(gcodereader::Read(gravemachinefiletest::WriteText(job, para)).error, "G1 with zero feed rate");
        }
    }
}

// With arcs asked for, the outlines of a disc and a rounded rectangle and a
// 3D path whose points lie on a circle are written with arc commands, which
// an interpreter follows along the same way as the straight moves written
// without them, within the precision (and the last decimal).
TEST(GraveMachineFile, ArcCommandsFollowTheSameWay)
{
    CGraveManager manager;
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    tagGRAVEKNIFESTYLE style = gravepathlists::OutlineStyle();
    CRingArray rings;
    rings.AddEllipse(CDPoint(10, 10), 4, 4, 0);
    rings.AddRdRect(CDPoint(20, 2), CDPoint(40, 14), 3, 3, 1);
    ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1), 1);
    tagGRAVEDATA* pPath = new tagGRAVEDATA;
    pPath->nKind = 1;
    pPath->Style.kind = 1;
    pPath->dTotalDepth = 1.0;
    pPath->PathPoints.Add(C3DDPoint(50, 0, 0));
    for (int a = -90; a <= 180; a += 5)
        pPath->PathPoints.Add(C3DDPoint(55 + 5 * std::cos(a * 0.0174532925), 5 + 5 * std::sin(a * 0.0174532925), 1));
    pPath->PathPoints.Add(C3DDPoint(45, 15, 0.5));
    pPath->PathCounts.Add(static_cast<WORD>(pPath->PathPoints.GetSize()));
    pPath->RegionNumbers.Add(1);
    pPath->nKnife = manager.AddKnife(tool);
    manager.AddAnGraveData(1, pPath);
    for (int nKind : {GRAVEFILE_GCODE_NUMBERED, GRAVEFILE_GCODE}) {
        for (int nUnit : {0, 1}) {
            SCOPED_TRACE(nKind * 10 + nUnit);
            tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(nKind);
            para.rcArea = CDRect(0, 0, 60, 20);
            para.nOrigin = 2;
            para.nDecimals = 4;
            para.nUnit = nUnit;
            std::string text[2];
            for (int bArc : {0, 1}) {
                para.bUseArc = bArc;
                text[bArc] = gravemachinefiletest::WriteElements(manager, para, {1});
            }
            const gcodereader::Program lines = gcodereader::Read(text[0]);
            const gcodereader::Program arcs = gcodereader::Read(text[1]);
            ASSERT_EQ(lines.error, "");
            ASSERT_EQ(arcs.error, "");
            EXPECT_EQ(gravemachinefiletest::CountMoves(lines, 2) + gravemachinefiletest::CountMoves(lines, 3), 0);
            EXPECT_GE(gravemachinefiletest::CountMoves(arcs, 2), 2);
            EXPECT_GE(gravemachinefiletest::CountMoves(arcs, 3), 1);
            EXPECT_LT(arcs.moves.size() * 4, lines.moves.size());
            const double scale = nUnit == 1 ? 25.4 : 1.0;
            EXPECT_LT(gravemachinefiletest::PathsApart(gcodereader::FeedPaths(lines, scale),
                                                       gcodereader::FeedPaths(arcs, scale)),
                      para.dPrecision + 0.0001 * scale);
        }
    }
}

// A point off the circle and the sag of its move, each within the precision,
// add up to twice it: every arc written along the outline of two letters,
// flattened to the precision, stays within the precision of the straight
// moves it replaces.
TEST(GraveMachineFile, ArcsStayWithinThePrecisionOfTheMovesTheyReplace)
{
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    tagGRAVEKNIFESTYLE outline = gravepathlists::OutlineStyle();
    CGraveManager manager;
    glyphtext::ZenHeiDC font;
    ASSERT_TRUE(font.IsOpen());
    CRingArray text;
    // 阿埃
    ASSERT_TRUE(font.AddText(text, "\xB0\xA2\xB0\xA3", 0, 0, 50));
    ASSERT_EQ(manager.PrepareGraveData(nullptr, text, 1, outline, tool, tool, 0, 0.0, 1), 1);
    tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(GRAVEFILE_GCODE);
    para.rcArea = CDRect(0, 0, 100, 50);
    para.nDecimals = 4;
    para.bUseArc = 0;
    const gcodereader::Program lines = gcodereader::Read(gravemachinefiletest::WriteElements(manager, para, {1}));
    para.bUseArc = 1;
    const gcodereader::Program arcs = gcodereader::Read(gravemachinefiletest::WriteElements(manager, para, {1}));
    ASSERT_EQ(lines.error, "");
    ASSERT_EQ(arcs.error, "");
    EXPECT_GT(gravemachinefiletest::CountMoves(arcs, 2) + gravemachinefiletest::CountMoves(arcs, 3), 20);
    // The arcs' own points (those of the straight moves lie on the path as written).
    const auto straight = gcodereader::FeedPaths(lines, 1.0);
    double worst = 0.0;
    for (const std::vector<C3DDPoint>& path : gcodereader::FeedPaths(arcs, 1.0)) {
        for (const C3DDPoint& p : path)
            worst = std::max(worst, gravemachinefiletest::DistToPaths(p, straight));
    }
    EXPECT_LT(worst, para.dPrecision + 0.0001);
}

// Each format a new installation comes with, written with z running upward and downward
// and read back: the machine goes the same way both times, cutting into the work as deep as
// the job asks, and outside cutting the tool stays at the lift distance or above, before the
// first cut and after the last too (where heads and tails move). HPGL has no z at all.
TEST(GraveMachineFile, ShippedFormatsKeepTheToolAboveTheWorkOutsideCuttingWhicheverWayZRuns)
{
    using namespace gravemachinefiletest;
    tagTWOKINDJOB job;
    const std::vector<tagGRAVEFILEPARA> formats = ShippedFormats();
    ASSERT_FALSE(formats.empty());
    for (tagGRAVEFILEPARA para : formats) {
        SCOPED_TRACE(para.szName);
        std::string text[2];
        for (int bZPositive : {0, 1}) {
            para.bZPositive = bZPositive;
            text[bZPositive] = job.Write(para);
        }
        if (para.nFileKind == GRAVEFILE_HPGL) {
            EXPECT_EQ(text[1], text[0]);
            EXPECT_NE(text[0].find("PD"), std::string::npos);
            continue;
        }
        if (para.nFileKind == GRAVEFILE_DXF) {
            para.bZPositive = 0;
            const auto up = DxfPolylines(text[0], para);
            para.bZPositive = 1;
            const auto down = DxfPolylines(text[1], para);
            EXPECT_GT(up.size(), 2u);
            ASSERT_EQ(down.size(), up.size());
            for (size_t i = 0; i < up.size(); ++i) {
                ASSERT_EQ(down[i].size(), up[i].size());
                for (size_t k = 0; k < up[i].size(); ++k)
                    EXPECT_TRUE(down[i][k] == up[i][k]) << "polyline " << i << " vertex " << k;
            }
            continue;
        }
        ASSERT_TRUE(para.nFileKind == GRAVEFILE_GCODE || para.nFileKind == GRAVEFILE_GCODE_NUMBERED);
        para.bZPositive = 0;
        const auto up = GCodeMoves(text[0], para);
        para.bZPositive = 1;
        const auto down = GCodeMoves(text[1], para);
        ASSERT_EQ(down.size(), up.size());
        for (size_t i = 0; i < up.size(); ++i) {
            EXPECT_EQ(down[i].first, up[i].first) << "move " << i;
            EXPECT_TRUE(down[i].second == up[i].second) << "move " << i;
        }
        EXPECT_LT(Deepest(up), -1.0);
        EXPECT_NEAR(Deepest(down), Deepest(up), 1e-9);
    }
}

// Every job kind, written as G-code and as 3D HPGL with z running upward and downward and read
// back from a tool standing on the work's top away from the first cut: the tool lifts straight
// up before it goes anywhere, travels only above the work and goes into it only cutting,
// straight down, to the depth the job asks, exact to the file's unit (1/40 mm in HPGL).
TEST(GraveMachineFile, EveryJobKindGoesIntoTheWorkOnlyStraightDownWhicheverWayZRuns)
{
    using namespace gravemachinefiletest;
    tagJOBKINDS jobs;
    const struct {
        int nEleID;
        const char* pszName;
        double dDeepest;
    } kinds[] = {{tagJOBKINDS::VCARVE, "V-carve", 2.0},
                 {tagJOBKINDS::OUTLINE_PASSES, "outline passes", 1.0},
                 {tagJOBKINDS::RING_CLEARING, "ring clearing", 1.5},
                 {tagJOBKINDS::FLAT_BOTTOM, "flat bottom", 1.0},
                 {tagJOBKINDS::SINGLE_LINE, "single line", 1.2},
                 {tagJOBKINDS::DRILLING, "drilling", 2.0},
                 {tagJOBKINDS::RELIEF, "relief", 2.0}};
    for (const auto& job : kinds) {
        for (int nKind : {GRAVEFILE_GCODE_NUMBERED, GRAVEFILE_GCODE, GRAVEFILE_HPGL_3D, GRAVEFILE_HPGL_3D_ABSOLUTE}) {
            for (int bZPositive : {0, 1}) {
                SCOPED_TRACE(testing::Message() << job.pszName << ", kind " << nKind << ", z down " << bZPositive);
                tagGRAVEFILEPARA para = FilePara(nKind);
                para.bZPositive = bZPositive;
                double deepest = 0.0;
                EXPECT_EQ(FirstWrongMove(ToolMoves(jobs.Write(job.nEleID, para), para), para, deepest), "");
                EXPECT_NEAR(deepest, -job.dDeepest, 1e-9);
            }
        }
    }
}

// Each G-code format a new installation comes with, whichever way z runs, read from a tool
// resting on the work's top: the units and absolute moves are set and the spindle still stands
// while the first move lifts the tool straight up; it turns, at a speed, for every cutting move
// and stands again at the end.
TEST(GraveMachineFile, ShippedGCodeFormatsStartTheSpindleOnlyOnceTheToolIsUp)
{
    using namespace gravemachinefiletest;
    tagTWOKINDJOB job;
    int nFormats = 0;
    for (tagGRAVEFILEPARA para : ShippedFormats()) {
        if (para.nFileKind != GRAVEFILE_GCODE && para.nFileKind != GRAVEFILE_GCODE_NUMBERED)
            continue;
        ++nFormats;
        for (int bZPositive : {0, 1}) {
            SCOPED_TRACE(testing::Message() << para.szName << ", z down " << bZPositive);
            para.bZPositive = bZPositive;
            const std::string text = job.Write(para);
            double deepest = 0.0;
            EXPECT_EQ(FirstWrongMove(ToolMoves(text, para), para, deepest), "");
            const gcodereader::Program program = ReadGCode(text, para);
            ASSERT_FALSE(program.moves.empty());
            const gcodereader::Modes& lift = program.moves[0].modes;
            EXPECT_EQ(lift.nUnits, para.nUnit == 1 ? 20 : 21);
            EXPECT_EQ(lift.nDistance, 90);
            EXPECT_EQ(lift.nSpindle, 5) << "the spindle turns while the tool lifts off the work";
            for (const gcodereader::Move& m : program.moves) {
                if (m.nMotion == 0)
                    continue;
                ASSERT_EQ(m.modes.nSpindle, 3);
                ASSERT_GT(m.modes.dSpeed, 0.0);
            }
            EXPECT_EQ(program.atEnd.nSpindle, 5);
        }
    }
    EXPECT_EQ(nFormats, 2);
}

// A head of the user's is written as typed; the spindle is started after the first lift only
// for a head that sets a speed and does not start the spindle itself.
TEST(GraveMachineFile, AHeadThatSetsASpeedHasTheSpindleStartedOnceTheToolIsUp)
{
    const struct {
        const char* head;
        bool bStarted;
    } cases[] = {{"G21 G90\r\nS12000\r\n", true},
                 {"G21 G90 s12000 M5\r\n", true},
                 {"G21 G90 S12000 M3\r\n", false},
                 {"G21 G90 S12000 m04\r\n", false},
                 {"G21 G90 (S12000)\r\n", false},
                 {"G21 G90 ; S12000\r\n", false},
                 {"G21 G90 S0\r\n", false},
                 {"G21 G90\r\n", false}};
    gravemachinefiletest::tagSQUAREJOB job;
    for (int nKind : {GRAVEFILE_GCODE_NUMBERED, GRAVEFILE_GCODE}) {
        tagGRAVEFILEPARA para = gravemachinefiletest::FilePara(nKind);
        para.bUserHead = 1;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ": " << c.head);
            strcpy(para.szHead, c.head);
            const std::string text = gravemachinefiletest::WriteText(job, para);
            const std::string lift = nKind == GRAVEFILE_GCODE ? "G0 Z5.000 \r\n" : "N0 G0 Z5.000 \r\n";
            const std::string start = nKind == GRAVEFILE_GCODE ? "M3\r\n" : "N1 M3\r\n";
            EXPECT_EQ(text.substr(0, strlen(c.head) + lift.size()), c.head + lift);
            EXPECT_EQ(text.compare(strlen(c.head) + lift.size(), start.size(), start) == 0, c.bStarted);
        }
    }
}
