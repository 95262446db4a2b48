// The node commands on the model: outline before, knots selected, command, outline after,
// checked on figure types and coordinates and on the rings' closedness; each change is one
// snapshot that undo restores exactly.
#include "KnotTestHost.h"

#include <gtest/gtest.h>

#include <classlib/ControlBars.h>

#include <cmath>
#include <functional>

namespace knotcommandstest {

using namespace knothost;

namespace {

// A selected knot (t < 0) or the point at parameter t of a segment.
struct Pick {
    // For Corner(), ring 0 with two figures, index runs over knots 0 to 2 when a knot is meant,
    // but over figures 0 and 1 when a segment is.
    int ring;
    int index;
    // Doubles as the tag of the pick: a negative value marks a knot and has no further meaning,
    // zero or more is a position on the segment. A pick at t 0 is therefore still a segment pick,
    // not the knot at its start.
    double t;
};
// An open ring has one knot more than it has figures, so the end of a ring of two lines is knot 2.
// On a closed ring the last figure's end is knot 0 again: a square has knots 0 to 3.
Pick K(int ring, int knot)
{
    return {ring, knot, -1.0};
}
// The figure is named by its own index, and t must not be negative, or Select() would take the
// pick for a knot. On a line from (0, 0) to (20, 0), t 0.25 is the point (5, 0).
Pick S(int ring, int fig, double t)
{
    return {ring, fig, t};
}

using Command = std::function<void(CKnotProbe&)>;

// A command completed by a click on a segment, as the mouse delivers it.
Command Clicked(UINT nID, void (CKnotEditOperator::*start)(), int ring, int fig)
{
    // Captures by value, because the Command is stored in a table and runs long after the
    // arguments of Clicked() are gone.
    return [=](CKnotProbe& e) {
        // The order counts: the id says which command is pending, the start method puts it into
        // waiting, and the selection record that follows plays the click that completes it.
        // Setting the id after the click would leave the click with no command to finish.
        e.SetCurrOperatorID(nID);
        (e.*start)();
        // Read when the command runs, so that it sees the rings as they are then, for instance
        // after an AddKnot has renumbered the figures. The click goes to the middle of the chord,
        // which lies on the figure when it is a line; on a curved Bezier it would generally lie
        // beside it.
        tagFIGURE f = e.RingArray().GetFigure(ring, fig);
        e.ResetSlctKnots({(f.p0 + f.p3) / 2.0, ring, fig, KNOT_SEGMENT}, 0);
    };
}

// One value serves three modes: a radius for ROUND_ABSOLUTE, a percentage for ROUND_PERCENT, and
// for the remaining mode the distance between corner and arc.
Command Round(int nMode, double v)
{
    return [=](CKnotProbe& e) {
        // The conditional expression below yields the member itself, not its value, so v is stored
        // in exactly one of the three and the other two stay as they were. That works only while
        // all three have the same type.
        e.m_nRoundMode = nMode;
        (nMode == ROUND_ABSOLUTE ? e.m_dRoundRadius : nMode == ROUND_PERCENT ? e.m_dRoundPercent : e.m_dRoundError) =
            v;
        e.RoundAngle();
    };
}

// One row of the table. The picks are applied in the order listed, which matters to commands that
// treat the first record differently from the later ones, as Align does.
struct CommandCase {
    const char* name;
    Rings before;
    std::vector<Pick> picks;
    Command command;
    // The outline after; empty when the check decides.
    Rings after;
    // When set, it replaces the comparison with the outline above, which is then not looked at. A
    // row with neither an outline nor a check demands that no ring is left. Undo is tested in both
    // kinds of row.
    std::function<void(const Rings&)> check;
};

const CDPoint O(0, 0);

// Knots 0 to 3 are (0, 0), (side, 0), (side, side) and (0, side). Figure i starts at knot i, so
// figure 3 is the closing one, back down the y axis to knot 0.
Ring Square(double side = 20)
{
    return Poly({{0, 0}, {side, 0}, {side, side}, {0, side}}, true);
}

// Sides 1 and 3 have midpoints that are easy to tell apart: (10, 0) to (20, 5) is halved at (15,
// 2.5), and (10, 10) to (0, 10) at (5, 10).
Ring Pentagon()
{
    return Poly({{0, 0}, {10, 0}, {20, 5}, {10, 10}, {0, 10}}, true);
}

// A right angle at the origin, which is knot 1. The incoming line has length p and comes down the
// y axis, the outgoing one has length n along the x axis; knots 0 and 2 are the open ends.
Ring Corner(double p, double n)
{
    return Poly({{0, p}, {0, 0}, {n, 0}}, false);
}

// The rounded corner of Corner(): lines kept to the tangent points at reach from the corner,
// Bezier pieces between them on the circle of the radius about (r, r).
std::function<void(const Rings&)> RoundedAt(double reach, double radius)
{
    return [=](const Rings& rings) {
        ASSERT_EQ(rings.size(), 1u);
        const Ring& ring = rings[0];
        // Two shortened lines and at least one Bezier piece between them. The number of pieces is
        // left open, so the checks below hold for an arc made of one piece or of several. The
        // assertion also keeps front() and back() from being the same figure.
        ASSERT_GE(ring.size(), 3u);
        EXPECT_EQ(ring.front().type, FIGURE_LINE);
        EXPECT_EQ(ring.back().type, FIGURE_LINE);
        // At a right angle the tangent points are as far from the corner as the radius is long,
        // hence equal arguments in the rows. By the error the radius follows from r * (sqrt(2) -
        // 1) = 1, so r = 1 + sqrt(2), about 2.414.
        EXPECT_NEAR(ring.front().p3.y, reach, 1e-9);
        EXPECT_NEAR(ring.back().p0.x, reach, 1e-9);
        const CDPoint centre(radius, radius);
        for (size_t i = 1; i + 1 < ring.size(); ++i) {
            EXPECT_EQ(ring[i].type, FIGURE_BEZIER);
            const Seg& s = ring[i];
            // The Bezier's point at parameter 0.5, from the weights 1, 3, 3, 1 over 8. A cubic
            // only approximates a circle, so it may miss the radius by 0.2 per cent, which is
            // 0.004 at radius 2.
            const CDPoint mid = (s.p0 + s.p1 * 3.0 + s.p2 * 3.0 + s.p3) / 8.0;
            EXPECT_NEAR((mid - centre).GetLength(), radius, 2e-3 * radius);
            // Compared without a tolerance of its own: a piece has to start on the very point
            // where the figure before it ended, or the ring would have a gap.
            EXPECT_EQ(s.p0, ring[i - 1].p3);
        }
    };
}

// A ring opened where it was closed at the point: the figures given, but for the end that
// moved one tolerance off in x and y, which is then another point than the other end.
std::function<void(const Rings&)> OpenedAt(CDPoint at, Rings expected)
{
    return [=](const Rings& rings) {
        // The tolerance is twice the 1e-5 by which one end is shifted, so the shifted end still
        // matches the expected coordinates. The shift itself is measured separately below.
        EXPECT_TRUE(Same(rings, expected, 2e-5)) << rings;
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_FALSE(IsClosed(rings[0]));
        // Either end may be the one that moved: if the ring still starts at the given point it is
        // the end, otherwise the start. For the square split at (20, 20) the moved end should be
        // near (20.00001, 20.00001), so the shift is positive in both x and y.
        const CDPoint moved = rings[0].front().p0 == at ? rings[0].back().p3 : rings[0].front().p0;
        EXPECT_NEAR(moved.x - at.x, 1e-5, 1e-12);
        EXPECT_NEAR(moved.y - at.y, 1e-5, 1e-12);
    };
}

// Rings are compared by position, so each row lists them in the order the command leaves them:
// Join of rings 0 and 2 puts the untouched square first and the joined ring behind it. Expected
// points can be worked out by hand. Joining the ends (0, 0) and (0, 2) gives (0, 1). The handles
// of the Bezier in the first AcuteAngle row lie on y = 5x and y = 5(10 - x), which meet at (5,
// 25).
const CommandCase CASES[] = {
    // Adding knots.
    {"AddKnot halves the segment that starts at the knot", {Pentagon()}, {K(0, 3)},
     [](CKnotProbe& e) { e.AddKnot(); },
     {Poly({{0, 0}, {10, 0}, {20, 5}, {10, 10}, {5, 10}, {0, 10}}, true)}, nullptr},
    {"AddKnot at two knots", {Pentagon()}, {K(0, 1), K(0, 3)}, [](CKnotProbe& e) { e.AddKnot(); },
     {Poly({{0, 0}, {10, 0}, {15, 2.5}, {20, 5}, {10, 10}, {5, 10}, {0, 10}}, true)}, nullptr},
    {"AddKnot at the end of an open ring adds nothing", {Corner(10, 10)}, {K(0, 2)},
     [](CKnotProbe& e) { e.AddKnot(); }, {Corner(10, 10)}, nullptr},
    {"AddKnot at a point of a segment", {Square()}, {S(0, 0, 0.25)}, [](CKnotProbe& e) { e.AddKnot(); },
     {Poly({{0, 0}, {5, 0}, {20, 0}, {20, 20}, {0, 20}}, true)}, nullptr},
    // Deleting knots.
    {"DeleteKnot between two lines makes a Bezier with both control points at it", {Corner(10, 10)}, {K(0, 1)},
     [](CKnotProbe& e) { e.DeleteKnot(); }, {{B({0, 10}, {0, 0}, {0, 0}, {10, 0})}}, nullptr},
    {"DeleteKnot of all knots but one drops the ring", {Square(), Corner(5, 5)}, {K(0, 0), K(0, 1), K(0, 2)},
     [](CKnotProbe& e) { e.DeleteKnot(); }, {Corner(5, 5)}, nullptr},
    {"DeleteKnot of knot 0 of a closed ring merges across it", {Square()}, {K(0, 0)},
     [](CKnotProbe& e) { e.DeleteKnot(); },
     {{L({20, 0}, {20, 20}), L({20, 20}, {0, 20}), B({0, 20}, {0, 0}, {0, 0}, {20, 0})}}, nullptr},
    {"DeleteKnot of the end of an open ring shortens it", {Corner(10, 10)}, {K(0, 2)},
     [](CKnotProbe& e) { e.DeleteKnot(); }, {{L({0, 10}, {0, 0})}}, nullptr},
    {"DeleteKnot between Beziers keeps the outer control points",
     {{B({0, 0}, {0, 5}, {5, 10}, {10, 10}), B({10, 10}, {15, 10}, {20, 5}, {20, 0})}}, {K(0, 1)},
     [](CKnotProbe& e) { e.DeleteKnot(); }, {{B({0, 0}, {0, 5}, {20, 5}, {20, 0})}}, nullptr},
    // Splitting.
    {"Split at one knot opens a closed ring there, its start one tolerance off", {Square()}, {K(0, 2)},
     [](CKnotProbe& e) { e.Split(); }, {}, OpenedAt({20, 20}, {{L({20, 20}, {0, 20}), L({0, 20}, {0, 0}),
                                                          L({0, 0}, {20, 0}), L({20, 0}, {20, 20})}})},
    {"Split at two knots of a closed ring gives two pieces", {Square()}, {K(0, 1), K(0, 3)},
     [](CKnotProbe& e) { e.Split(); },
     {Poly({{20, 0}, {20, 20}, {0, 20}}, false), Poly({{0, 20}, {0, 0}, {20, 0}}, false)}, nullptr},
    {"Split at both ends of an open ring changes nothing", {Corner(10, 10)}, {K(0, 0), K(0, 2)},
     [](CKnotProbe& e) { e.Split(); }, {Corner(10, 10)}, nullptr},
    {"Split at a point of an open ring gives two rings", {Corner(10, 10)}, {S(0, 1, 0.5)},
     [](CKnotProbe& e) { e.Split(); }, {Poly({{0, 10}, {0, 0}, {5, 0}}, false), {L({5, 0}, {10, 0})}}, nullptr},
    {"Split at a point of a closed ring opens it there", {Square()}, {S(0, 0, 0.5)},
     [](CKnotProbe& e) { e.Split(); }, {},
     OpenedAt({10, 0},
              {{L({10, 0}, {20, 0}), L({20, 0}, {20, 20}), L({20, 20}, {0, 20}), L({0, 20}, {0, 0}), L({0, 0}, {10, 0})}})},
    // Joining.
    {"Join closes one open ring at the midpoint of its ends", {Poly({{0, 0}, {10, 0}, {10, 10}, {0, 2}}, false)},
     {K(0, 0), K(0, 3)}, [](CKnotProbe& e) { e.Join(); }, {Poly({{0, 1}, {10, 0}, {10, 10}}, true)}, nullptr},
    {"JoinByAddLine closes one open ring with a line",
     {Poly({{0, 0}, {10, 0}, {10, 10}, {0, 2}}, false)}, {K(0, 3), K(0, 0)},
     [](CKnotProbe& e) { e.JoinByAddLine(); }, {Poly({{0, 0}, {10, 0}, {10, 10}, {0, 2}}, true)}, nullptr},
    {"Join of two starts reverses the first ring and moves the joined ring last",
     {{L({0, 0}, {10, 0})}, Square(), {L({0, 2}, {10, 2})}}, {K(0, 0), K(2, 0)}, [](CKnotProbe& e) { e.Join(); },
     {Square(), {L({10, 0}, {0, 1}), L({0, 1}, {10, 2})}}, nullptr},
    {"JoinByAddLine of two ends reverses the second ring",
     {{L({0, 0}, {10, 0})}, {B({0, 2}, {3, 4}, {7, 4}, {10, 2})}}, {K(0, 1), K(1, 1)},
     [](CKnotProbe& e) { e.JoinByAddLine(); },
     {{L({0, 0}, {10, 0}), L({10, 0}, {10, 2}), B({10, 2}, {7, 4}, {3, 4}, {0, 2})}}, nullptr},
    {"Join with three open ends does nothing", {{L({0, 0}, {10, 0})}, {L({0, 2}, {10, 2})}},
     {K(0, 0), K(0, 1), K(1, 0)}, [](CKnotProbe& e) { e.Join(); }, {{L({0, 0}, {10, 0})}, {L({0, 2}, {10, 2})}},
     nullptr},
    // Segment kinds and corners.
    {"ChangeToCurve puts the control points at the thirds", {{L({0, 0}, {3, 6})}}, {K(0, 0)},
     [](CKnotProbe& e) { e.ChangeToCurve(); }, {{B({0, 0}, {1, 2}, {2, 4}, {3, 6})}}, nullptr},
    {"ChangeToHVLine treats a 45 degree incoming line as vertical", {Poly({{0, 0}, {10, 10}, {20, 10}}, false)},
     {K(0, 1)}, [](CKnotProbe& e) { e.ChangeToHVLine(); }, {Poly({{0, 0}, {0, 10}, {20, 10}}, false)}, nullptr},
    {"ChangeToHVLine at knot 0 of a closed ring", {Poly({{0, 0}, {10, 1}, {5, 8}}, true)}, {K(0, 0)},
     [](CKnotProbe& e) { e.ChangeToHVLine(); }, {Poly({{5, 1}, {10, 1}, {5, 8}}, true)}, nullptr},
    {"ChangeToHVLine at knot 0 of an open ring changes nothing", {Corner(10, 10)}, {K(0, 0)},
     [](CKnotProbe& e) { e.ChangeToHVLine(); }, {Corner(10, 10)}, nullptr},
    {"ChangeToHVLine squares the knot a selected segment starts at", {Poly({{0, 0}, {2, 10}, {12, 12}}, false)},
     {S(0, 1, 0.5)}, [](CKnotProbe& e) { e.ChangeToHVLine(); }, {Poly({{0, 0}, {0, 12}, {12, 12}}, false)},
     nullptr},
    // Extending.
    {"Extend grows the last segment to a segment beyond its end",
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({0, 20}, {20, 20})}}, {K(0, 2)},
     Clicked(ID_KNOT_EXTEND, &CKnotEditOperator::Extend, 1, 0),
     {Poly({{0, 0}, {10, 0}, {10, 20}}, false), {L({0, 20}, {20, 20})}}, nullptr},
    {"Extend moves the start of the first segment", {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({-5, -5}, {-5, 5})}},
     {K(0, 0)}, Clicked(ID_KNOT_EXTEND, &CKnotEditOperator::Extend, 1, 0),
     {Poly({{-5, 0}, {10, 0}, {10, 10}}, false), {L({-5, -5}, {-5, 5})}}, nullptr},
    {"Extend behind the start of the last segment does nothing",
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({0, -5}, {20, -5})}}, {K(0, 2)},
     Clicked(ID_KNOT_EXTEND, &CKnotEditOperator::Extend, 1, 0),
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({0, -5}, {20, -5})}}, nullptr},
    {"Extend to a segment crossing the selected one does nothing",
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({5, 5}, {15, 5})}}, {K(0, 2)},
     Clicked(ID_KNOT_EXTEND, &CKnotEditOperator::Extend, 1, 0),
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({5, 5}, {15, 5})}}, nullptr},
    // Cutting.
    {"Cut of two crossing open lines gives four rings, the clicked one's first",
     {{L({0, 0}, {20, 0})}, {L({10, -5}, {10, 5})}}, {S(0, 0, 0.25)},
     Clicked(ID_KNOT_CUT, &CKnotEditOperator::Cut, 1, 0),
     {{L({10, -5}, {10, 0})}, {L({10, 0}, {10, 5})}, {L({0, 0}, {10, 0})}, {L({10, 0}, {20, 0})}}, nullptr},
    {"Cut of a closed ring gives one open ring from the crossing round to it",
     {Square(), {L({10, -5}, {10, 5})}}, {S(1, 0, 0.25)}, Clicked(ID_KNOT_CUT, &CKnotEditOperator::Cut, 0, 0),
     {{L({10, 0}, {20, 0}), L({20, 0}, {20, 20}), L({20, 20}, {0, 20}), L({0, 20}, {0, 0}), L({0, 0}, {10, 0})},
      {L({10, -5}, {10, 0})},
      {L({10, 0}, {10, 5})}},
     nullptr},
    {"Cut at the very end of a segment leaves out the empty part", {{L({0, 0}, {10, 0})}, {L({10, -5}, {10, 5})}},
     {S(0, 0, 0.5)}, Clicked(ID_KNOT_CUT, &CKnotEditOperator::Cut, 1, 0),
     {{L({10, -5}, {10, 0})}, {L({10, 0}, {10, 5})}, {L({0, 0}, {10, 0})}}, nullptr},
    {"Cut where a closed ring crosses itself gives its two loops", {Poly({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true)},
     {S(0, 0, 0.25)}, Clicked(ID_KNOT_CUT, &CKnotEditOperator::Cut, 0, 2),
     {Poly({{5, 5}, {0, 10}, {0, 0}, {5, 5}}, false), Poly({{5, 5}, {10, 10}, {10, 0}, {5, 5}}, false)}, nullptr},
    // Point reduction.
    {"MinusPt with both records on one segment of an open ring does nothing",
     {Poly({{0, 0}, {10, 0}, {10, 10}}, false)}, {K(0, 2), K(0, 1)},
     Clicked(ID_KNOT_MINUSPT, &CKnotEditOperator::MinusPt, 0, 1), {Poly({{0, 0}, {10, 0}, {10, 10}}, false)},
     nullptr},
    // Alignment.
    {"Align puts the later knots on the first one's horizontal", {Poly({{0, 0}, {10, 3}, {20, -2}, {30, 5}}, false)},
     {K(0, 1), K(0, 2), K(0, 3)}, [](CKnotProbe& e) { e.Align(); },
     {Poly({{0, 0}, {10, 3}, {20, 3}, {30, 3}}, false)}, nullptr},
    {"Align vertical at knot 0 of a closed ring moves both segments there", {Poly({{0, 0}, {10, 3}, {20, -2}}, true)},
     {K(0, 1), K(0, 0)},
     [](CKnotProbe& e) {
         // Switches from a common y to a common x. The first record, knot 1 at (10, 3), stays as
         // the reference and knot 0 goes from (0, 0) to (10, 0). Knot 0 is also the end of the
         // closing segment, so that end has to move too or the ring would open.
         e.m_nAlignDirect = 1;
         e.Align();
     },
     {Poly({{10, 0}, {10, 3}, {20, -2}}, true)}, nullptr},
    // Rounded corners.
    {"RoundAngle of 2 at a right angle: tangent points 2 from the corner", {Corner(10, 10)}, {K(0, 1)},
     Round(ROUND_ABSOLUTE, 2), {}, RoundedAt(2, 2)},
    {"RoundAngle larger than a line leaves the corner", {Corner(10, 1.5)}, {K(0, 1)}, Round(ROUND_ABSOLUTE, 2),
     {Corner(10, 1.5)}, nullptr},
    {"RoundAngle of 20 per cent of the shorter line", {Corner(10, 20)}, {K(0, 1)}, Round(ROUND_PERCENT, 20), {},
     RoundedAt(2, 2)},
    {"RoundAngle by the error: the arc passes 1 from the corner", {Corner(10, 10)}, {K(0, 1)}, Round(ROUND_ERROR, 1),
     {}, RoundedAt(1 + std::sqrt(2.0), 1 + std::sqrt(2.0))},
    {"RoundAngle between a line and a Bezier changes nothing", {{L({0, 10}, {0, 0}), B({0, 0}, {3, 0}, {7, 0}, {10, 0})}},
     {K(0, 1)}, Round(ROUND_ABSOLUTE, 2), {{L({0, 10}, {0, 0}), B({0, 0}, {3, 0}, {7, 0}, {10, 0})}}, nullptr},
    {"RoundAngle at knot 0 of a closed ring rounds the closing corner", {Square(10)}, {K(0, 0)},
     Round(ROUND_ABSOLUTE, 2), {},
     [](const Rings& r) {
         ASSERT_EQ(r.size(), 1u);
         EXPECT_TRUE(IsClosed(r[0]));
         // The arc comes first because the ring's start has moved from the corner to the tangent
         // point (0, 2) on the closing line. That line now ends at the same point, which keeps the
         // ring closed.
         EXPECT_EQ(r[0].front().type, FIGURE_BEZIER);
         EXPECT_NEAR(r[0].front().p0.y, 2, 1e-9);
         EXPECT_NEAR(r[0].back().p3.y, 2, 1e-9);
         // The square's four lines stand behind the arc pieces, so the fourth figure from the end
         // is the bottom line, whatever the number of pieces. It begins at the other tangent
         // point, (2, 0).
         EXPECT_NEAR(r[0][r[0].size() - 4].p0.x, 2, 1e-9);
     }},
    {"RoundAngle at an acute corner whose tangent points would pass the line's end leaves it",
     {Poly({{3, 0}, {0, 0}, {10 * std::cos(0.5236), 10 * std::sin(0.5236)}}, false)}, {K(0, 1)},
     Round(ROUND_ABSOLUTE, 2), {Poly({{3, 0}, {0, 0}, {10 * std::cos(0.5236), 10 * std::sin(0.5236)}}, false)},
     nullptr},
    {"RoundAngle where the lines fold back onto each other leaves the corner",
     {Poly({{10, 0}, {0, 0}, {5, 0}}, false)}, {K(0, 1)}, Round(ROUND_ABSOLUTE, 2),
     {Poly({{10, 0}, {0, 0}, {5, 0}}, false)}, nullptr},
    {"RoundAngle at two corners of a short side rounds only the first", {Square(3)}, {K(0, 1), K(0, 2)},
     Round(ROUND_ABSOLUTE, 1.8), {},
     [](const Rings& r) {
         ASSERT_EQ(r.size(), 1u);
         int nLines = 0;
         for (const Seg& s : r[0])
             nLines += s.type == FIGURE_LINE;
         // The corner at (3, 0) takes 1.8 off the side of 3 and leaves 1.2. The corner at (3, 3)
         // would need 1.8 of that same side and is left as it is. Rounding shortens lines but
         // removes none, so all four must still be there.
         EXPECT_EQ(nLines, 4);
         EXPECT_TRUE(IsClosed(r[0]));
     }},
    // Sharp corners.
    {"AcuteAngle turns a Bezier into the lines along its handles", {{B({0, 0}, {2, 10}, {8, 10}, {10, 0})}},
     {K(0, 0)}, [](CKnotProbe& e) { e.AcuteAngle(); }, {Poly({{0, 0}, {5, 25}, {10, 0}}, false)}, nullptr},
    {"AcuteAngle with parallel handles gives the control polygon", {{B({0, 0}, {0, 10}, {10, 10}, {10, 0})}},
     {S(0, 0, 0.5)}, [](CKnotProbe& e) { e.AcuteAngle(); }, {Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false)},
     nullptr},
    // Closing.
    {"AutoClose moves both ends of an open ring to their midpoint", {Poly({{0, 0}, {10, 0}, {10, 10}}, false)},
     {K(0, 1)}, [](CKnotProbe& e) { e.AutoClose(); }, {Poly({{5, 5}, {10, 0}}, true)}, nullptr},
    {"AutoClose of an open ring of one segment", {{L({0, 0}, {10, 4})}}, {S(0, 0, 0.5)},
     [](CKnotProbe& e) { e.AutoClose(); }, {{L({5, 2}, {5, 2})}}, nullptr},
    {"AutoClose with only closed rings selected does nothing", {Square()}, {K(0, 1)},
     [](CKnotProbe& e) { e.AutoClose(); }, {Square()}, nullptr},
    // Smoothing.
    {"AutoSmooth rounds a shallow corner of the selected ring only",
     {Poly({{0, 0}, {10, 0}, {20, 2.68}}, false), Poly({{0, 20}, {10, 20}, {20, 22.68}}, false)}, {K(0, 1)},
     [](CKnotProbe& e) { e.AutoSmooth(); }, {},
     [](const Rings& r) {
         // Both rings have the same shape, 20 apart in y, with a turn of about 15 degrees at the
         // middle knot, since 2.68 / 10 is the tangent of it. What differs is the selection, so
         // the second ring shows that the command keeps to the selected one.
         ASSERT_EQ(r.size(), 2u);
         int nBeziers = 0;
         for (const Seg& s : r[0])
             nBeziers += s.type == FIGURE_BEZIER;
         EXPECT_GT(nBeziers, 0);
         EXPECT_TRUE(Same({r[1]}, {Poly({{0, 20}, {10, 20}, {20, 22.68}}, false)}));
     }},
};

