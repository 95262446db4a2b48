/*
 * Bends figures through three families of map (art shapes, the cylinder, frustum, ball and ring
 * envelopes, and perspective onto a quadrilateral), first one figure at a time and then as whole
 * ring sets. Lines, Beziers and ellipses are expected back as Beziers, cut into chained pieces
 * where the map works piecewise. Expected points come from formulas simple enough to write out,
 * from calling the envelope point maps directly, or from the ellipse equation. Those point maps
 * work in coordinates relative to the box corner, so tests on single figures shift between page
 * and box.
 */
#include "CurveSamples.h"

#include <geomstore/FigureEnvelope.h>
#include <geomstore/RingArray.h>

#include <gtest/gtest.h>
#include <warpkit/Envelope.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace figureenvelopetest {

using curvesamples::BezierAt;

using curvesamples::PI;
using curvesamples::RefEllipse;

// The element's box on the page: width 100, height 50.
const CDRect BOX(10.0, 20.0, 110.0, 70.0);
// Must equal the left and top of BOX, because OnPage adds it to turn box coordinates back into
// page coordinates.
const CDPoint ORIGIN(10, 20);

void ExpectPoint(const CDPoint& actual, const CDPoint& expected, double tol)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t)
{
    return CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

void ExpectMappedBezier(const tagFIGURE& fig)
{
    EXPECT_EQ(fig.nType, FIGURE_BEZIER);
    EXPECT_EQ(fig.nDirect, 0);
}

// A piece that is straight in the map comes back with its control points at
// 4/9 and 5/9: the fitted thirds drawn together.
void ExpectStraightArtPiece(const tagFIGURE& piece, const CDPoint& from, const CDPoint& to)
{
    ExpectMappedBezier(piece);
    ExpectPoint(piece.p0, from, 1e-9);
    // Thirds lie 1/6 either side of the middle, while 4/9 and 5/9 lie 1/18 either side, a third as
    // far. The piece still traces the same straight segment, but its parameter no longer runs
    // evenly along it.
    ExpectPoint(piece.p1, Lerp(from, to, 4.0 / 9), 1e-9);
    ExpectPoint(piece.p2, Lerp(from, to, 5.0 / 9), 1e-9);
    ExpectPoint(piece.p3, to, 1e-9);
}

TEST(FigureEnvelope, LineArtPiecesUnderTheIdentityShape)
{
    struct Case {
        CDPoint from;
        CDPoint to;
        // One more than the number of whole tenths in the length, so an exact multiple gets an
        // extra piece: length 5 gives 1, length 100 gives 1 + 10 = 11, and length 50 gives 1 + 5 =
        // 6.
        int pieces;
    };
    // No piece is longer than a tenth of the box's larger side (100).
    const Case cases[] = {
        {CDPoint(20, 30), CDPoint(25, 30), 1},
        {CDPoint(10, 20), CDPoint(110, 20), 11},
        {CDPoint(30, 60), CDPoint(60, 20), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        CFigureArray out;
        // Shape 0 with depth 0 moves nothing, so the expected pieces are plain equal slices of the
        // source line.
        ChangeLineArt(out, curvesamples::Line(c.from, c.to), BOX, 0, 0.0, 0.5);
        ASSERT_EQ(out.GetSizes(), c.pieces);
        for (int k = 0; k < c.pieces; ++k)
            ExpectStraightArtPiece(out.GetAt(k), Lerp(c.from, c.to, double(k) / c.pieces),
                                   Lerp(c.from, c.to, double(k + 1) / c.pieces));
    }
}

TEST(FigureEnvelope, LineArtFollowsTheTiltedTopEdge)
{
    // Shape 0 with depth 0.5 lifts the top edge from 0 at the left to h/2 at the right.
    CFigureArray out;
    ChangeLineArt(out, curvesamples::Line(CDPoint(10, 20), CDPoint(60, 20)), BOX, 0, 0.5, 0.5);
    ASSERT_EQ(out.GetSizes(), 6);
    // Here x is measured from the box's left side. The full rise is 0.5 * 50 = 25 at x = 100, so
    // the line's end at x = 50 rises 12.5 and lands on (60, 7.5). The image of the edge is
    // straight, which lets the straight-piece check apply.
    const auto image = [](double x) { return CDPoint(10 + x, 20 - 25 * x / 100); };
    for (int k = 0; k < 6; ++k)
        ExpectStraightArtPiece(out.GetAt(k), image(50.0 * k / 6), image(50.0 * (k + 1) / 6));
}

TEST(FigureEnvelope, BezierArtPiecesMeetOnTheCurve)
{
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(15, 60), CDPoint(30, 10), CDPoint(70, 80), CDPoint(100, 30));
    const std::vector<CDPoint> pts = curvesamples::BezierSamples(bez);
    double length = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        length += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // The same count rule as for lines, with a tenth of the box's larger side being 10. The length
    // comes from summed chords, so it differs slightly from the true arc length; the next check
    // keeps that difference from tipping the count over a multiple of 10.
    const int n = 1 + static_cast<int>(length / 10);
    ASSERT_GT(length / 10 - std::floor(length / 10), 0.01) << "length too near a piece boundary";

    CFigureArray out;
    ChangeBezierArt(out, bez, BOX, 0, 0.0, 0.5);
    ASSERT_EQ(out.GetSizes(), n);
    for (int k = 0; k < n; ++k) {
        ExpectMappedBezier(out.GetAt(k));
        // Cuts fall at equal steps of the Bezier's parameter, not of its length, so pieces may
        // differ in length while neighbours still share an end.
        ExpectPoint(out.GetAt(k).p0, BezierAt(bez, double(k) / n), 1e-6);
        ExpectPoint(out.GetAt(k).p3, BezierAt(bez, double(k + 1) / n), 1e-6);
    }
}

struct ComplexCase {
    std::string name;
    tagTRANSCOMPLEXPARA para;
    // The envelope's point map in box coordinates, its parameters worked out here.
    std::function<_answer(double, double)> image;
};

// The returned maps run after this function has ended, so they capture the box size and the degree
// factor by value; capturing by reference would leave them dangling. The parameter sets hold
// angles in degrees, whereas the point maps take radians, hence the factor deg.
std::vector<ComplexCase> ComplexCases()
{
    const double w = BOX.Width(), h = BOX.Height(), deg = PI / 180;
    return {
        {"cylinder", {0, 40, 80, 120, 0}, [=](double x, double y) { return FindCylXY(x, y, w, h, 40, 80, 120 * deg); }},
        {"frustum", {1, 60, 30, 150, 20},
         [=](double x, double y) { return FindYTXY(x, y, 20 * deg, 60, 30, w, h, 150 * deg); }},
        {"ball", {2, 50, 100, 140, 0},
         [=](double x, double y) {
             // Both angles are split evenly about their middle: the 140 degree one becomes -70 to
             // 70 about zero, and the 100 degree one runs from PI / 2 + 50 degrees down to PI / 2
             // - 50 degrees.
             return FindBallXY(x, y, w, h, 50, -70 * deg, 70 * deg, PI / 2 + 50 * deg, PI / 2 - 50 * deg);
         }},
        {"ring", {3, 30, 150, 90, 40},
         [=](double x, double y) { return FindRingXY(x, y, w, h, 30 * deg, 150 * deg, 90, 40); }},
    };
}

CDPoint OnPage(const _answer& a) { return CDPoint(a.x + ORIGIN.x, a.y + ORIGIN.y); }

TEST(FigureEnvelope, ComplexEndsAreTheEnvelopeImages)
{
    const tagFIGURE line = curvesamples::Line(CDPoint(30, 30), CDPoint(90, 60));
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(20, 65), CDPoint(40, 20), CDPoint(70, 20), CDPoint(105, 50));
    for (ComplexCase& c : ComplexCases()) {
        SCOPED_TRACE(c.name);
        const tagFIGURE fromLine = ChangeLineComplex(line, &c.para, BOX);
        ExpectMappedBezier(fromLine);
        // The arguments are the line's points less the box corner: (30, 30) - (10, 20) = (20, 10),
        // and (90, 60) becomes (80, 40). The point a third of the way along, (50, 40), becomes
        // (40, 20) in the check below.
        ExpectPoint(fromLine.p0, OnPage(c.image(20, 10)), 1e-6);
        ExpectPoint(fromLine.p3, OnPage(c.image(80, 40)), 1e-6);
        // The fitted curve passes through the image of the line's middle third.
        ExpectPoint(BezierAt(fromLine, 1.0 / 3), OnPage(c.image(40, 20)), 1e-6);

        const tagFIGURE fromBezier = ChangeBezierComplex(bez, &c.para, BOX);
        ExpectMappedBezier(fromBezier);
        ExpectPoint(fromBezier.p0, OnPage(c.image(10, 45)), 1e-6);
        ExpectPoint(fromBezier.p3, OnPage(c.image(95, 30)), 1e-6);
    }

    // An unknown envelope type leaves the line in place but still turns it into a Bezier.
    tagTRANSCOMPLEXPARA unknown = {7, 1, 2, 3, 4};
    const tagFIGURE kept = ChangeLineComplex(line, &unknown, BOX);
    ExpectMappedBezier(kept);
    ExpectPoint(kept.p0, line.p0, 1e-12);
    // Checks even spacing as well as position: control points at thirds put parameter 0.25 a
    // quarter of the way along, whereas the 4/9 and 5/9 of the art pieces would put it at about
    // 0.281.
    ExpectPoint(BezierAt(kept, 0.25), Lerp(line.p0, line.p3, 0.25), 1e-12);
    ExpectPoint(kept.p3, line.p3, 1e-12);
}

