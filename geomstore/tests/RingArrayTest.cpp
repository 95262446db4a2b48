/*
 * Exercises CRingArray, the set of rings kept in one shared figure store, and CFigureArray, the
 * single path a ring is built from. Shapes enter through the builder calls or through Fill and
 * AddNewRing, come back as plain figure vectors through RingFigures, and are then compared with
 * expected types, end points or densely sampled reference curves. A counting subclass shows which
 * operations pass through the virtual AddNewRing, and can refuse short rings. Later tests turn to
 * cleaning, attributes, storage limits, winding sense, boxes and matrix images. Tests share no
 * state, but within one test the ring indices depend on the order in which rings were added.
 */
#include <geomstore/FigureMeasure.h>
#include <geomstore/LineRing.h>
#include <geomstore/RingArray.h>

#include "../shapes/src/FigureGrid.h"
#include "CurveSamples.h"

#include <geomath/Matric.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace curvesamples;

namespace ringarraytest {

typedef CArray<CDPoint, CDPoint> CPointList;

// Counts the rings that reach the figure-array form of AddNewRing and can
// decline rings with fewer figures than a limit.
class CCountingRings : public CRingArray {
public:
    using CRingArray::AddNewRing;

    // The using declaration above keeps the other AddNewRing overloads visible, since overriding
    // one of them would otherwise hide the rest from callers of this class.
    int AddNewRing(CFigureArray& figures) override
    {
        // Counted before the limit is tested, so a declined ring counts as offered too.
        ++m_nOffered;
        // A declined ring stores nothing and returns the index of the last figure already held,
        // which is -1 while the store is empty.
        if (figures.GetSizes() < m_nMinFigures)
            return m_FigureArray.GetSizes() - 1;
        return CRingArray::AddNewRing(figures);
    }

    int m_nOffered = 0;
    // At 0 no ring is declined, because a size is not below 0.
    int m_nMinFigures = 0;
};

// A point list written in place.
struct Points {
    Points(std::initializer_list<CDPoint> pts)
    {
        for (const CDPoint& p : pts)
            list.Add(p);
    }
    // The reference points into this object. A temporary Points lives until the end of the full
    // expression, which is long enough for the builder call it is passed to, but the reference
    // must not be kept longer.
    operator CPointList&() { return list; }
    operator const CPointList&() const { return list; }