// Adds the records one after the other and keeps the order of the picks, so the first pick becomes
// the record that commands such as Cut read.
void Select(CKnotProbe& editor, const std::vector<Pick>& picks)
{
    for (const Pick& p : picks) {
        if (p.t < 0)
            editor.SelectKnot(p.ring, p.index);
        else
            editor.SelectSegment(p.ring, p.index, p.t);
    }
}

} // namespace

TEST(KnotCommands, EachCommandChangesTheOutlineByItsRuleAndUndoRestoresIt)
{
    // One scene serves the whole table. It starts without rings, and Restart() loads the outline
    // of each row before anything is selected.
    KnotScene scene({});
    for (const CommandCase& c : CASES) {
        SCOPED_TRACE(c.name);
        scene.Restart(c.before);
        Select(*scene.editor, c.picks);
        c.command(*scene.editor);
        const Rings after = scene.editor->Outline();
        if (c.check) {
            c.check(after);
        } else {
            EXPECT_TRUE(Same(after, c.after, 1e-9)) << after << "\nexpected" << c.after;
            // Both sizes bound the loop, because the comparison above does not stop the test when
            // it fails and the two outlines may have different numbers of rings. Closedness is
            // compared on its own since two ends can agree within the tolerance and still be
            // different points.
            for (size_t r = 0; r < after.size() && r < c.after.size(); ++r)
                EXPECT_EQ(IsClosed(after[r]), IsClosed(c.after[r])) << r;
        }
        // A row whose command rightly does nothing has no change to take back, and its outline was
        // already checked above. The zero tolerance makes even the shift of 1e-5 left by Split
        // count as a change.
        if (Same(after, c.before, 0.0))
            continue;
        scene.editor->DoUndo();
        EXPECT_TRUE(Same(scene.editor->Outline(), c.before, 0.0)) << scene.editor->Outline();
    }
}