TEST(FigureEnvelope, PerspectiveMapsTheBoxCornersToTheQuadrilateral)
{
    // Corners go top left, bottom left, bottom right, top right, with y growing downwards. The
    // target quadrilateral must use the same order, since corners are matched by index.
    const CDPoint own[4] = {CDPoint(10, 20), CDPoint(10, 70), CDPoint(110, 70), CDPoint(110, 20)};
    const tagFIGURE bez = curvesamples::Bezier(CDPoint(20, 65), CDPoint(40, 20), CDPoint(70, 25), CDPoint(105, 50));
    // Sending the box to its own corners must be the identity, which shows up any distortion added
    // by the map itself.
    const tagFIGURE same = PerspectiveBezier(&BOX, &bez, own);
    ExpectMappedBezier(same);
    ExpectPoint(same.p0, bez.p0, 1e-9);
    ExpectPoint(same.p3, bez.p3, 1e-9);
    // The map samples the curve at single-precision thirds, which moves the
    // refitted control points by about 1e-6.
    ExpectPoint(same.p1, bez.p1, 1e-4);
    ExpectPoint(same.p2, bez.p2, 1e-4);

    const CDPoint quad[4] = {CDPoint(0, 0), CDPoint(20, 100), CDPoint(100, 100), CDPoint(120, 0)};
    struct Edge {
        int from;
        int to;
    };
    // The top side, the left side, a diagonal and the bottom side. Their ends are box corners, so
    // the images are known exactly without working out the perspective map.
    for (const Edge& e : {Edge{0, 3}, Edge{0, 1}, Edge{0, 2}, Edge{1, 2}}) {
        const tagFIGURE line = curvesamples::Line(own[e.from], own[e.to]);
        const tagFIGURE mapped = PerspectiveLine(&BOX, &line, quad);
        ExpectMappedBezier(mapped);
        ExpectPoint(mapped.p0, quad[e.from], 1e-9);
        ExpectPoint(mapped.p3, quad[e.to], 1e-9);
    }
}

