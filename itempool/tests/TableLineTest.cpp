/*
 * Exercises CTableLine, which stores each line as a chain of parts, runs of neighbouring cells
 * with one style, in a pool shared by all its lines. m_LineHeads gives the pool index of a line's
 * first part and nNext the index of the following one. Tests change lines by cell number and
 * compare the chain, as printed by Parts, with the expected runs. Others look at pool growth, the
 * stored form and the refusal of inconsistent stored bytes.
 */
#include "ArchiveBytes.h"

#include <itempool/TableLine.h>

#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablelinetest {

// The parts of a line as "length:type" joined by blanks.
std::string Parts(const CTableLine& lines, int line)
{
    std::string text;
    // Index 0 ends a chain, so pool record 0 cannot hold a part. Four cells with the middle two
    // hidden print as "1:1 2:0 1:1".
    for (int p = lines.m_LineHeads[line]; p != 0; p = lines.Part(p).nNext) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(lines.Part(p).nLength) + ":" + std::to_string(lines.Part(p).style.nType);
    }
    return text;
}

TEST(TableLine, ANewSetHasOneRuledPartPerLine)
{
    CTableLine lines(TABLELINE_HORZ, 4, 4);
    EXPECT_EQ(lines.GetLineNumbers(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Parts(lines, i), "4:1");
        EXPECT_TRUE(lines.GetLinePartStyle(i, 3) == CLineStyle(1, 0, 0.0));
    }
    // Record 0 stays unused and the four lines take records 1 to 4.
    EXPECT_EQ(lines.m_nHighWater, 5);
    EXPECT_FALSE(lines.GetLinePartStyle(0, 4).IsVisible()) << "past the end";
    EXPECT_FALSE(lines.GetLinePartStyle(7, 0).IsVisible()) << "no such line";
}

TEST(TableLine, StylesByMode)
{
    struct Case {
        const char* what;
        std::vector<int> setup; // first, last, type of mode-2 changes made first
        int first, last, type, mode;
        std::string parts;
    };
    // With setup {1, 2, 0} the line starts as "1:1 2:0 1:1". LINESTYLE_VISIBLE over cells 0 to 3
    // then restyles only cells 0 and 3, LINESTYLE_INVISIBLE only cells 1 and 2. Neighbours that
    // end up equal are joined into one part.
    const Case cases[] = {
        {"hide the middle", {}, 1, 2, 0, LINESTYLE_ALL, "1:1 2:0 1:1"},
        {"show it again joins", {1, 2, 0}, 1, 2, 1, LINESTYLE_ALL, "4:1"},
        {"mode 1 leaves invisible parts", {1, 2, 0}, 0, 3, 5, LINESTYLE_VISIBLE, "1:5 2:0 1:5"},
        {"mode 3 leaves visible parts", {1, 2, 0}, 0, 3, 5, LINESTYLE_INVISIBLE, "1:1 2:5 1:1"},
        {"from the first cell", {}, 0, 0, 0, LINESTYLE_ALL, "1:0 3:1"},
        {"to the last cell", {}, 3, 3, 0, LINESTYLE_ALL, "3:1 1:0"},
        {"other modes change nothing", {}, 0, 3, 0, 7, "4:1"},
    };
    for (const Case& c : cases) {
        CTableLine lines(TABLELINE_HORZ, 1, 4);
        if (!c.setup.empty())
            lines.ChangePartsStyle(0, c.setup[0], c.setup[1], c.setup[2], LINESTYLE_ALL);
        lines.ChangePartsStyle(0, c.first, c.last, c.type, c.mode);
        EXPECT_EQ(Parts(lines, 0), c.parts) << c.what;
    }
}

TEST(TableLine, CompressionJoinsWidthsWithinTolerance)
{
    for (double delta : {0.000005, 0.00002}) {
        CTableLine lines(TABLELINE_VERT, 1, 4);
        lines.ChangePartsStyle(0, 2, 3, CLineStyle(1, 0, delta), LINESTYLE_ALL);
        EXPECT_EQ(Parts(lines, 0), delta < 0.00001 ? "4:1" : "2:1 2:1") << delta;
    }
}

