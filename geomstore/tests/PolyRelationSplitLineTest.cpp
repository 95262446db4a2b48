// Boolean results of rings whose straight pieces are split into collinear
// pieces, as node editing and polylines from other programs leave them,
// against themselves, against the same ring split elsewhere and against near
// copies: the region stays what it is, however short the pieces and wherever
// they lie.
#include <geomstore/CalcPolyRelation.h>
#include <geomstore/GlyphOutline.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "LetterFont.h"
#include "NearCopies.h"

namespace polyrelationsplitlinetest {

using namespace nearcopies;

using Ring = std::vector<tagFIGURE>;
using Rings = std::vector<Ring>;

Rings RingsOf(const CRingArray& set)
{
    Rings rings;
    for (int r = 0; r < set.GetRingNumbers(); ++r)
        rings.push_back(outlinegeometry::RingFigures(set, r));
    return rings;
}

void AddRings(CRingArray& set, const Rings& rings)
{
    for (const Ring& ring : rings) {
        CFigureArray figs;
        outlinegeometry::FillPath(figs, ring);
        set.AddNewRing(figs);
    }
}

// The line at index k cut where the fractions of its length fall (ascending,
// inside (0, 1)): collinear pieces that together are the line.
Ring SplitLine(const Ring& ring, size_t k, const std::vector<double>& fractions)
{
    Ring out(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(k));
    const CDPoint a = ring[k].p0, b = ring[k].p3;
    CDPoint from = a;
    for (double f : fractions) {
        const CDPoint to = a + (b - a) * f;
        out.push_back(curvesamples::Line(from, to));
        from = to;
    }
    out.push_back(curvesamples::Line(from, b));
    out.insert(out.end(), ring.begin() + static_cast<std::ptrdiff_t>(k) + 1, ring.end());
    return out;
}

// Lines k and k + 1, which must be collinear, as one.
Ring MergeLines(const Ring& ring, size_t k)
{
    Ring out = ring;
    out[k].p3 = ring[k + 1].p3;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    return out;
}

// Every point turned by the angle about the origin, then scaled, then moved.
Rings Placed(const Rings& rings, double angle, double scale, CDPoint shift)
{
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    auto place = [&](CDPoint& p) { p = CDPoint(p.x * c - p.y * s + shift.x, p.x * s + p.y * c + shift.y); };
    Rings out = rings;
    for (Ring& ring : out) {
        for (tagFIGURE& fig : ring) {
            place(fig.p0);
            place(fig.p3);
            if (fig.nType != FIGURE_LINE) {
                place(fig.p1);
                place(fig.p2);
            }
        }
    }
    return out;
}

// A and B bound the same region: union and intersection are A, by area and
// by the distance between the outlines, and both differences are empty.
void ExpectSameRegion(CRingArray& A, CRingArray& B)
{
    const Outline a(A);
    const double area = polysets::EvenOddArea(a.flat);
    CRingArray out[4];
    RunAllOps(A, B, out);
    for (Op op : {OP_UNION, OP_INTERSECT}) {
        SCOPED_TRACE("op " + std::to_string(op));
        const Outline result(out[op]);
        EXPECT_NEAR(polysets::EvenOddArea(result.flat), area, area * 1e-6);
        EXPECT_LT(OutlineGap(result, a), kDistTol);
    }
    EXPECT_EQ(0, out[OP_A_MINUS_B].GetRingNumbers());
    EXPECT_EQ(0, out[OP_B_MINUS_A].GetRingNumbers());
}

bool ReadFixtureRing(Ring& ring)
{
    CRingArray A;
    CRingArray B;
    if (!polysets::ReadRingFile("identical_ring_short_collinear_lines_at_a_spike.fig", A, B) ||
        A.GetRingNumbers() != 1)
        return false;
    ring = outlinegeometry::RingFigures(A, 0);
    return ring.size() == 6;
}

// The rings of the family, each with its short straight piece as one line:
// the ring of the fixture, whose 0.019 mm side ends at a spike, and that
// ring's long side, which ends at its other tip; a 10 mm wedge whose tip of
// one degree is a 0.012 mm side; and a quad whose 0.015 mm side steps
// between a long side and a slanted one.
struct BaseRing {
    const char* name;
    Ring ring;
    size_t line;
};

std::vector<BaseRing> BaseRings(const Ring& fixture)
{
    const double tip = curvesamples::PI / 180;
    const Ring wedge = outlinegeometry::PolylineFigures(
        {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10 - 0.012 * std::cos(tip), 0.012 * std::sin(tip)), CDPoint(0, 0.3)},
        true);
    const Ring step = outlinegeometry::PolylineFigures(
        {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 0.6), CDPoint(0.985, 0.6), CDPoint(0, 1)}, true);
    return {
        {"spike", MergeLines(fixture, 2), 2},
        {"spike's long side", MergeLines(fixture, 2), 4},
        {"sharp tip", wedge, 1},
        {"step", step, 2},
    };
}

