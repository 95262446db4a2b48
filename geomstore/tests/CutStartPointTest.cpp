/*
 * Checks the order in which CCutStartPointCollect chains its records and the bytes it writes to a
 * file. AddAll fills a collection, WriteTable returns what the collection appends to a temporary
 * file, and ChainOrder turns those bytes back into records to read the order and test the links.
 * AddAll stores each record's index in nFilePos, so ChainOrder gives indices only for a collection
 * filled that way from empty.
 */
#include <geomstore/CutStartPoint.h>

#include <classlib/File.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct StartPoint {
    int x;
    int y;
    int batch;
};

const testkit::Bytes kPrefix = testkit::Hex("41 42 43 44");

testkit::Bytes WriteTable(CCutStartPointCollect& points)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), kPrefix);
    CFile file;
    EXPECT_TRUE(file.Open(temp.Path().c_str(), CFile::modeReadWrite | CFile::typeBinary));
    // With the position at the start, a write at the current position would overwrite kPrefix and
    // fail the check below; the table has to land after the bytes already there.
    file.SeekToBegin();
    EXPECT_TRUE(points.WriteToTempFile(file));
    file.Close();
    testkit::Bytes bytes = testkit::ReadFileBytes(temp.Path());
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), kPrefix.size(), kPrefix));
    return testkit::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), bytes.end());
}

// Each record's file position carries its collection index, so the table
// read back tells the chain order; the links must agree with that order.
std::vector<int> ChainOrder(CCutStartPointCollect& points)
{
    testkit::Bytes table = WriteTable(points);
    EXPECT_EQ(table.size() % sizeof(tagCUTSTARTPOINT), 0u);
    std::vector<tagCUTSTARTPOINT> records(table.size() / sizeof(tagCUTSTARTPOINT));
    if (!records.empty())
        std::memcpy(records.data(), table.data(), table.size());
    std::vector<int> order;
    for (size_t i = 0; i < records.size(); ++i) {
        order.push_back(records[i].nFilePos);
        int expectedNext = i + 1 < records.size() ? records[i + 1].nFilePos : -1;
        EXPECT_EQ(records[i].nNext, expectedNext) << "record " << i;
    }
    return order;
}

void AddAll(CCutStartPointCollect& points, const std::vector<StartPoint>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        tagCUTSTARTPOINT record = {};
        // A junk link must not survive: Add sets nNext itself and also in the caller's record,
        // which is compared with the stored one below.
        record.nNext = 12345;
        record.nFilePos = static_cast<int>(i);
        record.nFirstX = list[i].x;
        record.nFirstY = list[i].y;
        record.nBatchX = list[i].batch;
        record.nBatchY = -list[i].batch;
        // A failed ASSERT leaves AddAll only, and the calling test goes on. The collection must be
        // empty on entry, since indices are expected to start at 0.
        ASSERT_EQ(points.Add(record), static_cast<int>(i));
        EXPECT_EQ(record.nNext, points.GetAt(static_cast<int>(i)).nNext);
    }
}

} // namespace

TEST(CutStartPoints, ChainOrder)
{
    // In the last case point 2 goes before point 0 (x 100 before 500), and point 3 skips batch 1
    // and goes before point 1. Point 4 equals point 0, finds nothing greater in its batch and ends
    // at the tail: 2, 0, 3, 1, 4.
    struct Case {
        const char* name;
        int sort;
        std::vector<StartPoint> points;
        std::vector<int> order;
    } cases[] = {
        {"one batch goes by band, then x", 1, {{500, 2500, 1}, {100, 2900, 1}, {300, 1200, 1}}, {2, 1, 0}},
        {"without sorting the order of addition stays", 0, {{500, 2500, 1}, {100, 2900, 1}, {300, 1200, 1}}, {0, 1, 2}},
        {"bands truncate toward zero", 1, {{300, -500, 1}, {200, 500, 1}, {900, -1500, 1}}, {2, 1, 0}},
        {"other batches are passed over; equal keys go after",
         1,
         {{500, 0, 1}, {100, 0, 2}, {100, 0, 1}, {50, 0, 2}, {500, 0, 1}},
         {2, 0, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        CCutStartPointCollect points;
        EXPECT_EQ(points.SetOutputSort(c.sort), c.sort);
        AddAll(points, c.points);
        EXPECT_EQ(ChainOrder(points), c.order) << c.name;
    }
}

TEST(CutStartPoints, TableBytesFollowTheChain)
{
    CCutStartPointCollect points;
    const int xy[3][2] = {{500, 2500}, {100, 2900}, {300, 1200}};
    for (int i = 0; i < 3; ++i) {
        // The file positions 450, 474 and 498 are far from the indices 0 to 2, so a link holding
        // the wrong one of the two would show.
        tagCUTSTARTPOINT record = {0, 450 + 24 * i, 3, xy[i][0], xy[i][1], 10, 20};
        points.Add(record);
    }
    const testkit::Bytes golden = testkit::Hex(
        "01 00 00 00  f2 01 00 00  03 00 00 00  2c 01 00 00  b0 04 00 00  0a 00 00 00  14 00 00 00"
        "00 00 00 00  da 01 00 00  03 00 00 00  64 00 00 00  54 0b 00 00  0a 00 00 00  14 00 00 00"
        "ff ff ff ff  c2 01 00 00  03 00 00 00  f4 01 00 00  c4 09 00 00  0a 00 00 00  14 00 00 00");
    EXPECT_TRUE(testkit::BytesEqual(WriteTable(points), golden));
}

TEST(CutStartPoints, EmptyChainWritesNothingAndRemoveAllEmptiesIt)
{
    CCutStartPointCollect points;
    EXPECT_TRUE(WriteTable(points).empty());

    AddAll(points, {{1, 1, 1}, {2, 2, 1}});
    points.RemoveAll();
    EXPECT_TRUE(WriteTable(points).empty());
    // After RemoveAll the indices must restart at 0, which AddAll asserts, and the lone record
    // must end the chain with -1.
    AddAll(points, {{7, 7, 3}});
    EXPECT_EQ(ChainOrder(points), std::vector<int>{0});
}
