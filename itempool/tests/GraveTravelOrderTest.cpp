/*
 * Checks that SortGravePath cuts down the tool's empty travel on two levels. Given an index list,
 * it orders a manager's whole records; given one record, it reorders the paths inside it. The
 * helpers walk PathPoints, a flat array that PathCounts divides into paths, so the tests can
 * compare order and travel before and after.
 */
#include <itempool/GraveManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace gravetravelordertest {

// The paths as (x of first point) in stored order, with their region numbers.
std::vector<double> PathStarts(tagGRAVEDATA& data)
{
    std::vector<double> xs;
    INT_PTR at = 0;
    // The offset moves on by the count of the path just read, so it must be advanced before k.
    for (INT_PTR k = 0; k < data.PathCounts.GetSize(); at += data.PathCounts[k], ++k)
        xs.push_back(data.PathPoints[at].x);
    return xs;
}

double TravelLength(tagGRAVEDATA& data)
{
    double length = 0.0;
    C3DDPoint last(0, 0, 0);
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < data.PathCounts.GetSize(); at += data.PathCounts[k], ++k) {
        const C3DDPoint& first = data.PathPoints[at];
        length += CDPoint(first.x - last.x, first.y - last.y).GetLength();
        last = data.PathPoints[at + data.PathCounts[k] - 1];
    }
    return length;
}

} // namespace gravetravelordertest

TEST(GraveTravelOrder, RecordsGoNearestNextAndEmptyOnesDrop)
{
    CGraveManager manager;
    const double starts[] = {10, 5, 20, 5};
    CWordArray indexes;
    for (double x : starts) {
        tagGRAVEDATA* pData = new tagGRAVEDATA;
        pData->PathPoints.Add(C3DDPoint(x, 0, 1));
        pData->PathCounts.Add(1);
        pData->RegionNumbers.Add(1);
        manager.AddAnGraveData(1, pData);
        indexes.Add(static_cast<WORD>(indexes.GetSize()));
    }
    manager.AddAnGraveData(1, new tagGRAVEDATA);
    indexes.Add(4);
    manager.SortGravePath(indexes);
    ASSERT_EQ(indexes.GetSize(), 4);
    // Both records at 5 come first, then 10 and 20; index 4, the record without points, is gone.
    EXPECT_EQ(std::vector<int>(indexes.GetData(), indexes.GetData() + 4), (std::vector<int>{1, 3, 0, 2}));
}

TEST(GraveTravelOrder, PathsOfARecordShortenTravelAndKeepTheirRegions)
{
    tagGRAVEDATA data;
    // Strokes from x to x + 1, stored out of order, each with a region number of its own.
    const double xs[] = {40, 0, 30, 10, 20};
    for (double x : xs) {
        data.PathPoints.Add(C3DDPoint(x, 0, 0.5));
        data.PathPoints.Add(C3DDPoint(x + 1, 0, 0.7));
        data.PathCounts.Add(2);
        data.RegionNumbers.Add(static_cast<WORD>(x));
    }
    // Stored order travels 40 + 41 + 29 + 21 + 9 = 140; sorted order needs 0 + 4 * 9 = 36.
    const double before = gravetravelordertest::TravelLength(data);
    CGraveManager manager;
    manager.SortGravePath(&data);
    EXPECT_EQ(gravetravelordertest::PathStarts(data), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_LT(gravetravelordertest::TravelLength(data), before);
    for (INT_PTR k = 0; k < 5; ++k) {
        // Region numbers equal the starting x, so a path parted from its region shows up here.
        EXPECT_EQ(data.RegionNumbers[k], 10 * k);
        EXPECT_DOUBLE_EQ(data.PathPoints[2 * k + 1].z, 0.7);
    }
}
