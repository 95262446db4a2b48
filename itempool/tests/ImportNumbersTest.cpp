// Numbers as files write them, and what the readers hand back of them: never a coordinate that
// is no number, never more points than one file may place, and what they leave out told.
#include "ImportReads.h"

#include <itempool/GraveRecords.h>
#include <itempool/ImportFiles.h>

#include <geomstore/FigureMeasure.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace importnumberstest {

using importreads::Paths;
using importreads::PointsText;

std::string DataFile(const char* name)
{
    return std::string(VX_TEST_DIR) + "/tests/data/" + name;
}

enum class Reader { Eps, Plt, Dxf, GCode, Plt3D };

const char* NameOf(Reader reader)
{
    switch (reader) {
    case Reader::Eps:
        return "EPS";
    case Reader::Plt:
        return "HPGL";
    case Reader::Dxf:
        return "DXF";
    case Reader::GCode:
        return "G-code";
    default:
        return "3D HPGL";
    }
}

// Every point of every figure, and the box the document measures it by, finite.
bool AllFinite(CRingArray& rings)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            tagFIGURE figure = rings.GetFigure(r, f);
            const CDRect box = GetQuickOutRect(figure);
            for (double v : {figure.p0.x, figure.p0.y, figure.p1.x, figure.p1.y, figure.p2.x, figure.p2.y,
                             figure.p3.x, figure.p3.y, box.left, box.top, box.right, box.bottom}) {
                if (!std::isfinite(v))
                    return false;
            }
        }
    }
    return true;
}

bool AllFinite(const std::vector<C3DDPoint>& points)
{
    for (const C3DDPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// What a reader made of a file: its rings or paths written out, with what it left out.
struct Read {
    int result = 0;
    std::string drawn;
    std::vector<std::string> skipped;
    bool bFinite = true;
    size_t nPoints = 0;
};

// Every ring as its figure ends, "type:x,y" rounded to 0.01 mm, rings apart by " | ".
std::string Outline(CRingArray& rings)
{
    std::string text;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        text += r > 0 ? " | " : "";
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            char one[96];
            if (f == 0) {
                snprintf(one, sizeof(one), "%.2f,%.2f", fig.p0.x, fig.p0.y);
                text += one;
            }
            snprintf(one, sizeof(one), " %d:%.2f,%.2f", fig.nType, fig.p3.x, fig.p3.y);
            text += one;
        }
    }
    return text;
}

Read ReadFile(Reader reader, const std::string& file)
{
    Read read;
    if (reader == Reader::GCode || reader == Reader::Plt3D) {
        const Paths paths = reader == Reader::GCode ? importreads::ReadGCodeFile(file)
                                                    : importreads::ReadToolPathFile(file, [](tagGRAVEDATA* pData,
                                                                                             CString& path,
                                                                                             tagIMPORTSKIPPED& left) {
                                                          return Get3DPlt(pData, path, left);
                                                      });
        read.result = paths.result;
        read.drawn = PointsText(paths.points);
        read.skipped = paths.skipped;
        read.bFinite = AllFinite(paths.points);
        read.nPoints = paths.points.size();
        return read;
    }
    CRingArray rings;
    CString path(file.c_str());
    tagIMPORTSKIPPED skipped;
    std::string name(file);
    read.result = reader == Reader::Eps   ? GetEps(rings, &name[0], skipped)
                  : reader == Reader::Plt ? GetPlt(rings, path, skipped)
                                          : GetDXF(rings, path, skipped);
    read.drawn = Outline(rings);
    read.skipped = importreads::LeftOut(skipped);
    read.bFinite = AllFinite(rings);
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        read.nPoints += static_cast<size_t>(rings.GetRingFigureNumber(r));
    return read;
}

Read ReadText(Reader reader, const std::string& text)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    return ReadFile(reader, file.Path());
}

std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// A whole number of 400 digits, beyond the doubles; 1.7 x 10^308, just within them; a fraction
// of 400 digits that is 1, and one that is an inch of plotter units; one that is all but 0.
const std::string kDigits400 = "1" + std::string(399, '0');
const std::string kNearMost = "17" + std::string(307, '0');
const std::string kLongOne = "1." + std::string(397, '0') + "1";
const std::string kLongNought = "0." + std::string(398, '0') + "1";
const std::string kLongInch = "1016." + std::string(395, '0') + "1";