// Compares neighbours and not the last figure with the first, so it doesn't prove that a ring is
// closed. A ring of one figure passes with nothing compared.
void ExpectChained(const CRingArray& rings, int nRing)
{
    for (int j = 1; j < rings.GetRingFigureNumber(nRing); ++j)
        ExpectPoint(rings.GetFigure(nRing, j).p0, rings.GetFigure(nRing, j - 1).p3, 1e-9);
}

// The box of a square of lines is the square grown by 2e-5 on every side (the
// box of an upright line is never empty), so 10 d / L falls just below 10 and
// each side is cut into 10 pieces.
TEST(RingEnvelope, ComplexCutsEachSideByTheBox)
{
    CRingArray rings;
    CArray<CDPoint, CDPoint> square;
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10)})
        square.Add(p);
    rings.AddPolygon(square);
    rings.SetRingAttr(0, 5);

    // Type -1 must leave the ring alone: still four figures, where the cylinder that follows cuts
    // the sides into 40.
    tagTRANSCOMPLEXPARA none = {-1, 40, 80, 120, 0};
    rings.ChangeComplex(&none);
    ASSERT_EQ(rings.GetRingFigureNumber(0), 4);

    tagTRANSCOMPLEXPARA cylinder = {0, 40, 80, 120, 0};
    rings.ChangeComplex(&cylinder);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    ASSERT_EQ(rings.GetRingFigureNumber(0), 40);
    EXPECT_EQ(rings.GetRingAttr(0), 5);
    for (int j = 0; j < 40; ++j)
        ExpectMappedBezier(rings.GetFigure(0, j));
    ExpectChained(rings, 0);
    const double grow = 2e-5, side = 10 + 2 * grow;
    // Figure 10 is the first piece of the second side, so it starts at the image of (10, 0). The
    // box's corner lies at (-grow, -grow), so grow is added to enter box coordinates and
    // subtracted again to leave them.
    const _answer corner = FindCylXY(10 + grow, grow, side, side, 40, 80, 120 * PI / 180);
    ExpectPoint(rings.GetFigure(0, 10).p0, CDPoint(corner.x - grow, corner.y - grow), 1e-6);

    // A single horizontal line keeps the box's width exactly: 11 pieces.
    CRingArray one;
    one.AddLine(CDPoint(0, 0), CDPoint(10, 0));
    one.ChangeComplex(&cylinder);
    EXPECT_EQ(one.GetRingFigureNumber(0), 11);
}

