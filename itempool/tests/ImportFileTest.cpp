#include "ImportReads.h"

#include <itempool/GraveRecords.h>
#include <itempool/ImportFiles.h>

#include <geomath/Matric.h>
#include <geomstore/FigureMeasure.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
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

Lines Sorted(Lines lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(EpsImport, OperatorsOfThePageDescription)
{
    struct Case {
        const char* what;
        const char* text;
        Lines rings;
    } cases[] = {
        {"no set-up end: nothing is read", "100 200 moveto 172 200 lineto stroke\n", {}},
        {"points to millimetres", "%%EndSetup\n100 200 moveto 172 200 lineto stroke\n", {"35.28,70.56 1:60.68,70.56"}},
        {"two moves leave no empty ring", "%%EndPageSetup\n0 0 m\n72 0 m 144 0 l S\n", {"25.40,0.00 1:50.80,0.00"}},
        {"closing adds the closing side",
         "%%EndSetup\n0 0 moveto 72 0 lineto 72 72 lineto closepath stroke\n",
         {"0.00,0.00 1:25.40,0.00 1:25.40,25.40 1:0.00,0.00"}},
        {"several operators a line, h closes",
         "%%EndSetup\n0 0 m 72 0 l 0 72 l h S\n",
         {"0.00,0.00 1:25.40,0.00 1:0.00,25.40 1:0.00,0.00"}},
        {"cm lines are no curves, and scale the page",
         "%%EndPageSetup\nq 0.1 0 0 0.1 0 0 cm\n720 0 m 1440 0 l S\nQ\n",
         {"25.40,0.00 1:50.80,0.00"}},
        {"comments and strings are passed over",
         "%%EndSetup\n% 5 5 lineto\n(10 10 lineto) pop 0 0 moveto 72 0 lineto stroke\n",
         {"0.00,0.00 1:25.40,0.00"}},
        {"relative operators",
         "%%EndSetup\n72 72 moveto 72 0 rlineto 0 72 72 72 72 0 rcurveto stroke\n",
         {"25.40,25.40 1:50.80,25.40 13:76.20,25.40"}},
        {"a rectangle operator", "%%EndSetup\n0 0 72 36 re f\n",
         {"0.00,0.00 1:25.40,0.00 1:25.40,12.70 1:0.00,12.70 1:0.00,0.00"}},
        {"a path never painted is no ring", "%%EndSetup\n0 0 moveto 72 0 lineto\n", {}},
        {"a clipping path is no ring", "%%EndSetup\nq 0 0 200 200 re W n 0 0 m 72 0 l S Q\n",
         {"0.00,0.00 1:25.40,0.00"}},
        {"newpath drops the path", "%%EndSetup\n0 0 m 72 0 l newpath 0 0 m 0 72 l stroke\n",
         {"0.00,0.00 1:0.00,25.40"}},
        {"filling closes every subpath", "%%EndSetup\n0 0 m 72 0 l 0 72 l 144 0 m 216 0 l 144 72 l fill\n",
         {"0.00,0.00 1:25.40,0.00 1:0.00,25.40 1:0.00,0.00", "50.80,0.00 1:76.20,0.00 1:50.80,25.40 1:50.80,0.00"}},
        {"the system's own EPS keeps open rings open",
         "%%EndSetup\r\ns\r\nu\r\n0.00000 0.00000 moveto\r\n72.00000 0.00000 lineto\r\ns\r\ns\r\n",
         {"0.00,0.00 1:25.40,0.00"}},
        {"translate and scale", "%%EndSetup\n72 72 translate 2 2 scale 0 0 moveto 36 0 lineto stroke\n",
         {"25.40,25.40 1:50.80,25.40"}},
        {"rotate, undone by grestore",
         "%%EndSetup\ngsave 90 rotate 0 0 m 72 0 l S grestore 72 72 m 144 72 l S\n",
         {"0.00,0.00 1:0.00,25.40", "25.40,25.40 1:50.80,25.40"}},
        {"an arc without a current point starts the path; a whole turn in quarters",
         "%%EndSetup\n72 72 72 0 360 arc S\n",
         {"50.80,25.40 13:25.40,50.80 13:0.00,25.40 13:25.40,0.00 13:50.80,25.40"}},
        {"arcn turns clockwise, after a line from the current point",
         "%%EndSetup\n0 0 m 72 72 72 90 0 arcn S\n", {"0.00,0.00 1:25.40,50.80 13:50.80,25.40"}},
        {"arct: a line to the tangent point, then the arc",
         "%%EndSetup\n0 0 m 72 0 72 72 36 arct S\n", {"0.00,0.00 1:12.70,0.00 13:25.40,12.70"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadEpsText(c.text), c.rings) << c.what;
}

// A number token is a PostScript number; what is not ("nan", "inf", "0x10",
// "1.0d3") is a name that takes no operands. A value beyond the doubles
// drops its path, never giving a coordinate that is no number.
// Operators that paint without a path the reader takes: rectangles painted on their own, text
// and pictures are counted by name; the paths around them come in as ever.
TEST(EpsImport, PaintingOperatorsPassedOverAreCounted)
{
    const std::string text = "%%EndSetup\n10 10 72 36 rectstroke 0 0 72 72 rectfill\n"
                             "/Helvetica findfont 12 scalefont setfont 0 0 moveto (AB) show 0 20 moveto (C) show\n"
                             "0 0 moveto 72 0 lineto stroke\n";
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    tagIMPORTSKIPPED skipped;
    ASSERT_EQ(GetEps(rings, const_cast<char*>(file.Path().c_str()), skipped), 1);
    EXPECT_EQ(Outline(rings), Lines{"0.00,0.00 1:25.40,0.00"});
    EXPECT_EQ(importreads::LeftOut(skipped), (std::vector<std::string>{"rectfill 1", "rectstroke 1", "show 2"}));
}

TEST(EpsImport, NumberTokens)
{
    struct Case {
        const char* text;
        Lines rings;
    } cases[] = {
        {"0 0 m nan 0 l 72 0 l S", {"0.00,0.00 1:25.40,0.00"}},
        {"0 0 m inf infinity l -inf 5 l 72 0 l S", {"0.00,0.00 1:25.40,0.00"}},
        {"0 0 m 0x48 0 l 1.0d3 0 l 0 72 l S", {"0.00,0.00 1:0.00,25.40"}},
        {"1e999 0 m 72 0 l S 0 0 m 0 72 l S", {"0.00,0.00 1:0.00,25.40"}},
        {"0 0 m 72 0 l 1e308 1e308 scale 10 10 l S", {}},
        {"16#48 0 m 8#220 +.0 l 2#1001000 1E1 l S", {"25.40,0.00 1:50.80,0.00 1:25.40,3.53"}},
        {"0 0 m 72. +0 l 1e 0 l 1e+ 5 l S", {"0.00,0.00 1:25.40,0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadEpsText(std::string("%%EndSetup\n") + c.text + "\n"), c.rings) << c.text;
}

// Ghostscript's EPS writer draws in tenths of a point under a scaling cm
// and writes rectangles with re; a filled lobe is closed by its filling.
TEST(EpsImport, GhostscriptOutput)
{
    CRingArray rings;
    std::string path = DataFile("ghostscript-square-lobe.eps");
    ASSERT_EQ(GetEps(rings, &path[0]), 1);
    EXPECT_EQ(Outline(rings), (Lines{"35.28,35.28 1:60.68,35.28 1:60.68,60.68 1:35.28,60.68 1:35.28,35.28",
                                     "105.83,105.83 13:141.11,105.83 1:105.83,105.83"}));
}

// A page drawn under translate, scale and rotate with arc, arcn and arct,
// clipped twice and with a path filled and stroked through gsave; and the
// same page as Ghostscript's EPS writer puts it, the clips as "re W n" and
// the fill and the stroke as two paths. The rings are the painted paths that
// Ghostscript itself reads from the first file (pathforall in default user
// space at each fill and stroke).
TEST(EpsImport, TransformsArcsAndClipsAsGhostscriptReadsThem)
{
    const Lines painted = {"25.40,25.40 1:50.80,25.40",
                           "21.87,31.51 1:43.87,44.21",
                           "74.79,60.68 13:60.68,74.79",
                           "95.96,74.79 13:110.07,60.68 1:95.96,74.79",
                           "25.40,95.96 1:46.57,95.96 13:53.62,103.01 1:53.62,124.18",
                           "32.46,67.73 1:46.57,67.73 1:46.57,81.84 1:32.46,67.73",
                           "28.93,28.93 1:39.51,28.93"};
    Lines rewritten = painted;
    rewritten.push_back(painted[5]);
    struct Case {
        const char* file;
        Lines rings;
    } cases[] = {{"program-transforms-arcs.eps", painted}, {"ghostscript-clipped-page.eps", rewritten}};
    for (const Case& c : cases) {
        CRingArray rings;
        std::string path = DataFile(c.file);
        ASSERT_EQ(GetEps(rings, &path[0]), 1);
        EXPECT_EQ(Sorted(Outline(rings)), Sorted(c.rings)) << c.file;
    }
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
        {"label text is no command", "PU0,0;PD;LBPD2032,0\x03PU1016,0;PD1016,1016;PU;", {"25.40,0.00 1:25.40,25.40"}},
        {"encoded polyline data is no command", "IN;SP1;PA;PU0,0;PE7<=O]`O]`G~_<PD`_;PA3000,1000;PD3000,2000;PU;",
         {"75.00,25.00 1:75.00,50.00"}},
        {"a circle about the pen in chords of its chord angle, from 0 degrees counter-clockwise",
         "PU1016,1016;CI1016,90;", {"50.80,25.40 1:25.40,50.80 1:0.00,25.40 1:25.40,0.00 1:50.80,25.40"}},
        {"a negative radius starts the circle half a turn round", "PU1016,1016;CI-1016,90;",
         {"0.00,25.40 1:25.40,0.00 1:50.80,25.40 1:25.40,50.80 1:0.00,25.40"}},
        {"a circle drawn with the pen down is a path of its own; the pen goes on from the centre",
         "PU0,0;PD1016,0;CI1016,120;PD1016,1016;PU;",
         {"50.80,0.00 1:12.70,22.00 1:12.70,-22.00 1:50.80,0.00", "0.00,0.00 1:25.40,0.00 1:25.40,25.40"}},
        {"a positive sweep turns counter-clockwise, the last chord shorter", "PU0,0;PD;AA1016,0,100,45;PU;",
         {"0.00,0.00 1:7.44,-17.96 1:25.40,-25.40 1:29.81,-25.01"}},
        {"a negative sweep turns clockwise; AR's centre is relative in either mode, the pen ends at the arc's end",
         "PU1016,1016;PA;PD;AR1016,0,-90,45;PR;PD0,1016;PU;",
         {"25.40,25.40 1:32.84,43.36 1:50.80,50.80 1:50.80,76.20"}},
        {"AA's centre is absolute in relative mode", "PU1016,1016;PR;PD;AA1016,0,-90,90;PU;",
         {"25.40,25.40 1:50.80,0.00"}},
        {"with the pen up an arc only moves the pen", "PU0,0;AA1016,0,90;PD0,1016;PU;", {"25.40,-25.40 1:0.00,25.40"}},
        {"after a bare lift an arc draws from the pen, and the next pair on from its end", "PU;PD;AA1016,0,90,90;PD0,0;",
         {"0.00,0.00 1:25.40,-25.40 1:0.00,0.00"}},
        {"chord angles below half a degree are half a degree", "PU1016,0;PD;AA0,0,1,0.1;PU;PU0,1016;PD;AA0,0,-1,-3;",
         {"25.40,0.00 1:25.40,0.22 1:25.40,0.44", "0.00,25.40 1:0.22,25.40 1:0.44,25.40"}},
        {"chord angles beyond half a turn are half a turn", "PU0,0;CI1016,400;",
         {"25.40,0.00 1:-25.40,0.00 1:25.40,0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPltText(c.text), c.rings) << c.what;
}

// The points of an HPGL file that hp2xx 3.4.4 wrote of the plotter's lines ("-m hpgl -t", its
// coordinates kept), as the lines between them in plotter units. Its dots, the pen lowered
// without a move, are no lines.
std::vector<std::pair<CDPoint, CDPoint>> Hp2xxLinesOf(const std::string& text)
{
    std::vector<std::pair<CDPoint, CDPoint>> lines;
    CDPoint pen;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(';', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string command = text.substr(at, end - at);
        at = end + 1;
        if (command.size() < 3 || (command.compare(0, 2, "PU") != 0 && command.compare(0, 2, "PD") != 0))
            continue;
        char* comma = nullptr;
        const double x = std::strtod(command.c_str() + 2, &comma);
        const CDPoint to(x, std::strtod(comma + 1, nullptr));
        if (command[1] == 'D' && std::hypot(to.x - pen.x, to.y - pen.y) > 0.1)
            lines.push_back({pen, to});
        pen = to;
    }
    return lines;
}

std::vector<std::pair<CDPoint, CDPoint>> Hp2xxLines(const std::string& file)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(file);
    return Hp2xxLinesOf(std::string(bytes.begin(), bytes.end()));
}

// Whether one of the lines runs between the two points, either way, within 0.02 plotter units.
bool HasLine(const std::vector<std::pair<CDPoint, CDPoint>>& lines, const CDPoint& a, const CDPoint& b)
{
    auto within = [](const CDPoint& p, const CDPoint& q) { return std::hypot(p.x - q.x, p.y - q.y) < 0.02; };
    for (const auto& line : lines) {
        if ((within(line.first, a) && within(line.second, b)) || (within(line.first, b) && within(line.second, a)))
            return true;
    }
    return false;
}

// The lines of the rings in plotter units.
std::vector<std::pair<CDPoint, CDPoint>> DrawnLines(CRingArray& rings)
{
    std::vector<std::pair<CDPoint, CDPoint>> drawn;
    const double unit = 1016.0 / 25.4;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE figure = rings.GetFigure(r, f);
            drawn.push_back({figure.p0 * unit, figure.p3 * unit});
        }
    }
    return drawn;
}

// Circles and arcs as hp2xx draws them: circles of the default chord angle and of a negative
// radius with the pen down before and after them, arcs whose sweep is no whole number of chords,
// clockwise, of more than a turn, relative, with the pen up, and with chord angles below the
// least. Every line the reader draws is one of hp2xx's and every one of hp2xx's is drawn; hp2xx
// goes over a circle's first chord again at its end, which draws no new line.
TEST(PltImport, CirclesAndArcsAsHp2xxDrawsThem)
{
    CRingArray rings;
    CString path(DataFile("plotter-arcs.plt").c_str());
    ASSERT_EQ(GetPlt(rings, path), 1);
    const std::vector<std::pair<CDPoint, CDPoint>> drawn = DrawnLines(rings);
    const std::vector<std::pair<CDPoint, CDPoint>> hp2xx = Hp2xxLines(DataFile("hp2xx-plotter-arcs.hpgl"));
    ASSERT_GT(hp2xx.size(), 150u);
    for (const auto& line : drawn) {
        EXPECT_TRUE(HasLine(hp2xx, line.first, line.second))
            << "drawn from " << line.first.x << "," << line.first.y << " to " << line.second.x << "," << line.second.y;
    }
    for (const auto& line : hp2xx) {
        EXPECT_TRUE(HasLine(drawn, line.first, line.second))
            << "hp2xx from " << line.first.x << "," << line.first.y << " to " << line.second.x << "," << line.second.y;
    }
}

// A plotter file as the fixture of hp2xx's drawings writes it: bytes below 32 as \ooo.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Hp2xxDrawing {
    std::string plot;
    std::string drawn;
};

// The plotter files of the fixture, by name, with what hp2xx drew of each.
std::map<std::string, Hp2xxDrawing> Hp2xxDrawings(const std::string& file)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    std::map<std::string, Hp2xxDrawing> drawings;
    std::string name;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 6, "name: ") == 0)
            name = line.substr(6);
        else if (line.compare(0, 6, "plot: ") == 0)
            drawings[name].plot = Unescaped(line.substr(6));
        else if (line.compare(0, 7, "hp2xx: ") == 0)
            drawings[name].drawn = line.substr(7);
    }
    return drawings;
}

