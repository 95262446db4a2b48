// EPS, HPGL and DXF bodies of ring sets: exact texts of small sets, flattened
// Beziers against the curve, and whole files checked for their grammar.
#include <geomstore/RingArray.h>

#include "CurveSamples.h"
#include "RingFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ringexporttest {

using curvesamples::Bezier;
using curvesamples::Line;
using ringfiles::AddRing;
using ringfiles::StoreText;

// The long axis lies along x, so a must not be less than b or the root has no real value. p2 is a
// focus, sqrt(a * a - b * b) from the centre: 1.732 for a = 2 and b = 1. Start and end coincide at
// the right-hand tip.
tagFIGURE Ellipse(CDPoint centre, double a, double b)
{
    tagFIGURE f;
    f.nType = FIGURE_ELLIPSE;
    f.p0 = CDPoint(centre.x + a, centre.y);
    f.p1 = centre;
    f.p2 = CDPoint(centre.x + std::sqrt(a * a - b * b), centre.y);
    f.p3 = f.p0;
    f.nDirect = 1;
    return f;
}

// A half circle of radius 10 about (20, 0) from (30, 0) to (10, 0), closed by a line.
void AddHalfDisc(CRingArray& set)
{
    tagFIGURE arc;
    arc.nType = FIGURE_ARC;
    arc.p0 = CDPoint(30, 0);
    arc.p1 = CDPoint(20, 0);
    arc.p2 = CDPoint(20, 0);
    arc.p3 = CDPoint(10, 0);
    arc.nDirect = 1;
    // The arc has to come first: the ring then starts at (30, 0), the point that the EPS and HPGL
    // texts expect for the opening move.
    AddRing(set, {arc, Line(CDPoint(10, 0), CDPoint(30, 0))});
}

// Symmetric about x = 20, with x growing steadily from 0 to 40. The flattening test relies on this
// to check the order of the vertices.
const tagFIGURE kCurve = Bezier(CDPoint(0, 0), CDPoint(0, 30), CDPoint(40, 30), CDPoint(40, 0));

// The line, arc and Bezier rings of the whole-file tests.
void FillSample(CRingArray& set)
{
    // Three rings in all, the number of paths, pen-up moves and polylines that the whole-file
    // tests count. The first starts at the origin, which the HPGL test also looks for.
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(50, 0)), Line(CDPoint(50, 0), CDPoint(50, 20)),
                  Line(CDPoint(50, 20), CDPoint(0, 0))});
    AddHalfDisc(set);
    AddRing(set, {kCurve, Line(CDPoint(40, 0), CDPoint(0, 0))});
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // After each hit start moves past the two characters of the line end. Text that is properly
    // ended leaves start at its full length, while an unfinished last line is not returned and
    // fails the check below. Empty text gives no lines and passes.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(text.size(), start) << "text not ended by CR LF";
    return lines;
}

struct TextCase {
    const char* name;
    // Fills a set that starts out empty, so expected is the complete body the writer must produce.
    std::function<void(CRingArray&)> fill;
    const char* expected;
};