TEST(KnotCommands, ChangeToLineThenChangeToCurveGivesAStraightBezier)
{
    // The control points lie well off the chord from (0, 0) to (3, 6). If ChangeToLine kept them
    // anywhere, the curve made afterwards would bend instead of having them at the thirds, (1, 2)
    // and (2, 4).
    KnotScene scene({{B({0, 0}, {0, 5}, {9, 9}, {3, 6})}});
    Select(*scene.editor, {K(0, 0)});
    scene.editor->ChangeToLine();
    EXPECT_EQ(scene.editor->Outline()[0][0].type, FIGURE_LINE);
    scene.editor->ChangeToCurve();
    EXPECT_TRUE(Same(scene.editor->Outline(), {{B({0, 0}, {1, 2}, {2, 4}, {3, 6})}}));
    // One entry for each command. The record selected at the start serves both, since nothing is
    // selected again in between.
    EXPECT_EQ(scene.View().m_Refreshes, std::vector<WPARAM>({1, 1}));
}

TEST(KnotCommands, AddKnotSelectsTheKnotsItAddedAndForgetsTheOldRecords)
{
    KnotScene scene({Pentagon()});
    Select(*scene.editor, {K(0, 1), K(0, 3)});
    scene.editor->AddKnot();
    // The knot put in behind knot 1 becomes knot 2 and pushes the old knot 3 to 4; the one put in
    // behind that becomes 5. So 1 and 4 are the knots picked before, under their new numbers, and
    // 2 and 5 the added ones.
    EXPECT_EQ(scene.editor->Knots(0), std::vector<int>({1, 2, 4, 5}));
    // Four records for four knots: none is listed twice, and no record with an old number is left
    // among them.
    EXPECT_EQ(scene.editor->Selection().size(), 4u);

    // A command reading the first record after AddKnot cuts the new segment, not the old one.
    KnotScene cut({{L({0, 0}, {20, 0})}, {L({15, -5}, {15, 5})}});
    // The pick is at (5, 0), so AddKnot leaves the segments 0 to 5 and 5 to 20. The other line
    // crosses at x = 15, on the second of them. A record still naming figure 0 would mean the part
    // from 0 to 5, which the line does not meet, and the cut below could not come out as expected.
    Select(*cut.editor, {S(0, 0, 0.25)});
    cut.editor->AddKnot();
    ASSERT_EQ(cut.editor->Selection().size(), 1u);
    EXPECT_EQ(cut.editor->CanbeCut(), 1);
    Clicked(ID_KNOT_CUT, &CKnotEditOperator::Cut, 1, 0)(*cut.editor);
    EXPECT_TRUE(Same(cut.editor->Outline(), {{L({15, -5}, {15, 0})},
                                             {L({15, 0}, {15, 5})},
                                             {L({0, 0}, {5, 0}), L({5, 0}, {15, 0})},
                                             {L({15, 0}, {20, 0})}}))
        << cut.editor->Outline();
}