struct PltRead {
    Lines rings;
    std::vector<std::string> skipped;
    std::string readsOnly;
    std::vector<std::pair<CDPoint, CDPoint>> drawn;
};

PltRead ReadPltTextTelling(const std::string& text)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    CString path(file.Path().c_str());
    tagIMPORTSKIPPED skipped;
    PltRead read;
    EXPECT_EQ(GetPlt(rings, path, skipped), 1);
    read.rings = Outline(rings);
    read.skipped = importreads::LeftOut(skipped);
    read.readsOnly = std::string(skipped.readsOnly);
    read.drawn = DrawnLines(rings);
    return read;
}

// Plotter files of commands that draw which the reader passes over, alone and before lines it
// reads, and of labels ended where DT says, beside what hp2xx 3.4.4 drew of each (it moves a
// drawing to start at the origin, and after ER draws on relative: each file starts there and
// sets PA after ER). Each command
// passed over is counted by its name, and the reader then names the commands it takes; every
// line the reader draws is one of hp2xx's, and hp2xx draws more only where something was
// counted. The pen goes on from where a curve passed over ends; after a label, whose letters
// move it on, the next point only places it. A label ends at the terminator DT sets, or at
// ETX from the start and after a bare DT, never at the file's end unless it has none.
TEST(PltImport, CommandsPassedOverAreCountedAndLabelsEndWhereDtSays)
{
    const std::map<std::string, Hp2xxDrawing> hp2xx = Hp2xxDrawings(DataFile("hp2xx-passed-over.txt"));
    const Lines line100 = {"0.00,100.00 1:100.00,100.00"};
    struct Case {
        const char* name;
        std::string plot;
        Lines rings;
        std::vector<std::string> skipped;
    } cases[] = {
        {"edged-rectangle", "IN;SP1;PU0,0;EA1000,1000;PU0,0;", {}, {"EA 1"}},
        {"encoded-polylines", "IN;SP1;PE7<=__O]`__O]`P]`_;PE7<=?\\b_O]`O]`;PU;", {}, {"PE 2"}},
        {"bezier-curves", "IN;SP1;PU0,0;BZ0,1000,1000,1000,1000,0;PU2000,0;PD;BZ2000,1000,3000,1000,3000,0;PU;", {},
         {"BZ 2"}},
        {"labels", "IN;SP1;PU0,0;LBSIGN\x03PU0,1000;LBTWO\x03", {}, {"LB 2"}},
        {"shapes-before-a-line",
         "IN;SP1;PU0,0;EA500,500;ER500,500;RA20,20;RR20,20;WG10,0,90;EW300,0,90;PA;PU0,4000;PD4000,4000;PU;", line100,
         {"EA 1", "ER 1", "EW 1", "RA 1", "RR 1", "WG 1"}},
        {"line-on-from-a-bezier", "IN;SP1;PU0,0;PD;BZ0,1000,1000,1000,1000,0;PD2000,0;PU;", {"25.00,0.00 1:50.00,0.00"},
         {"BZ 1"}},
        {"line-on-from-a-relative-bezier", "IN;SP1;PU0,0;PD0,500;PU1000,0;PD;BR0,1000,1000,1000,1000,0;PD3000,0;PU;",
         {"0.00,0.00 1:0.00,12.50", "50.00,0.00 1:75.00,0.00"}, {"BR 1"}},
        {"label-ended-by-etx", "IN;SP1;PU0,0;LBAB\x03PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"label-ended-by-dt", "IN;SP1;DT$;PU0,0;LBAB$;PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"label-ended-by-dt-with-mode", "IN;SP1;DT$,1;PU0,0;LBAB$PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"dt-reset", "IN;SP1;DT$;DT;PU0,0;LBA$B\x03PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"dt-reset-with-mode", "IN;SP1;DT$;DT;,1;PU0,0;LBA$B\x03PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"dt-letter", "IN;SP1;DTX;PU0,0;PD;LBPD0 4000X;PU0,4000;PD4000,4000;PU;", line100, {"LB 1"}},
        {"label-at-the-end", "IN;SP1;PU0,4000;PD4000,4000;PU0,0;LBAB", line100, {"LB 1"}},
    };
    for (const Case& c : cases) {
        const auto drawing = hp2xx.find(c.name);
        ASSERT_NE(drawing, hp2xx.end()) << c.name;
        ASSERT_EQ(drawing->second.plot, c.plot) << c.name << ": hp2xx drew another file";
        const PltRead read = ReadPltTextTelling(c.plot);
        EXPECT_EQ(read.rings, c.rings) << c.name;
        EXPECT_EQ(read.skipped, c.skipped) << c.name;
        EXPECT_EQ(read.readsOnly, "PU, PD, PA, PR, CI, AA, AR") << c.name;
        const std::vector<std::pair<CDPoint, CDPoint>> drawn = Hp2xxLinesOf(drawing->second.drawn);
        for (const auto& line : read.drawn) {
            EXPECT_TRUE(HasLine(drawn, line.first, line.second))
                << c.name << ": drawn from " << line.first.x << "," << line.first.y << " to " << line.second.x << ","
                << line.second.y;
        }
        EXPECT_GT(drawn.size(), read.drawn.size()) << c.name << ": hp2xx draws what was counted";
    }
    // hp2xx 3.4.4 misplaces three-point arcs: these stand by hand. The pen goes on from the arc's
    // end, given absolute by AT and from the pen by RT.
    EXPECT_EQ(ReadPltTextTelling("IN;SP1;PU0,0;PD;AT1000,1000,2000,0;PD3000,0;PU;").rings,
              Lines{"50.00,0.00 1:75.00,0.00"});
    EXPECT_EQ(ReadPltTextTelling("IN;SP1;PU1000,0;PD;RT1000,1000,2000,0;PD4000,0;PU;").rings,
              Lines{"75.00,0.00 1:100.00,0.00"});
    const PltRead whole = ReadPltTextTelling("IN;SP1;PU0,0;PD1016,0;PU;");
    EXPECT_TRUE(whole.skipped.empty());
    EXPECT_EQ(whole.readsOnly, "") << "a file read whole names nothing";
}

TEST(PltImport, HandWrittenFile)
{
    CRingArray rings;
    CString path(DataFile("hand-pen-paths.plt").c_str());
    ASSERT_EQ(GetPlt(rings, path), 1);
    // The label moves the pen on by its letters, which the reader does not draw: the square's
    // first side, from where the label ends, is not read.
    EXPECT_EQ(Outline(rings), (Lines{"0.00,0.00 1:25.40,0.00 1:25.40,25.40", "76.20,0.00 1:76.20,25.40 1:50.80,25.40"}));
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

// The joining step as its rule reads, ring by ring: a chain looks at the later rings in
// order, puts out a closed one at once, takes the first that goes on from its end (reversed
// when it ends there) and looks again from the start; a closed chain ends.
void JoinByTheRule(CRingArray& out, CRingArray& in)
{
    const int n = in.GetRingNumbers();
    std::vector<char> taken(static_cast<size_t>(n), 0);
    CFigureArray chain, ring;
    for (int i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        taken[i] = 1;
        in.GetRing(chain, i);
        const CDPoint S = chain.GetAt(0).p0;
        bool bEnded = false;
        for (int j = i + 1; j < n && !bEnded; ++j) {
            const CDPoint E = chain.GetAt(chain.GetSizes() - 1).p3;
            if (S == E) {
                out.AddNewRing(chain);
                bEnded = true;
                break;
            }
            if (taken[j])
                continue;
            in.GetRing(ring, j);
            const CDPoint first = ring.GetAt(0).p0, last = ring.GetAt(ring.GetSizes() - 1).p3;
            if (first == last) {
                out.AddNewRing(ring);
                taken[j] = 1;
            } else if (first == E || last == E) {
                if (!(first == E))
                    ReverseFigureArray(ring);
                for (int k = 0; k < ring.GetSizes(); ++k)
                    chain.Add(ring.GetAt(k));
                taken[j] = 1;
                j = i;
            }
        }
        if (!bEnded)
            out.AddNewRing(chain);
    }
}

// Ends crowded on a grid of 0.001 mm, moved by less than the 0.00001 mm that makes points
// equal so that equal ends lie on both sides of the lines the finding of ends files them by,
// with closed rings, -0 and points far out among them: the joining gives what the rule gives,
// figure for figure.
TEST(ImportedPaths, JoiningFollowsTheRuleWhereEndsCrowd)
{
    std::srand(68);
    auto coordinate = [](int k) { return (k % 4) * 0.001 + ((std::rand() % 9) - 4) * 0.000002; };
    auto point = [&]() {
        const int pick = std::rand() % 40;
        if (pick == 0)
            return CDPoint(-0.0, -0.0);
        if (pick == 1)
            return CDPoint(1e300, -1e300);
        return CDPoint(coordinate(std::rand()), coordinate(std::rand()));
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        CRingArray in;
        for (int r = 0; r < 150; ++r) {
            const CDPoint a = point(), b = point();
            if (std::rand() % 10 == 0)
                AddPath(in, {a, b, point(), a});
            else if (std::rand() % 3 == 0)
                AddPath(in, {a, point(), b});
            else
                AddPath(in, {a, b});
        }
        CRingArray joined, expected;
        JoinImportedPaths(joined, in);
        JoinByTheRule(expected, in);
        ASSERT_EQ(joined.GetRingNumbers(), expected.GetRingNumbers());
        for (int r = 0; r < expected.GetRingNumbers(); ++r) {
            ASSERT_EQ(joined.GetRingFigureNumber(r), expected.GetRingFigureNumber(r)) << "ring " << r;
            for (int f = 0; f < expected.GetRingFigureNumber(r); ++f) {
                const tagFIGURE a = joined.GetFigure(r, f), b = expected.GetFigure(r, f);
                EXPECT_TRUE(a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p3.x == b.p3.x && a.p3.y == b.p3.y)
                    << "ring " << r << " figure " << f;
            }
        }
    }
}

// Paths written as plotter commands, each a lift to its first point and a
// pen-down command through the others, with the rings the reader draws of
// them: a line to a point equal to the pen's leaves none. Coordinates are
// ten-thousandths of a plotter unit.
struct PlotPaths {
    std::string text = "IN;SP1;";
    CRingArray rings;

    void Add(const std::vector<std::pair<long, long>>& points)
    {
        CFigureArray path;
        text += "PU" + Pair(points[0]) + ";PD";
        CDPoint pen = Millimetres(points[0]);
        for (size_t i = 1; i < points.size(); ++i) {
            text += (i > 1 ? "," : "") + Pair(points[i]);
            const CDPoint to = Millimetres(points[i]);
            if (!(to == pen))
                path.Add(MakeLineFigure(pen, to));
            pen = to;
        }
        text += ";";
        if (path.GetSizes() > 0)
            rings.AddNewRing(path);
    }

    static std::string Number(long n)
    {
        char digits[32];
        snprintf(digits, sizeof(digits), "%s%ld.%04ld", n < 0 ? "-" : "", std::labs(n) / 10000, std::labs(n) % 10000);
        return digits;
    }
    static std::string Pair(const std::pair<long, long>& p) { return Number(p.first) + "," + Number(p.second); }
    static CDPoint Millimetres(const std::pair<long, long>& p)
    {
        return CDPoint(p.first / 10000.0 * (25.4 / 1016.0), p.second / 10000.0 * (25.4 / 1016.0));
    }
};

// Plotter paths whose ends crowd on and about the edges of the 0.001 mm
// cells the joining files ends by (0.04 plotter units, centred on their
// multiples), and in their middles, moved by less than the 0.00001 mm that
// makes points equal: the paths of the file chain as the rule chains them,
// figure for figure.
TEST(PltImport, PathsJoinAsTheRuleJoinsThem)
{
    std::srand(6123);
    auto coordinate = [] { return (std::rand() % 5 - 2) * 400L + (std::rand() % 2) * 200L + (std::rand() % 7 - 3); };
    auto point = [&] { return std::make_pair(coordinate(), coordinate()); };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        PlotPaths paths;
        for (int r = 0; r < 150; ++r) {
            const auto a = point(), b = point();
            if (std::rand() % 10 == 0)
                paths.Add({a, b, point(), a});
            else if (std::rand() % 3 == 0)
                paths.Add({a, point(), b});
            else
                paths.Add({a, b});
        }
        testkit::TempFile file;
        testkit::WriteFileBytes(file.Path(), testkit::Bytes(paths.text.begin(), paths.text.end()));
        CRingArray joined, expected;
        CString path(file.Path().c_str());
        ASSERT_EQ(GetPlt(joined, path), 1);
        JoinByTheRule(expected, paths.rings);
        ASSERT_EQ(joined.GetRingNumbers(), expected.GetRingNumbers());
        for (int r = 0; r < expected.GetRingNumbers(); ++r) {
            ASSERT_EQ(joined.GetRingFigureNumber(r), expected.GetRingFigureNumber(r)) << "ring " << r;
            for (int f = 0; f < expected.GetRingFigureNumber(r); ++f) {
                const tagFIGURE a = joined.GetFigure(r, f), b = expected.GetFigure(r, f);
                EXPECT_TRUE(a.nType == b.nType && a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p3.x == b.p3.x &&
                            a.p3.y == b.p3.y)
                    << "ring " << r << " figure " << f;
            }
        }
    }
}

// The reader takes a file 64 KB at a time: a command that the end of a
// block cuts reads as a whole wherever the cut falls, a label's text too,
// and so does a command longer than a block.
TEST(PltImport, CommandsAcrossReadBlocks)
{
    const std::string commands = "PU0,0;PD1016,0,1016,1016;LBPU PD\x03;PU2032,0;PD3048,0;PU;";
    const Lines expected = {"0.00,0.00 1:25.40,0.00 1:25.40,25.40", "50.80,0.00 1:76.20,0.00"};
    const size_t kBlock = 65536;
    for (size_t cut = 1; cut < commands.size(); ++cut)
        EXPECT_EQ(ReadPltText(std::string(kBlock - cut, ' ') + commands), expected) << "cut after " << cut << " bytes";
    const int nLines = 40000;
    std::string text = "PU0,0;PD";
    for (int k = 1; k <= nLines; ++k)
        text += std::to_string(k) + ",0" + (k < nLines ? "," : ";PU;");
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    CString path(file.Path().c_str());
    ASSERT_EQ(GetPlt(rings, path), 1);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    ASSERT_EQ(rings.GetRingFigureNumber(0), nLines);
    EXPECT_EQ(rings.GetFigure(0, nLines - 1).p3.x, nLines * (25.4 / 1016.0));
}

TEST(ImportedPaths, HostileFiles)
{
    testkit::MessageBoxRecorder boxes;
    testkit::ScratchFile file;
    const testkit::Bytes eps = testkit::ReadFileBytes(DataFile("ghostscript-square-lobe.eps"));
    const size_t body = std::string(eps.begin(), eps.end()).find("%%EndPageSetup");
    testkit::MutationRun epsRun("eps import");
    epsRun.Seed("ghostscript page", testkit::Bytes(eps.begin() + static_cast<long>(body), eps.end()))
        .Seed("transforms and arcs", testkit::ReadFileBytes(DataFile("program-transforms-arcs.eps")))
        .Library("ItemPool.dll")
        .Cases(400);
    EXPECT_TRUE(epsRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray rings;
        GetEps(rings, const_cast<char*>(file.Path()));
    }));
    testkit::MutationRun pltRun("hpgl import");
    pltRun.Seed("pen paths", testkit::ReadFileBytes(DataFile("hand-pen-paths.plt")))
        .Seed("circles and arcs", testkit::ReadFileBytes(DataFile("plotter-arcs.plt")))
        .Library("ItemPool.dll")
        .Cases(400);
    EXPECT_TRUE(pltRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray rings;
        CString path(file.Path());
        GetPlt(rings, path);
    }));
}

} // namespace importfiletest

