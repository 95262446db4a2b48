/*
 * Plays mouse gestures against the rectangle and ellipse tools and compares what they add with
 * shapes built directly in a graph set. A table row holds a description, a tool factory, the
 * rotate style, the gestures in order and builders for the expected shapes; an empty last list
 * means nothing may be added. The helpers at the top return the factories and builders as
 * functions, so a row can state its result before it has a graph set to build in.
 */
#include "ToolScene.h"

#include <panelkit/EllipseOperators.h>
#include <panelkit/RectOperators.h>

#include <geomath/GeoConst.h>
#include <geomath/Intersect.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace toolscene;

namespace {

// The corner kind is captured by value, so one returned factory can make several operators of the
// same kind. It hands out a raw pointer and keeps none itself.
std::function<COperator*()> MakeRounded(int nKind)
{
    return [nKind] { return static_cast<COperator*>(new CRoundRectOperator(nullptr, nullptr, ID_TOOL_RDRECT, nKind)); };
}

// The points are captured by copy because the builder runs after the temporaries of its table row
// are gone. Being mutable, the lambda can pass its copies on as non-const arguments.
GraphBuilder Rect(CDPoint a, CDPoint b, double dAngle)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable { return g.AddRectangle(0, a, b, dAngle, pAttr); };
}

GraphBuilder RdRect(CDPoint a, CDPoint b, double dRadius, double dAngle, int nKind)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable {
        return g.AddRdRect(0, a, b, dRadius, dAngle, pAttr, nKind);
    };
}

GraphBuilder Ellipse(CDPoint c, double ra, double rb, double dAngle)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable { return g.AddEllipse(0, c, ra, rb, dAngle, pAttr); };
}

// The arc between the directions of two dragged points, direction flag 1.
GraphBuilder Arc(CDPoint c, double ra, double rb, double dAngle, CDPoint from, CDPoint to, int nKind)
{
    return [=](CGraphSet& g, tagELEATTRIBUTE* pAttr) mutable {
        CDPoint start;
        CDPoint end;
        // The dragged points lie off the curve: RIGHT is 20 from the box centre while the radius
        // there is 10. The ends are therefore derived from the ellipse, including its turn, before
        // the arc is added.
        GetEArcRealPoint(start, c, ra, rb, dAngle, from);
        GetEArcRealPoint(end, c, ra, rb, dAngle, to);
        return g.AddArc(0, c, ra, rb, dAngle, start, end, nKind, 1, pAttr);
    };
}

// The direction straight down the page, as the tools measure it.
const double DOWN = std::atan2(1.0, 0.0);
// A and B span a box 20 wide and 10 high, so its inscribed ellipse has the radii 10 and 5.
const CDPoint A(10, 10);
const CDPoint B(30, 20);
// The centre of the box A-B and points below it, to its right and above it.
const CDPoint BOX_CENTRE(20, 15);
// From the box centre this is (0, 10) with y growing down the page, so a click here turns a shape
// by exactly DOWN.
const CDPoint BELOW(20, 25);
const CDPoint RIGHT(40, 15);
const CDPoint ABOVE(20, 0);

} // namespace

