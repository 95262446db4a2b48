#include <itempool/SortRegion.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The order of the regions (their numbers) after sorting rectangles given as
// left, top, right, bottom.
std::vector<int> Order(std::vector<CDRect> rects)
{
    CWordArray indices;
    for (size_t i = 0; i < rects.size(); ++i)
        indices.Add(static_cast<WORD>(i));
    SortRegion(indices, rects.data());
    std::vector<int> order;
    for (INT_PTR i = 0; i < indices.GetSize(); ++i)
        order.push_back(indices[i]);
    return order;
}

} // namespace

TEST(SortRegion, RegionsGoRowByRowFromTheTopLeft)
{
    const struct {
        const char* what;
        std::vector<CDRect> rects;
        std::vector<int> order;
    } cases[] = {
        {"same tops", {CDRect(50, 0, 60, 10), CDRect(10, 0, 20, 10)}, {1, 0}},
        // The middle letter's corner is nearest the union's top-left, yet
        // the row goes left to right.
        {"letters side by side",
         {CDRect(40, 2, 60, 30), CDRect(20, 0, 38, 28), CDRect(0, 3, 18, 31)},
         {2, 1, 0}},
        {"two rows", {CDRect(30, 50, 40, 60), CDRect(0, 50, 10, 60), CDRect(30, 0, 40, 10), CDRect(0, 0, 10, 10)},
         {3, 2, 1, 0}},
        {"upside-down rectangles are normalised", {CDRect(50, 10, 60, 0), CDRect(10, 10, 20, 0)}, {1, 0}},
        {"one", {CDRect(5, 5, 6, 6)}, {0}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Order(c.rects), c.order) << c.what;
}

TEST(SortRegion, RectanglesTravelWithTheirNumbers)
{
    std::vector<CDRect> rects = {CDRect(50, 0, 60, 10), CDRect(10, 0, 20, 10)};
    CWordArray indices;
    indices.Add(7);
    indices.Add(9);
    SortRegion(indices, rects.data());
    EXPECT_EQ(indices[0], 9);
    EXPECT_EQ(rects[0].left, 10);
    EXPECT_EQ(indices[1], 7);
    EXPECT_EQ(rects[1].left, 50);
}