// Where the short piece is cut: in two, three and several pieces, with the
// short end pieces at either end.
const std::vector<std::vector<double>> kSplits = {
    {0.42}, {0.1}, {0.9}, {0.3, 0.6}, {0.05, 0.95}, {0.2, 0.4, 0.6, 0.8}, {0.07, 0.15, 0.5, 0.51, 0.93},
};

struct Placement {
    double angle;
    double scale;
};

const Placement kPlacements[] = {{0, 1}, {0.7, 1}, {2.5, 0.5}, {-1.2, 3}, {4.0, 0.25}};

// Lettering faces the set-up installs, with letters of long and short
// straight sides.
const LetterFace kFaces[] = {
    {"WenQuanYi Zen Hei", "国路民鹰龍口山", 2},
    {"WenQuanYi Micro Hei", "国路民鹰龍口山", 2},
    {"Liberation Sans", "EFHKMNTZ47", 1},
    {"Liberation Serif", "EFHKMNTZ47", 1},
};

// The letter's rings, or none when the face is not the one named.
Rings LetterRings(const LetterFace& face, int nLetter)
{
    CRingArray rings;
    return LetterOutline(rings, face, nLetter) ? RingsOf(rings) : Rings();
}

// The ring and line index of every straight side at least minLength long.
std::vector<std::pair<size_t, size_t>> LongLines(const Rings& rings, double minLength)
{
    std::vector<std::pair<size_t, size_t>> lines;
    for (size_t r = 0; r < rings.size(); ++r)
        for (size_t f = 0; f < rings[r].size(); ++f)
            if (rings[r][f].nType == FIGURE_LINE && (rings[r][f].p3 - rings[r][f].p0).GetLength() >= minLength)
                lines.push_back(std::make_pair(r, f));
    return lines;
}

// Cuts of a side of the given length, as fractions: one or two pieces a few
// thousandths of a millimetre long at its ends, as a node set next to a
// corner leaves them, and up to four more anywhere.
std::vector<double> NodeEditCuts(std::mt19937& gen, double length)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> nearCorner(0.002, 0.009);
    std::vector<double> cuts;
    const int ends = 1 + static_cast<int>(gen() % 3);
    if (ends & 1)
        cuts.push_back(nearCorner(gen) / length);
    if (ends & 2)
        cuts.push_back(1 - nearCorner(gen) / length);
    const int more = static_cast<int>(gen() % 5);
    for (int k = 0; k < more; ++k)
        cuts.push_back(0.05 + 0.9 * unit(gen));
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

} // namespace polyrelationsplitlinetest

using namespace polyrelationsplitlinetest;

// A ring with its short straight piece split into collinear pieces, against
// itself, and against the same ring with the piece whole or split elsewhere:
// the same region every time.
TEST(PolyRelationSplitLine, RingAgainstItselfOrSplitElsewhereIsTheRing)
{
    Ring fixture;
    ASSERT_TRUE(ReadFixtureRing(fixture));
    const size_t placements = sizeof kPlacements / sizeof kPlacements[0];
    for (const BaseRing& base : BaseRings(fixture)) {
        for (size_t s = 0; s < kSplits.size(); ++s) {
            const Ring split = SplitLine(base.ring, base.line, kSplits[s]);
            const Ring other = s % 2 ? base.ring : SplitLine(base.ring, base.line, kSplits[(s + 3) % kSplits.size()]);
            for (size_t p : {s % placements, (s + 2) % placements}) {
                const Placement& at = kPlacements[p];
                SCOPED_TRACE(std::string(base.name) + " split " + std::to_string(s) + " turned " +
                             std::to_string(at.angle) + " scaled " + std::to_string(at.scale));
                const CDPoint shift(3, -2);
                CRingArray A;
                AddRings(A, Placed({split}, at.angle, at.scale, shift));
                CRingArray same;
                AddRings(same, Placed({split}, at.angle, at.scale, shift));
                CRingArray B;
                AddRings(B, Placed({other}, at.angle, at.scale, shift));
                ExpectSameRegion(A, same);
                ExpectSameRegion(A, B);
            }
        }
    }
}

// The same rings, turned and scaled, against copies moved by 1e-6 to 1e-3 mm
// in any direction.
TEST(PolyRelationSplitLine, RingAgainstNearCopiesKeepsEveryRegion)
{
    Ring fixture;
    ASSERT_TRUE(ReadFixtureRing(fixture));
    std::mt19937 gen(670401);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const BaseRing& base : BaseRings(fixture)) {
        for (size_t s = 0; s < kSplits.size(); ++s) {
            const Placement& at = kPlacements[s % (sizeof kPlacements / sizeof kPlacements[0])];
            const Ring split = SplitLine(base.ring, base.line, kSplits[s]);
            const double dist = std::pow(10.0, -6 + 3 * unit(gen));
            const double angle = 2 * curvesamples::PI * unit(gen);
            const CDPoint shift(dist * std::cos(angle), dist * std::sin(angle));
            SCOPED_TRACE(std::string(base.name) + " split " + std::to_string(s) + " moved by " + std::to_string(dist));
            CRingArray A;
            AddRings(A, Placed({split}, at.angle, at.scale, CDPoint(0, 0)));
            CRingArray B;
            AddRings(B, Placed({split}, at.angle, at.scale, shift));
            ExpectNearCopyRegions(A, B, dist);
        }
    }
}