    CPointList list;
};

// Empties the path first, so one path can serve several rings in turn, and returns that same path
// so the call can stand as an argument.
CFigureArray& Fill(CFigureArray& path, std::initializer_list<tagFIGURE> figures)
{
    path.RemoveAll();
    for (const tagFIGURE& f : figures)
        path.Add(f);
    return path;
}

// Returns copies, so the vector stays valid when the ring set is changed afterwards.
std::vector<tagFIGURE> RingFigures(const CRingArray& rings, int ring)
{
    std::vector<tagFIGURE> figs;
    for (int j = 0; j < rings.GetRingFigureNumber(ring); ++j)
        figs.push_back(rings.GetFigure(ring, j));
    return figs;
}

// Compares each axis on its own with the limit included, so points may be up to tol apart in x and
// in y at once. A NaN coordinate compares as different.
bool Same(const CDPoint& a, const CDPoint& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// Each figure starts where the one before it ends.
void ExpectContinuous(const std::vector<tagFIGURE>& figs, double tol = 1e-9)
{
    // Starts at the second figure, so an empty or one-figure list passes. The joint from the last
    // figure back to the first is not tested here; callers check closure themselves.
    for (size_t j = 1; j < figs.size(); ++j)
        EXPECT_TRUE(Same(figs[j - 1].p3, figs[j].p0, tol)) << "gap before figure " << j;
}

// Eccentric angle of a point of the record's ellipse.
double EllipseAngle(tagFIGURE fig, const CDPoint& p)
{
    CDPoint c;
    double ra = 0, rb = 0, theta = 0;
    GetEllipseParas(fig, c, ra, rb, theta);
    // The offset from the centre is turned back by theta into the ellipse's own axes, then each
    // part is divided by its semi-axis. With ra 4, rb 2, theta 0 and an offset of (0, 2) this
    // gives atan2(1, 0), a quarter turn. The result lies between -PI and PI, so callers must add
    // whole turns themselves.
    const double dx = p.x - c.x, dy = p.y - c.y;
    const double u = dx * std::cos(theta) + dy * std::sin(theta);
    const double v = -dx * std::sin(theta) + dy * std::cos(theta);
    return std::atan2(v / rb, u / ra);
}

// Dense samples of an ellipse or arc record from p0 to p3 in its sense of travel.
std::vector<CDPoint> RecordSamples(tagFIGURE fig)
{
    CDPoint c;
    double ra = 0, rb = 0, theta = 0;
    GetEllipseParas(fig, c, ra, rb, theta);
    const RefEllipse ref{c, ra, rb, theta};
    const double t0 = EllipseAngle(fig, fig.p0);
    // A whole ellipse starts and ends at the same point, so its end angle is set one full turn on
    // instead of being read from p3; nDirect is not consulted.
    if (fig.nType == FIGURE_ELLIPSE)
        return ref.Samples(t0, t0 + 2 * PI);
    double t1 = EllipseAngle(fig, fig.p3);
    // Both angles come from atan2, so the end may lie on the wrong side of the start for the sense
    // of travel. Whole turns move it past the start: from 2.9 to 0.4 with the flag set, the end
    // becomes about 6.68. Equal angles therefore give a full turn, not an empty arc.
    if (fig.nDirect) {
        while (t1 <= t0)
            t1 += 2 * PI;
        return ref.Samples(t0, t1);
    }
    while (t1 >= t0)
        t1 -= 2 * PI;
    return ref.Samples(t0, t1);
}

// Tests every 97th point of the first list, against the whole polyline of the second. It works one
// way only: a curve that covers just part of the other still gives a small distance, so callers
// add a length check or a second call with the lists swapped. An empty first list gives 0.
double MaxDistTo(const std::vector<CDPoint>& from, const std::vector<CDPoint>& to)
{
    double worst = 0;
    for (size_t i = 0; i < from.size(); i += 97)
        worst = std::max(worst, DistToPolyline(from[i], to));
    return worst;
}

// ---------------------------------------------------------------- builders

struct BuilderCase {
    const char* name;
    std::function<void(CRingArray&)> build;
    // Expected figure types in ring order; the length of this list is also the expected figure
    // count.
    std::vector<short> types;
    // Whether the last figure must end where the first begins. False is checked as strictly as
    // true, so an open shape that got closed fails.
    bool closed;
};

std::vector<BuilderCase> BuilderCases()
{
    const short L = FIGURE_LINE, A = FIGURE_ARC, B = FIGURE_BEZIER;
    // The first argument of AddArc picks the shape: 8 gives the arc and two lines, 9 the arc and
    // one line, 7 the arc alone, left open. A polygon whose list already ends on its start point
    // gets no extra side of zero length.
    return {
        {"line", [](CRingArray& r) { r.AddLine(CDPoint(1, 2), CDPoint(4, 6)); }, {L}, false},
        {"slanted rectangle", [](CRingArray& r) { r.AddRectangle(CDPoint(0, 0), CDPoint(10, 4), 0.3); },
         {L, L, L, L}, true},
        {"ellipse", [](CRingArray& r) { r.AddEllipse(CDPoint(3, 3), 5, 2, 0.4); }, {FIGURE_ELLIPSE}, true},
        {"rounded rectangle", [](CRingArray& r) { r.AddRdRect(CDPoint(0, 0), CDPoint(20, 10), 2, 0, 1); },
         {L, A, L, A, L, A, L, A}, true},
        {"inverted-round rectangle", [](CRingArray& r) { r.AddRdRect(CDPoint(0, 0), CDPoint(20, 10), 2, 0, 0); },
         {L, A, L, A, L, A, L, A}, true},
        {"polyline", [](CRingArray& r) { r.AddPolyline(Points({{0, 0}, {3, 1}, {5, 5}})); }, {L, L}, false},
        {"polygon", [](CRingArray& r) { r.AddPolygon(Points({{0, 0}, {3, 1}, {5, 5}})); }, {L, L, L}, true},
        {"polygon repeating its start", [](CRingArray& r) { r.AddPolygon(Points({{0, 0}, {3, 1}, {5, 5}, {0, 0}})); },
         {L, L, L}, true},
        {"sector",
         [](CRingArray& r) { r.AddArc(8, CDPoint(0, 0), 4, 4, 0, CDPoint(4, 0), CDPoint(0, 4), 1); }, {A, L, L},
         true},
        {"segment",
         [](CRingArray& r) { r.AddArc(9, CDPoint(0, 0), 4, 4, 0, CDPoint(4, 0), CDPoint(0, 4), 1); }, {A, L},
         true},
        {"open arc",
         [](CRingArray& r) { r.AddArc(7, CDPoint(0, 0), 4, 4, 0, CDPoint(4, 0), CDPoint(0, 4), 1); }, {A}, false},
        {"closed spline",
         [](CRingArray& r) {
             // Seven points make two Beziers, because the second starts at (7, 0), where the first
             // ends. The last point repeats the first, which closes the ring.
             r.AddBezier(Points({{0, 0}, {2, 3}, {5, 3}, {7, 0}, {5, -3}, {2, -3}, {0, 0}}));
         },
         {B, B}, true},
    };
}

TEST(RingArrayBuilders, EachBuildsOneRingThroughTheFigureFormAndClosesWhatShouldClose)
{
    for (const BuilderCase& c : BuilderCases()) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so that ring 0 and the count of one offer belong to this
        // builder alone.
        CCountingRings rings;
        c.build(rings);
        ASSERT_EQ(rings.GetRingNumbers(), 1);
        EXPECT_EQ(rings.m_nOffered, 1);
        EXPECT_EQ(rings.GetRingAttr(0), 0);
        const std::vector<tagFIGURE> figs = RingFigures(rings, 0);
        // The sizes must agree before the loop below indexes both lists. A failed ASSERT leaves
        // the whole test, so the cases after it are not run.
        ASSERT_EQ(figs.size(), c.types.size());
        for (size_t j = 0; j < figs.size(); ++j)
            EXPECT_EQ(figs[j].nType, c.types[j]) << "figure " << j;
        ExpectContinuous(figs);
        EXPECT_EQ(Same(figs.back().p3, figs.front().p0), c.closed);
    }
}

// The focus goes on the longer axis whichever semi-axis comes first, so
// that the record gives the ellipse back: a figure taller than wide once
// flattened to nothing.
TEST(RingArrayBuilders, EllipsesAndArcsTallerThanWideKeepTheirShape)
{
    const CDPoint c(10, 10);
    struct Case {
        const char* what;
        std::function<void(CRingArray&)> build;
        // Size of the expected box. A quarter turn swaps the sides of the 40 by 60 ellipse. The
        // half arc runs over the top from x 30 to x -10, so it keeps the full width of 40 but only
        // one semi-axis, 30, of height.
        double width, height;
    } cases[] = {
        {"ellipse 20 by 30", [&](CRingArray& r) { r.AddEllipse(c, 20, 30, 0); }, 40, 60},
        {"ellipse 30 by 20", [&](CRingArray& r) { r.AddEllipse(c, 30, 20, 0); }, 60, 40},
        {"turned a quarter", [&](CRingArray& r) { r.AddEllipse(c, 20, 30, 1.570796325); }, 60, 40},
        {"half arc", [&](CRingArray& r) { r.AddArc(7, c, 20, 30, 0, CDPoint(30, 10), CDPoint(-10, 10), 1); }, 40, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CRingArray rings;
        k.build(rings);
        tagFIGURE fig = rings.GetFigure(0, 0);
        CDPoint centre;
        double ra = 0, rb = 0, theta = 0;
        GetEllipseParas(fig, centre, ra, rb, theta);
        // The longer semi-axis is read back first in every case, also where the builder was given
        // 20 before 30.
        EXPECT_NEAR(ra, 30.0, 1e-6);
        EXPECT_NEAR(rb, 20.0, 1e-6);
        const CDRect box = rings.GetOutRect();
        EXPECT_NEAR(box.Width(), k.width, 1e-6);
        EXPECT_NEAR(box.Height(), k.height, 1e-6);
        CRingArray pure;
        CFigureArray figures;
        rings.GetRing(figures, 0);
        pure.AddNewPureRing(figures);
        EXPECT_GT(pure.GetRingFigureNumber(0), 1);
        // The limit is wider than for the record itself, since Beziers only approximate an
        // ellipse.
        EXPECT_NEAR(pure.GetOutRect().Height(), k.height, 1e-3);
    }
}

TEST(RingArrayBuilders, ShapesLieWhereTheirParametersSay)
{
    CRingArray rings;
    rings.AddEllipse(CDPoint(2, 3), 5, 2, 1.570796325);
    const tagFIGURE e = rings.GetFigure(0, 0);
    // The start point is the end of the first semi-axis, 5 above the centre (2, 3). The angle
    // passed in falls short of a right angle by about 2e-9, which at radius 5 would move x by
    // about 9e-9, yet the comparison is exact: the point must land on the axis.
    EXPECT_EQ(e.p0.x, 2.0);
    EXPECT_EQ(e.p0.y, 8.0);
    EXPECT_TRUE(Same(e.p1, CDPoint(2, 3)));
    // The focus lies sqrt(5 * 5 - 2 * 2) = sqrt(21) from the centre, along the long axis.
    EXPECT_TRUE(Same(e.p2, CDPoint(2, 3 + std::sqrt(21.0)), 1e-6));
    EXPECT_EQ(e.nDirect, 1);

    rings.AddRdRect(CDPoint(0, 0), CDPoint(20, 10), 2, 0, 1);
    for (const tagFIGURE& f : RingFigures(rings, 1)) {
        if (f.nType != FIGURE_ARC)
            continue;
        // A circular arc holds its centre in both p1 and p2, as centre and focus coincide.
        EXPECT_TRUE(Same(f.p1, f.p2));
        EXPECT_NEAR((f.p0 - f.p1).GetLength(), 2.0, 1e-9);
        EXPECT_NEAR((f.p3 - f.p1).GetLength(), 2.0, 1e-9);
        EXPECT_EQ(f.nDirect, 1);
    }

    CDRect rect(1.0, 2.0, 5.0, 7.0);
    CMatric move = GetOffsetMatric(10, -1);
    rings.Add(rect, &move);
    const std::vector<tagFIGURE> box = RingFigures(rings, 2);
    // The rectangle's corners shifted by (10, -1), in the order the sides must follow: (1, 2)
    // becomes (11, 1).
    const CDPoint corners[4] = {{11, 1}, {15, 1}, {15, 6}, {11, 6}};
    ASSERT_EQ(box.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Same(box[i].p0, corners[i]));
        EXPECT_TRUE(Same(box[i].p3, corners[(i + 1) % 4]));
    }
}

TEST(RingArrayBuilders, DegeneratePointListsGiveEmptyOrNoRings)
{
    CRingArray rings;
    // The point-list form of AddNewRing adds no ring at all for one point, while the three named
    // builders further down each store a ring without figures for the same list.
    Points one({{1, 1}});
    rings.AddNewRing(one);
    EXPECT_EQ(rings.GetRingNumbers(), 0);

    // Two points 1e-6 apart count as one place, but the list has two entries, so a ring is stored
    // with no figure in it.
    Points twoSame({{1, 1}, {1.000001, 1}});
    rings.AddNewRing(twoSame);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    EXPECT_EQ(rings.GetRingFigureNumber(0), 0);

    // Of the four steps between these five points, the zero step and the 1e-6 step make no line,
    // which leaves two. The continuity limit of 1e-5 allows a joint that is off by the skipped
    // step.
    Points withRepeat({{0, 0}, {0, 0}, {4, 0}, {4, 0.000001}, {4, 3}});
    rings.AddNewRing(withRepeat);
    EXPECT_EQ(rings.GetRingFigureNumber(1), 2);
    ExpectContinuous(RingFigures(rings, 1), 1e-5);

    rings.AddPolyline(one);
    rings.AddBezier(one);
    rings.AddPolygon(one);
    ASSERT_EQ(rings.GetRingNumbers(), 5);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(rings.GetRingFigureNumber(i), 0);

    // Points past the last whole group of four make no Bezier.
    rings.AddBezier(Points({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 4}, {5, 5}}));
    EXPECT_EQ(rings.GetRingFigureNumber(5), 1);
}

