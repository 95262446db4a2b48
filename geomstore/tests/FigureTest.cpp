/*
 * Pins the in-memory bytes of tagFIGURE, so that a change in member order, size or padding fails
 * here before it alters stored rings.
 */
#include <geomstore/Figure.h>

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

// Every stored form of a ring writes this record as it lies in memory.
TEST(Figure, RecordLayoutIsFixed)
{
    tagFIGURE figure;
    figure.nType = FIGURE_ARC;
    figure.p0 = CDPoint(1.0, 2.0);
    figure.p1 = CDPoint(-2.0, 0.5);
    figure.p2 = CDPoint(0.0, 4.0);
    figure.p3 = CDPoint(1.5, -1.0);
    // Four different bytes make a change in byte order visible.
    figure.nDirect = 0x01020304;

    const testkit::Bytes golden = testkit::Hex(
        "07 00"
        "00 00 00 00 00 00 f0 3f  00 00 00 00 00 00 00 40"
        "00 00 00 00 00 00 00 c0  00 00 00 00 00 00 e0 3f"
        "00 00 00 00 00 00 00 00  00 00 00 00 00 00 10 40"
        "00 00 00 00 00 00 f8 3f  00 00 00 00 00 00 f0 bf"
        "04 03 02 01");
    EXPECT_TRUE(testkit::BytesEqual(&figure, sizeof(figure), golden));

    // Copying must carry over the whole record unchanged, byte for byte.
    tagFIGURE copy = figure;
    EXPECT_TRUE(testkit::BytesEqual(&copy, sizeof(copy), golden));
}