namespace {

// A closed polygon of 24 points on a circle of radius 10 about (50, 50).
Ring Circle24()
{
    // Knot i stands at 15 degrees times i, so knot 0 is at (60, 50) and knot 12 opposite at (40,
    // 50). The sides run inside the circle by at most 10 * (1 - cos 7.5°), about 0.086.
    std::vector<CDPoint> points;
    for (int i = 0; i < 24; ++i)
        points.push_back(CDPoint(50 + 10 * std::cos(i * 3.14159265 / 12), 50 + 10 * std::sin(i * 3.14159265 / 12)));
    return Poly(points, true);
}

} // namespace

TEST(KnotCommands, MinusPtRefitsTheStretchOnTheClickedSideOfTheTwoKnots)
{
    // Segment 5 lies between knots 0 and 12, segment 18 on the way from knot 12 back to knot 0.
    // The knots are picked in the same order, the higher one first, in both rounds, so it is the
    // click that has to decide which half is refitted.
    for (int nClicked : {5, 18}) {
        SCOPED_TRACE(nClicked);
        KnotScene scene({Circle24()});
        Select(*scene.editor, {K(0, 12), K(0, 0)});
        // More than twice the 0.086 between the polygon's sides and the circle, which gives the
        // fit room to replace several sides by one figure.
        scene.editor->m_dReduceError = 0.2;
        Clicked(ID_KNOT_MINUSPT, &CKnotEditOperator::MinusPt, 0, nClicked)(*scene.editor);
        const Ring ring = scene.editor->Outline()[0];
        EXPECT_TRUE(IsClosed(ring));
        EXPECT_LT(ring.size(), 24u);
        // The untouched half keeps its twelve segments, at the end or at the start.
        const Ring before = Circle24();
        // The fitted stretch meets them within the error.
        const Ring kept = nClicked == 5 ? Ring(ring.end() - 12, ring.end()) : Ring(ring.begin(), ring.begin() + 12);
        // With segment 5 clicked, figures 0 to 11 are refitted and 12 to 23 stay. The fit changes
        // the number of figures in front of them, so the kept half is counted from the ring's end
        // in that case, and from its start in the other.
        const Ring half = nClicked == 5 ? Ring(before.begin() + 12, before.end()) : Ring(before.begin(), before.begin() + 12);
        // The ten inner segments must not have moved at all. The first and last of the twelve
        // share a knot with the fitted stretch and may shift with it, so they are held only to the
        // error of 0.2 in the next check.
        EXPECT_TRUE(Same({Ring(kept.begin() + 1, kept.end() - 1)}, {Ring(half.begin() + 1, half.end() - 1)}, 1e-9));
        EXPECT_TRUE(Same({kept}, {half}, 0.2)) << scene.editor->Outline();
        // A completed pick command leaves no records behind, as their figure numbers belong to the
        // outline before the fit, and no pending id that would catch the next click.
        EXPECT_TRUE(scene.editor->Selection().empty());
        EXPECT_EQ(scene.editor->GetCurrOperatorID(), 0u);
    }
}