// ------------------------------------------------ a derived set sees every ring

TEST(RingArrayDerived, EveryCopyReaderAndSelectionGoesThroughAddNewRing)
{
    CRingArray source;
    source.AddPolygon(Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    source.AddEllipse(CDPoint(5, 5), 2, 1, 0);
    source.AddPolygon(Points({{20, 0}, {30, 0}, {25, 8}}));
    source.SetRingAttr(0, 4);
    source.SetRingAttr(2, 4);

    CCountingRings copy;
    EXPECT_EQ(copy.Add(source), 3);
    EXPECT_EQ(copy.m_nOffered, 3);
    EXPECT_EQ(copy.GetRingAttr(0), 4);
    EXPECT_EQ(copy.GetRingAttr(1), 0);
    EXPECT_EQ(copy.GetRingAttr(2), 4);

    CCountingRings cleaned;
    EXPECT_EQ(cleaned.NoPointAdd(source), 2); // the one-figure ellipse ring is not copied
    EXPECT_EQ(cleaned.m_nOffered, 2);

    CCountingRings selected;
    // Picks out source rings 0 and 2, so index 1 in the selection is source ring 2.
    source.GetAttrSmplRing(selected, 4);
    EXPECT_EQ(selected.m_nOffered, 2);
    ASSERT_EQ(selected.GetRingNumbers(), 2);
    EXPECT_EQ(selected.GetRingAttr(1), 4);

    CCountingRings flat;
    CWordArray sources;
    GetLineRing(flat, sources, source, 0.01);
    EXPECT_EQ(flat.m_nOffered, 3);

    CCountingRings rect;
    CDRect box(0.0, 0.0, 1.0, 1.0);
    rect.Add(box, nullptr);
    EXPECT_EQ(rect.m_nOffered, 1);
}

TEST(RingArrayDerived, ADeclinedRingLeavesTheAttributesOfEarlierRingsAlone)
{
    CRingArray source;
    source.AddPolygon(Points({{0, 0}, {10, 0}, {10, 10}}));
    source.AddLine(CDPoint(0, 0), CDPoint(1, 1));
    source.SetRingAttr(0, 3);
    source.SetRingAttr(1, 9);

    CCountingRings picky;
    // The polygon has three lines and passes; the single line is refused. Its attribute 9 must not
    // be written onto the ring stored last, which would turn the polygon's 3 into 9.
    picky.m_nMinFigures = 2;
    picky.Add(source);
    ASSERT_EQ(picky.GetRingNumbers(), 1);
    EXPECT_EQ(picky.GetRingAttr(0), 3);

    CCountingRings selected;
    selected.m_nMinFigures = 2;
    selected.AddLine(CDPoint(5, 5), CDPoint(6, 6)); // declined
    // With the limit lifted, the polygon becomes ring 0 and the selected line is accepted as ring
    // 1. The earlier refusal must not shift which ring receives the 9.
    selected.m_nMinFigures = 0;
    selected.AddPolygon(Points({{0, 0}, {1, 0}, {1, 1}}));
    source.GetAttrSmplRing(selected, 9);
    ASSERT_EQ(selected.GetRingNumbers(), 2);
    EXPECT_EQ(selected.GetRingAttr(0), 0);
    EXPECT_EQ(selected.GetRingAttr(1), 9);
}

// ------------------------------------------------------- lines and Beziers only

TEST(RingArrayPure, EllipsesAndArcsBecomeBeziersOnTheCurveFromStartToEnd)
{
    const RefEllipse turned{CDPoint(3, -2), 6, 2.5, 0.6};
    // The two arcs between 0.4 and 2.9 share their ends but run opposite ways, over 2.5 and about
    // 3.78 radians. The arc from 5.5 to 1.0 crosses angle zero.
    const tagFIGURE cases[] = {
        turned.Figure(FIGURE_ELLIPSE, 0.7, 0.7, 1),
        turned.Figure(FIGURE_ARC, 0.4, 2.9, 1),
        turned.Figure(FIGURE_ARC, 0.4, 2.9, 0),
        turned.Figure(FIGURE_ARC, 5.5, 1.0, 1),
    };
    for (const tagFIGURE& fig : cases) {
        SCOPED_TRACE(testing::Message() << "type " << fig.nType << " flag " << fig.nDirect);
        CRingArray rings;
        CFigureArray path;
        const int nLast = rings.AddNewPureRing(Fill(path, {fig}));
        // The return value is the index of the last figure in the shared store, not a ring index.
        EXPECT_EQ(nLast, rings.m_FigureArray.GetSizes() - 1);
        const std::vector<tagFIGURE> figs = RingFigures(rings, 0);
        ASSERT_FALSE(figs.empty());
        for (const tagFIGURE& f : figs)
            EXPECT_EQ(f.nType, FIGURE_BEZIER);
        ExpectContinuous(figs, 1e-6);
        EXPECT_TRUE(Same(figs.front().p0, fig.p0, 1e-6));
        EXPECT_TRUE(Same(figs.back().p3, fig.p3, 1e-6));
        const std::vector<CDPoint> curve = RecordSamples(fig);
        for (const tagFIGURE& f : figs)
            EXPECT_LT(MaxDistTo(BezierSamples(f), curve), 1e-3);
        // The distance test above would pass if the Beziers covered only part of the curve, so
        // their summed length must also match that of the record.
        double covered = 0;
        for (const tagFIGURE& f : figs)
            covered += GetLineLength(f);
        tagFIGURE whole = fig;
        EXPECT_NEAR(covered, GetLineLength(whole), 1e-3);
    }
}

TEST(RingArrayPure, BeziersAreCutAtTheirSpecialPointsAndStraightPiecesBecomeLines)
{
    const tagFIGURE wave = Bezier(CDPoint(0, 0), CDPoint(4, 8), CDPoint(8, -8), CDPoint(12, 0));
    // The control points all lie on the line y = x, so this Bezier must come back as one line
    // between its ends.
    const tagFIGURE straight = Bezier(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2), CDPoint(5, 5));
    const tagFIGURE line = Line(CDPoint(5, 5), CDPoint(9, 1));
    // A record of type 3 adds nothing to the ring: the pieces checked below are Beziers only and
    // stop at the end of the wave.
    tagFIGURE other = line;
    other.nType = 3;
    CRingArray rings;
    CFigureArray path;
    rings.AddNewPureRing(Fill(path, {wave, other}));
    rings.AddNewPureRing(Fill(path, {straight, line}));

    const std::vector<tagFIGURE> pieces = RingFigures(rings, 0);
    ASSERT_GT(pieces.size(), 1u);
    ExpectContinuous(pieces, 1e-9);
    EXPECT_TRUE(Same(pieces.front().p0, wave.p0));
    EXPECT_TRUE(Same(pieces.back().p3, wave.p3));
    const std::vector<CDPoint> curve = BezierSamples(wave);
    for (const tagFIGURE& f : pieces) {
        EXPECT_EQ(f.nType, FIGURE_BEZIER);
        const std::vector<CDPoint> s = BezierSamples(f);
        EXPECT_LT(MaxDistTo(s, curve), 1e-6);
        // No extreme of x or y lies strictly inside a piece.
        for (size_t i = 1; i + 1 < s.size(); i += 50) {
            // The product of two successive steps is negative where the coordinate turns back. The
            // small margin below zero keeps rounding noise on a nearly level stretch from counting
            // as a turn.
            const bool xTurn = (s[i].x - s[i - 1].x) * (s[i + 1].x - s[i].x) < -1e-18;
            const bool yTurn = (s[i].y - s[i - 1].y) * (s[i + 1].y - s[i].y) < -1e-18;
            EXPECT_FALSE(xTurn || yTurn) << "turn inside a piece at sample " << i;
        }
    }

    const std::vector<tagFIGURE> lines = RingFigures(rings, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].nType, FIGURE_LINE);
    EXPECT_TRUE(Same(lines[0].p0, straight.p0));
    EXPECT_TRUE(Same(lines[0].p3, straight.p3));
    EXPECT_EQ(lines[1].nType, FIGURE_LINE);
    EXPECT_TRUE(Same(lines[1].p3, line.p3));
}