const char* kDxfHead = "0\nSECTION\n2\nENTITIES\n";
const char* kDxfTail = "0\nENDSEC\n0\nEOF\n";

std::string DxfEntity(const std::string& kind, const std::string& codes)
{
    return std::string(kDxfHead) + "0\n" + kind + "\n" + codes + kDxfTail;
}

// Numbers as each reader reads them: digits past the doubles, long fractions, exponents and
// relative steps that add up past the doubles. A long fraction is the number written; a number
// or a sum beyond the doubles leaves its command or entity out, told by its name, the pen
// staying where it was.
TEST(ImportedNumbers, NumbersAsWrittenInEveryReader)
{
    const std::string steps50 = Repeat(kNearMost + ",0,", 50);
    const std::string triples50 = Repeat(kNearMost + ",0,0,", 50);
    struct Case {
        const char* what;
        Reader reader;
        std::string text;
        std::string drawn;
        std::vector<std::string> skipped;
    } cases[] = {
        {"a fraction of 400 digits", Reader::Plt, "PU0,0;PD" + kLongInch + ",0;", "0.00,0.00 1:25.40,0.00", {}},
        {"a fraction of 400 digits all but 0", Reader::Plt, "PU0,0;PD1016," + kLongNought + ";",
         "0.00,0.00 1:25.40,0.00", {}},
        {"a whole number of 400 digits", Reader::Plt, "PU0,0;PD" + kDigits400 + ",0;PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"PD 1"}},
        {"a lift to a number of 400 digits", Reader::Plt, "PU0,0;PD1016,0;PU-" + kDigits400 + ",0;PD0,1016,1016,1016;",
         "0.00,0.00 1:25.40,0.00 | 0.00,25.40 1:25.40,25.40", {"PU 1"}},
        {"relative steps past the doubles", Reader::Plt, "PU0,0;PR;PD" + steps50 + "0,0;PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"PD 1"}},
        {"a circle of a radius of 400 digits", Reader::Plt, "PU0,0;CI" + kDigits400 + ";PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"CI 1"}},
        {"an arc about a centre of 400 digits", Reader::Plt, "PU0,0;PD;AA" + kDigits400 + ",0,90;PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"AA 1"}},
        {"an arc of a sweep of 400 digits", Reader::Plt, "PU0,0;PD;AR1016,0," + kDigits400 + ";PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"AR 1"}},
        {"a circle and an arc without the numbers they need", Reader::Plt, "PU0,0;CI;PD;AA1016,0;PD1016,0;",
         "0.00,0.00 1:25.40,0.00", {"AA 1", "CI 1"}},
        {"a fraction of 400 digits", Reader::GCode, "G0X0Y0\nG1X" + kLongOne + "Y0\n", "(0,0,0)(1,0,0)", {}},
        {"a whole number of 400 digits", Reader::GCode, "G0X0Y0\nG1X" + kDigits400 + "Y0\nG1X5\n",
         "(0,0,0)(5,0,0)", {"G1 1"}},
        {"relative steps past the doubles", Reader::GCode,
         "G91\nG0X0Y0\nG1X" + kNearMost + "\nG1X" + kNearMost + "\nG1Y-5\n", "(0,0,0)(1.7e+308,0,0)(1.7e+308,-5,0)",
         {"G1 1"}},
        {"inches past the doubles", Reader::GCode, "G20\nG0X0Y0\nG1X" + kNearMost + "\nG1X1\n",
         "(0,0,0)(25.4,0,0)", {"G1 1"}},
        {"an arc of a radius of 400 digits", Reader::GCode, "G0X0Y0\nG2X10Y0R" + kDigits400 + "\nG1X5\n",
         "(0,0,0)(5,0,0)", {"G2 1"}},
        {"an arc about a centre of 400 digits", Reader::GCode, "G0X0Y0\nG3X0Y0I" + kDigits400 + "J0\nG1X5\n",
         "(0,0,0)(5,0,0)", {"G3 1"}},
        {"an arc in the XZ plane about a centre of 400 digits", Reader::GCode,
         "G18\nG0X0Y0\nG3X0Z0K" + kDigits400 + "\nG1X5\n", "(0,0,0)(5,0,0)", {"G3 1"}},
        {"a depth of 400 digits", Reader::Plt3D,
         "PU0,0,0;PD1016,0," + kDigits400 + ";PD1016,0,100,2032,0,100;PU;", "(25.4,0,2.5)(50.8,0,2.5)", {"PD 1"}},
        {"circles and arcs, which give no depth of their own", Reader::Plt3D,
         "PU0,0,0;PD0,0,100,1016,0,100;CI100;AA0,0,90;PU;", "(0,0,2.5)(25.4,0,2.5)", {"AA 1", "CI 1"}},
        {"relative steps past the doubles", Reader::Plt3D,
         "PU0,0,0;PR;PD" + triples50 + "0,0,0;PD1016,0,100,1016,0,0;PU;", "(25.4,0,2.5)(50.8,0,2.5)", {"PD 1"}},
        {"a fraction of 400 digits", Reader::Dxf, DxfEntity("LINE", "10\n0\n20\n0\n11\n" + kLongOne + "\n21\n0\n"),
         "0.00,0.00 1:1.00,0.00", {}},
        {"a whole number of 400 digits", Reader::Dxf,
         DxfEntity("LINE", "10\n0\n20\n0\n11\n" + kDigits400 + "\n21\n0\n"), "", {"LINE 1"}},
        {"an exponent past the doubles", Reader::Dxf, DxfEntity("LINE", "10\n0\n20\n0\n11\n-1e309\n21\n0\n"), "",
         {"LINE 1"}},
        {"a circle whose centre and radius add up past the doubles", Reader::Dxf,
         DxfEntity("CIRCLE", "10\n1.5e308\n20\n0\n40\n1e308\n"), "", {"CIRCLE 1"}},
        {"an arc whose ends are finite and whose middle is not", Reader::Dxf,
         DxfEntity("ARC", "10\n1.5e308\n20\n0\n40\n1e308\n50\n270\n51\n90\n"), "", {"ARC 1"}},
        {"a fraction of 400 digits", Reader::Eps, "%%EndSetup\n0 0 m " + kLongOne + " 0 l S\n",
         "0.00,0.00 1:0.35,0.00", {}},
        {"a whole number of 400 digits", Reader::Eps,
         "%%EndSetup\n0 0 m " + kDigits400 + " 0 l S 0 0 m 72 0 l S\n", "0.00,0.00 1:25.40,0.00", {"l 1"}},
        {"a radix number past the doubles", Reader::Eps,
         "%%EndSetup\n0 0 m 36#" + std::string(300, 'Z') + " 0 lineto 72 0 lineto S\n", "", {"lineto 1"}},
        {"relative steps past the doubles", Reader::Eps,
         "%%EndSetup\n0 0 m 1e308 0 rlineto 1e308 0 rlineto S 0 0 m 0 72 l S\n", "0.00,0.00 1:0.00,25.40",
         {"rlineto 1"}},
        {"a path left out is told only when it is painted", Reader::Eps,
         "%%EndSetup\n0 0 m 1e309 0 l n 0 0 m 1e309 0 l 72 0 l S\n", "", {"l 1"}},
    };
    for (const Case& c : cases) {
        const Read read = ReadText(c.reader, c.text);
        EXPECT_EQ(read.result, 1) << NameOf(c.reader) << ": " << c.what;
        EXPECT_EQ(read.drawn, c.drawn) << NameOf(c.reader) << ": " << c.what;
        EXPECT_EQ(read.skipped, c.skipped) << NameOf(c.reader) << ": " << c.what;
        EXPECT_TRUE(read.bFinite) << NameOf(c.reader) << ": " << c.what;
    }
}

// Hand-written files the readers once got wrong: 200 full circles of radius 10^9 mm, each
// flattened to half a million points, which passed 4 GB; a G-code arc of radius 10^10 from
// (0, 0) to (10, 0) with points at x = 22.95; a DXF circle whose centre and radius are finite
// and whose circle is not; a pen-down to a fraction of 400 digits, which read as no number.
TEST(ImportedNumbers, FilesOnceMisreadHandBackFinitePointsAndTellWhatIsLeftOut)
{
    struct Case {
        const char* file;
        Reader reader;
        std::string drawn;
        std::vector<std::string> skipped;
    } cases[] = {
        {"arc-of-radius-1e10-between-near-points.nc", Reader::GCode, "(0,0,0)(10,0,0)", {}},
        {"circle-reaching-past-the-doubles.dxf", Reader::Dxf, "", {"CIRCLE 1"}},
        {"fraction-of-400-digits.plt", Reader::Plt, "0.00,0.00 1:0.02,0.00", {}},
    };
    for (const Case& c : cases) {
        const Read read = ReadFile(c.reader, DataFile(c.file));
        EXPECT_EQ(read.result, 1) << c.file;
        EXPECT_EQ(read.drawn, c.drawn) << c.file;
        EXPECT_EQ(read.skipped, c.skipped) << c.file;
    }
    // The circles stop at the points one file may place: seven whole circles about (10^9, 0),
    // each flattened to over half a million points, and the rest are told.
    const Paths circles = importreads::ReadGCodeFile(DataFile("two-hundred-circles-of-radius-1e9.nc"));
    EXPECT_EQ(circles.result, 1);
    EXPECT_EQ(circles.skipped, std::vector<std::string>{"G2 193"});
    EXPECT_GT(circles.points.size(), 3500000u);
    EXPECT_LE(circles.points.size(), 4000000u + circles.counts.size());
    double worst = 0.0;
    for (const C3DDPoint& p : circles.points)
        worst = std::max(worst, std::fabs(std::hypot(p.x - 1e9, p.y) - 1e9));
    EXPECT_LT(worst, 1e-6);
}

// A command that asks for more points than one file may place, two million pairs or an arc that
// turns a billion degrees, is left out whole, and so is every command after it that would place
// any; a lift still moves the pen.
TEST(ImportedNumbers, CommandsPastTheBudgetAreLeftOutWithTheRestOfTheFile)
{
    const int nPairs = 2000001;
    struct Case {
        Reader reader;
        std::string text;
        std::string drawn;
        std::vector<std::string> skipped;
    } cases[] = {
        {Reader::Plt, "PU0,0;PD1016,0;PD" + Repeat("0,0,1016,0,", nPairs) + ";PU0,1016;PD1016,1016;",
         "0.00,0.00 1:25.40,0.00", {"PD 2"}},
        {Reader::Plt, "PU0,0;PD1016,0;AA0,0,1000000000,0.5;PU0,1016;PD1016,1016;", "0.00,0.00 1:25.40,0.00",
         {"AA 1", "PD 1"}},
        {Reader::Plt3D, "PU0,0,0;PD0,0,10,1016,0,10;PD" + Repeat("0,0,10,1016,0,10,", nPairs) + ";PU;PD0,0,10;",
         "(0,0,0.25)(25.4,0,0.25)", {"PD 2"}},
    };
    for (const Case& c : cases) {
        const Read read = ReadText(c.reader, c.text);
        EXPECT_EQ(read.result, 1) << NameOf(c.reader);
        EXPECT_EQ(read.drawn, c.drawn) << NameOf(c.reader);
        EXPECT_EQ(read.skipped, c.skipped) << NameOf(c.reader);
    }
}

// A G-code arc of any radius, written with a radius word or with its centre, the shorter way or
// the longer: every point lies on the arc its numbers give, within the flattening's tolerance
// and the rounding of the centre, and between its ends. The chords run 10 mm to 1 km at a
// slant, the shorter arcs' radii from just over half the chord to 10^300, the longer ones' to
// three times the chord.
TEST(GCodeImport, ArcsOfAnyRadiusLieOnTheirArcBetweenTheirEnds)
{
    const double pi = 3.14159265358979323846;
    const double chords[] = {10.0, 2e3, 1e6};
    const double radii[] = {0.5000001, 0.6, 3.0, 1e3, 1e8, 1e12, 1e100, 1e300};
    int nArcs = 0;
    for (double chord : chords) {
        for (double scale : radii) {
            const double r = scale <= 3.0 ? chord * scale : scale;
            if (scale > 3.0 && r <= chord)
                continue;
            for (double turn : {0.0, pi / 4, 2.0}) {
                for (int form = 0; form < 8; ++form) {
                    const bool bClockwise = (form & 1) != 0, bCentre = (form & 2) != 0, bLonger = (form & 4) != 0;
                    if (bLonger && scale > 3.0)
                        continue;
                    // The centre lies to the left of the chord for the shorter counter-clockwise arc
                    // and the longer clockwise one.
                    const double side = bClockwise == bLonger ? 1.0 : -1.0;
                    const CDPoint along(std::cos(turn), std::sin(turn)), left(-along.y, along.x);
                    const CDPoint from(3.0, -4.0), to = from + along * chord;
                    const double toCentre = std::sqrt(r - chord / 2) * std::sqrt(r + chord / 2);
                    const CDPoint exact = (from + to) * 0.5 + left * (side * toCentre);
                    char words[4][400];
                    snprintf(words[0], sizeof(words[0]), "%.6f", to.x);
                    snprintf(words[1], sizeof(words[1]), "%.6f", to.y);
                    snprintf(words[2], sizeof(words[2]), "%.9f", bCentre ? exact.x - from.x : bLonger ? -r : r);
                    snprintf(words[3], sizeof(words[3]), "%.9f", exact.y - from.y);
                    const std::string text = "G0X3Y-4\nG" + std::string(bClockwise ? "2" : "3") + "X" + words[0] +
                                             "Y" + words[1] + (bCentre ? std::string("I") + words[2] + "J" + words[3]
                                                                       : std::string("R") + words[2]) + "\n";
                    SCOPED_TRACE(text.size() < 200 ? text : text.substr(0, 200));
                    // The arc the numbers as written give.
                    const CDPoint a = from, b(std::strtod(words[0], nullptr), std::strtod(words[1], nullptr));
                    const double chordRead = std::hypot(b.x - a.x, b.y - a.y), half = chordRead / 2;
                    const CDPoint u((b.x - a.x) / chordRead, (b.y - a.y) / chordRead), n(-u.y, u.x);
                    CDPoint centre;
                    double radius;
                    if (bCentre) {
                        centre = a + CDPoint(std::strtod(words[2], nullptr), std::strtod(words[3], nullptr));
                        radius = std::hypot(centre.x - a.x, centre.y - a.y);
                    } else {
                        radius = std::fabs(std::strtod(words[2], nullptr));
                        centre = (a + b) * 0.5 + n * (side * std::sqrt(radius - half) * std::sqrt(radius + half));
                    }
                    // The centre's distance from the chord's line, and how far the arc bulges past it.
                    const double away = std::fabs((centre.x - a.x) * n.x + (centre.y - a.y) * n.y);
                    const double sagitta = radius - away;
                    const double slack = 1e-6 + 16 * std::numeric_limits<double>::epsilon() * (away + radius);
                    const Paths paths = importreads::ReadGCodeText(text);
                    ASSERT_EQ(paths.result, 1);
                    ASSERT_GE(paths.points.size(), 2u);
                    EXPECT_TRUE(paths.skipped.empty());
                    // How far each point lies outside the arc: before or past its ends, off the
                    // chord's other side, beyond the bulge, or off the circle.
                    double worst = 0.0;
                    for (const C3DDPoint& point : paths.points) {
                        const CDPoint v = CDPoint(point.x, point.y) - a;
                        const double t = v.x * u.x + v.y * u.y;
                        const double off = -side * (v.x * n.x + v.y * n.y);
                        if (bLonger) {
                            worst = std::max({worst, off,
                                              std::fabs(std::hypot(point.x - centre.x, point.y - centre.y) - radius) -
                                                  0.01});
                        } else {
                            worst = std::max({worst, -t, t - chordRead, -off, off - sagitta});
                        }
                    }
                    EXPECT_LE(worst, slack);
                    EXPECT_NEAR(paths.points.back().x, b.x, 1e-9);
                    EXPECT_NEAR(paths.points.back().y, b.y, 1e-9);
                    ++nArcs;
                }
            }
        }
    }
    // Eight forms of the 9 arcs of radii relative to the chord, four of the 13 of radii beyond
    // it, at three slants.
    EXPECT_EQ(nArcs, 9 * 3 * 8 + 13 * 3 * 4);
}
// Files of each reader made at random, from seeds of their own, out of numbers at the edges of
// what doubles hold: whole numbers and fractions of hundreds of digits, numbers whose squares or
// sums pass the doubles, exponents where the format has them. Whatever the readers make of them,
// every point they hand back is finite, so is the box of every figure, and no file places more
// than the points one file may.
class ExtremeFiles {
public:
    explicit ExtremeFiles(unsigned seed) : m_random(seed) {}

    std::string Plt(int nNumbers)
    {
        static const char* commands[] = {"PU", "PD", "PA", "PR", "PD", "SP1", "CI"};
        std::string text;
        for (int i = 0; i < 12; ++i) {
            text += commands[Pick(7)];
            text += Numbers(Pick(nNumbers + 1), ",", false) + ";";
        }
        return text;
    }
    std::string GCode()
    {
        static const char* words[] = {"G0", "G1", "G2", "G3", "G90", "G91", "G20", "G21", ""};
        static const char letters[] = "XYZIJR";
        std::string text;
        for (int i = 0; i < 12; ++i) {
            text += words[Pick(9)];
            for (int k = Pick(5); k > 0; --k)
                text += std::string(1, letters[Pick(6)]) + Number(false);
            text += "\n";
        }
        return text;
    }
    std::string Eps()
    {
        static const char* operators[] = {"m", "l", "c", "rlineto", "rmoveto", "re", "arc", "arcn", "arct",
                                          "scale", "translate", "rotate", "cm", "h", "S", "f", "n", "q", "Q"};
        std::string text = "%%EndSetup\n0 0 m\n";
        for (int i = 0; i < 16; ++i)
            text += Numbers(Pick(7), " ", true) + " " + operators[Pick(19)] + "\n";
        return text + "S\n";
    }
    std::string Dxf()
    {
        std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n" + Number(true) + "\n20\n0\n" +
                             Entity() + Entity() + "0\nENDBLK\n0\nENDSEC\n";
        std::string entities;
        for (int i = 0; i < 6; ++i)
            entities += Pick(3) == 0 ? Insert() : Entity();
        return blocks + kDxfHead + entities + kDxfTail;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string Number(bool bExponents)
    {
        static const std::string plain[] = {"0", "1", "-1", "2.5", "-0.001", "1016", "100000000", kNearMost,
                                            "-" + kNearMost, kDigits400, "-" + kDigits400, kLongOne, kLongNought,
                                            "1" + std::string(154, '0'), std::string(200, '9')};
        static const std::string exponents[] = {"1e308", "-1.7e308", "1e309", "1e-320", "1.5e308",
                                                "3e307", "1e154", "-1e200"};
        if (bExponents && Pick(3) == 0)
            return exponents[Pick(8)];
        return plain[Pick(15)];
    }
    std::string Numbers(int n, const char* between, bool bExponents)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += (i > 0 ? between : "") + Number(bExponents);
        return text;
    }
    std::string Group(int code) { return std::to_string(code) + "\n" + Number(true) + "\n"; }
    std::string Entity()
    {
        switch (Pick(4)) {
        case 0:
            return "0\nLINE\n" + Group(10) + Group(20) + Group(11) + Group(21);
        case 1:
            return "0\nCIRCLE\n" + Group(10) + Group(20) + Group(40);
        case 2:
            return "0\nARC\n" + Group(10) + Group(20) + Group(40) + Group(50) + Group(51);
        default:
            return "0\nLWPOLYLINE\n70\n1\n" + Group(10) + Group(20) + Group(42) + Group(10) + Group(20) +
                   Group(42) + Group(10) + Group(20);
        }
    }
    std::string Insert()
    {
        return "0\nINSERT\n2\nB\n" + Group(10) + Group(20) + Group(41) + Group(42) + Group(50) +
               "70\n3\n71\n2\n" + Group(44) + Group(45);
    }

    std::mt19937 m_random;
};

TEST(ImportedNumbers, FilesOfExtremeNumbersHandBackOnlyFinitePoints)
{
    // A G-code arc whose radius cannot reach across refuses its file with a message.
    testkit::MessageBoxRecorder boxes;
    int nLeftOut = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        ExtremeFiles files(seed * 7919u);
        const std::pair<Reader, std::string> reads[] = {{Reader::Plt, files.Plt(4)},
                                                        {Reader::Plt3D, files.Plt(7)},
                                                        {Reader::GCode, files.GCode()},
                                                        {Reader::Eps, files.Eps()},
                                                        {Reader::Dxf, files.Dxf()}};
        for (const auto& file : reads) {
            const Read read = ReadText(file.first, file.second);
            SCOPED_TRACE(std::string(NameOf(file.first)) + " of seed " + std::to_string(seed));
            EXPECT_TRUE(read.result == 1 || file.first == Reader::GCode);
            EXPECT_TRUE(read.bFinite);
            EXPECT_LE(read.nPoints, 4100000u);
            nLeftOut += read.skipped.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nLeftOut, 100) << "the files reach past the doubles";
}

} // namespace importnumberstest