TEST(KnotCommands, APickCommandWaitsForAClickOnTheOutlineAndPromptsForIt)
{
    KnotScene scene({Poly({{0, 0}, {10, 0}, {10, 10}}, false), {L({0, 20}, {20, 20})},
                     {B({40, 0}, {40, 10}, {50, 10}, {50, 0})}});
    // The bar has to exist in the frame before the command starts, because the prompt is written
    // at that moment. One pane is enough, as the prompt is read from pane 0.
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&scene.host.Frame()));
    const UINT panes[] = {0};
    bar.SetIndicators(panes, 1);

    // A drag that ends where it began is a plain click. It selects the end of the first ring, the
    // single open end that Extend needs.
    scene.host.Drag(CDPoint(10, 10), CDPoint(10, 10), 0, 0);
    ASSERT_EQ(scene.editor->CanbeExtend(), 1);
    scene.editor->SetCurrOperatorID(ID_KNOT_EXTEND);
    scene.editor->Extend();
    EXPECT_EQ(CString(bar.GetPaneText(0)), CString("请用鼠标左键选择要延伸到的弧!"));

    // A click on a control point leaves the command waiting.
    scene.host.Drag(CDPoint(40, 9), CDPoint(40, 9), 0, 0);
    // The press is one unit from the control point (40, 10) and takes that handle. A handle is not
    // a place on the outline to extend to, so the id stays set.
    EXPECT_EQ(scene.editor->PressKnot().kind, KNOT_CTRL1);
    EXPECT_EQ(scene.editor->GetCurrOperatorID(), static_cast<UINT>(ID_KNOT_EXTEND));
    // The click names the segment, not the point to reach: it is at x = 5, while the extended line
    // runs straight up from (10, 10) and meets the segment at (10, 20).
    scene.host.Drag(CDPoint(5, 20), CDPoint(5, 20), 0, 0);
    EXPECT_EQ(scene.editor->GetCurrOperatorID(), 0u);
    EXPECT_TRUE(scene.editor->Selection().empty());
    EXPECT_TRUE(Same(scene.editor->Outline(), {Poly({{0, 0}, {10, 0}, {10, 20}}, false), {L({0, 20}, {20, 20})},
                                               {B({40, 0}, {40, 10}, {50, 10}, {50, 0})}}));
    // Takes the window down while the bar object and its parent frame both still exist.
    bar.DestroyWindow();
}