// Ellipses go through the maps as Bezier pieces instead of being left out or
// left undistorted.
TEST(RingEnvelope, EllipsesAreCarriedThroughTheMaps)
{
    const RefEllipse e{CDPoint(40, 30), 20, 10, 0.3};
    // Turns the point into the ellipse's own axes and tests the ellipse equation. The tolerance
    // applies to the equation, not to a distance: a point 0.1% too far out gives 1.001 * 1.001 -
    // 1, about 0.002.
    const auto onEllipse = [&](const CDPoint& p, double tol) {
        const double dx = p.x - e.centre.x, dy = p.y - e.centre.y;
        const double u = dx * std::cos(e.theta) + dy * std::sin(e.theta);
        const double v = -dx * std::sin(e.theta) + dy * std::cos(e.theta);
        return std::fabs((u * u) / (e.a * e.a) + (v * v) / (e.b * e.b) - 1.0) < tol;
    };

    CRingArray rings;
    rings.AddEllipse(e.centre, e.a, e.b, e.theta);
    rings.SetRingAttr(0, 3);
    rings.AddLine(CDPoint(20, 50), CDPoint(60, 50));

    CRingArray art;
    // The result goes into a separate set, so the source rings stay usable for the start point
    // check and the perspective step below.
    rings.ChangeArt(art, 0, 0.0, 0.5);
    ASSERT_EQ(art.GetRingNumbers(), 2);
    EXPECT_EQ(art.GetRingAttr(0), 3);
    EXPECT_EQ(art.GetRingAttr(1), 0);
    ASSERT_GT(art.GetRingFigureNumber(0), 4);
    ExpectChained(art, 0);
    for (int j = 0; j < art.GetRingFigureNumber(0); ++j) {
        ExpectMappedBezier(art.GetFigure(0, j));
        // Cut points inside a Bezier piece lie on the piece, which stays within
        // a few thousandths of the ellipse.
        EXPECT_TRUE(onEllipse(art.GetFigure(0, j).p0, 2e-3)) << j;
    }
    ExpectPoint(art.GetFigure(0, 0).p0, rings.GetFigure(0, 0).p0, 1e-9);

    // Read before the perspective call, which changes the rings in place. Using the box's own
    // corners makes the map the identity, so the ellipse must stay where it was.
    const CDRect box = rings.GetOutRect();
    CDPoint own[4] = {CDPoint(box.left, box.top), CDPoint(box.left, box.bottom), CDPoint(box.right, box.bottom),
                      CDPoint(box.right, box.top)};
    rings.Perspective(own);
    ASSERT_EQ(rings.GetRingNumbers(), 2);
    EXPECT_EQ(rings.GetRingAttr(0), 3);
    ASSERT_GT(rings.GetRingFigureNumber(0), 1);
    for (int j = 0; j < rings.GetRingFigureNumber(0); ++j) {
        ExpectMappedBezier(rings.GetFigure(0, j));
        // Much tighter than for the art pieces, because these pieces must end on the ellipse
        // itself and not at a cut inside a fitted Bezier.
        EXPECT_TRUE(onEllipse(rings.GetFigure(0, j).p3, 1e-9)) << j;
    }
    ExpectPoint(rings.GetFigure(1, 0).p3, CDPoint(60, 50), 1e-9);
}

} // namespace figureenvelopetest