TEST(TableLine, PartsAndLinesInsertedCopiedAndDeleted)
{
    CTableLine lines(TABLELINE_HORZ, 2, 4);
    lines.ChangePartsStyle(1, 1, 2, 0, LINESTYLE_ALL);
    lines.AddPartsAfter(1, 0, 2); // after cell 1, in every line
    EXPECT_EQ(lines.GetLineLength(), 6);
    EXPECT_EQ(Parts(lines, 0), "2:1 2:0 2:1");
    EXPECT_EQ(Parts(lines, 1), "1:1 4:0 1:1");
    lines.CopyPartsAfter(-1, 1);
    EXPECT_EQ(Parts(lines, 1), "2:1 4:0 1:1");
    lines.DeletePartsAfter(0, 5);
    EXPECT_EQ(lines.GetLineLength(), 2);
    EXPECT_EQ(Parts(lines, 1), "2:1") << "invisible run removed, neighbours joined";

    EXPECT_EQ(lines.CopyLinesAfter(5, 1), 0);
    lines.ChangePartsStyle(0, 0, 0, 0, LINESTYLE_ALL);
    EXPECT_EQ(lines.CopyLinesAfter(0, 2), 1);
    EXPECT_EQ(lines.GetLineNumbers(), 4);
    EXPECT_EQ(Parts(lines, 2), "1:0 1:1");
    EXPECT_EQ(lines.IsThisLineNull(3), 0);
    lines.AddLinesAfter(3, 0, 1);
    EXPECT_EQ(lines.IsThisLineNull(4), 1);
    EXPECT_EQ(lines.DeleteLinesAfter(2, 3), 0) << "stops at the first missing line";
    EXPECT_EQ(lines.GetLineNumbers(), 3);
    EXPECT_EQ(lines.CopyPartsFrom(1, 1, 0, 1), 0);
    EXPECT_EQ(Parts(lines, 1), "1:0 1:1");
    lines.ChangePartsStyle(0, 0, 1, 1, LINESTYLE_ALL);
    EXPECT_EQ(lines.CopyPartsFrom(1, 0, 0, 0), 1);
    EXPECT_EQ(Parts(lines, 1), "2:1");

    int start = -1, end = -1;
    CTableLine run(TABLELINE_HORZ, 1, 8);
    run.ChangePartsStyle(0, 2, 2, 0, LINESTYLE_ALL);
    run.ChangePartsStyle(0, 4, 4, CLineStyle(1, 3, 0.0), LINESTYLE_ALL);
    // The visible stretch around cell 5 runs across the style change at cell 4 and stops at hidden
    // cell 2, hence 3 to 7 with both ends included. Asked about cell 2 itself, there is none.
    EXPECT_EQ(run.GetMaxVisibleParts(0, 5, start, end), 1);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(run.GetMaxVisibleParts(0, 2, start, end), 0);
}

TEST(TableLine, PoolRecordsAreRecycledAndGrowBySixteen)
{
    // Record 0 and the 15 parts fill the first 16 records, so one more line needs the next 16.
    CTableLine lines(TABLELINE_HORZ, 15, 3);
    EXPECT_EQ(lines.m_nCapacity, 16);
    lines.AddLinesAfter(14, 1, 1);
    EXPECT_EQ(lines.m_nCapacity, 32);
    lines.ChangePartsStyle(0, 1, 1, 0, LINESTYLE_ALL);
    const WORD highWater = lines.m_nHighWater;
    lines.ChangePartsStyle(0, 1, 1, 1, LINESTYLE_ALL);
    lines.ChangePartsStyle(0, 1, 1, 0, LINESTYLE_ALL);
    EXPECT_EQ(lines.m_nHighWater, highWater) << "freed parts are used again";
}

