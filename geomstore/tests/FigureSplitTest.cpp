#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include "../shapes/src/FigureTurn.h"
#include "CurveSamples.h"

#include <geomath/GeoConst.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace curvesamples;

namespace figuresplittest {


typedef CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> CrossList;

// Angles run on the system's truncated 2 pi, which moves points of these
// ellipses by a few 1e-8 against the exact curve.
const double ANGLE_TOL = 1e-6;

const RefEllipse TURNED{CDPoint(3, -2), 6, 2.5, 0.6};
// x^2/25 + y^2/9 = 1 and the same ellipse stood upright, x^2/9 + y^2/25 = 1.
const RefEllipse FLAT{CDPoint(0, 0), 5, 3, 0};
const RefEllipse UPRIGHT{CDPoint(0, 0), 5, 3, PI / 2};

void ExpectNear(const CDPoint& got, const CDPoint& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// A figure with the point it has at each parameter, worked out from its
// definition.
struct ParamCase {
    const char* name;
    tagFIGURE figure;
    std::function<CDPoint(double)> at;
};

std::vector<ParamCase> ParamCases()
{
    const tagFIGURE bez = Bezier(CDPoint(1, 1), CDPoint(2, 9), CDPoint(11, -4), CDPoint(8, 6));
    const CDPoint a(-2, 3), b(7, -5);
    return {
        {"line", Line(a, b), [=](double t) { return a + (b - a) * t; }},
        {"arc growing", TURNED.Figure(FIGURE_ARC, 5.5, 1.2, 1),
         [](double t) { return TURNED.At(5.5 + t * (1.2 + 2 * PI - 5.5)); }},
        {"arc falling", TURNED.Figure(FIGURE_ARC, 2.0, -0.9, 0),
         [](double t) { return TURNED.At(2.0 + t * (-0.9 - 2.0)); }},
        {"bezier", bez, [=](double t) { return BezierAt(bez, t); }},
    };
}

TEST(FigureSplit, EllipsePointAngle)
{
    const RefEllipse& e = TURNED;
    EXPECT_EQ(GetEllipsePointAngle(e.At(0), e.centre, e.a, e.b, e.theta), 0.0);
    EXPECT_EQ(GetEllipsePointAngle(e.At(PI / 2), e.centre, e.a, e.b, e.theta), GEO_HALF_PI);
    EXPECT_EQ(GetEllipsePointAngle(e.At(PI), e.centre, e.a, e.b, e.theta), GEO_PI);
    EXPECT_EQ(GetEllipsePointAngle(e.At(3 * PI / 2), e.centre, e.a, e.b, e.theta), GEO_THREE_HALF_PI);
    for (double t : {0.3, 2.0, 4.0, 6.1})
        EXPECT_NEAR(GetEllipsePointAngle(e.At(t), e.centre, e.a, e.b, e.theta), t, 1e-7) << t;
}

// Points a hair off an axis keep their own angles: a short arc about an
// extreme of a circle sweeps its own 2e-6 of length, its middle at the
// extreme and its parameters in order (not a whole turn, its middle on the
// far side), on a large and a small circle. Angles run on the truncated
// constants, which move points by up to r times 1e-7.
TEST(FigureSplit, ShortArcAboutAnExtremeKeepsItsSweep)
{
    for (double r : {14.0, 0.11}) {
        for (double extreme : {0.0, PI / 2, PI, 3 * PI / 2}) {
            const RefEllipse circle{CDPoint(3, -2), r, r, 0};
            const double half = 1e-6 / r;
            const double tol = 2e-6;
            tagFIGURE arc = circle.Figure(FIGURE_ARC, extreme - half, extreme + half, 1);
            SCOPED_TRACE("r " + std::to_string(r) + " about " + std::to_string(extreme));
            ExpectNear(GetMiddlePoint(arc), circle.At(extreme), tol);
            CDPoint quarter = circle.At(extreme - half / 2);
            EXPECT_NEAR(GetFigurePara(arc, quarter), 0.25, 0.05);
            tagFIGURE part = arc;
            GetPartFig(part, 0.25, 0.75);
            ExpectNear(part.p0, circle.At(extreme - half / 2), tol);
            ExpectNear(part.p3, circle.At(extreme + half / 2), tol);
        }
    }
}

TEST(FigureSplit, ParameterOfKnownPoints)
{
    for (ParamCase& c : ParamCases()) {
        SCOPED_TRACE(c.name);
        CDPoint p0 = c.figure.p0, p3 = c.figure.p3;
        EXPECT_NEAR(GetFigurePara(c.figure, p0), 0, 1e-9);
        EXPECT_NEAR(GetFigurePara(c.figure, p3), 1, 1e-9);
        for (double t : {0.1, 0.45, 0.8}) {
            CDPoint p = c.at(t);
            EXPECT_NEAR(GetFigurePara(c.figure, p), t, 1e-5) << t;
        }
        CDPoint middle = GetMiddlePoint(c.figure);
        ExpectNear(middle, c.at(0.5), ANGLE_TOL);
    }

    tagFIGURE ellipse = TURNED.Figure(FIGURE_ELLIPSE, 1.0, 1.0, 1);
    CDPoint p = TURNED.At(4.0);
    EXPECT_NEAR(GetFigurePara(ellipse, p), 4.0 / GEO_TWO_PI, 1e-7);
    ExpectNear(GetMiddlePoint(ellipse), TURNED.At(PI), ANGLE_TOL);
}

TEST(FigureSplit, ParameterEdgeCases)
{
    tagFIGURE dot = Line(CDPoint(2, 2), CDPoint(2, 2));
    CDPoint own(2, 2), other(5, 1);
    EXPECT_EQ(GetFigurePara(dot, own), 0.0);
    EXPECT_EQ(GetFigurePara(dot, other), 1.0);

    // Points beyond the sweep clamp to the far end in the arc's own sense.
    CDPoint outside = TURNED.At(3.0);
    tagFIGURE growing = TURNED.Figure(FIGURE_ARC, 0.5, 2.0, 1);
    tagFIGURE falling = TURNED.Figure(FIGURE_ARC, 2.0, 0.5, 0);
    EXPECT_EQ(GetFigurePara(growing, outside), 1.0);
    EXPECT_EQ(GetFigurePara(falling, outside), 0.0);

    // Ends at the same angle: the middle lies half a turn away.
    tagFIGURE closed = TURNED.Figure(FIGURE_ARC, 0.5, 0.5, 1);
    ExpectNear(GetMiddlePoint(closed), TURNED.At(0.5 + PI), 1e-7);

    tagFIGURE unknown = Line(CDPoint(1, 1), CDPoint(4, 4));
    unknown.nType = 4;
    EXPECT_EQ(GetFigurePara(unknown, other), 0.0);
    ExpectNear(GetMiddlePoint(unknown), CDPoint(0, 0), 0);
}

// A piece taken between two parameters runs between the points at those
// parameters and has its own middle at the middle parameter.
TEST(FigureSplit, PartFigRoundTrips)
{
    const double pairs[][2] = {{0.2, 0.7}, {0.7, 0.2}, {0.0, 0.35}, {0.6, 1.0}};
    for (ParamCase& c : ParamCases()) {
        for (const auto& ab : pairs) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(ab[0]) + ".." + std::to_string(ab[1]));
            tagFIGURE piece = c.figure;
            piece.nDirect = c.figure.nType == FIGURE_ARC ? c.figure.nDirect : 5;
            ASSERT_EQ(GetPartFig(piece, ab[0], ab[1]), 1);
            EXPECT_EQ(piece.nType, c.figure.nType);
            ExpectNear(piece.p0, c.at(ab[0]), ANGLE_TOL);
            ExpectNear(piece.p3, c.at(ab[1]), ANGLE_TOL);
            ExpectNear(GetMiddlePoint(piece), c.at((ab[0] + ab[1]) / 2), ANGLE_TOL);
            if (c.figure.nType != FIGURE_ARC) {
                EXPECT_EQ(piece.nDirect, 0);
            }
            if (c.figure.nType == FIGURE_LINE) {
                ExpectNear(piece.p1, CDPoint(0, 0), 0);
                ExpectNear(piece.p2, CDPoint(0, 0), 0);
            }
        }
    }
}