namespace importfiletest {

std::vector<std::string> ReadDxfText(const std::string& text)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    CRingArray rings;
    CString path(file.Path().c_str());
    EXPECT_EQ(GetDXF(rings, path), 1);
    return Sorted(Outline(rings));
}

// Entities written by ezdxf 0.18.1 (release 2010): a line, a circle, an
// arc, a closed 2D polyline and a closed light-weight polyline with one
// half-circle bulge each, and a block of two lines inserted plainly and
// turned by 90 degrees at twice the size.
TEST(DxfImport, EzdxfEntities)
{
    CRingArray rings;
    CString path(DataFile("ezdxf-entities.dxf").c_str());
    ASSERT_EQ(GetDXF(rings, path), 1);
    EXPECT_EQ(Sorted(Outline(rings)),
              Sorted({"0.00,0.00 1:10.00,0.00", "55.00,50.00 6:55.00,50.00", "110.00,0.00 7:100.00,10.00",
                      "0.00,100.00 7:10.00,100.00 1:10.00,110.00 1:0.00,110.00 1:0.00,100.00",
                      "200.00,0.00 7:210.00,0.00 1:210.00,10.00 1:200.00,0.00", "10.00,200.00 1:12.00,200.00",
                      "10.00,201.00 1:12.00,201.00", "20.00,200.00 1:20.00,204.00", "18.00,200.00 1:18.00,204.00"}));
    // The bulges are half circles about their chords' middles.
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const tagFIGURE first = rings.GetFigure(r, 0);
        if (first.nType == FIGURE_ARC && first.p0.x < 1.0) {
            EXPECT_TRUE(first.p1 == CDPoint(5, 100) && first.nDirect == 1);
        }
    }
}

