/*
 * Checks that a cut job file is accepted or refused with the right fault code, and that an
 * accepted one reads back polyline by polyline. Job files are built in memory from a head and a
 * list of polylines, damaged at fixed byte offsets where a test needs it, and written to a scratch
 * file. CheckCutJobFile judges that file and fills the head, whose cut part then sets up a
 * CCutJobReader. The last test feeds mutated files through the same path and holds the reader to
 * the size of its input.
 */
#include "CutJobFile.h"

#include <testkit/CutJobFiles.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using testkit::HpglHead;
using testkit::JobBytes;
using testkit::StepLine;

namespace {

// Three points and two points: TablePos counts on these five, so a change here moves the table and
// the offsets the damage cases write to.
const std::vector<StepLine> TwoLines = {{{0, 0}, {100, 0}, {100, 100}}, {{5, 5}, {50, 5}}};

int Check(const testkit::Bytes& bytes)
{
    testkit::ScratchFile file;
    file.Rewrite(bytes.data(), bytes.size());
    tagCUTJOBHEAD head;
    return CheckCutJobFile(file, head);
}

// Copies bytewise because the offsets are not aligned: CutAt + 112 is 402, no multiple of 8 for a
// double. T sets how many bytes are overwritten, and offset plus that size must stay within bytes,
// as nothing checks it here.
template <typename T>
void Put(testkit::Bytes& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The table follows the 450-byte head and five points of 8 bytes, so it starts at 490. Its entries
// are 28 bytes apart, which makes TablePos + 28 the second one.
const size_t TablePos = 450 + 5 * 8;
// Start of the cut part within the head. Its int at offset 156, the table's position, fills bytes
// 446 to 449, the last of the head.
const size_t CutAt = 290;

} // namespace

TEST(CutJobFile, ASoundJobReadsPolylineByPolyline)
{
    const testkit::Bytes bytes = JobBytes(HpglHead(), TwoLines);
    EXPECT_EQ(Check(bytes), CUTJOB_SOUND);

    testkit::ScratchFile file;
    file.Rewrite(bytes.data(), bytes.size());
    tagCUTJOBHEAD head;
    ASSERT_TRUE(ReadCutJobHead(file, head));
    CCutJobReader reader(file, head.cut);
    std::vector<POINT> points;
    // Asserted, like the count below, because indexing points is only valid once the polyline has
    // been read.
    ASSERT_EQ(reader.Next(points), 1);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].x, 100);
    EXPECT_EQ(points[2].y, 100);
    ASSERT_EQ(reader.Next(points), 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 50);
    EXPECT_EQ(reader.Next(points), 0);
    EXPECT_EQ(reader.GetConsumed(), reader.GetBodyLength());
}

TEST(CutJobFile, AnEmptyJobHasAHeadAndNoTable)
{
    EXPECT_EQ(Check(JobBytes(HpglHead(), {})), CUTJOB_SOUND);
}