// ------------------------------------------------------------------ cleaning

TEST(RingArrayCleaning, DegenerateFiguresAreDroppedButASingleFigureStays)
{
    const tagFIGURE dot = Line(CDPoint(2, 2), CDPoint(2, 2));
    const tagFIGURE real = Line(CDPoint(2, 2), CDPoint(6, 2));
    // Level at y = 1, though its control points run back and forth in x.
    const tagFIGURE flatBezier = Bezier(CDPoint(0, 1), CDPoint(3, 1), CDPoint(-2, 1), CDPoint(5, 1));
    const tagFIGURE pointBezier = Bezier(CDPoint(1, 1), CDPoint(1, 1), CDPoint(1, 1), CDPoint(1, 1));
    const RefEllipse circle{CDPoint(0, 0), 3, 3, 0};
    tagFIGURE fullCircle = circle.Figure(FIGURE_ELLIPSE, 0, 0, 1);
    // Putting the focus on the centre marks the ellipse record as a circle.
    fullCircle.p2 = fullCircle.p1;
    // Start and end coincide here just as in the full circle, so the type alone decides that this
    // one is dropped as empty and the circle is kept.
    tagFIGURE emptyArc = circle.Figure(FIGURE_ARC, 1, 1, 1);
    emptyArc.p2 = emptyArc.p1;

    struct Case {
        const char* name;
        std::vector<tagFIGURE> ring;
        // Expected return value of GetNoPointRing.
        int kept;
        std::vector<short> types;
    };
    const Case cases[] = {
        {"single zero-length line", {dot}, 1, {FIGURE_LINE}},
        {"zero-length line and a real one", {dot, real}, 1, {FIGURE_LINE}},
        {"flat Bezier becomes a line", {flatBezier}, 1, {FIGURE_LINE}},
        {"point Bezier among others", {real, pointBezier, emptyArc}, 1, {FIGURE_LINE}},
        {"whole circle stays", {fullCircle, emptyArc}, 1, {FIGURE_ELLIPSE}},
        {"only zero-length lines", {dot, dot}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRingArray rings;
        CFigureArray path;
        for (const tagFIGURE& f : c.ring)
            path.Add(f);
        rings.AddNewRing(path);
        CFigureArray out;
        // A leftover figure shows that GetNoPointRing empties its target; if it appended, the size
        // check below would fail.
        out.Add(real);
        EXPECT_EQ(rings.GetNoPointRing(out, 0), c.kept);
        ASSERT_EQ(out.GetSizes(), static_cast<int>(c.types.size()));
        for (int j = 0; j < out.GetSizes(); ++j)
            EXPECT_EQ(out.GetAt(j).nType, c.types[j]);
        // The crossing search tells the copy's box from the figures' own.
        std::vector<CDRect> boxes;
        // One box per figure of the uncleaned ring, in the same order, dropped figures included.
        for (tagFIGURE f : c.ring)
            boxes.push_back(GetOutRect(f));
        const CDRect expected = out.GetOutRect();
        const CDRect box = GetNoPointRingBox(rings, 0, boxes.data());
        // Exact comparison: the box worked out from the figures' boxes must equal that of the
        // cleaned copy to the last bit, also when nothing is left.
        EXPECT_EQ(box.left, expected.left);
        EXPECT_EQ(box.top, expected.top);
        EXPECT_EQ(box.right, expected.right);
        EXPECT_EQ(box.bottom, expected.bottom);
    }
}

TEST(RingArrayCleaning, NoPointAddClosesEachCopyExactlyAndDropsWhatIsLeftTooSmall)
{
    CRingArray source;
    // The last point is 5e-6 from the first, so the closing side is dropped and three remain. The
    // new last side must then end exactly on the start, which the plain equality below checks. The
    // polyline and the ellipse each come down to one figure and are not copied.
    source.AddPolygon(Points({{0, 0}, {10, 0}, {10, 10}, {0.000004, 0.000003}}));
    source.AddPolyline(Points({{0, 0}, {0, 0}, {5, 5}}));
    source.AddEllipse(CDPoint(0, 0), 2, 1, 0);
    source.SetInitRingAttr(6);

    CRingArray clean;
    clean.AddLine(CDPoint(-1, -1), CDPoint(-2, -2));
    // The return value is the ring count of the target afterwards: the line already there plus one
    // copy.
    EXPECT_EQ(clean.NoPointAdd(source), 2);
    const std::vector<tagFIGURE> figs = RingFigures(clean, 1);
    ASSERT_EQ(figs.size(), 3u);
    EXPECT_EQ(figs.front().p0.x, figs.back().p3.x);
    EXPECT_EQ(figs.front().p0.y, figs.back().p3.y);
    // The source ring carries 6, but NoPointAdd does not take attributes over.
    EXPECT_EQ(clean.GetRingAttr(1), 0);
}

// ---------------------------------------------------------------- attributes

TEST(RingArrayAttributes, DistinctValuesAndChanges)
{
    CRingArray rings;
    CWordArray list;
    // With no rings the list is left as it was, so the 77 survives; once there are rings, old
    // entries are replaced.
    list.Add(77);
    EXPECT_EQ(rings.GetAttrTypeArray(list), 0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], 77);

    for (int i = 0; i < 4; ++i)
        rings.AddLine(CDPoint(i, 0), CDPoint(i, 1));
    EXPECT_EQ(rings.GetAttrTypeArray(list), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], 0);

    rings.SetInitRingAttr(5);
    // The return value is not the number of distinct values: it is 1 here while the list holds
    // two.
    EXPECT_EQ(rings.GetAttrTypeArray(list), 1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list[1], 0);

    rings.SetRingAttr(1, 0);
    rings.SetRingAttr(3, 2);
    // Indices 4 and -1 lie outside the four rings: writing to them is ignored, and reading them
    // gives 0.
    rings.SetRingAttr(4, 9);
    rings.SetRingAttr(-1, 9);
    EXPECT_EQ(rings.GetRingAttr(4), 0);
    EXPECT_EQ(rings.GetRingAttr(-1), 0);
    EXPECT_EQ(rings.GetAttrTypeArray(list), 3);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list[1], 0);
    EXPECT_EQ(list[2], 2);

    rings.ChangeBaseAttrType(8);
    EXPECT_EQ(rings.GetRingAttr(1), 8);
    CWordArray newValues, oldValues;
    oldValues.Add(5);
    oldValues.Add(2);
    oldValues.Add(8);
    newValues.Add(2);
    newValues.Add(5);
    // Old and new values pair up by position, 5 to 2 and 2 to 5, and each ring is changed at most
    // once. Were the pairs applied one after another, ring 0 would go from 5 to 2 and back to 5.
    // The 8 has no partner and stays.
    rings.ChangeAttrType(newValues, oldValues);
    EXPECT_EQ(rings.GetRingAttr(0), 2);
    EXPECT_EQ(rings.GetRingAttr(1), 8);
    EXPECT_EQ(rings.GetRingAttr(3), 5);
}