// Inserts written by ezdxf 0.18.1 (release 12) of a block with a base
// point, a line and an arc, turned by 30 degrees at twice the size: one seen
// from below (extrusion 0, 0, -1), one plain; and a line with the extrusion
// 0, 0, -1, whose points are world points all the same. The rings are the
// entities as ezdxf itself places them (virtual_entities of each insert).
TEST(DxfImport, InsertSeenFromBelowIsMirrored)
{
    CRingArray rings;
    CString path(DataFile("ezdxf-mirrored-insert.dxf").c_str());
    ASSERT_EQ(GetDXF(rings, path), 1);
    EXPECT_EQ(Sorted(Outline(rings)), Sorted({"-10.00,5.00 1:-18.66,10.00", "-13.46,7.00 7:-8.00,8.46",
                                              "10.00,5.00 1:18.66,10.00", "13.46,7.00 7:8.00,8.46",
                                              "3.00,3.00 1:8.00,3.00"}));
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const tagFIGURE first = rings.GetFigure(r, 0);
        if (first.nType == FIGURE_ARC) {
            EXPECT_EQ(first.nDirect, first.p0.x < 0 ? 0 : 1) << "the mirrored arc turns clockwise";
        }
    }
}

const char* kDxfHead = "0\nSECTION\n2\nENTITIES\n";
const char* kDxfTail = "0\nENDSEC\n0\nEOF\n";