TEST(FigureSplit, PartFigWholeReversedAndEmpty)
{
    for (ParamCase& c : ParamCases()) {
        SCOPED_TRACE(c.name);
        tagFIGURE whole = c.figure;
        EXPECT_EQ(GetPartFig(whole, 0, 1), 1);
        ExpectNear(whole.p0, c.figure.p0, 0);
        ExpectNear(whole.p3, c.figure.p3, 0);
        EXPECT_EQ(whole.nDirect, c.figure.nDirect);

        tagFIGURE back = c.figure;
        tagFIGURE reversed = c.figure;
        ReverseFig(reversed);
        EXPECT_EQ(GetPartFig(back, 1, 0), 1);
        ExpectNear(back.p0, reversed.p0, 0);
        ExpectNear(back.p3, reversed.p3, 0);
        EXPECT_EQ(back.nDirect, c.figure.nType == FIGURE_ARC ? reversed.nDirect : 0);
        if (c.figure.nType != FIGURE_LINE) {
            ExpectNear(back.p1, reversed.p1, 1e-9);
            ExpectNear(back.p2, reversed.p2, 1e-9);
        }

        tagFIGURE empty = c.figure;
        EXPECT_EQ(GetPartFig(empty, 0.4, 0.400001), 0);
        ExpectNear(empty.p0, c.at(0.4), 1e-4);
    }
}

