#include <warpkit/ArtShapes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

const double W = 200;
const double H = 100;

// Codes that move an edge even with no depth.
const std::set<int> kShapedWithoutDepth = {52, 53, 54, 55, 56, 57, 58, 59, 72, 73, 74, 75, 82, 83, 84,
                                          93, 94, 95, 116, 117, 118, 119, 120, 121};

} // namespace

TEST(ArtShapes, WithoutDepthMostCodesAreTheIdentity)
{
    for (int code = 0; code < 122; ++code) {
        if (kShapedWithoutDepth.count(code))
            continue;
        for (float p2 : {0.0f, 0.3f, 1.0f})
            for (double x : {0.0, 37.0, 100.0, 200.0})
                for (double y : {0.0, 21.0, 100.0}) {
                    const _answer p = GetTransXY(x, y, W, H, code, 0.0f, p2);
                    EXPECT_NEAR(p.x, x, 1e-9) << code << ' ' << p2 << ' ' << x << ' ' << y;
                    EXPECT_NEAR(p.y, y, 1e-9) << code << ' ' << p2 << ' ' << x << ' ' << y;
                }
    }
}

TEST(ArtShapes, HandWorkedImages)
{
    struct Case {
        int code;
        float p1, p2;
        double x, y, X, Y;
    } cases[] = {
        {0, 0.5f, 0.5f, 0, 0, 0, 0},            // top tilted up to -h/2 at the right
        {0, 0.5f, 0.5f, 200, 0, 200, -50},
        {0, 0.5f, 0.5f, 200, 100, 200, 100},
        {0, 0.5f, 0.5f, 100, 50, 100, 37.5},
        {9, 0.5f, 0.5f, 200, 100, 300, 100},    // right edge tilted out to 1.5 w at the bottom
        {9, 0.5f, 0.5f, 100, 50, 125, 50},
        {16, 0.25f, 0.5f, 100, 0, 100, -25},    // tent with its corner at the break
        {16, 0.25f, 0.5f, 100, 100, 100, 100},
        {16, 0.25f, 0.5f, 50, 0, 50, -12.5},
        {20, 0.5f, 0.0f, 0, 0, 0, -50},         // break 0: the corner sits at the left edge
        {20, 0.5f, 0.0f, 0, 100, 0, 150},
        {20, 0.5f, 0.0f, 100, 0, 100, -25},
        {21, 0.5f, 0.5f, 100, 0, 100, 25},      // pinched by p1/2
        {21, 0.5f, 0.5f, 100, 100, 100, 75},
        {50, 0.5f, 0.5f, 100, 50, 100, 50},     // all four edges bulge out
        {50, 0.5f, 0.5f, 200, 50, 300, 50},
        {50, 0.5f, 0.5f, 100, 0, 100, -50},
        {52, 0.5f, 0.5f, 100, 0, 100, -50},     // a triangle rising from the bottom
        {52, 0.5f, 0.5f, 0, 0, 0, 100},
        {52, 0.5f, 0.5f, 100, 50, 100, 25},
        {56, 0.25f, 0.5f, 0, 100, 0, 75},       // wedge
        {56, 0.25f, 0.5f, 200, 100, 200, 0},
        {56, 0.25f, 0.5f, 100, 100, 100, 37.5},
        {120, 0.25f, 0.5f, 100, 0, 100, 25},    // diamond
        {120, 0.25f, 0.5f, 100, 100, 100, 75},
        {120, 0.25f, 0.5f, 0, 0, 0, 50},
        {120, 0.25f, 0.5f, 0, 100, 0, 50},
        {72, 0.0f, 0.5f, 50, 0, 50, 45},        // flat arches about the middle
        {72, 0.0f, 0.5f, 50, 100, 50, 55},
        {73, 0.0f, 0.5f, 50, 100, 50, 55},
        {82, 0.0f, 0.5f, 50, 20, 50, 100},
        {83, 0.0f, 0.5f, 50, 20, 50, 0},
        {84, 0.0f, 0.5f, 50, 20, 50, 50},
        {93, 0.0f, 0.5f, 50, 20, 0, 20},
        {94, 0.0f, 0.5f, 50, 20, 200, 20},
        {95, 0.0f, 0.5f, 50, 20, 100, 20},
        {74, 0.5f, 0.5f, 0, 0, 0, 50},          // wave A: h/2, h/4 at the break, h/2
        {74, 0.5f, 0.5f, 100, 0, 100, 25},
        {74, 0.5f, 0.5f, 200, 0, 200, 50},
        {74, 0.5f, 0.5f, 200.0 / 6, 0, 200.0 / 6, -100.0 / 3},
        {74, 0.5f, 0.5f, 100, 100, 100, 75},
        {75, 0.5f, 0.5f, 200.0 / 6, 0, 200.0 / 6, 12.5},   // wave B
        {75, 0.5f, 0.5f, 100 + 100.0 / 3, 0, 100 + 100.0 / 3, -100.0 / 3},
        {-1, 0.5f, 0.5f, 30, 40, 30, 40},       // codes outside the table leave the box as it is
        {122, 0.5f, 0.5f, 30, 40, 30, 40},
    };
    for (const Case& c : cases) {
        const _answer p = GetTransXY(c.x, c.y, W, H, c.code, c.p1, c.p2);
        EXPECT_NEAR(p.x, c.X, 1e-9) << c.code << " at " << c.x << ", " << c.y;
        EXPECT_NEAR(p.y, c.Y, 1e-9) << c.code << " at " << c.x << ", " << c.y;
    }
}