TEST(DxfImport, WhatIsReadAndWhatIsNot)
{
    struct Case {
        const char* what;
        std::string text;
        Lines rings;
    } cases[] = {
        {"only a header", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n", {}},
        {"an ellipse adds nothing", std::string(kDxfHead) + "0\nELLIPSE\n10\n0\n20\n0\n11\n5\n21\n0\n40\n0.5\n" + kDxfTail,
         {}},
        {"widths are no bulges",
         std::string(kDxfHead) + "0\nPOLYLINE\n70\n0\n40\n2\n41\n2\n0\nVERTEX\n10\n0\n20\n0\n40\n2\n41\n2\n"
                                 "0\nVERTEX\n10\n10\n20\n0\n0\nSEQEND\n" + kDxfTail,
         {"0.00,0.00 1:10.00,0.00"}},
        {"an arc seen from below comes out mirrored",
         std::string(kDxfHead) + "0\nARC\n10\n10\n20\n0\n40\n5\n50\n0\n51\n90\n230\n-1\n" + kDxfTail,
         {"-15.00,0.00 7:-10.00,5.00"}},
        {"an insert of a block that made nothing",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nE\n10\n0\n20\n0\n0\nENDBLK\n0\nENDSEC\n" + std::string(kDxfHead) +
             "0\nINSERT\n2\nE\n10\n5\n20\n5\n" + kDxfTail,
         {}},
        {"entities after the section are not read",
         std::string(kDxfHead) + kDxfTail + "0\nSECTION\n2\nOBJECTS\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDxfText(c.text), c.rings) << c.what;
}

std::string DxfLine(double x0, double y0, double x1, double y1, const char* extra = "")
{
    char text[160];
    snprintf(text, sizeof(text), "0\nLINE\n%s10\n%g\n20\n%g\n11\n%g\n21\n%g\n", extra, x0, y0, x1, y1);
    return text;
}

std::string DxfInsert(const char* name, double x, double y)
{
    char text[96];
    snprintf(text, sizeof(text), "0\nINSERT\n2\n%s\n10\n%g\n20\n%g\n", name, x, y);
    return text;
}

std::string DxfBlock(const char* name, const std::string& body)
{
    return std::string("0\nBLOCK\n2\n") + name + "\n10\n0\n20\n0\n" + body + "0\nENDBLK\n";
}

std::string DxfFile(const std::string& blocks, const std::string& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + kDxfHead + entities + kDxfTail;
}

// Blocks B1 to Bn, each placing the next 1 mm up, the last holding a line, B1 placed at the origin.
std::string DeepBlocks(int n)
{
    std::string blocks;
    for (int i = 1; i < n; ++i)
        blocks += DxfBlock(("B" + std::to_string(i)).c_str(), DxfInsert(("B" + std::to_string(i + 1)).c_str(), 0, 1));
    blocks += DxfBlock(("B" + std::to_string(n)).c_str(), DxfLine(0, 0, 1, 0));
    return DxfFile(blocks, DxfInsert("B1", 0, 0));
}

// Blocks placed inside blocks, whatever the order the file defines them in.
TEST(DxfImport, BlocksInsideBlocks)
{
    const std::string inner = DxfBlock("INNER", DxfLine(0, 0, 5, 0));
    const std::string outer = DxfBlock("OUTER", DxfInsert("INNER", 10, 0));
    struct Case {
        const char* what;
        std::string text;
        Lines rings;
    } cases[] = {
        {"the inner block defined after the outer", DxfFile(outer + inner, DxfInsert("OUTER", 100, 0)),
         {"110.00,0.00 1:115.00,0.00"}},
        {"the inner block defined first", DxfFile(inner + outer, DxfInsert("OUTER", 100, 0)),
         {"110.00,0.00 1:115.00,0.00"}},
        {"the outer block placed at twice the size takes the inner along",
         DxfFile(outer + inner, "0\nINSERT\n2\nOUTER\n10\n100\n20\n0\n41\n2\n42\n2\n"),
         {"120.00,0.00 1:130.00,0.00"}},
        {"three levels, the deepest last, each placed twice",
         DxfFile(DxfBlock("TOP", DxfInsert("MID", 0, 0) + DxfInsert("MID", 0, 10)) +
                     DxfBlock("MID", DxfInsert("LOW", 0, 0) + DxfInsert("LOW", 20, 0)) +
                     DxfBlock("LOW", DxfLine(0, 0, 1, 0)),
                 DxfInsert("TOP", 0, 0)),
         {"0.00,0.00 1:1.00,0.00", "0.00,10.00 1:1.00,10.00", "20.00,0.00 1:21.00,0.00",
          "20.00,10.00 1:21.00,10.00"}},
        {"a block that places itself keeps its own line",
         DxfFile(DxfBlock("SELF", DxfLine(0, 0, 3, 0) + DxfInsert("SELF", 0, 5)), DxfInsert("SELF", 0, 0)),
         {"0.00,0.00 1:3.00,0.00"}},
        {"two blocks that place each other",
         DxfFile(DxfBlock("A", DxfLine(0, 0, 1, 0) + DxfInsert("B", 0, 5)) +
                     DxfBlock("B", DxfLine(0, 0, 2, 0) + DxfInsert("A", 0, 5)),
                 DxfInsert("A", 0, 0) + DxfInsert("B", 50, 0)),
         {"0.00,0.00 1:1.00,0.00", "0.00,5.00 1:2.00,5.00", "50.00,0.00 1:52.00,0.00", "50.00,5.00 1:51.00,5.00"}},
        {"blocks nested sixty deep", DeepBlocks(60), {"0.00,59.00 1:1.00,59.00"}},
        {"blocks nested deeper than drawings go are left out there", DeepBlocks(70), {}},
        {"a block of a name defined twice stands for its last definition",
         DxfFile(DxfBlock("TWICE", DxfLine(0, 0, 1, 0)) + DxfBlock("TWICE", DxfLine(0, 0, 7, 0)),
                 DxfInsert("TWICE", 0, 0)),
         {"0.00,0.00 1:7.00,0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDxfText(c.text), Sorted(c.rings)) << c.what;
}

std::string DxfArrayInsert(const char* name, double x, double y, const std::string& codes)
{
    return DxfInsert(name, x, y) + codes;
}

// Blocks placed as arrays (group codes 70 and 71 the column and row counts, 44 and 45 their
// spacing): every copy, row by row, along the insert's own turned axes, the spacing unscaled,
// inside blocks too and seen from below, as ezdxf places them (multi_insert).
TEST(DxfImport, BlocksPlacedAsArrays)
{
    const std::string line = DxfBlock("L", DxfLine(0, 0, 5, 0));
    struct Case {
        const char* what;
        std::string text;
        Lines rings;
    } cases[] = {
        {"three columns and two rows",
         DxfFile(line, DxfArrayInsert("L", 100, 0, "70\n3\n71\n2\n44\n10\n45\n20\n")),
         {"100.00,0.00 1:105.00,0.00", "110.00,0.00 1:115.00,0.00", "120.00,0.00 1:125.00,0.00",
          "100.00,20.00 1:105.00,20.00", "110.00,20.00 1:115.00,20.00", "120.00,20.00 1:125.00,20.00"}},
        {"turned a quarter at twice the size: the columns run up, as far apart as written",
         DxfFile(line, DxfArrayInsert("L", 0, 0, "41\n2\n42\n2\n50\n90\n70\n2\n44\n15\n")),
         {"0.00,0.00 1:0.00,10.00", "0.00,15.00 1:0.00,25.00"}},
        {"an array of a block that holds an array",
         DxfFile(DxfBlock("ROW", DxfArrayInsert("C", 0, 0, "70\n3\n44\n2\n")) +
                     DxfBlock("C", DxfLine(0, 0, 1, 0)),
                 DxfArrayInsert("ROW", 0, 0, "71\n2\n45\n5\n")),
         {"0.00,0.00 1:1.00,0.00", "2.00,0.00 1:3.00,0.00", "4.00,0.00 1:5.00,0.00", "0.00,5.00 1:1.00,5.00",
          "2.00,5.00 1:3.00,5.00", "4.00,5.00 1:5.00,5.00"}},
        {"seen from below: the whole array mirrored",
         DxfFile(line, DxfArrayInsert("L", 100, 0, "70\n2\n44\n10\n230\n-1\n")),
         {"-100.00,0.00 1:-105.00,0.00", "-110.00,0.00 1:-115.00,0.00"}},
        {"no spacing stacks no copies on one spot",
         DxfFile(line, DxfArrayInsert("L", 0, 0, "70\n3\n71\n4\n")), {"0.00,0.00 1:5.00,0.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDxfText(c.text), Sorted(c.rings)) << c.what;
}

struct DxfRead {
    Lines rings;
    int nRings = 0;
    std::vector<std::string> skipped;  // "KIND count"
    DWORD nPaperSpace = 0;
};

// The rings as their outlines, unless only their number is asked for.
DxfRead ReadDxfFile(const std::string& path, bool bOutlines = true)
{
    CRingArray rings;
    CString name(path.c_str());
    tagIMPORTSKIPPED skipped;
    skipped.kinds.Add(CString("LEFT OVER"));
    skipped.counts.Add(1);
    EXPECT_EQ(GetDXF(rings, name, skipped), 1);
    DxfRead read;
    read.nRings = rings.GetRingNumbers();
    if (bOutlines)
        read.rings = Sorted(Outline(rings));
    EXPECT_EQ(skipped.kinds.GetSize(), skipped.counts.GetSize());
    read.skipped = importreads::LeftOut(skipped);
    read.nPaperSpace = skipped.nPaperSpace;
    return read;
}

// A drawing whose model holds a line, an ellipse, two splines, a text and a
// block of a line and a text placed twice, and whose paper space holds a
// frame line and a polyline: the model's lines come in, and the import
// tells how many entities of each kind it did not read.
TEST(DxfImport, WhatWasLeftOutIsCounted)
{
    const DxfRead read = ReadDxfFile(DataFile("left-out-entities.dxf"));
    EXPECT_EQ(read.rings, Sorted({"0.00,0.00 1:10.00,0.00", "20.00,0.00 1:22.00,0.00", "30.00,0.00 1:32.00,0.00"}));
    EXPECT_EQ(read.skipped, (std::vector<std::string>{"ELLIPSE 1", "SPLINE 2", "TEXT 3"}));
    EXPECT_EQ(read.nPaperSpace, 2u);
    const DxfRead plain = ReadDxfFile(DataFile("ezdxf-entities.dxf"));
    EXPECT_TRUE(plain.skipped.empty());
    EXPECT_EQ(plain.nPaperSpace, 0u);
}

// ezdxf's array of a block of a closed polyline with bulges, an arc and a line, three columns
// 30 apart by two rows 20 apart, turned 15 degrees at 1.5 times the size, written as release
// 12 and as release 2018: six copies, 18 rings, each the single copy moved along the turned
// axes, and nothing left out.
TEST(DxfImport, EzdxfArrayOfABlock)
{
    const double turn = 15.0 * 3.14159265358979 / 180.0;
    for (const char* name : {"ezdxf-array-insert-r12.dxf", "ezdxf-array-insert-r2018.dxf"}) {
        SCOPED_TRACE(name);
        const testkit::Bytes bytes = testkit::ReadFileBytes(DataFile(name));
        std::string single(bytes.begin(), bytes.end());
        const std::string grid = " 70\n3\n 71\n2\n 44\n30.0\n 45\n20.0\n";
        const size_t at = single.find(grid, single.find("\nINSERT\n"));
        ASSERT_NE(at, std::string::npos);
        single.erase(at, grid.size());
        testkit::TempFile file;
        testkit::WriteFileBytes(file.Path(), testkit::Bytes(single.begin(), single.end()));
        CRingArray one;
        CString path(file.Path().c_str());
        ASSERT_EQ(GetDXF(one, path), 1);
        ASSERT_EQ(one.GetRingNumbers(), 3);
        CRingArray expected;
        CFigureArray figures;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                CMatric move;
                move.SetData(2, 0, 30.0 * column * std::cos(turn) - 20.0 * row * std::sin(turn));
                move.SetData(2, 1, 30.0 * column * std::sin(turn) + 20.0 * row * std::cos(turn));
                for (int r = 0; r < one.GetRingNumbers(); ++r) {
                    one.GetRing(figures, r);
                    figures *= move;
                    expected.AddNewRing(figures);
                }
            }
        }
        const DxfRead read = ReadDxfFile(DataFile(name));
        EXPECT_EQ(read.rings.size(), 18u);
        EXPECT_EQ(read.rings, Sorted(Outline(expected)));
        EXPECT_TRUE(read.skipped.empty());
    }
}

// Arrays can ask for more copies than memory holds, and copies the reader turns away are
// counted, not gone through: each file is read at once, and the left-out message says how many
// copies were not placed. A block holding a 100,000 x 100,000 array of itself, or such an array
// below the deepest nesting followed, leaves the whole array out; arrays of arrays stop at a
// bound, leaving out the rest of the outer array and of the inner one where room ran out.
TEST(DxfImport, ArraysBeyondWhatCanBePlacedAreToldAsLeftOut)
{
    const unsigned long long all = 100000ull * 100000ull;
    testkit::TempFile file;
    const std::string text =
        DxfFile(DxfBlock("GRID", DxfArrayInsert("EMPTY", 0, 0, "70\n100000\n71\n100000\n44\n1\n45\n1\n")) +
                    DxfBlock("EMPTY", ""),
                DxfLine(0, 0, 1, 0) + DxfArrayInsert("GRID", 0, 0, "70\n100000\n71\n100000\n44\n1\n45\n1\n"));
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    struct Case {
        const char* what;
        std::string path;
        Lines rings;
        unsigned long long least, most;
    } cases[] = {
        {"a block holding an array of itself", DataFile("array-of-a-block-holding-itself.dxf"),
         {"0.00,0.00 1:5.00,3.00"}, all, all},
        {"an array below the deepest nesting", DataFile("array-below-the-deepest-nesting.dxf"), {}, all, all},
        {"an array of arrays", file.Path(), {"0.00,0.00 1:1.00,0.00"}, 2 * all - 4000000, 2 * all - 1},
    };
    for (const Case& c : cases) {
        const DxfRead read = ReadDxfFile(c.path);
        EXPECT_EQ(read.rings, Sorted(c.rings)) << c.what;
        ASSERT_EQ(read.skipped.size(), 1u) << c.what;
        ASSERT_EQ(read.skipped[0].rfind("INSERT ", 0), 0u) << c.what << ": " << read.skipped[0];
        const unsigned long long count = std::stoull(read.skipped[0].substr(7));
        EXPECT_GE(count, c.least) << c.what;
        EXPECT_LE(count, c.most) << c.what;
    }
}

DxfRead ReadDxfTextWithLeftOut(const std::string& text, bool bOutlines = true)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    return ReadDxfFile(file.Path(), bOutlines);
}

// Hand-written files the reader once got wrong: a block of a line and 1000 inserts of itself
// placed as a 2000 x 2000 array, which went through two billion inserts placing nothing;
// 2^32 + 3 columns, read as 3; a spacing written nan, read as 0; an insert of a block the file
// lacks, left out without a word. Each is read at once, and what is not placed is told.
TEST(DxfImport, FilesOnceMisreadAreReadAtOnceAndTellWhatIsLeftOut)
{
    struct Case {
        const char* file;
        int nRings;
        std::vector<std::string> skipped;
    } cases[] = {
        {"block-inserting-itself-a-thousand-times.dxf", 3993, {"INSERT 7989007"}},
        {"array-columns-past-32-bits.dxf", 1999999, {"INSERT 4292967300"}},
        {"array-spacing-not-a-number.dxf", 0, {"INSERT 6"}},
        {"insert-of-a-missing-block.dxf", 1, {"INSERT 1"}},
    };
    for (const Case& c : cases) {
        const DxfRead read = ReadDxfFile(DataFile(c.file), false);
        EXPECT_EQ(read.nRings, c.nRings) << c.file;
        EXPECT_EQ(read.skipped, c.skipped) << c.file;
    }
}

// A block of a line and 1000 inserts, of itself or of a block the file lacks, placed as a
// 100 x 100 array: every insert looked at is work toward the bound, whatever comes of it, so
// the copies stop at 3993 (each copy a line and 1000 inserts looked at) and the rest are told.
TEST(DxfImport, InsertsThatPlaceNothingCountTowardTheBound)
{
    for (const char* named : {"S", "NONE"}) {
        std::string held = DxfLine(0, 0, 1, 0.5);
        for (int i = 0; i < 1000; ++i)
            held += DxfInsert(named, 0, 0);
        const std::string array = DxfArrayInsert("S", 0, 0, "70\n100\n71\n100\n44\n3\n45\n3\n");
        const DxfRead read = ReadDxfTextWithLeftOut(DxfFile(DxfBlock("S", held), array));
        EXPECT_EQ(read.rings.size(), 3993u) << named;
        EXPECT_EQ(read.skipped, std::vector<std::string>{"INSERT 3999007"}) << named;
    }
}

// Column and row counts are read whole: a sign and digits, as large as written (past 64 bits
// the most they hold); empty or 0 is one copy; anything else is no count, and the insert is left
// out and told.
TEST(DxfImport, ArrayCountsAreReadAsWritten)
{
    const std::string line = DxfBlock("L", DxfLine(0, 0, 5, 0));
    struct Case {
        const char* what;
        const char* block;
        const char* counts;
        size_t nRings;
        std::vector<std::string> skipped;
    } cases[] = {
        {"2^32 + 3 columns of a missing block", "NONE", "70\n4294967299\n", 0, {"INSERT 4294967299"}},
        {"2^63 columns by 2 rows", "NONE", "70\n9223372036854775808\n71\n2\n", 0, {"INSERT 18446744073709551615"}},
        {"more columns than 64 bits hold", "NONE", "70\n123456789012345678901234567890\n", 0,
         {"INSERT 18446744073709551615"}},
        {"a plus sign", "L", "70\n+3\n", 3, {}},
        {"0 columns and an empty row count", "L", "70\n0\n71\n\n", 1, {}},
        {"a negative count", "L", "70\n-3\n71\n2\n", 0, {"INSERT 2"}},
        {"an exponent", "L", "70\n3e2\n", 0, {"INSERT 1"}},
        {"a fraction", "L", "70\n3.0\n", 0, {"INSERT 1"}},
        {"digits and a word", "L", "70\n3x\n", 0, {"INSERT 1"}},
        {"a word", "L", "70\nmany\n", 0, {"INSERT 1"}},
    };
    for (const Case& c : cases) {
        const std::string array = DxfArrayInsert(c.block, 0, 0, std::string("44\n10\n45\n10\n") + c.counts);
        const DxfRead read = ReadDxfTextWithLeftOut(DxfFile(line, array));
        EXPECT_EQ(read.rings.size(), c.nRings) << c.what;
        EXPECT_EQ(read.skipped, c.skipped) << c.what;
    }
    // 2^64 copies, of which the bound places 1,999,999 (the insert looked at and two for each
    // copy of a line): the rest is 2^64 - 1,999,999, which 64 bits hold.
    const std::string placed = DxfArrayInsert("L", 0, 0, "44\n10\n45\n10\n70\n9223372036854775808\n71\n2\n");
    const DxfRead read = ReadDxfTextWithLeftOut(DxfFile(line, placed), false);
    EXPECT_EQ(read.nRings, 1999999);
    EXPECT_EQ(read.skipped, std::vector<std::string>{"INSERT 18446744073707551617"});
}

// A number that is none (nan, inf, a word, a comma, letters after the digits) or beyond the
// doubles leaves its entity out, told under its kind, instead of reading as 0; so does an
// insert whose copy would reach beyond the doubles.
TEST(DxfImport, EntitiesWithNumbersThatAreNoneAreToldAsLeftOut)
{
    const std::string line = DxfBlock("L", DxfLine(0, 0, 5, 0));
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> skipped;
    } cases[] = {
        {"a line to nan", std::string(kDxfHead) + "0\nLINE\n10\n0\n20\n0\n11\nnan\n21\n1\n" + kDxfTail, {"LINE 1"}},
        {"a line to -inf", std::string(kDxfHead) + "0\nLINE\n10\n0\n20\n0\n11\n-inf\n21\n1\n" + kDxfTail,
         {"LINE 1"}},
        {"a line to 1e400", std::string(kDxfHead) + "0\nLINE\n10\n0\n20\n0\n11\n1e400\n21\n1\n" + kDxfTail,
         {"LINE 1"}},
        {"a decimal comma", std::string(kDxfHead) + "0\nLINE\n10\n0\n20\n0\n11\n1,5\n21\n1\n" + kDxfTail,
         {"LINE 1"}},
        {"letters after the digits", std::string(kDxfHead) + "0\nLINE\n10\n0\n20\n0\n11\n2mm\n21\n1\n" + kDxfTail,
         {"LINE 1"}},
        {"a circle of radius nan", std::string(kDxfHead) + "0\nCIRCLE\n10\n0\n20\n0\n40\nnan\n" + kDxfTail,
         {"CIRCLE 1"}},
        {"an arc to an angle of inf",
         std::string(kDxfHead) + "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\ninf\n" + kDxfTail, {"ARC 1"}},
        {"an arc seen from a side that is no number",
         std::string(kDxfHead) + "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n230\nnan\n" + kDxfTail, {"ARC 1"}},
        {"a light-weight polyline through nan",
         std::string(kDxfHead) + "0\nLWPOLYLINE\n90\n2\n70\n0\n10\n0\n20\n0\n10\nnan\n20\n1\n" + kDxfTail,
         {"LWPOLYLINE 1"}},
        {"a polyline with a bulge of inf",
         std::string(kDxfHead) + "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n42\ninf\n0\nVERTEX\n10\n1\n20\n0\n"
                                 "0\nSEQEND\n" + kDxfTail,
         {"POLYLINE 1"}},
        {"an array spaced inf", DxfFile(line, DxfArrayInsert("L", 0, 0, "70\n3\n71\n2\n44\n10\n45\ninf\n")),
         {"INSERT 6"}},
        {"an insert scaled nan", DxfFile(line, DxfArrayInsert("L", 0, 0, "41\nnan\n")), {"INSERT 1"}},
        {"a block based at nan",
         DxfFile("0\nBLOCK\n2\nB\n10\nnan\n20\n0\n" + DxfLine(0, 0, 5, 0) + "0\nENDBLK\n", DxfInsert("B", 0, 0)),
         {"INSERT 1"}},
        {"copies placed beyond the doubles",
         DxfFile(DxfBlock("FAR", DxfLine(0, 0, 1e300, 0)), DxfArrayInsert("FAR", 0, 0, "41\n1e10\n")),
         {"INSERT 1"}},
        {"an array running beyond the doubles after three copies",
         DxfFile(line, DxfArrayInsert("L", 1e308, 0, "70\n5\n44\n3e307\n")), {"INSERT 2"}},
    };
    for (const Case& c : cases) {
        const DxfRead read = ReadDxfTextWithLeftOut(c.text);
        EXPECT_EQ(read.skipped, c.skipped) << c.what;
    }
}

TEST(DxfImport, BulgeCentres)
{
    const CDPoint a(0, 0), b(10, 0);
    const double pi = 3.14159265358979;
    struct Case {
        double angle;
        CDPoint centre;
    } cases[] = {{pi, CDPoint(5, 0)}, {pi / 2, CDPoint(5, 5)}, {-pi / 2, CDPoint(5, -5)}, {3 * pi / 2, CDPoint(5, -5)}};
    for (const Case& c : cases) {
        const CDPoint centre = GetBulgeArcCenter(a, b, c.angle);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-6) << c.angle;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-6) << c.angle;
    }
}


using importreads::Paths;
using importreads::PointsText;
using importreads::Read3DPltText;
using importreads::ReadGCodeText;

// Whether the path runs within 0.02 mm of the point: the flattening keeps within 0.01 mm of the arc.
bool Passes(const std::vector<C3DDPoint>& points, const C3DDPoint& p)
{
    for (size_t k = 1; k < points.size(); ++k) {
        const C3DDPoint a = points[k - 1], d = points[k] - a, v = p - a;
        const double length = d.x * d.x + d.y * d.y + d.z * d.z;
        const double t = length > 0 ? std::max(0.0, std::min(1.0, (v.x * d.x + v.y * d.y + v.z * d.z) / length)) : 0;
        if ((v - d * t).GetLength() < 0.02)
            return true;
    }
    return false;
}

// G2 turns clockwise and G3 counter-clockwise seen from the positive end of the axis normal to
// the arc's plane, as a standard interpreter turns them: G17's XY plane seen from +Z, G18's XZ
// plane from +Y (X to the right and Z pointing down, the sense most often got wrong), G19's YZ
// plane from +X; the centre offsets are those of the plane's axes, I and J, I and K, J and K.
// The plane word holds for the blocks after it. Every arc starts at (10, 0, 10) and stays above
// 0, so that no depth is turned.
TEST(GCodeImport, ArcsTurnTheWayTheirWordsSay)
{
    struct Case {
        const char* what;
        const char* arc;
        C3DDPoint through;
        C3DDPoint end;
    } cases[] = {
        {"G3 with centre offsets, counter-clockwise", "G3 X0 Y10 I-10 J0", {7.071, 7.071, 10}, {0, 10, 10}},
        {"G2 with centre offsets, clockwise the long way", "G2 X0 Y10 I-10 J0", {0, -10, 10}, {0, 10, 10}},
        {"G3 with a radius, the short arc", "G3 X0 Y10 R10", {7.071, 7.071, 10}, {0, 10, 10}},
        {"G2 with a radius, the short clockwise arc", "G2 X0 Y10 R10", {2.929, 2.929, 10}, {0, 10, 10}},
        {"G3 with a negative radius, the long arc", "G3 X0 Y10 R-10", {17.071, 17.071, 10}, {0, 10, 10}},
        {"a whole circle", "G2 X10 Y0 I-10 J0", {-10, 0, 10}, {10, 0, 10}},
        {"G18 G2, clockwise seen from +Y, passes on the +Z side", "G18 G2 X0 Z10 I-5 K0", {5, 0, 15}, {0, 0, 10}},
        {"G18 G3 passes on the -Z side", "G18 G3 X0 Z10 I-5 K0", {5, 0, 5}, {0, 0, 10}},
        {"G18 with a radius, the short counter-clockwise arc", "G18 G3 X0 Z10 R10", {5, 0, 8.660}, {0, 0, 10}},
        {"the plane holds for the next block; a negative radius, the long arc", "G18\nG2 X0 Z10 R-10",
         {5, 0, 28.660}, {0, 0, 10}},
        {"a whole circle in the XZ plane", "G18 G3 X10 Z10 I0 K5", {10, 0, 20}, {10, 0, 10}},
        {"in relative mode the end moves by the words, the centre offsets as ever", "G91 G18 G2 X-10 Z0 I-5 K0",
         {5, 0, 15}, {0, 0, 10}},
        {"G19 G2, clockwise seen from +X, passes on the +Z side", "G19 G2 Y10 Z10 J5 K0", {10, 5, 15}, {10, 10, 10}},
        {"G19 G3 passes on the -Z side", "G19 G3 Y10 Z10 J5 K0", {10, 5, 5}, {10, 10, 10}},
        {"G17 brings back the XY plane", "G19\nG17 G3 X0 Y10 I-10 J0", {7.071, 7.071, 10}, {0, 10, 10}},
    };
    for (const Case& c : cases) {
        const Paths paths = ReadGCodeText(std::string("G0 X10 Y0 Z10\n") + c.arc + "\n");
        ASSERT_EQ(paths.result, 1) << c.what;
        EXPECT_TRUE(Passes(paths.points, c.through)) << c.what << ": " << PointsText(paths.points);
        EXPECT_TRUE(paths.points.back() == c.end) << c.what << ": " << PointsText(paths.points);
    }
    testkit::MessageBoxRecorder boxes;
    const Paths refused = ReadGCodeText("G1 X0 Y0\nG2 X20 Y0 R5\n");
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.points.empty());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// One move of a standard interpreter's trace, in the machine's coordinates: straight, or an arc
// about its centre in the XY plane turning the angle given (radians, counter-clockwise positive).
struct TraceMove {
    C3DDPoint end;
    bool bArc = false;
    CDPoint centre;
    double turn = 0.0;
};

// The numbers between the brackets of a call of the trace.
std::vector<double> CallNumbers(const std::string& line)
{
    std::vector<double> numbers;
    const char* at = line.c_str() + line.find('(') + 1;
    while (*at != 0 && *at != ')') {
        char* end = nullptr;
        const double number = std::strtod(at, &end);
        if (end == at)
            break;
        numbers.push_back(number);
        at = end;
        while (*at == ',' || *at == ' ')
            ++at;
    }
    return numbers;
}

// The moves of a trace that LinuxCNC's interpreter rs274 wrote of a program ("rs274 -g"), each
// moved by the work and G92 offsets in force, as its coordinates are the program's.
std::vector<TraceMove> TraceMoves(const std::string& file)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    const double kTurn = 2.0 * 3.14159265358979323846;
    std::vector<TraceMove> moves;
    C3DDPoint work, g92, at;
    for (size_t from = 0; from < text.size();) {
        size_t stop = text.find('\n', from);
        stop = stop == std::string::npos ? text.size() : stop;
        const std::string line = text.substr(from, stop - from);
        from = stop + 1;
        const size_t call = line.find("N..... ");
        if (call == std::string::npos)
            continue;
        const std::string name = line.substr(call + 7, line.find('(') - call - 7);
        const std::vector<double> v = CallNumbers(line);
        if (name == "SET_G5X_OFFSET") {
            work = C3DDPoint(v[1], v[2], v[3]);
        } else if (name == "SET_G92_OFFSET") {
            g92 = C3DDPoint(v[0], v[1], v[2]);
        } else if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED" || name == "ARC_FEED") {
            const C3DDPoint shift(work.x + g92.x, work.y + g92.y, work.z + g92.z);
            TraceMove move;
            if (name == "ARC_FEED") {
                move.end = C3DDPoint(v[0] + shift.x, v[1] + shift.y, v[5] + shift.z);
                move.bArc = true;
                move.centre = CDPoint(v[2] + shift.x, v[3] + shift.y);
                const double from = std::atan2(at.y - move.centre.y, at.x - move.centre.x);
                const double to = std::atan2(move.end.y - move.centre.y, move.end.x - move.centre.x);
                double left = std::fmod(to - from + 2.0 * kTurn, kTurn);
                left = left < 1e-9 ? kTurn : left;
                const double turns = std::fabs(v[4]) - 1.0;
                move.turn = v[4] > 0 ? left + turns * kTurn : -((left == kTurn ? kTurn : kTurn - left) + turns * kTurn);
            } else {
                move.end = C3DDPoint(v[0] + shift.x, v[1] + shift.y, v[2] + shift.z);
            }
            at = move.end;
            moves.push_back(move);
        }
    }
    return moves;
}

// Whether the points follow the trace's moves from the origin: each straight move by a point at
// its end, each arc by points on its circle that turn its angle, their heights going evenly with
// the angle. Points that repeat the one before and moves that go nowhere are passed over; the
// depths may all be turned, as the reader turns them to point up.
testing::AssertionResult FollowsTrace(const std::vector<C3DDPoint>& read, const std::vector<TraceMove>& moves)
{
    std::vector<C3DDPoint> points;
    for (const C3DDPoint& p : read) {
        if (points.empty() || !(points.back() == p))
            points.push_back(p);
    }
    auto closeTo = [](const C3DDPoint& p, const C3DDPoint& q, double tolerance) {
        return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance && std::fabs(p.z - q.z) < tolerance;
    };
    double depth = 1.0;
    for (const TraceMove& move : moves) {
        if (move.end.z != 0.0 && !points.empty()) {
            depth = points[0].z * moves[0].end.z < 0 ? -1.0 : 1.0;
            break;
        }
    }
    for (C3DDPoint& p : points)
        p.z *= depth;
    C3DDPoint at(0, 0, 0);
    size_t k = 0;
    for (size_t m = 0; m < moves.size(); ++m) {
        const TraceMove& move = moves[m];
        if (!move.bArc && closeTo(move.end, at, 1e-4))
            continue;
        if (!move.bArc) {
            if (k >= points.size() || !closeTo(points[k], move.end, 1e-3))
                return testing::AssertionFailure() << "move " << m << " to " << PointsText({move.end}) << ": point "
                                                   << k << " is " << (k < points.size() ? PointsText({points[k]}) : "none");
            at = move.end;
            ++k;
            continue;
        }
        const double radius = std::hypot(at.x - move.centre.x, at.y - move.centre.y);
        double turned = 0.0;
        C3DDPoint last = at;
        for (;; ++k) {
            if (k >= points.size())
                return testing::AssertionFailure() << "arc " << m << " ends before turning " << move.turn;
            const C3DDPoint& p = points[k];
            const CDPoint u(last.x - move.centre.x, last.y - move.centre.y), w(p.x - move.centre.x, p.y - move.centre.y);
            turned += std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y);
            const double height = at.z + (move.end.z - at.z) * turned / move.turn;
            if (std::fabs(std::hypot(w.x, w.y) - radius) > 0.02 || std::fabs(p.z - height) > 0.01)
                return testing::AssertionFailure() << "arc " << m << ": point " << k << " " << PointsText({p})
                                                   << " off the helix, turned " << turned;
            last = p;
            if (std::fabs(turned - move.turn) < 1e-3 && closeTo(p, move.end, 1e-3))
                break;
            if (std::fabs(turned) > std::fabs(move.turn) + 1e-3)
                return testing::AssertionFailure() << "arc " << m << " turns past " << move.turn;
        }
        at = move.end;
        ++k;
    }
    if (k != points.size())
        return testing::AssertionFailure() << points.size() - k << " points beyond the trace, from " << PointsText({points[k]});
    return testing::AssertionSuccess();
}