TEST(CutJobFile, DamagedFilesAreToldByWhatIsWrong)
{
    // Several values sit just past a limit. 449 bytes is one short of the head, and six points
    // from 450 end at 498, beyond the table's start at 490. 0x7FFFFFFF points of 8 bytes would
    // wrap to -8 in 32 bits, so that count must be refused without relying on a 32-bit product.
    const struct {
        const char* what;
        std::function<void(testkit::Bytes&)> damage;
        int nFault;
    } cases[] = {
        {"cut short in the head", [](testkit::Bytes& b) { b.resize(449); }, CUTJOB_SHORT},
        {"empty", [](testkit::Bytes& b) { b.clear(); }, CUTJOB_SHORT},
        {"table cut short", [](testkit::Bytes& b) { b.pop_back(); }, CUTJOB_TABLE},
        {"table inside the head", [](testkit::Bytes& b) { Put<int>(b, CutAt + 156, 100); }, CUTJOB_TABLE},
        {"table past the end", [](testkit::Bytes& b) { Put<int>(b, CutAt + 156, 100000); }, CUTJOB_TABLE},
        {"negative table position", [](testkit::Bytes& b) { Put<int>(b, CutAt + 156, -28); }, CUTJOB_TABLE},
        {"negative point count", [](testkit::Bytes& b) { Put<int>(b, TablePos + 8, -1); }, CUTJOB_POLYLINE},
        {"point count into the table", [](testkit::Bytes& b) { Put<int>(b, TablePos + 8, 6); }, CUTJOB_POLYLINE},
        {"huge point count", [](testkit::Bytes& b) { Put<int>(b, TablePos + 8, 0x7FFFFFFF); }, CUTJOB_POLYLINE},
        {"polyline in the head", [](testkit::Bytes& b) { Put<int>(b, TablePos + 28 + 4, 16); }, CUTJOB_POLYLINE},
        {"zero x resolution", [](testkit::Bytes& b) { Put<int>(b, 16 + 100, 0); }, CUTJOB_RESOLUTION},
        {"negative y resolution", [](testkit::Bytes& b) { Put<int>(b, 16 + 154, -1016); }, CUTJOB_RESOLUTION},
        {"knife offset of kilometres", [](testkit::Bytes& b) { Put<int>(b, 16 + 124, 1 << 30); }, CUTJOB_SIZES},
        {"negative material", [](testkit::Bytes& b) { Put<int>(b, CutAt + 4, -1); }, CUTJOB_SIZES},
        {"gap not a number",
         [](testkit::Bytes& b) { Put<double>(b, CutAt + 112, std::numeric_limits<double>::quiet_NaN()); },
         CUTJOB_SIZES},
        {"gap beyond any step count", [](testkit::Bytes& b) { Put<double>(b, CutAt + 120, 1e300); }, CUTJOB_SIZES},
        {"extents upside down", [](testkit::Bytes& b) { Put<int>(b, CutAt + 140, 1000); }, CUTJOB_SIZES},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, so that one damage cannot hide or cause the fault expected
        // of the next.
        testkit::Bytes bytes = JobBytes(HpglHead(), TwoLines);
        c.damage(bytes);
        EXPECT_EQ(Check(bytes), c.nFault) << c.what;
    }
}

TEST(CutJobFile, ATableWithoutItsEndStopsAtTheFileEnd)
{
    testkit::Bytes bytes = JobBytes(HpglHead(), TwoLines);
    // Overwrites the first field of the second, last entry. The file must still pass the check,
    // and the reader must return both polylines and then 0 instead of looking for a third entry.
    Put<int>(bytes, TablePos + 28, 7);
    testkit::ScratchFile file;
    file.Rewrite(bytes.data(), bytes.size());
    tagCUTJOBHEAD head;
    ASSERT_EQ(CheckCutJobFile(file, head), CUTJOB_SOUND);
    CCutJobReader reader(file, head.cut);
    std::vector<POINT> points;
    EXPECT_EQ(reader.Next(points), 1);
    EXPECT_EQ(reader.Next(points), 1);
    EXPECT_EQ(reader.Next(points), 0);
}

TEST(CutJobFile, DamagedJobFilesAreReadSoundly)
{
    testkit::CutJobHead knife = HpglHead();
    // The second seed turns on corner compensation and a 2 by 2 copy layout and uses a closed
    // ring, so mutations also start from a head with these fields set.
    knife.cutter.nCornerComp = 10;
    knife.cut.nCopyMode = 3;
    knife.cut.nCopiesX = 2;
    knife.cut.nCopiesY = 2;
    testkit::MutationRun run("cut job");
    run.Seed("two polylines", JobBytes(HpglHead(), TwoLines))
        .Seed("knife and copies", JobBytes(knife, {{{0, 0}, {40, 0}, {40, 40}, {0, 0}}}))
        .Library("plotfeed_tests.exe")
        .Cases(1500);
    testkit::ScratchFile file;
    std::vector<POINT> points;
    points.reserve(4096);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        tagCUTJOBHEAD head;
        // Refusing a mutated file is a valid outcome; only files found sound must hold to the
        // limits below.
        if (CheckCutJobFile(file, head) != CUTJOB_SOUND)
            return;
        CCutJobReader reader(file, head.cut);
        // A point takes 8 bytes in the file, so a polyline with more points than size / 8 would
        // hold data the file never had.
        while (reader.Next(points) > 0)
            EXPECT_LE(points.size() * 8, size);
        EXPECT_LE(reader.GetConsumed(), reader.GetBodyLength());
    }));
}