// Contours of letters of the installed faces, a straight side split near a
// corner and elsewhere, the contour turned and scaled to lettering sizes:
// against itself and the contour as it was the region is the contour's, and
// against a copy moved a little every region is kept.
TEST(PolyRelationSplitLine, GlyphContoursWithASplitSide)
{
    std::mt19937 gen(670402);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 32; ++trial) {
        const LetterFace& face = kFaces[trial % 4];
        const int letter = static_cast<int>(gen() % face.Count());
        const Rings glyph = LetterRings(face, letter);
        ASSERT_FALSE(glyph.empty()) << face.name << " is not installed";
        // Letters 3 to 12 mm high.
        CRingArray whole;
        AddRings(whole, glyph);
        const CDRect box = whole.GetOutRect();
        const double height = 3 * std::pow(4.0, unit(gen));
        const double scale = height / std::fabs(box.bottom - box.top);
        const std::vector<std::pair<size_t, size_t>> lines = LongLines(glyph, 0.03 / scale);
        ASSERT_FALSE(lines.empty());
        const std::pair<size_t, size_t> side = lines[gen() % lines.size()];
        const Ring& contour = glyph[side.first];
        const double length = (contour[side.second].p3 - contour[side.second].p0).GetLength() * scale;
        const std::vector<double> cuts = NodeEditCuts(gen, length);
        const double angle = 2 * curvesamples::PI * unit(gen);
        const double dist = std::pow(10.0, -6 + 3 * unit(gen));
        const double direction = 2 * curvesamples::PI * unit(gen);
        SCOPED_TRACE(std::string(face.name) + " letter " + std::to_string(letter) + " contour " +
                     std::to_string(side.first) + " side " + std::to_string(side.second) + " of " +
                     std::to_string(length) + " mm in " + std::to_string(cuts.size() + 1) + " pieces, " +
                     std::to_string(height) + " mm high");
        const Ring cut = SplitLine(contour, side.second, cuts);
        CRingArray A;
        AddRings(A, Placed({cut}, angle, scale, CDPoint(0, 0)));
        CRingArray same;
        AddRings(same, Placed({cut}, angle, scale, CDPoint(0, 0)));
        CRingArray asItWas;
        AddRings(asItWas, Placed({contour}, angle, scale, CDPoint(0, 0)));
        CRingArray moved;
        AddRings(moved, Placed({cut}, angle, scale, CDPoint(dist * std::cos(direction), dist * std::sin(direction))));
        ExpectSameRegion(A, same);
        ExpectSameRegion(A, asItWas);
        ExpectNearCopyRegions(A, moved, dist);
    }
}

// A 10 mm wedge whose side is split a short way before its sharp tip.
Ring WedgeSplitBeforeTip(double degrees, double piece)
{
    const double tip = degrees * curvesamples::PI / 180;
    return outlinegeometry::PolylineFigures(
        {CDPoint(0, 0), CDPoint(10 - piece, 0), CDPoint(10, 0), CDPoint(10 - 10 * std::cos(tip), 10 * std::sin(tip))},
        true);
}

// The wedge against itself and against near copies: where the region beside
// the short piece is narrower than a side test can tell, the piece takes the
// codes of the side it continues, or stands for nothing, and the wedge is
// kept.
TEST(PolyRelationSplitLine, WedgeSplitJustBeforeItsTipKeepsTheWedge)
{
    struct WedgeCase {
        double degrees;
        double piece;
    };
    std::vector<WedgeCase> cases;
    for (double degrees : {5.0, 1.0, 0.5})
        for (double piece : {1.5e-4, 3e-4, 2e-3, 8e-3})
            cases.push_back(WedgeCase{degrees, piece});
    cases.push_back(WedgeCase{0.1, 2e-3});
    cases.push_back(WedgeCase{0.1, 8e-3});
    for (const WedgeCase& c : cases) {
        SCOPED_TRACE("tip of " + std::to_string(c.degrees) + " degrees, piece of " + std::to_string(c.piece) + " mm");
        const Ring wedge = WedgeSplitBeforeTip(c.degrees, c.piece);
        CRingArray A;
        AddRings(A, {wedge});
        CRingArray same;
        AddRings(same, {wedge});
        ExpectSameRegion(A, same);
        for (double dist : {2e-6, 2e-5, 2e-4, 1e-3}) {
            for (int k = 0; k < 8; ++k) {
                SCOPED_TRACE("moved by " + std::to_string(dist) + " in direction " + std::to_string(k));
                const double angle = curvesamples::PI * (k + 0.3) / 4;
                CRingArray moved;
                AddRings(moved, Placed({wedge}, 0, 1, CDPoint(dist * std::cos(angle), dist * std::sin(angle))));
                ExpectNearCopyRegions(A, moved, dist);
            }
        }
    }
}