// Programs beside the trace LinuxCNC's rs274 wrote of each: a canned cycle's holes as their
// plunges, repeated by the blocks after it until G80, never a groove from hole to hole; every
// canned cycle with its retracts, pecks, repeats and the height G98 keeps; G92's offset moving
// what comes after it, not the tool; arcs turning as many times as P says, rising with the angle
// turned; G28 and G30 home through their point, and G53's point the machine's own. Each is read
// whole, with nothing to tell.
TEST(GCodeImport, ProgramsAsTheStandardInterpreterRunsThem)
{
    for (const char* name : {"drilled-holes", "cycles", "offset-square", "turns", "home"}) {
        const std::string program = DataFile((std::string("gcode/") + name + ".ngc").c_str());
        const Paths paths = importreads::ReadGCodeFile(program);
        ASSERT_EQ(paths.result, 1) << name;
        EXPECT_TRUE(FollowsTrace(paths.points, TraceMoves(DataFile((std::string("gcode/") + name + ".trace").c_str()))))
            << name;
        EXPECT_TRUE(paths.skipped.empty()) << name << ": " << (paths.skipped.empty() ? "" : paths.skipped[0]);
    }
    // The holes are plunges: every move from one to the next runs at the height the cycles began at.
    const Paths holes = importreads::ReadGCodeFile(DataFile("gcode/drilled-holes.ngc"));
    for (size_t k = 1; k < holes.points.size(); ++k) {
        const C3DDPoint &from = holes.points[k - 1], &to = holes.points[k];
        const bool bAcross = from.x != to.x || from.y != to.y;
        EXPECT_TRUE(!bAcross || (std::fabs(from.z) == 5.0 && std::fabs(to.z) == 5.0)) << PointsText(holes.points);
    }
}