// ---------------------------------------------------------- storage and reset

TEST(RingArrayStorage, RingsIndexTheSharedStoreAndEmptyingKeepsNothing)
{
    CRingArray rings;
    rings.AddPolygon(Points({{0, 0}, {1, 0}, {1, 1}}));
    rings.AddLine(CDPoint(7, 7), CDPoint(8, 9));
    // The closed triangle takes store entries 0 to 2, so the next ring starts at 3.
    EXPECT_EQ(rings.m_RingStart[1], 3u);
    const tagFIGURE f = rings.m_FigureArray.GetAt(rings.m_RingStart[1]);
    EXPECT_TRUE(Same(f.p3, CDPoint(8, 9)));

    tagFIGURE moved = rings.GetFigure(1, 0);
    moved.p3 = CDPoint(1, 2);
    // GetFigure's result was copied into a local, so the change reaches the ring only through
    // SetFigure.
    rings.SetFigure(1, 0, moved);
    CFigureArray out;
    out.Add(moved);
    out.Add(moved);
    rings.GetRing(out, 1);
    ASSERT_EQ(out.GetSizes(), 1);
    EXPECT_TRUE(Same(out.GetAt(0).p3, CDPoint(1, 2)));

    rings.RemoveAll();
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    EXPECT_EQ(rings.m_FigureArray.GetSizes(), 0);
    rings.AddLine(CDPoint(0, 0), CDPoint(1, 0));
    rings.SetSizes(0, 4);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    EXPECT_EQ(rings.m_RingAttr.GetSize(), 0);
}