TEST(RingExportTest, EpsBodies)
{
    // Millimetres become points at 72 / 25.4, so 25.4 gives 72 and 30 gives 85.03937. An empty set
    // still writes two stroke lines. Ellipses and arcs add nothing beyond the opening move, so in
    // the half disc the closing line goes from (30, 0) to itself.
    const TextCase cases[] = {
        {"empty", [](CRingArray&) {}, "s\r\ns\r\n"},
        {"line", [](CRingArray& s) { AddRing(s, {Line(CDPoint(0, 0), CDPoint(25.4, 0))}); },
         "s\r\nu\r\n0.00000 0.00000 moveto\r\n72.00000 0.00000 lineto\r\ns\r\ns\r\n"},
        {"bezier",
         [](CRingArray& s) {
             // The start becomes the moveto, and the two control points and the end become the six
             // curveto numbers: 12.7 gives 36 and 1 gives 2.83465.
             AddRing(s, {Bezier(CDPoint(0, -25.4), CDPoint(25.4, 0), CDPoint(25.4, 12.7), CDPoint(0, 1))});
         },
         "s\r\nu\r\n0.00000 -72.00000 moveto\r\n"
         "72.00000 0.00000 72.00000 36.00000 0.00000 2.83465 curveto\r\ns\r\ns\r\n"},
        {"ellipse", [](CRingArray& s) { AddRing(s, {Ellipse(CDPoint(0, 0), 25.4, 10)}); },
         "s\r\nu\r\n72.00000 0.00000 moveto\r\ns\r\ns\r\n"},
        {"arc then line", AddHalfDisc,
         "s\r\nu\r\n85.03937 0.00000 moveto\r\n85.03937 0.00000 lineto\r\ns\r\ns\r\n"},
        {"empty ring", [](CRingArray& s) { AddRing(s, {}); }, "s\r\nu\r\ns\r\ns\r\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray set;
        c.fill(set);
        int nResult = 0;
        // The writer runs while this line is evaluated and stores its result through the captured
        // reference, so nResult may only be tested afterwards.
        EXPECT_EQ(c.expected, StoreText([&](CFile& f) { nResult = set.WriteEps(f); }));
        EXPECT_EQ(1, nResult);
    }
}

TEST(RingExportTest, PltBodies)
{
    // One millimetre is 40 units, rounded to the nearest in both signs: 1.0249 gives 40.996 and so
    // 41, where truncation would give 40. -0.01 gives -0.4, written as 0 without a sign.
    const TextCase cases[] = {
        {"empty", [](CRingArray&) {}, ""},
        {"line rounded to the nearest unit",
         [](CRingArray& s) { AddRing(s, {Line(CDPoint(1.0249, 2), CDPoint(3, 4))}); },
         "PU41,80;\r\nPD120,160;\r\n"},
        {"negative", [](CRingArray& s) { AddRing(s, {Line(CDPoint(-1.0249, -0.01), CDPoint(-3, 0))}); },
         "PU-41,0;\r\nPD-120,0;\r\n"},
        // A product a hair below a whole unit is that unit.
        {"inexact product", [](CRingArray& s) { AddRing(s, {Line(CDPoint(297 - 194.8, 0.3), CDPoint(3, 0))}); },
         "PU4088,12;\r\nPD120,0;\r\n"},
        {"ellipse", [](CRingArray& s) { AddRing(s, {Ellipse(CDPoint(0, 0), 1, 0.5)}); }, "PU40,0;\r\n"},
        {"two rings, arc left out",
         [](CRingArray& s) {
             // Only the arc's start is used, as the pen-up position 30 x 40 = 1200. The line that
             // follows ends at the same point, so the pen goes down where it already is.
             AddHalfDisc(s);
             AddRing(s, {Line(CDPoint(0, 0), CDPoint(0, 1))});
         },
         "PU1200,0;\r\nPD1200,0;\r\nPU0,0;\r\nPD0,40;\r\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray set;
        c.fill(set);
        int nResult = 0;
        EXPECT_EQ(c.expected, StoreText([&](CFile& f) { nResult = set.WritePlt(f); }));
        EXPECT_EQ(1, nResult);
    }
}

TEST(RingExportTest, DxfPolylineTextAndHandles)
{
    CRingArray set;
    AddRing(set, {Line(CDPoint(0, 0), CDPoint(1.5, -2.25)), Line(CDPoint(1.5, -2.25), CDPoint(0, 0))});
    // An ellipse contributes its start alone, centre 5 plus half axis 2, so its polyline has the
    // single vertex (7, 5).
    AddRing(set, {Ellipse(CDPoint(5, 5), 2, 1)});
    // Handles are written as lower-case hex followed by the letter d: 42 is 2a and appears as 2ad,
    // and the count goes on over 2f to 30 and 31.
    int nHandle = 42;
    int nResult = 0;
    std::string text = StoreText([&](CFile& f) { nResult = set.WriteDXF(f, nHandle); });
    EXPECT_EQ(1, nResult);
    // Group 5 carries the handle, 8 the layer, and 10, 20 and 30 the coordinates. The three
    // placeholders take handle, x and y, while z is fixed at zero.
    const char* vertex = "0\r\nVERTEX\r\n5\r\n%s\r\n8\r\n0\r\n10\r\n%s\r\n20\r\n%s\r\n30\r\n0.000000\r\n";
    auto v = [&](const char* h, const char* x, const char* y) {
        char line[256];
        std::snprintf(line, sizeof(line), vertex, h, x, y);
        return std::string(line);
    };
    auto polyline = [](const char* h) {
        return std::string("0\r\nPOLYLINE\r\n5\r\n") + h + "\r\n8\r\n0\r\n66\r\n1\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n";
    };
    auto seqend = [](const char* h) { return std::string("0\r\nSEQEND\r\n5\r\n") + h + "\r\n8\r\n0\r\n"; };
    std::string expected = polyline("2ad") + v("2bd", "0.000000", "0.000000") + v("2cd", "1.500000", "-2.250000") +
                           v("2dd", "0.000000", "0.000000") + seqend("2ed") + polyline("2fd") +
                           v("30d", "7.000000", "5.000000") + seqend("31d");
    EXPECT_EQ(expected, text);
    // Each ring uses one handle for POLYLINE, one for SEQEND and one per vertex. The writer leaves
    // the counter at the next free number, here 50, so a caller can go on numbering from it.
    EXPECT_EQ(42 + (2 + 3) + (2 + 1), nHandle);
}

// Vertices of the first polyline of a DXF body.
std::vector<CDPoint> DxfVertices(const std::string& text)
{
    std::vector<std::string> lines = SplitLines(text);
    std::vector<CDPoint> points;
    // POLYLINE entities carry groups 10 and 20 as well, with zeros. The flag keeps those from
    // being read as a point.
    bool bInVertex = false;
    // Lines come as pairs of group code and value, so the loop moves by two and stops before a
    // code without a value.
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k] == "0" && lines[k + 1] == "SEQEND")
            break;
        if (lines[k] == "0")
            bInVertex = lines[k + 1] == "VERTEX";
        if (!bInVertex)
            continue;
        if (lines[k] == "10")
            points.push_back(CDPoint(std::atof(lines[k + 1].c_str()), 0));
        // Relies on group 10 coming before group 20 in a vertex, since the x entry creates the
        // point that y is stored in.
        if (lines[k] == "20")
            points.back().y = std::atof(lines[k + 1].c_str());
    }
    return points;
}

