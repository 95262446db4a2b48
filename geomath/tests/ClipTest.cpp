#include <geomath/Clip.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace cliptest {

typedef CArray<CDPoint, CDPoint> PointArray;

void ExpectPoint(const CDPoint& p, double x, double y, double tol = 1e-7)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

const double kCross = 10 - std::sqrt(11.0); // where the circle of radius 6 about (10, 5) meets y = 0 and y = 10

void Spline(PointArray& s, std::initializer_list<CDPoint> pts)
{
    s.RemoveAll();
    for (const CDPoint& p : pts)
        s.Add(p);
}

TEST(LineClip, EndsMoveOntoTheRectangle)
{
    const CDRect rect(0.0, 0.0, 10.0, 10.0);
    struct Case {
        CDPoint p1, p2;
        int result;
        CDPoint q1, q2;
    } cases[] = {
        {CDPoint(-5, 5), CDPoint(5, 5), 1, CDPoint(0, 5), CDPoint(5, 5)},
        {CDPoint(-5, -5), CDPoint(-1, 20), 0, CDPoint(-5, -5), CDPoint(-1, 20)},
        {CDPoint(2, 3), CDPoint(8, 7), 1, CDPoint(2, 3), CDPoint(8, 7)},
        {CDPoint(-5, -5), CDPoint(15, 15), 1, CDPoint(0, 0), CDPoint(10, 10)},
        {CDPoint(-0.000005, 3), CDPoint(4, 3), 1, CDPoint(-0.000005, 3), CDPoint(4, 3)},
        {CDPoint(5, 12), CDPoint(5, -2), 1, CDPoint(5, 10), CDPoint(5, 0)},
    };
    for (const Case& k : cases) {
        CDPoint p1 = k.p1, p2 = k.p2;
        EXPECT_EQ(GetLineClip(rect, p1, p2), k.result) << k.p1.x << "," << k.p1.y;
        if (k.result == 0)
            continue;
        ExpectPoint(p1, k.q1.x, k.q1.y, 1e-12);
        ExpectPoint(p2, k.q2.x, k.q2.y, 1e-12);
    }
    // Outside past a corner: the line clipped to the left side lies above the bottom side.
    CDPoint p1(-5, 8), p2(8, 15);
    EXPECT_EQ(GetLineClip(rect, p1, p2), 0);
}

TEST(EllipseClip, ArcsInsideAndTheWholeCases)
{
    CDRect rect(0.0, 0.0, 10.0, 10.0);
    PointArray out;
    ASSERT_EQ(GetClipEllipse(out, rect, CDPoint(10, 5), 6, 6, 0), 2);
    ExpectPoint(out[0], kCross, 10);
    ExpectPoint(out[1], kCross, 0);

    PointArray kept;
    kept.Add(CDPoint(7, 7));
    EXPECT_EQ(GetClipEllipse(kept, rect, CDPoint(5, 5), 3, 2, 0.4), 0);
    EXPECT_EQ(GetClipEllipse(kept, rect, CDPoint(30, 5), 3, 2, 0.4), -1);
    ASSERT_EQ(kept.GetSize(), 1);

    // Touching the left side from outside at the end of its main axis: nothing lies inside.
    EXPECT_EQ(GetClipEllipse(kept, rect, CDPoint(-5, 5), 5, 5, 0), -1);
    EXPECT_EQ(kept.GetSize(), 1);
    // A touch found as a double crossing gives only zero-length pieces, never "wholly inside".
    ASSERT_NE(GetClipEllipse(kept, rect, CDPoint(-5, 5), 5, 3, 0), 0);
    for (INT_PTR i = 0; i + 1 < kept.GetSize(); i += 2)
        EXPECT_EQ(kept[i], kept[i + 1]);
}