// A ring of more than 65535 figures keeps its count.
TEST(RingArrayStorage, LongRingKeepsItsFigureCount)
{
    CRingArray rings;
    CFigureArray path;
    // A 16-bit count would wrap to 70000 - 65536 = 4464.
    for (int i = 0; i < 70000; ++i)
        path.Add(Line(CDPoint(i, 0), CDPoint(i + 1, 0)));
    rings.AddNewRing(path);
    EXPECT_EQ(rings.GetRingFigureNumber(0), 70000);
    EXPECT_TRUE(Same(rings.GetFigure(0, 69999).p3, CDPoint(70000, 0)));
}

// ----------------------------------------------------------- figure paths

double SignedArea(const std::vector<CDPoint>& pts)
{
    // Sums the cross products of neighbouring points, with the modulo joining the last to the
    // first. The result is positive for counter-clockwise order with y up: the 10 by 10 square
    // gives 200 / 2 = 100, and -100 when reversed.
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CDPoint& a = pts[i];
        const CDPoint& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

TEST(FigurePath, WindingSenseAgreesWithTheSignedArea)
{
    const std::vector<std::vector<CDPoint>> shapes = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{5, 0}, {10, 5}, {5, 10}, {0, 5}},
        {{0, 0}, {8, 1}, {3, 6}},
        {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}},
        {{0, 0}, {4, 3}, {8, 0}, {8, 8}, {4, 5}, {0, 8}},
        {{0, 0}, {10, 0}, {10, 1}, {0, 1}},
        {{0, 0}, {10, 10}, {9, 11}, {-1, 1}},
    };
    for (const std::vector<CDPoint>& shape : shapes) {
        for (int reversed = 0; reversed < 2; ++reversed) {
            std::vector<CDPoint> pts = shape;
            if (reversed)
                std::reverse(pts.begin(), pts.end());
            CFigureArray path;
            for (size_t i = 0; i < pts.size(); ++i)
                path.Add(Line(pts[i], pts[(i + 1) % pts.size()]));
            const int expected = SignedArea(pts) > 0 ? 1 : 0;
            EXPECT_EQ(path.GetAdvDirection(), expected) << "shape from (" << pts[0].x << ", " << pts[0].y
                                                        << ") reversed " << reversed;
            // Asking for the direction must not reorder or reverse the path, so its size and each
            // start point are checked again.
            ASSERT_EQ(path.GetSizes(), static_cast<int>(pts.size()));
            for (size_t i = 0; i < pts.size(); ++i)
                EXPECT_TRUE(Same(path.GetAt(static_cast<int>(i)).p0, pts[i]));
        }
    }

    CRingArray circle;
    circle.AddEllipse(CDPoint(0, 0), 3, 2, 0.5);
    CFigureArray ellipse;
    circle.GetRing(ellipse, 0);
    EXPECT_EQ(ellipse.GetAdvDirection(), 1);

    CFigureArray outAndBack;
    outAndBack.Add(Line(CDPoint(0, 0), CDPoint(5, 0)));
    outAndBack.Add(Line(CDPoint(5, 0), CDPoint(0, 0)));
    // The path encloses no area, so the signed area gives no sense; the answer for this case is
    // fixed at 1.
    EXPECT_EQ(outAndBack.GetAdvDirection(), 1);
    EXPECT_EQ(outAndBack.GetSizes(), 2);
}