TEST(RingExportTest, BeziersAreFlattenedOntoTheCurve)
{
    CRingArray set;
    AddRing(set, {kCurve});
    int nHandle = 1;
    std::vector<CDPoint> vertices = DxfVertices(StoreText([&](CFile& f) { set.WriteDXF(f, nHandle); }));
    // A curve replaced by its chord or its control polygon would have far fewer vertices.
    ASSERT_GT(vertices.size(), 8u);
    EXPECT_EQ(kCurve.p0, vertices.front());
    EXPECT_EQ(kCurve.p3, vertices.back());
    std::vector<CDPoint> samples = curvesamples::BezierSamples(kCurve);
    double along = 0.0;
    for (const CDPoint& p : vertices) {
        EXPECT_LT(curvesamples::DistToPolyline(p, samples), 1e-5);
        // x never falls along this curve, so a vertex with a smaller x than the one before would
        // be out of order. The small allowance is for rounding.
        EXPECT_GE(p.x, along - 1e-9) << "vertices run from the start to the end";
        along = p.x;
    }

    std::vector<std::string> plt = SplitLines(StoreText([&](CFile& f) { set.WritePlt(f); }));
    // HPGL writes one command per vertex, a pen-up for the first and pen-downs for the rest, so
    // equal counts show both formats flattening alike. The end at x = 40 is 1600 units.
    ASSERT_EQ(vertices.size(), plt.size());
    EXPECT_EQ("PU0,0;", plt.front());
    EXPECT_EQ("PD1600,0;", plt.back());
}

// ---- Whole files ------------------------------------------------------------------

std::string WholeEps(CRingArray& set)
{
    // The box is converted to points and rounded outwards, so the whole-number bounds still
    // contain the drawing.
    CDRect box = set.GetOutRect();
    const double k = 72 / 25.4;
    std::ostringstream head;
    head << "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: " << std::floor(box.left * k) << ' '
         << std::floor(box.top * k) << ' ' << std::ceil(box.right * k) << ' ' << std::ceil(box.bottom * k)
         << "\r\n%%EndComments\r\n/u { newpath } def\r\n/s { stroke } def\r\n";
    // The body uses u and s as operators, so the header has to define them before the body begins.
    return head.str() + StoreText([&](CFile& f) { set.WriteEps(f); }) + "showpage\r\n%%EOF\r\n";
}