TEST(RectTools, TheBoxTheTurnAndTheCornerRadiusComeFromDrags)
{
    const auto rect = Make<CRectOperator>(ID_TOOL_RECT);
    // Rotate style 1 finishes without a turn, style 0 waits for one more drag. With Shift the
    // larger movement sets the side: from (30, 30) to (20, 25) is 10 by 5, so the square ends at
    // (20, 20). For the radius, (13, 15) is 3 from the left side and 5 from top and bottom, giving
    // 3; (20, 15) is 10 from the left but is held to half the height, 5; (5, 15) is outside the
    // box and gives 0.
    ExpectGestures({
        {"a drag makes a rectangle", rect, 1, {Drag(A, B)}, {Rect(A, B, 0)}},
        {"Shift dragged up and left squares it above the press", rect, 1,
         {Drag(CDPoint(30, 30), CDPoint(20, 25), MK_SHIFT)}, {Rect(CDPoint(30, 30), CDPoint(20, 20), 0)}},
        {"a click adds nothing and the next press starts anew", rect, 1, {Click(A), Drag(A, B)}, {Rect(A, B, 0)}},
        {"rotate style 0 turns it with a second drag", rect, 0, {Drag(A, B), Click(BELOW)},
         {Rect(A, B, DOWN)}},
        {"the right button skips the turn", rect, 0, {Drag(A, B), Right()}, {Rect(A, B, 0)}},
        {"ending the tool adds what the drags set so far", rect, 0, {Drag(A, B), End()}, {Rect(A, B, 0)}},
        {"the corner radius follows the nearer side", MakeRounded(1), 1, {Drag(A, B), Click(CDPoint(13, 15))},
         {RdRect(A, B, 3, 0, 1)}},
        {"it is never more than half the height", MakeRounded(1), 1, {Drag(A, B), Click(CDPoint(20, 15))},
         {RdRect(A, B, 5, 0, 1)}},
        {"a pointer beside the box gives square corners", MakeRounded(0), 1, {Drag(A, B), Click(CDPoint(5, 15))},
         {RdRect(A, B, 0, 0, 0)}},
        {"the right button gives square corners", MakeRounded(1), 1, {Drag(A, B), Right()}, {RdRect(A, B, 0, 0, 1)}},
        {"rotate style 0 takes three drags", MakeRounded(0), 0, {Drag(A, B), Click(CDPoint(13, 15)), Click(BELOW)},
         {RdRect(A, B, 3, DOWN, 0)}},
        {"a rounded box of no height adds nothing", MakeRounded(1), 1,
         {Drag(A, CDPoint(30, 10)), Click(CDPoint(13, 10))}, {}},
    });
}

TEST(EllipseTools, TheFrameFamilyMakesTheEllipseOfTheBoxAndArcsBetweenTwoDirections)
{
    const auto ellipse = Make<CEllipseOperator>(ID_TOOL_ELLIPSE);
    const auto arc = Make<CArcOperator>(ID_TOOL_ARC);
    // The larger radius comes first: the tall box is 10 by 20, so it gives 10 and 5 with a quarter
    // turn. Shift widens the 20 by 10 box to a square of 20, which moves the centre to (20, 20).
    // One drag sets both arc ends, its press the start and its release the end.
    ExpectGestures({
        {"a wide box", ellipse, 1, {Drag(A, B)}, {Ellipse(BOX_CENTRE, 10, 5, 0)}},
        {"a tall box turns the larger axis upright", ellipse, 1, {Drag(A, CDPoint(20, 30))},
         {Ellipse(CDPoint(15, 20), 10, 5, GEO_HALF_PI)}},
        {"Shift makes a circle", ellipse, 1, {Drag(A, B, MK_SHIFT)}, {Ellipse(CDPoint(20, 20), 10, 10, GEO_HALF_PI)}},
        {"a click adds nothing", ellipse, 1, {Click(A)}, {}},
        {"rotate style 0 turns it", ellipse, 0, {Drag(A, B), Click(BELOW)},
         {Ellipse(BOX_CENTRE, 10, 5, DOWN)}},
        {"the right button leaves it unturned", ellipse, 0, {Drag(A, B), Right()}, {Ellipse(BOX_CENTRE, 10, 5, 0)}},
        {"an arc between two directions", arc, 1, {Drag(A, B), Drag(RIGHT, ABOVE)},
         {Arc(BOX_CENTRE, 10, 5, 0, RIGHT, ABOVE, GRAPH_ARC)}},
        {"a sector", Make<CFanShapeOperator>(ID_TOOL_SECTOR), 1, {Drag(A, B), Drag(RIGHT, ABOVE)},
         {Arc(BOX_CENTRE, 10, 5, 0, RIGHT, ABOVE, GRAPH_SECTOR)}},
        {"a segment", Make<CBowShapeOperator>(ID_TOOL_SEGMENT), 1, {Drag(A, B), Drag(RIGHT, ABOVE)},
         {Arc(BOX_CENTRE, 10, 5, 0, RIGHT, ABOVE, GRAPH_SEGMENT)}},
        {"a click for the ends gives equal ends", arc, 1, {Drag(A, B), Click(RIGHT)},
         {Arc(BOX_CENTRE, 10, 5, 0, RIGHT, RIGHT, GRAPH_ARC)}},
        {"the right button after the box adds its ellipse", arc, 1, {Drag(A, B), Right()},
         {Ellipse(BOX_CENTRE, 10, 5, 0)}},
        {"so does ending the tool", Make<CFanShapeOperator>(ID_TOOL_SECTOR), 1, {Drag(A, B), End()},
         {Ellipse(BOX_CENTRE, 10, 5, 0)}},
        {"rotate style 0 turns it before the ends", arc, 0, {Drag(A, B), Click(BELOW), Drag(RIGHT, ABOVE)},
         {Arc(BOX_CENTRE, 10, 5, DOWN, RIGHT, ABOVE, GRAPH_ARC)}},
    });
}