TEST(TableLine, StoredBodyRoundTrip)
{
    CTableLine lines(TABLELINE_VERT, 5, 3);
    lines.AddLinesAfter(4, 1, 12);
    lines.DeleteLinesAfter(4, 12);
    lines.ChangePartsStyle(2, 1, 1, CLineStyle(1, 2, 0.25), LINESTYLE_ALL);
    ASSERT_EQ(lines.m_nCapacity, 32);
    const int frees = static_cast<int>(lines.m_FreeParts.GetSize());
    const testkit::Bytes bytes = archivebytes::Stored([&](CArchive& ar) {
        // 18 bytes of header, 4 for each of the 5 lines, 4 for each free record, then the whole
        // pool, used or not: 32 records of 24 bytes = 768.
        EXPECT_EQ(lines.WriteToFile(ar), static_cast<DWORD>(18 + 20 + 4 * frees + 768));
    });
    EXPECT_EQ(bytes.size(), static_cast<size_t>(18 + 20 + 4 * frees + 768));

    CTableLine back;
    ASSERT_TRUE(archivebytes::Loaded(bytes, [&](CArchive& ar) { EXPECT_EQ(back.LoadFromFile(ar), bytes.size()); }));
    EXPECT_EQ(back.GetLineType(), TABLELINE_VERT);
    ASSERT_EQ(back.GetLineNumbers(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Parts(back, i), Parts(lines, i));
    EXPECT_TRUE(back.GetLinePartStyle(2, 1) == CLineStyle(1, 2, 0.25));
    back.ChangePartsStyle(0, 0, 0, 0, LINESTYLE_ALL);
    EXPECT_EQ(Parts(back, 0), "1:0 2:1") << "the free list read back serves new parts";
}

TEST(TableLine, DamagedBodiesAreRefused)
{
    CTableLine lines(TABLELINE_HORZ, 2, 3);
    lines.ChangePartsStyle(1, 1, 1, 0, LINESTYLE_ALL);
    const testkit::Bytes bytes = archivebytes::Stored([&](CArchive& ar) { lines.WriteToFile(ar); });
    const size_t pool = 18 + 8 + 4 * lines.m_FreeParts.GetSize();
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
    };
    // Pool record 1 starts at pool + 24, with its length first and its link at byte 20. A link
    // from 1 to 1 would make a walk along the chain endless, so index ranges alone are not enough
    // to check. A line length of 7 no longer agrees with parts that add up to 3.
    const Case cases[] = {
        {"head outside the pool", 18, 40},
        {"high water above capacity", 8, 0x40},
        {"line count beyond the bytes", 10, 0xFF},
        {"link into itself", pool + 24 * 1 + 20, 1},
        {"parts longer than the line", pool + 24 * 1, 9},
        {"length that no line has", 4, 7},
    };
    for (const Case& c : cases) {
        testkit::Bytes damaged = bytes;
        damaged[c.offset] = c.value;
        CTableLine back(TABLELINE_HORZ, 1, 1);
        archivebytes::Loaded(damaged, [&](CArchive& ar) { EXPECT_EQ(back.LoadFromFile(ar), 0u) << c.what; });
        EXPECT_EQ(Parts(back, 0), "1:1") << c.what << ": left as it was";
    }

    testkit::ScratchFile file;
    testkit::MutationRun run("table lines");
    run.Seed("two lines", bytes).Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        CTableLine back;
        archivebytes::Loaded(file, data, size, [&](CArchive& ar) {
            // Refused bytes end the case here; a set that does load must stand up to ordinary
            // reading and changing.
            if (back.LoadFromFile(ar) == 0)
                return;
            for (int i = 0; i < back.GetLineNumbers(); ++i) {
                back.CompressLine(i);
                back.GetLinePartStyle(i, back.GetLineLength() - 1);
            }
            back.ChangePartsStyle(0, 0, back.GetLineLength() - 1, 1, LINESTYLE_ALL);
        });
    }));
}

} // namespace tablelinetest