// Words the reader does not carry out are counted by name and never read as a move of another
// shape: a word that sets what the reader does not keep moves nothing; a move whose path is not
// known, or a cycle that cannot be read, ends the path and the next one starts where it went;
// compensation leaves the path as programmed.
TEST(GCodeImport, WordsNotCarriedOutAreCounted)
{
    struct Case {
        const char* what;
        const char* program;
        std::vector<int> counts;
        const char* points;
        std::vector<std::string> skipped;
    } cases[] = {
        {"G10 sets an offset and moves nothing", "G0 X0 Y0 Z5\nG1 X10\nG10 L2 P1 X5 Y5\nG1 X20\n", {3},
         "(0,0,5)(10,0,5)(20,0,5)", {"G10 1"}},
        {"a probing move ends the path", "G0 X0 Y0 Z5\nG1 X10\nG38.2 Z1\nG1 X20\nG1 Y10\n", {2, 2},
         "(0,0,5)(10,0,5)(20,0,1)(20,10,1)", {"G38.2 1"}},
        {"compensation leaves the path as programmed", "G0 X0 Y0 Z5\nG41 D1 G1 X10\nG40 X20\n", {3},
         "(0,0,5)(10,0,5)(20,0,5)", {"G41 1"}},
        {"an arc of turns not whole", "G0 X0 Y0 Z5\nG1 X5\nG2 X10 Y0 I5 J0 P1.5\nG1 Y10\nG1 X0\n", {2, 2},
         "(0,0,5)(5,0,5)(10,10,5)(0,10,5)", {"G2 1"}},
        {"a cycle outside the XY plane", "G0 X0 Y0 Z5\nG1 X5\nG18 G81 X10 Z1 R3\nG17 G80\nG1 X20 Y5\nG1 X30\n",
         {2, 2}, "(0,0,5)(5,0,5)(20,5,5)(30,5,5)", {"G81 1"}},
        {"a peck cycle without its peck", "G0 X0 Y0 Z5\nG1 X5\nG83 X10 Y0 Z1 R3\nG80\nG1 X20 Y5\nG1 X30\n",
         {2, 2}, "(0,0,5)(5,0,5)(20,5,5)(30,5,5)", {"G83 1"}},
    };
    for (const Case& c : cases) {
        const Paths paths = ReadGCodeText(c.program);
        EXPECT_EQ(paths.result, 1) << c.what;
        EXPECT_EQ(paths.counts, c.counts) << c.what;
        EXPECT_EQ(PointsText(paths.points), c.points) << c.what;
        EXPECT_EQ(paths.skipped, c.skipped) << c.what;
    }
}