TEST(ArtShapes, ArchesFollowTheirCubics)
{
    // An arch piece over a run of length L with equal signs s is the cubic 3 s p1 L tau (1 - tau);
    // with the signs -, + it is 9 p1 L tau (1 - tau) (2 tau - 1).
    const float p1 = 0.3f, p2 = 0.25f;
    const double depth = p1;
    const double first = p2 * W, second = (1.0f - p2) * W;
    auto piece = [&](double x, double& tau) {
        if (x <= first) {
            tau = x / first;
            return first;
        }
        tau = (x - first) / second;
        return second;
    };
    for (int i = 0; i <= 40; ++i) {
        const double x = W * i / 40.0;
        double tau = 0;
        const double L = piece(x, tau);
        const double bulge = 3 * depth * L * tau * (1 - tau);
        const double wave = 9 * depth * L * tau * (1 - tau) * (2 * tau - 1);
        EXPECT_NEAR(GetTransXY(x, 0, W, H, 60, p1, p2).y, -bulge, 1e-9) << x;
        EXPECT_NEAR(GetTransXY(x, H, W, H, 66, p1, p2).y, H + bulge, 1e-9) << x;
        EXPECT_NEAR(GetTransXY(x, 0, W, H, 113, p1, p2).y, wave, 1e-9) << x;
        EXPECT_NEAR(GetTransXY(x, 0, W, H, 76, p1, p2).y, -3 * depth * W * (x / W) * (1 - x / W), 1e-9) << x;
    }
    // The right edge of code 97 stays at w at the top, the break and the bottom, and bulges between.
    const double breakY = p2 * H;
    EXPECT_NEAR(GetTransXY(W, 0, W, H, 97, p1, p2).x, W, 1e-9);
    EXPECT_NEAR(GetTransXY(W, breakY, W, H, 97, p1, p2).x, W, 1e-9);
    EXPECT_NEAR(GetTransXY(W, H, W, H, 97, p1, p2).x, W, 1e-9);
    EXPECT_NEAR(GetTransXY(W, breakY / 2, W, H, 97, p1, p2).x, W + 0.75 * depth * breakY, 1e-9);
}

TEST(ArtShapes, TransLineOnTheTopEdgeOfASingleArch)
{
    const float p1 = 0.2f;
    const double depth = p1;
    const _Bezier b = TransLine(0, 0, W, 0, W, H, 76, p1, 0.5f);
    const double x[4] = {0, W / 3, 2 * W / 3, W};
    const double y[4] = {0, -depth * W, -depth * W, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.x[i], x[i], 1e-9) << i;
        EXPECT_NEAR(b.y[i], y[i], 1e-9) << i;
    }
}

TEST(ArtShapes, TransBezierMatchesThePointMapAtItsEnds)
{
    const _Bezier source = {{10, 60, 140, 190}, {90, 10, 20, 70}};
    const _Bezier mapped = TransBezier(source, W, H, 61, 0.4f, 0.6f);
    const _answer start = GetTransXY(10, 90, W, H, 61, 0.4f, 0.6f);
    const _answer end = GetTransXY(190, 70, W, H, 61, 0.4f, 0.6f);
    EXPECT_DOUBLE_EQ(mapped.x[0], start.x);
    EXPECT_DOUBLE_EQ(mapped.y[0], start.y);
    EXPECT_DOUBLE_EQ(mapped.x[3], end.x);
    EXPECT_DOUBLE_EQ(mapped.y[3], end.y);
    // With no depth the curve comes back as it was, up to the single-precision thirds.
    const _Bezier same = TransBezier(source, W, H, 61, 0.0f, 0.6f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(same.x[i], source.x[i], 1e-5) << i;
        EXPECT_NEAR(same.y[i], source.y[i], 1e-5) << i;
    }
}

TEST(ArtShapes, EmptyBoxAndBreakAtTheEndStayFinite)
{
    const _answer p = GetTransXY(30, 40, 0, H, 16, 0.5f, 0.5f);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    const _answer q = GetTransXY(30, 40, W, -1, 60, 0.5f, 0.5f);
    EXPECT_EQ(q.x, 30);
    EXPECT_EQ(q.y, 40);
    // A break at the far end and a point past it (a curve sample outside its box).
    for (int code : {16, 20, 60, 74, 76, 96})
        for (double x : {0.0, 150.0, 300.0}) {
            const _answer r = GetTransXY(x, 120, W, H, code, 0.5f, 1.0f);
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << code << ' ' << x;
        }
}