TEST(FigureSplit, PartFigOfWholeEllipse)
{
    const double a = 0.25, b = 0.75;
    tagFIGURE ellipse = TURNED.Figure(FIGURE_ELLIPSE, 0.0, 0.0, 1);
    tagFIGURE piece = ellipse;
    ASSERT_EQ(GetPartFig(piece, a, b), 1);
    EXPECT_EQ(piece.nType, FIGURE_ARC);
    EXPECT_EQ(piece.nDirect, 1);
    ExpectNear(piece.p1, ellipse.p1, 0);
    ExpectNear(piece.p2, ellipse.p2, 0);
    ExpectNear(piece.p0, TURNED.At(GEO_TWO_PI * a), 1e-9);
    ExpectNear(piece.p3, TURNED.At(GEO_TWO_PI * b), 1e-9);

    piece = ellipse;
    ASSERT_EQ(GetPartFig(piece, b, a), 1);
    EXPECT_EQ(piece.nDirect, 0);
    ExpectNear(piece.p0, TURNED.At(GEO_TWO_PI * b), 1e-9);

    piece = ellipse;
    EXPECT_EQ(GetPartFig(piece, 0, 1), 0);
}

// A circle's parameter counts from its +x point whatever its stored start, so
// a piece from 0 starts there too and agrees with the parameter of its ends.
TEST(FigureSplit, PartFigOfCircleStartingOffItsAxis)
{
    const RefEllipse circle{CDPoint(1, 2), 4, 4, 0};
    tagFIGURE fig = circle.Figure(FIGURE_ELLIPSE, PI / 2, PI / 2, 1);
    fig.p2 = fig.p1;
    tagFIGURE piece = fig;
    ASSERT_EQ(GetPartFig(piece, 0, 0.5), 1);
    ExpectNear(piece.p0, CDPoint(5, 2), 1e-9);
    ExpectNear(piece.p3, circle.At(GEO_PI), 1e-9);
    EXPECT_NEAR(GetFigurePara(fig, piece.p0), 0, 1e-12);
}

namespace {

struct CrossCase {
    const char* name;
    tagFIGURE first;
    tagFIGURE second;
    std::vector<CDPoint> want;
};

// Crossings of a Bezier with a curve given by an implicit function, by sign
// changes along dense parameter steps refined by bisection.
std::vector<CDPoint> BezierCrossings(const tagFIGURE& bez, const std::function<double(CDPoint)>& f)
{
    std::vector<CDPoint> pts;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        double lo = static_cast<double>(i) / steps, hi = static_cast<double>(i + 1) / steps;
        if (f(BezierAt(bez, lo)) * f(BezierAt(bez, hi)) > 0)
            continue;
        for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            if (f(BezierAt(bez, lo)) * f(BezierAt(bez, mid)) <= 0)
                hi = mid;
            else
                lo = mid;
        }
        pts.push_back(BezierAt(bez, lo));
    }
    return pts;
}