TEST(GCodeImport, LongRunsAreSplitIntoPathsOfAtMost60000Points)
{
    std::string text = "G0 X0 Y0 Z1\n";
    for (int i = 1; i < 70000; ++i)
        text += "G1 X" + std::to_string(i) + "\n";
    const Paths paths = ReadGCodeText(text);
    EXPECT_EQ(paths.counts, (std::vector<int>{60000, 10001}));
    ASSERT_EQ(paths.points.size(), 70001u);
    EXPECT_EQ(paths.points[60000].x, paths.points[59999].x) << "the second path starts where the first ended";
}

// A 3D path starts at the first triple given with the pen down, at the
// start of the file and after a lift with or without a whole triple alike.
TEST(PltImport3D, PathsAndDepths)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> counts;
        const char* points;
    } cases[] = {
        {"depths pointing down are turned up", "PU0,0,0;PD0,0,100,1016,0,100;PU;", {2}, "(0,0,2.5)(25.4,0,2.5)"},
        {"the first triple of the file", "PD1016,0,-100,2032,0,-100;PU;", {2}, "(25.4,0,2.5)(50.8,0,2.5)"},
        {"after a bare lift", "PU0,0,0;PD1016,0,100;PU;PD2032,0,100,3048,0,100;PU;", {1, 2},
         "(25.4,0,2.5)(50.8,0,2.5)(76.2,0,2.5)"},
        {"after a lift without a whole triple", "PU1016,0;PD2032,0,100,3048,0,100;PU;", {2},
         "(50.8,0,2.5)(76.2,0,2.5)"},
        {"a label ends where DT says, its text no command", "DT$;PU0,0,0;LBPD0,1016,100$PD1016,0,100,2032,0,100;PU;",
         {2}, "(25.4,0,2.5)(50.8,0,2.5)"},
        {"a curve passed over ends the path", "PU0,0,0;PD1016,0,100,2032,0,100;BZ0,1,2,3,4,5;PD3048,0,100;PU;", {2, 1},
         "(25.4,0,2.5)(50.8,0,2.5)(76.2,0,2.5)"},
    };
    for (const Case& c : cases) {
        const Paths paths = Read3DPltText(c.text);
        EXPECT_EQ(paths.result, 1) << c.what;
        EXPECT_EQ(paths.counts, c.counts) << c.what;
        EXPECT_EQ(PointsText(paths.points), c.points) << c.what;
    }
}

TEST(PltImport3D, LongCommandsAreSplitAt60000Points)
{
    std::string many = "PU0,0,0;PD";
    for (int i = 0; i < 70000; ++i)
        many += std::to_string(i) + ",0,10,";
    many += "0,0,10;PU;";
    const Paths paths = Read3DPltText(many);
    EXPECT_EQ(paths.counts, (std::vector<int>{60000, 10002}));
}

TEST(ImportedPaths, HostileDxfAndToolPathFiles)
{
    testkit::MessageBoxRecorder boxes;
    testkit::ScratchFile file;
    testkit::MutationRun dxfRun("dxf import");
    dxfRun.Seed("ezdxf entities", testkit::ReadFileBytes(DataFile("ezdxf-entities.dxf")))
        .Seed("mirrored insert", testkit::ReadFileBytes(DataFile("ezdxf-mirrored-insert.dxf")))
        .Seed("left out entities", testkit::ReadFileBytes(DataFile("left-out-entities.dxf")))
        .Library("ItemPool.dll")
        .Cases(300);
    EXPECT_TRUE(dxfRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CRingArray rings;
        CString path(file.Path());
        GetDXF(rings, path);
    }));
    const std::string gcode = "G21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F300\nG2 X10 Y0 R5\nG3 X0 Y0 I-5 J0\nG1 X 3 (c) Y4\n"
                              "G18 G2 X8 Z-1 I2.5 K0\nG19 G3 Y9 Z-1 R-3\n";
    const std::string plt = "PU0,0,0;PD0,0,100,1016,0,100;PR10,10,10;PU;";
    testkit::MutationRun pathRun("tool path import");
    pathRun.Seed("g-code", testkit::Bytes(gcode.begin(), gcode.end()))
        .Seed("3d hpgl", testkit::Bytes(plt.begin(), plt.end()))
        .Library("ItemPool.dll")
        .Cases(400);
    EXPECT_TRUE(pathRun.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        CString path(file.Path());
        tagGRAVEDATA fromGCode, fromPlt;
        Get3DGCode(&fromGCode, path, 1);
        Get3DPlt(&fromPlt, path);
    }));
}

} // namespace importfiletest