namespace {

// The test is held as a pointer to member, so one loop can ask all the Canbe methods. They take no
// arguments and answer from the current selection alone.
struct EnableTest {
    const char* name;
    int (CKnotEditOperator::*test)();
    std::vector<Pick> picks;
    int answer;
};

} // namespace

TEST(KnotCommands, TheTestsEnableACommandOnlyWhereItApplies)
{
    // One ring of each kind the tests distinguish: ring 0 closed, ring 1 open with ends at knots 0
    // and 2 and an inner knot 1, ring 2 a single Bezier with ends at knots 0 and 1. Of the picks
    // (0, 0), (1, 1) and (1, 2), only the last is an open end, one too few for a join.
    const Rings rings = {Square(), Poly({{0, 30}, {10, 30}, {10, 40}}, false), {B({0, 50}, {3, 55}, {7, 55}, {10, 50})}};
    const EnableTest tests[] = {
        {"AddKnot with nothing selected", &CKnotEditOperator::CanbeAddKnot, {}, 0},
        {"AddKnot with a segment", &CKnotEditOperator::CanbeAddKnot, {S(0, 1, 0.5)}, 1},
        {"DeleteKnot with a segment only", &CKnotEditOperator::CanbeDeleteKnot, {S(0, 1, 0.5)}, 0},
        {"DeleteKnot with a knot", &CKnotEditOperator::CanbeDeleteKnot, {K(1, 2)}, 1},
        {"Join of two open ends", &CKnotEditOperator::CanbeJoin, {K(1, 0), K(2, 1)}, 1},
        {"Join ignores closed rings and inner knots", &CKnotEditOperator::CanbeJoin, {K(0, 0), K(1, 1), K(1, 2)}, 0},
        {"Join of three ends", &CKnotEditOperator::CanbeJoinByAddLine, {K(1, 0), K(1, 2), K(2, 0)}, 0},
        {"Line with a Bezier", &CKnotEditOperator::CanbeLine, {K(2, 0)}, 1},
        {"Line with lines", &CKnotEditOperator::CanbeLine, {K(0, 1)}, 0},
        {"Curve with lines", &CKnotEditOperator::CanbeCurve, {K(0, 1)}, 1},
        {"Extend at the end of an open ring", &CKnotEditOperator::CanbeExtend, {K(1, 2)}, 1},
        {"Extend on a closed ring", &CKnotEditOperator::CanbeExtend, {K(0, 0)}, 0},
        {"Extend with two records", &CKnotEditOperator::CanbeExtend, {K(1, 0), K(1, 2)}, 0},
        {"Cut with one record", &CKnotEditOperator::CanbeCut, {K(0, 2)}, 1},
        {"MinusPt on one ring", &CKnotEditOperator::CanbeMinusPt, {K(0, 1), K(0, 3)}, 1},
        {"MinusPt on two rings", &CKnotEditOperator::CanbeMinusPt, {K(0, 1), K(1, 1)}, 0},
        {"Align with one knot", &CKnotEditOperator::CanbeAlign, {K(0, 1)}, 0},
        {"Align with two knots", &CKnotEditOperator::CanbeAlign, {K(0, 1), K(1, 1)}, 1},
        {"AutoClose on a closed ring", &CKnotEditOperator::CanbeAutoClose, {K(0, 1)}, 0},
        {"AutoClose on an open ring", &CKnotEditOperator::CanbeAutoClose, {S(1, 0, 0.5)}, 1},
        {"path commands belong to the engraving path editor", &CKnotEditOperator::CanbeSlctPath, {K(0, 1)}, 0},
    };
    KnotScene scene(rings);
    for (const EnableTest& c : tests) {
        SCOPED_TRACE(c.name);
        // Loads the rings afresh so that the picks of one test do not add to those of the next:
        // two records left over would turn the answer of Extend or Cut.
        scene.Restart(rings);
        Select(*scene.editor, c.picks);
        EXPECT_EQ(((*scene.editor).*(c.test))(), c.answer);
    }

    // The status is held to 0, 1 or 2: -1 becomes 0, and 5 and 7 become 2. Each status switches
    // off the one command that would set it again: sharp at 0, smooth at 1, symmetry at 2, while
    // the other two stay available.
    struct Smooth {
        int set;
        int status;
        int sharp, smooth, symmetry;
    } smooths[] = {{1, 1, 1, 0, 1}, {-1, 0, 0, 1, 1}, {7, 2, 1, 1, 0}, {5, 2, 1, 1, 0}};
    for (const Smooth& s : smooths) {
        scene.editor->SetSmoothStatus(s.set);
        EXPECT_EQ(scene.editor->GetSmoothStatus(), s.status) << s.set;
        EXPECT_EQ(scene.editor->CanbeSharp(), s.sharp);
        EXPECT_EQ(scene.editor->CanbeSmooth(), s.smooth);
        EXPECT_EQ(scene.editor->CanbeSymmetry(), s.symmetry);
    }
}

} // namespace knotcommandstest