double FlatImplicit(CDPoint p)
{
    return p.x * p.x / 25 + p.y * p.y / 9 - 1;
}

std::vector<CrossCase> CrossCases()
{
    const double s = 15 / std::sqrt(34.0);
    const tagFIGURE flat = FLAT.Figure(FIGURE_ELLIPSE, 0, 0, 1);
    const tagFIGURE upright = UPRIGHT.Figure(FIGURE_ELLIPSE, 0, 0, 1);
    const tagFIGURE upperArc = FLAT.Figure(FIGURE_ARC, 0, PI, 1);
    const tagFIGURE upperArcFalling = FLAT.Figure(FIGURE_ARC, PI, 0, 0);
    // x = -3 sin t, so t in (-pi, 0) is the right half of the upright ellipse.
    const tagFIGURE rightArc = UPRIGHT.Figure(FIGURE_ARC, -PI, 0, 1);
    const tagFIGURE hump = Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0));
    // The hump mirrored to y = 8 - 30 t (1 - t) with the same x(t), so the two meet
    // where 60 t (1 - t) = 8.
    const tagFIGURE dip = Bezier(CDPoint(0, 8), CDPoint(0, -2), CDPoint(10, -2), CDPoint(10, 8));
    auto humpX = [](double t) { return 30 * t * t - 20 * t * t * t; };
    const double t1 = (1 - std::sqrt(1 - 4.0 / 6)) / 2, t2 = 1 - t1;
    const double u1 = (1 - std::sqrt(1 - 8.0 / 15)) / 2, u2 = 1 - u1;
    std::vector<CDPoint> humpFlat = BezierCrossings(hump, FlatImplicit);
    return {
        {"line line", Line(CDPoint(0, 0), CDPoint(10, 10)), Line(CDPoint(0, 10), CDPoint(10, 0)), {CDPoint(5, 5)}},
        {"line ellipse", Line(CDPoint(-10, 1), CDPoint(10, 1)), flat,
         {CDPoint(-5 * std::sqrt(8.0 / 9), 1), CDPoint(5 * std::sqrt(8.0 / 9), 1)}},
        {"line arc", Line(CDPoint(1, -10), CDPoint(1, 10)), upperArc, {CDPoint(1, 3 * std::sqrt(24.0 / 25))}},
        {"line falling arc", Line(CDPoint(1, -10), CDPoint(1, 10)), upperArcFalling,
         {CDPoint(1, 3 * std::sqrt(24.0 / 25))}},
        {"line bezier", Line(CDPoint(-1, 5), CDPoint(11, 5)), hump, {CDPoint(humpX(t1), 5), CDPoint(humpX(t2), 5)}},
        {"ellipse ellipse", flat, upright, {CDPoint(s, s), CDPoint(-s, s), CDPoint(-s, -s), CDPoint(s, -s)}},
        {"ellipse arc", upright, upperArc, {CDPoint(s, s), CDPoint(-s, s)}},
        {"ellipse bezier", flat, hump, humpFlat},
        {"arc arc", upperArc, rightArc, {CDPoint(s, s)}},
        {"falling arc arc", upperArcFalling, rightArc, {CDPoint(s, s)}},
        {"arc bezier", upperArc, hump, humpFlat},
        {"bezier bezier", hump, dip, {CDPoint(humpX(u1), 4), CDPoint(humpX(u2), 4)}},
    };
}

// The distinct points of the records that lie on both figures; how the
// kernel merges repeated points is its own affair.
std::vector<CDPoint> OnBoth(const CrossList& list)
{
    std::vector<CDPoint> pts;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CDPoint& p = list[i].pt;
        bool known = false;
        for (const CDPoint& q : pts)
            known = known || std::hypot(p.x - q.x, p.y - q.y) < 1e-6;
        if ((list[i].flag & 3) == 3 && !known)
            pts.push_back(p);
    }
    return pts;
}

