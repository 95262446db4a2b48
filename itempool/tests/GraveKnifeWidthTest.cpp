/*
 * Checks the width a tool cuts at a given depth, and the depth that yields a wanted width, against
 * numbers worked out here from the tool's geometry. ToolCases pairs each knife with depths, and
 * ShapeHalfWidth supplies the expected half width for the first test. The other tests use fixed
 * numbers for limits and an unknown type, and run the width functions backwards to recover the
 * depth. Some calls deal in half widths and others in full ones, so mind the factor of two.
 */
#include <itempool/GraveKnifeWidth.h>
#include <itempool/GraveManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace graveknifewidthtest {

// The meaning of a depends on the type: ShapeHalfWidth reads it as a tip angle in degrees for
// types 0 and 1, but as the height of the rounded tip for type 3.
tagGRAVEKNIFEPARA Tool(int type, double a, double w1, double w2 = 0, double h2 = 0)
{
    tagGRAVEKNIFEPARA knife;
    memset(&knife, 0, sizeof(knife));
    knife.nType = type;
    knife.dA = a;
    knife.dW1 = w1;
    knife.dW2 = w2;
    knife.dH2 = h2;
    return knife;
}

tagGRAVEKNIFESTYLE StyleAtDepth(double depth)
{
    tagGRAVEKNIFESTYLE style{};
    style.depth = depth;
    return style;
}

const double EXACT_PI = std::acos(-1.0);

// The half width of each shape at a depth, worked out from the shape itself:
// the cone's edge leans by the tip angle from the axis; the ball's tip is the
// arc of the circle through the tip point and the two edge points (W1 / 2, A)
// whose centre lies on the axis.
double ShapeHalfWidth(const tagGRAVEKNIFEPARA& k, double d)
{
    const double lean = std::tan(k.dA * EXACT_PI / 180);
    switch (k.nType) {
    case 0:
        return std::min(d * lean, k.dW1 / 2);
    case 1:
        // For the 15 degree tool with W1 3 and W2 0.5 this gives 1.4986 at depth 4.66 and stops at
        // 1.5 from 4.67, so those two depths straddle the limit.
        return std::min(k.dW2 / 2 + d * lean, k.dW1 / 2);
    case 2:
        return k.dW1 / 2;
    default: {
        // Testing the full height first also guards the division below: it is reached only with A
        // <= d < A + H2, so H2 is above 0 there.
        if (d >= k.dA + k.dH2)
            return k.dW2 / 2;
        if (d >= k.dA)
            return k.dW1 / 2 + (k.dW2 - k.dW1) / 2 * (d - k.dA) / k.dH2;
        // |centre - edge point| = centre height: (W1 / 2)^2 + (c - A)^2 = c^2.
        const double c = (k.dW1 * k.dW1 / 4 + k.dA * k.dA) / (2 * k.dA);
        // With W1 3 and A 0.25 the centre height is 4.625, and at d = 0.25 the root gives 1.5,
        // which is W1 / 2, so the arc meets the taper without a step.
        return std::sqrt(c * c - (c - d) * (c - d));
    }
    }
}

struct ToolCase {
    const char* name;
    tagGRAVEKNIFEPARA knife;
    std::vector<double> depths;
};

std::vector<ToolCase> ToolCases()
{
    return {
        {"cone 30 deg", Tool(0, 30, 6), {0.0, 0.3, 1.0, 2.5, 5.19, 5.2, 10.0}},
        {"cone 10 deg", Tool(0, 10, 0.4), {0.05, 0.5, 1.1, 1.2, 4.0}},
        {"flat-bottom cone", Tool(1, 15, 3.0, 0.5), {0.0, 0.4, 2.0, 4.66, 4.67, 9.0}},
        {"cylinder", Tool(2, 20, 3.175), {0.0, 0.5, 6.0, 25.0}},
        {"ball with taper", Tool(3, 1.0, 2.0, 4.0, 3.0), {0.0, 0.1, 0.5, 0.99, 1.0, 2.2, 3.99, 4.0, 8.0}},
        {"flat ball tip", Tool(3, 0.25, 3.0, 3.5, 1.0), {0.02, 0.1, 0.24, 0.25, 0.7, 1.25, 3.0}},
    };
}

} // namespace graveknifewidthtest

TEST(GraveKnifeWidthTest, WidthsOfEveryToolTypeFollowTheShape)
{
    using namespace graveknifewidthtest;
    CGraveManager manager;
    for (ToolCase& c : ToolCases()) {
        for (double d : c.depths) {
            SCOPED_TRACE(testing::Message() << c.name << " at depth " << d);
            const double half = ShapeHalfWidth(c.knife, d);
            EXPECT_NEAR(GetTopWidthByHeight(c.knife, d), half, 1e-7);
            tagGRAVEKNIFESTYLE style = StyleAtDepth(d);
            // GetSuitableAddDist returns the full width and falls back to 0.1 where the tool has
            // practically none, as at depth 0 of a pointed cone.
            const double width = 2 * half < 1e-5 ? 0.1 : 2 * half;
            EXPECT_NEAR(manager.GetSuitableAddDist(c.knife, style), width, 1e-7);
            const double flat = c.knife.nType == 1 ? c.knife.dW2 : width;
            EXPECT_NEAR(GetBottomWidth(c.knife, d), flat, 1e-7);
        }
    }
}