std::string WholePlt(CRingArray& set)
{
    return "IN;\r\nSP1;\r\n" + StoreText([&](CFile& f) { set.WritePlt(f); }) + "PU;\r\nSP0;\r\n";
}

std::string WholeDxf(CRingArray& set)
{
    // The body advances this counter, so it has to be a variable even though its final value is
    // not used here.
    int nHandle = 0x20;
    std::string body = StoreText([&](CFile& f) { set.WriteDXF(f, nHandle); });
    return "0\r\nSECTION\r\n2\r\nENTITIES\r\n" + body + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

TEST(RingExportTest, WholeEpsFileIsWellFormed)
{
    CRingArray set;
    FillSample(set);
    std::vector<std::string> lines = SplitLines(WholeEps(set));
    // The whole line has to match: two numbers before moveto or lineto, six before curveto, all
    // with five decimals.
    const std::regex op("((-?[0-9]+\\.[0-9]{5} ){2}(moveto|lineto)|(-?[0-9]+\\.[0-9]{5} ){6}curveto|u|s)");
    int nOpen = 0;
    int nPaths = 0;
    // Skips the five header lines in front of the body and the two trailer lines behind it.
    for (size_t k = 5; k + 2 < lines.size(); ++k) {
        ASSERT_TRUE(std::regex_match(lines[k], op)) << lines[k];
        if (lines[k] == "u")
            ++nPaths, nOpen = 1;
        else if (lines[k] == "s")
            nOpen = 0;
        else
            EXPECT_EQ(1, nOpen) << "drawing outside a path: " << lines[k];
    }
    // Only u lines count as paths. The surplus s lines at both ends of the body open nothing.
    EXPECT_EQ(3, nPaths);
    EXPECT_EQ("%%EOF", lines.back());
}

TEST(RingExportTest, WholePltFileFollowsTheCommandGrammar)
{
    CRingArray set;
    FillSample(set);
    std::vector<std::string> lines = SplitLines(WholePlt(set));
    const std::regex command("(IN|PU|SP[01]|P[UD]-?[0-9]+,-?[0-9]+);");
    int nPenUps = 0;
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, command)) << line;
        // Counts pen-up moves with coordinates, one per ring. The bare PU; that WholePlt appends
        // is left out.
        nPenUps += line.compare(0, 2, "PU") == 0 && line != "PU;";
    }
    EXPECT_EQ(3, nPenUps);
    // Two set-up commands come first, so index 2 is the first line of the body.
    EXPECT_EQ("PU0,0;", lines[2]);
}

TEST(RingExportTest, WholeDxfFileHasPairedGroupsAndBalancedEntities)
{
    CRingArray set;
    FillSample(set);
    std::vector<std::string> lines = SplitLines(WholeDxf(set));
    // Stops the test on an odd count, because the loop below reads lines[k + 1] without a check of
    // its own.
    ASSERT_EQ(0u, lines.size() % 2) << "group codes and values come in pairs";
    const std::regex code("-?[0-9]+");
    std::set<std::string> handles;
    int nPolylines = 0;
    // Follows whether a polyline is open: POLYLINE must find it closed, VERTEX and SEQEND must
    // find it open, and it must be closed at the end of the file.
    bool bInPolyline = false;
    for (size_t k = 0; k < lines.size(); k += 2) {
        ASSERT_TRUE(std::regex_match(lines[k], code)) << "line " << k << ": " << lines[k];
        const std::string& value = lines[k + 1];
        if (lines[k] == "5") {
            // Inserting into a set reports false in second when the value is already there.
            EXPECT_TRUE(handles.insert(value).second) << "handle used twice: " << value;
        }
        if (lines[k] != "0")
            continue;
        if (value == "POLYLINE") {
            EXPECT_FALSE(bInPolyline);
            bInPolyline = true;
            ++nPolylines;
        } else if (value == "SEQEND") {
            EXPECT_TRUE(bInPolyline);
            bInPolyline = false;
        } else if (value == "VERTEX") {
            EXPECT_TRUE(bInPolyline);
        }
    }
    EXPECT_FALSE(bInPolyline);
    EXPECT_EQ(3, nPolylines);
    EXPECT_EQ("EOF", lines.back());
}

} // namespace ringexporttest