TEST(FigurePath, MoveAndBoxFollowTheCurves)
{
    const RefEllipse turned{CDPoint(3, -2), 6, 2.5, 0.6};
    const tagFIGURE arc = turned.Figure(FIGURE_ARC, 0.4, 2.9, 1);
    // The control points reach y = 10 but the curve only 7.5, so a box taken from the control
    // points would fail.
    const tagFIGURE bez = Bezier(CDPoint(0, 0), CDPoint(0, 10), CDPoint(10, 10), CDPoint(10, 0));
    const tagFIGURE line = Line(CDPoint(-3, 1), CDPoint(2, 4));
    CFigureArray path;
    Fill(path, {arc, bez, line});

    std::vector<CDPoint> samples = RecordSamples(arc);
    for (const CDPoint& p : BezierSamples(bez))
        samples.push_back(p);
    samples.push_back(line.p0);
    samples.push_back(line.p3);
    // Top is the smaller y and bottom the larger, as in the box being checked.
    double l = samples[0].x, r = l, t = samples[0].y, b = t;
    for (const CDPoint& p : samples) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    const CDRect box = path.GetOutRect();
    EXPECT_NEAR(box.left, l, 1e-4);
    EXPECT_NEAR(box.right, r, 1e-4);
    EXPECT_NEAR(box.top, t, 1e-4);
    EXPECT_NEAR(box.bottom, b, 1e-4);
    EXPECT_EQ(CFigureArray().GetOutRect().Width(), 0.0);

    path.MoveGraph(2, -3);
    const CDPoint d(2, -3);
    EXPECT_TRUE(Same(path.GetAt(0).p1, arc.p1 + d));
    EXPECT_TRUE(Same(path.GetAt(1).p2, bez.p2 + d));
    EXPECT_TRUE(Same(path.GetAt(2).p3, line.p3 + d));
    // Moving a line shifts its two ends only; its p1 remains at (0, 0).
    EXPECT_TRUE(Same(path.GetAt(2).p1, CDPoint(0, 0)));
}