void ExpectSamePoints(const std::vector<CDPoint>& got, const std::vector<CDPoint>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (const CDPoint& w : want) {
        double best = 1e9;
        for (const CDPoint& g : got)
            best = std::min(best, std::hypot(g.x - w.x, g.y - w.y));
        EXPECT_LT(best, 1e-4) << "missing (" << w.x << ", " << w.y << ")";
    }
}

} // namespace

TEST(FigureSplit, CrossingsOfEveryPairInBothOrders)
{
    for (CrossCase& c : CrossCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.want.empty());
        CrossList forward, backward;
        const int forwardCount = GetFigureInsectPoints(c.first, c.second, forward);
        const int backwardCount = GetFigureInsectPoints(c.second, c.first, backward);
        EXPECT_EQ(forwardCount, forward.GetSize());
        EXPECT_EQ(backwardCount, backward.GetSize());
        ExpectSamePoints(OnBoth(forward), c.want);
        ExpectSamePoints(OnBoth(backward), c.want);
    }
}

TEST(FigureSplit, CrossingsWithUnknownKindLeaveTheListAlone)
{
    tagFIGURE line = Line(CDPoint(0, 0), CDPoint(10, 10));
    tagFIGURE other = Line(CDPoint(0, 10), CDPoint(10, 0));
    other.nType = 2;
    CrossList list;
    tagINTERSECTPOINT kept{CDPoint(1, 1), 3, 0, 0};
    list.Add(kept);
    EXPECT_EQ(GetFigureInsectPoints(line, other, list), 0);
    EXPECT_EQ(GetFigureInsectPoints(other, line, list), 0);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST(FigureSplit, SameFigure)
{
    const tagFIGURE arc = TURNED.Figure(FIGURE_ARC, 0.5, 2.5, 1);
    tagFIGURE reversed = arc;
    ReverseFig(reversed);
    tagFIGURE otherFocus = arc;
    otherFocus.p2 = otherFocus.p1 * 2.0 - otherFocus.p2;
    tagFIGURE otherSense = arc;
    otherSense.nDirect = 0;
    tagFIGURE circleArc = FLAT.Figure(FIGURE_ARC, 0.5, 2.0, 1);
    circleArc.p2 = circleArc.p1;
    tagFIGURE shiftedCircle = circleArc;
    shiftedCircle.p1 = shiftedCircle.p2 = CDPoint(0.5, 0.5);
    const tagFIGURE bez = Bezier(CDPoint(0, 0), CDPoint(1, 5), CDPoint(4, 5), CDPoint(5, 0));
    tagFIGURE bentOther = bez;
    bentOther.p1 = CDPoint(1, 6);
    const tagFIGURE ellipse = TURNED.Figure(FIGURE_ELLIPSE, 1, 1, 1);
    const struct {
        const char* name;
        tagFIGURE first;
        tagFIGURE second;
        int want;
    } cases[] = {
        {"arc and its reverse", arc, reversed, 1},
        {"arc and its other focus", arc, otherFocus, 1},
        {"arc and the complementary arc", arc, otherSense, 0},
        {"circular arcs", circleArc, circleArc, 1},
        {"circular arcs about other centres", circleArc, shiftedCircle, 0},
        {"bezier reversed", bez, Bezier(bez.p3, bez.p2, bez.p1, bez.p0), 1},
        {"beziers bent apart", bez, bentOther, 0},
        {"lines with other ends", Line(CDPoint(0, 0), CDPoint(5, 0)), Line(CDPoint(0, 0), CDPoint(6, 0)), 0},
        {"line and arc", Line(arc.p0, arc.p3), arc, 0},
        {"whole ellipses", ellipse, ellipse, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameFigure(c.first, c.second), c.want);
    }

    tagFIGURE first = arc, second = reversed;
    ASSERT_EQ(IsSameFigure(first, second), 1);
    EXPECT_EQ(0, std::memcmp(&second, &arc, sizeof arc));

    tagFIGURE line = Line(CDPoint(0, 0), CDPoint(9, 3));
    tagFIGURE straight = Bezier(CDPoint(9, 3), CDPoint(6, 2), CDPoint(3, 1), CDPoint(0, 0));
    EXPECT_EQ(IsSameFigure(line, straight), 1);
    EXPECT_EQ(straight.nType, FIGURE_LINE);
    ExpectNear(straight.p0, line.p0, 0);
}

// Two Beziers meeting at node: the first comes in along inAngle, the second
// leaves along outAngle, with handles of the lengths given, bowed by the
// share given (straight where it is nil, so that their end pieces run
// exactly along the angles).
std::pair<tagFIGURE, tagFIGURE> JoinAt(const CDPoint& node, double inAngle, double outAngle, double inHandle,
                                       double outHandle, double reach, double bow = 1.0)
{
    const CDPoint in(std::cos(inAngle), std::sin(inAngle));
    const CDPoint out(std::cos(outAngle), std::sin(outAngle));
    const CDPoint bend = CDPoint(-in.y, in.x) * bow;
    tagFIGURE first{};
    first.nType = FIGURE_BEZIER;
    first.p3 = node;
    first.p2 = node - in * inHandle;
    first.p1 = node - in * reach + bend * (reach / 3);
    first.p0 = node - in * (2 * reach);
    tagFIGURE second{};
    second.nType = FIGURE_BEZIER;
    second.p0 = node;
    second.p1 = node + out * outHandle;
    second.p2 = node + out * reach - bend * (reach / 5);
    second.p3 = node + out * (2 * reach);
    return {first, second};
}

// The quick answer stands in for cutting the end pieces at every node of
// every ring the union passes by: where it says the curves go on, cutting
// them must say they do not turn back, however near a right angle they
// meet, however short the handles, however far from the origin.
TEST(FigureTurn, SureGoingOnNeverHidesATurnBack)
{
    std::mt19937 random(20261218);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const double offsets[] = {0.0, 1e3, 1e5, 3e6};
    int sure = 0;
    for (int k = 0; k < 40000; ++k) {
        const double offset = offsets[k % 4];
        const CDPoint node(offset + uniform(-10, 10), -offset + uniform(-10, 10));
        const double inAngle = uniform(0, 2 * PI);
        const double off = (k % 3 == 0 ? 1 : -1) * std::pow(10.0, uniform(-13, -3));
        const double turn = k % 2 == 0 ? PI / 2 + off : uniform(0, PI);
        const double inHandle = std::pow(10.0, uniform(-7, 1));
        const double outHandle = std::pow(10.0, uniform(-7, 1));
        const double bow = k % 4 < 2 ? 0.0 : 1.0;
        const auto [first, second] =
            JoinAt(node, inAngle, inAngle + turn, inHandle, outHandle, uniform(1e-3, 5), bow);
        if (!BeziersSurelyGoOn(first, second))
            continue;
        ++sure;
        EXPECT_FALSE(FiguresTurnBack(first, second)) << "case " << k;
    }
    EXPECT_GT(sure, 0);
}

TEST(FigureTurn, SureGoingOnOnlyWhereClear)
{
    struct Case {
        const char* what;
        double turn;
        double handle;
        double offset;
        bool sure;
    };
    const Case cases[] = {
        {"a smooth join far from the origin", 0.1, 1.0, 1e5, true},
        {"a right angle", PI / 2, 1.0, 0.0, false},
        {"a sharp tip", 3.0, 1.0, 0.0, false},
        {"handles all but gone", 0.1, 1e-9, 0.0, false},
    };
    for (const Case& c : cases) {
        const auto [first, second] = JoinAt(CDPoint(c.offset, c.offset), 0.3, 0.3 + c.turn, c.handle, c.handle, 2.0);
        EXPECT_EQ(BeziersSurelyGoOn(first, second), c.sure) << c.what;
        if (c.sure) {
            EXPECT_FALSE(FiguresTurnBack(first, second)) << c.what;
        }
    }
    tagFIGURE line = MakeLineFigure(CDPoint(0, 0), CDPoint(1, 0));
    tagFIGURE curve = JoinAt(CDPoint(1, 0), 0, 0.1, 1, 1, 2).second;
    EXPECT_FALSE(BeziersSurelyGoOn(line, curve)) << "a line and a curve";
}

} // namespace figuresplittest