TEST(GraveKnifeWidthTest, KnownWidthsAndSmallestWidths)
{
    using namespace graveknifewidthtest;
    CGraveManager manager;
    tagGRAVEKNIFEPARA cone = Tool(0, 30, 6);
    tagGRAVEKNIFESTYLE one = StyleAtDepth(1);
    tagGRAVEKNIFESTYLE ten = StyleAtDepth(10);
    tagGRAVEKNIFESTYLE zero = StyleAtDepth(0);
    EXPECT_NEAR(manager.GetSuitableAddDist(cone, one), 1.1547, 1e-4);
    EXPECT_NEAR(GetTopWidthByHeight(cone, 1), 0.57735, 1e-5);
    EXPECT_DOUBLE_EQ(manager.GetSuitableAddDist(cone, ten), 6.0);
    EXPECT_DOUBLE_EQ(GetTopWidthByHeight(cone, 10), 3.0);
    EXPECT_DOUBLE_EQ(manager.GetSuitableAddDist(cone, zero), 0.1);
    EXPECT_DOUBLE_EQ(GetTopWidthByHeight(cone, 0), 0.0);
    tagGRAVEKNIFEPARA ball = Tool(3, 1, 2, 3, 1);
    EXPECT_NEAR(GetTopWidthByHeight(ball, 0.5) * 2, 2 * std::sqrt(0.75), 1e-12);
    // A depth above the tip cuts nothing rather than giving no number.
    EXPECT_DOUBLE_EQ(GetTopWidthByHeight(ball, -0.5), 0.0);

    // Pointed and ball tools report 0.1, tools with a flat end report the width of that end, and
    // the unknown type 5 reports 0.
    struct {
        tagGRAVEKNIFEPARA knife;
        double smallest;
    } cases[] = {{Tool(0, 30, 6), 0.1}, {Tool(1, 30, 6, 0.8), 0.8}, {Tool(2, 0, 3.175), 3.175},
                 {Tool(3, 1, 2, 3, 1), 0.1}, {Tool(5, 30, 6), 0.0}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(manager.GetMinKnifeWidth(c.knife), c.smallest) << "type " << c.knife.nType;
    tagGRAVEKNIFESTYLE deep = StyleAtDepth(2.5);
    tagGRAVEKNIFEPARA unknown = Tool(5, 30, 6);
    EXPECT_DOUBLE_EQ(manager.GetSuitableAddDist(unknown, deep), 2.5);
}

// The depth for a width undoes the width at a depth wherever the tool still
// widens; past that the tool's own height is the answer, and the limits cap.
TEST(GraveKnifeWidthTest, DepthsForAWidthInvertTheWidths)
{
    using namespace graveknifewidthtest;
    CGraveManager manager;
    struct Widening {
        tagGRAVEKNIFEPARA knife;
        double below;   // the tool widens at depths under this
        double height;  // its height limit
    } tools[] = {{Tool(0, 30, 6), 5.196, 6 / (2 * std::tan(30 * EXACT_PI / 180))},
                 {Tool(1, 15, 3.0, 0.5), 4.66, 2.5 / (2 * std::tan(15 * EXACT_PI / 180))},
                 {Tool(3, 1.0, 2.0, 4.0, 3.0), 4.0, 4.0},
                 {Tool(3, 0.25, 3.0, 3.5, 1.0), 1.25, 1.25}};
    for (Widening& t : tools) {
        for (double f : {0.05, 0.2, 0.5, 0.8, 0.99}) {
            const double d = t.below * f;
            SCOPED_TRACE(testing::Message() << "type " << t.knife.nType << " at depth " << d);
            const double h = GetTopWidthByHeight(t.knife, d);
            EXPECT_NEAR(manager.ChangeWidthToHeight(t.knife, h), d, 1e-9);
            // The 0.25 is added to the depth found and the sum is capped by the tool's height: for
            // the cone at d = 5.144 the sum 5.394 becomes 5.196. The third argument caps the
            // result as well.
            EXPECT_NEAR(GetSuitableHeightbyWidth(t.knife, h, 100, 0.25), std::min(d + 0.25, t.height), 1e-7);
            EXPECT_NEAR(GetSuitableHeightbyWidth(t.knife, h, d * 0.5, 0.25), d * 0.5, 1e-12);
        }
        // This full width goes in where a half width is expected, so it is twice the widest the
        // tool reaches and must run into the height limit.
        const double tooWide = t.knife.nType == 3 ? t.knife.dW2 : t.knife.dW1;
        EXPECT_NEAR(GetSuitableHeightbyWidth(t.knife, tooWide, 100, 0.25), t.height, 1e-7);
        EXPECT_NEAR(manager.ChangeWidthToHeight(t.knife, tooWide), t.height, 1e-7);
    }
    tagGRAVEKNIFEPARA flat = Tool(1, 15, 3.0, 0.5);
    EXPECT_DOUBLE_EQ(manager.ChangeWidthToHeight(flat, 0.1), 0.0) << "the flat alone is wider";
    EXPECT_DOUBLE_EQ(GetSuitableHeightbyWidth(flat, 0.1, 100, 0.25), 0.25);
    tagGRAVEKNIFEPARA cylinder = Tool(2, 20, 3.175);
    // A cylinder has one width, so the width asked for does not matter: the answer is the smaller
    // of the limit and dA, here 5 and then 20.
    EXPECT_DOUBLE_EQ(GetSuitableHeightbyWidth(cylinder, 1.0, 5, 0.25), 5.0);
    EXPECT_DOUBLE_EQ(GetSuitableHeightbyWidth(cylinder, 1.0, 50, 0.25), 20.0);
    EXPECT_DOUBLE_EQ(manager.ChangeWidthToHeight(cylinder, 1.0), 0.0);
}