TEST(EllipseClip, ArcPiecesFollowTheArc)
{
    CDRect rect(0.0, 0.0, 10.0, 10.0);
    PointArray out;
    // The left half of the circle about (10, 5), from its top (10, 11) round to (10, -1).
    ASSERT_EQ(GetClipEllipseArc(out, rect, CDPoint(10, 5), 6, 6, 0, CDPoint(10, 11), CDPoint(10, -1)), 2);
    ExpectPoint(out[0], kCross, 10);
    ExpectPoint(out[1], kCross, 0);

    // The right half lies wholly outside; an arc inside the rectangle is whole.
    PointArray kept;
    kept.Add(CDPoint(1, 1));
    EXPECT_EQ(GetClipEllipseArc(kept, rect, CDPoint(10, 5), 6, 6, 0, CDPoint(10, -1), CDPoint(10, 11)), -1);
    EXPECT_EQ(GetClipEllipseArc(kept, rect, CDPoint(5, 5), 3, 2, 0, CDPoint(8, 5), CDPoint(2, 5)), 0);
    EXPECT_EQ(kept.GetSize(), 1);
    // Touching the left side from outside at (0, 5): nothing of the arc lies inside.
    EXPECT_EQ(GetClipEllipseArc(kept, rect, CDPoint(-5, 5), 5, 5, 0, CDPoint(-5, 0), CDPoint(-5, 10)), -1);

    // Starting on the border: the crossing at p1 makes no empty piece.
    ASSERT_EQ(GetClipEllipseArc(out, rect, CDPoint(10, 5), 6, 6, 0, CDPoint(kCross, 10), CDPoint(10, -1)), 2);
    ExpectPoint(out[0], kCross, 10);
    ExpectPoint(out[1], kCross, 0);
}

TEST(SplineClip, PartsInsideAreNumbered)
{
    CDRect rect(0.0, 0.0, 10.0, 10.0);
    PointArray out;
    CWordArray marks;
    out.Add(CDPoint(1, 1));
    marks.Add(1);

    PointArray inside;
    Spline(inside, {CDPoint(1, 1), CDPoint(3, 8), CDPoint(6, 2), CDPoint(9, 9)});
    EXPECT_EQ(GetClipSplineCut(rect, inside, out, marks), 0);
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(marks.GetSize(), 0);

    PointArray away;
    Spline(away, {CDPoint(20, 1), CDPoint(23, 8), CDPoint(26, 2), CDPoint(29, 9)});
    EXPECT_EQ(GetClipSplineCut(rect, away, out, marks), -1);
    PointArray single;
    Spline(single, {CDPoint(5, 5)});
    EXPECT_EQ(GetClipSplineCut(rect, single, out, marks), -1);

    // Out through the right side and back in: two parts inside.
    PointArray loop;
    Spline(loop, {CDPoint(5, 2), CDPoint(25, 2), CDPoint(25, 8), CDPoint(5, 8)});
    ASSERT_EQ(GetClipSplineCut(rect, loop, out, marks), 2);
    ASSERT_EQ(out.GetSize(), marks.GetSize());
    EXPECT_EQ(out[0], CDPoint(5, 2));
    EXPECT_EQ(out[out.GetSize() - 1], CDPoint(5, 8));
    EXPECT_EQ(marks[0], 1);
    EXPECT_EQ(marks[marks.GetSize() - 1], 2);
    for (INT_PTR i = 0; i + 1 < out.GetSize(); ++i) {
        if (marks[i] != marks[i + 1]) {
            EXPECT_NEAR(out[i].x, 10, 1e-6);
            EXPECT_NEAR(out[i + 1].x, 10, 1e-6);
        }
    }
}

TEST(SplineClip, CurveOutsideAnOverlappingBoxIsOutside)
{
    // The control points reach into the rectangle, the curve stays below y = 10.125.
    CDRect rect(0.0, 0.0, 10.0, 10.0);
    PointArray s;
    Spline(s, {CDPoint(-2, 12), CDPoint(4, 9.5), CDPoint(6, 9.5), CDPoint(12, 12)});
    PointArray out;
    CWordArray marks;
    EXPECT_EQ(GetClipSplineCut(rect, s, out, marks), -1);
    EXPECT_EQ(out.GetSize(), 0);
}

} // namespace cliptest