TEST(EllipseTools, TheCentreFamilyTakesTwoRadiiAndArcsTakeTheirEndsLast)
{
    const CDPoint c(50, 50);
    // Their distances from c are 10, 5, 20, 10 and 20, and these become the radii.
    const CDPoint east(60, 50), south(50, 55), far_south(50, 70), north(50, 40), far_east(70, 50);
    // The centre tools share their command IDs with the frame tools; the operator class alone
    // makes the difference.
    const auto ellipse = Make<CEllpCenterOperator>(ID_TOOL_ELLIPSE);
    const auto arc = Make<CArcCenterOperator>(ID_TOOL_ARC);
    const auto segment = Make<CBowCenterOperator>(ID_TOOL_SEGMENT);
    // When the second radius is larger the two swap: 10 then 20 becomes 20 and 10 with a quarter
    // turn. For arcs the right button after the radii adds nothing, unlike in the frame family,
    // while ending the tool there still adds the full ellipse.
    ExpectGestures({
        {"a radius, then the second", ellipse, 1, {Drag(c, east), Click(south)}, {Ellipse(c, 10, 5, 0)}},
        {"a larger second radius stands upright", ellipse, 1, {Drag(c, east), Click(far_south)},
         {Ellipse(c, 20, 10, GEO_HALF_PI)}},
        {"the right button makes a circle of the first", ellipse, 1, {Drag(c, east), Right()},
         {Ellipse(c, 10, 10, 0)}},
        {"rotate style 0 turns it", ellipse, 0, {Drag(c, east), Click(south), Click(far_south)},
         {Ellipse(c, 10, 5, DOWN)}},
        {"the right button skips the turn", ellipse, 0, {Drag(c, east), Click(south), Right()},
         {Ellipse(c, 10, 5, 0)}},
        {"an arc takes its ends after the radii", arc, 1, {Drag(c, east), Click(south), Drag(far_east, north)},
         {Arc(c, 10, 5, 0, far_east, north, GRAPH_ARC)}},
        {"a skipped turn keeps a tall ellipse tall", Make<CFanCenterOperator>(ID_TOOL_SECTOR), 1,
         {Drag(c, east), Click(far_south), Drag(far_east, north)},
         {Arc(c, 20, 10, GEO_HALF_PI, far_east, north, GRAPH_SECTOR)}},
        {"the right button never ends an arc", arc, 1, {Drag(c, east), Click(south), Right()}, {}},
        {"ending the tool before the ends adds the ellipse", arc, 1, {Drag(c, east), Click(south), End()},
         {Ellipse(c, 10, 5, 0)}},
        {"as it was shown, also when the second radius is the larger", segment, 1,
         {Drag(c, east), Click(far_south), End()}, {Ellipse(c, 20, 10, GEO_HALF_PI)}},
    });
}