// A skew, an unequal scale or a mirror maps an ellipse onto another ellipse:
// the transformed record must trace the transformed curve.
TEST(FigurePath, MatrixGivesTheImageOfEllipsesAndArcs)
{
    const RefEllipse turned{CDPoint(3, -2), 6, 2.5, 0.6};
    const RefEllipse circle{CDPoint(1, 1), 3, 3, 0};
    tagFIGURE circleArc = circle.Figure(FIGURE_ARC, 0.3, 2.0, 1);
    circleArc.p2 = circleArc.p1;
    const tagFIGURE figures[] = {
        turned.Figure(FIGURE_ELLIPSE, 0.7, 0.7, 1),
        turned.Figure(FIGURE_ARC, 0.4, 2.9, 1),
        turned.Figure(FIGURE_ARC, 0.4, 2.9, 0),
        circleArc,
    };
    // The skew and the unequal scale turn the circular arc into an elliptic one, so its focus must
    // leave the centre. The mirror reverses the sense of travel; with an unchanged flag and ends,
    // the record would trace the other part of the ellipse.
    const CMatric matrices[] = {
        GetKrewmatric(CDPoint(1, 2), 0.5, 0),
        GetStretchMatric(CDPoint(0, 0), 2, 0.5),
        GetMirrorYAxleMatric(),
        GetRotateMatric(CDPoint(2, 2), 0.8) * GetOffsetMatric(3, 1),
    };
    for (const CMatric& m : matrices) {
        for (const tagFIGURE& fig : figures) {
            SCOPED_TRACE(testing::Message() << "type " << fig.nType << " flag " << fig.nDirect);
            std::vector<CDPoint> expected = RecordSamples(fig);
            for (CDPoint& p : expected)
                p = p * m;
            CFigureArray path;
            Fill(path, {fig});
            path *= m;
            const std::vector<CDPoint> got = RecordSamples(path.GetAt(0));
            // Checked both ways, since the first line alone would pass an image that is too short,
            // and the second alone one that is too long.
            EXPECT_LT(MaxDistTo(got, expected), 1e-6);
            EXPECT_LT(MaxDistTo(expected, got), 1e-6);
        }
    }
}

} // namespace ringarraytest
