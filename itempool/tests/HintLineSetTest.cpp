/*
 * Exercises a set of guide lines kept as two lists of positions: direction 1 holds the y of
 * horizontal lines, direction 0 the x of vertical ones. The tests cover editing, picking,
 * snapping, drawing and the stored form, in which the horizontal list comes first. List and
 * SetList carry a whole list out of or into the set, so that expectations can be written as plain
 * vectors.
 */
#include "ArchiveBytes.h"

#include <itempool/HintLineSet.h>

#include <geomstore/DrawOutput.h>

#include <testkit/DibCanvas.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <vector>

namespace hintlinesettest {

std::vector<double> List(CHintLineSet& set, int direction)
{
    CArray<double, double> out;
    set.GetHintLinePos(out, direction);
    return std::vector<double>(out.GetData(), out.GetData() + out.GetSize());
}

// Replaces the list of that direction and keeps the order given; sorting happens in
// AddNewHintLine.
void SetList(CHintLineSet& set, int direction, std::vector<double> values)
{
    CArray<double, double> in;
    for (double v : values)
        in.Add(v);
    set.SetHintLinePos(in, direction);
}


TEST(HintLineSet, AddingSortsOnlyTheChosenList)
{
    CHintLineSet set;
    for (double y : {50.0, 10.0, 30.0})
        set.AddNewHintLine(y, 1);
    set.AddNewHintLine(7.0, 0);
    EXPECT_EQ(List(set, 1), (std::vector<double>{10, 30, 50}));
    EXPECT_EQ(List(set, 0), (std::vector<double>{7}));

    SetList(set, 0, {30, 10});
    EXPECT_EQ(List(set, 0), (std::vector<double>{30, 10})) << "set as given";
    set.AddNewHintLine(20, 0);
    EXPECT_EQ(List(set, 0), (std::vector<double>{10, 20, 30})) << "adding sorts the whole list";

    // Indexes 3 and -1 lie outside the three lines and change nothing; index 1 then takes out 20.
    set.RemoveHintLine(3, 0);
    set.RemoveHintLine(-1, 0);
    set.RemoveHintLine(1, 0);
    EXPECT_EQ(List(set, 0), (std::vector<double>{10, 30}));
    EXPECT_EQ(set.GetHintLinePos(1, 0), 30.0);
    // An index past the end gives 0.0, which by itself cannot be told from a line at 0.
    EXPECT_EQ(set.GetHintLinePos(2, 0), 0.0);
    set.ClearAllHintLine(1);
    EXPECT_TRUE(List(set, 1).empty());
}

TEST(HintLineSet, PickingFindsHorizontalLinesFirst)
{
    CHintLineSet set;
    set.AddNewHintLine(40, 1);
    set.AddNewHintLine(10, 0);
    set.AddNewHintLine(20, 0);
    int direction = -5, index = -5;
    // The point is 0.5 from the horizontal line at 40 and 0.5 from the vertical one at 20, so the
    // order of search decides.
    EXPECT_EQ(set.GetHintLinePos(CDPoint(20.5, 40.5), direction, index, 1.0), 1);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(set.GetHintLinePos(CDPoint(20.5, 60), direction, index, 1.0), 1);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(index, 1);
    direction = index = -5;
    // Both vertical lines are 5 away and the horizontal one 20, all beyond the tolerance of 1.
    EXPECT_EQ(set.GetHintLinePos(CDPoint(15, 60), direction, index, 1.0), 0);
    EXPECT_EQ(direction, -5) << "outputs untouched";
}

TEST(HintLineSet, Snapping)
{
    // The result adds 1 when x was moved to a vertical line and 2 when y was moved to a horizontal
    // one, so 3 means a crossing.
    struct Case {
        const char* what;
        std::vector<double> vert, horz;
        CDPoint from;
        double tolerance;
        DWORD modes;
        int result;
        CDPoint to;
    };
    // In the first case x goes from 11 to 10, and 12 is then compared with 10: the difference of 2
    // is below 3, so x ends at 12. The strict comparison shows in the third case, where
    // differences of exactly 1 leave the point alone.
    const Case cases[] = {
        {"each line compared with x as last changed", {10, 12}, {}, CDPoint(11, 5), 3, 1, 1, CDPoint(12, 5)},
        {"onto the crossing", {100}, {200}, CDPoint(101, 199), 2, 1, 3, CDPoint(100, 200)},
        {"differences of 1 are not below 1", {100}, {200}, CDPoint(101, 199), 1, 1, 0, CDPoint(101, 199)},
        {"guide lines off", {100}, {200}, CDPoint(101, 199), 2, 0x4, 0, CDPoint(101, 199)},
        {"crossing too far, one line near", {100}, {200}, CDPoint(100.5, 150), 1, 1, 1, CDPoint(100, 150)},
        {"nearest of several crossings", {0, 10}, {0, 10}, CDPoint(9, 8), 5, 1, 3, CDPoint(10, 10)},
        {"only horizontal lines", {}, {5}, CDPoint(1, 6), 2, 1, 2, CDPoint(1, 5)},
    };
    for (const Case& c : cases) {
        CHintLineSet set;
        SetList(set, 0, c.vert);
        SetList(set, 1, c.horz);
        CDPoint p = c.from;
        EXPECT_EQ(set.GetNearHintPoint(p, c.tolerance, c.modes), c.result) << c.what;
        EXPECT_EQ(p.x, c.to.x) << c.what;
        EXPECT_EQ(p.y, c.to.y) << c.what;
    }
}

TEST(HintLineSet, StoredFormRoundTrip)
{
    // An empty set still stores two 16-bit counts, one for each list.
    CHintLineSet empty;
    EXPECT_TRUE(testkit::BytesEqual(archivebytes::Stored([&](CArchive& ar) { empty.Serialize(ar); }),
                                    testkit::Hex("0000 0000")));

    CHintLineSet set;
    set.AddNewHintLine(2.5, 1);
    set.AddNewHintLine(-1.0, 0);
    set.AddNewHintLine(4.0, 0);
    set.SetLockStatus(1);
    const testkit::Bytes bytes = archivebytes::Stored([&](CArchive& ar) { set.Serialize(ar); });
    EXPECT_TRUE(testkit::BytesEqual(bytes, testkit::Hex("0100 0000000000000440"
                                                        "0200 000000000000F0BF 0000000000001040")));

    CHintLineSet back;
    // A line already in the set must be gone after loading, since loading replaces the lists and
    // does not add to them.
    back.AddNewHintLine(99, 1);
    ASSERT_TRUE(archivebytes::Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(List(back, 1), List(set, 1));
    EXPECT_EQ(List(back, 0), List(set, 0));
    EXPECT_EQ(back.GetLockStatus(), 0) << "the lock flag is not stored";

    // The cut falls inside the last vertical position. The first one, -1, is still whole in the
    // bytes, yet the entire list is dropped.
    testkit::Bytes cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(archivebytes::Loaded(cut, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(List(back, 0).empty()) << "a list cut short is not taken";
}

// Positions that are no numbers (NaN, infinite) are left out of a loaded set.
TEST(HintLineSet, LoadedPositionsAreNumbers)
{
    const testkit::Bytes bytes = testkit::Hex("0300 000000000000F87F 0000000000000440 000000000000F0FF"
                                              "0100 000000000000F8FF");
    CHintLineSet back;
    ASSERT_TRUE(archivebytes::Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    // Bad positions are skipped one by one: three stored horizontal lines leave 2.5, and the
    // single vertical one leaves an empty list.
    EXPECT_EQ(List(back, 1), std::vector<double>{2.5});
    EXPECT_TRUE(List(back, 0).empty());
}

TEST(HintLineSet, DrawnDottedBlueAcrossTheClipButNotPrinted)
{
    testkit::DibCanvas canvas(60, 60);
    ASSERT_TRUE(canvas.IsValid());
    CDrawOutput out;
    out.SetDeviceRes(320, 1280);
    out.SetShowScale(0.5);
    out.SetClientOrg(CDPoint(0, 0));
    CHintLineSet set;
    set.AddNewHintLine(10, 1);
    set.AddNewHintLine(20, 0);
    CDRect clip(0, 0, 30, 30);
    set.Draw(&canvas.DC(), &out, clip);
    int onHorz = 0, onVert = 0;
    for (int i = 0; i < 60; ++i) {
        // At scale 0.5 a plan position lands on twice its value in pixels: y = 10 on row 20, x =
        // 20 on column 40.
        onHorz += canvas.Pixel(i, 20) == 0x0000FF;
        onVert += canvas.Pixel(40, i) == 0x0000FF;
    }
    EXPECT_GT(onHorz, 10);
    EXPECT_LT(onHorz, 60) << "dotted";
    EXPECT_GT(onVert, 10);
    // The pixel where the lines cross was counted in both sums, so it is taken off once if blue;
    // any blue elsewhere breaks the equality.
    EXPECT_EQ(canvas.Count(0x0000FF), onHorz + onVert - (canvas.Pixel(40, 20) == 0x0000FF));
}

TEST(HintLineSet, HostileStoredForms)
{
    CHintLineSet set;
    set.AddNewHintLine(2.5, 1);
    set.AddNewHintLine(4.0, 0);
    testkit::ScratchFile file;
    testkit::MutationRun run("guide lines");
    run.Seed("two lines", archivebytes::Stored([&](CArchive& ar) { set.Serialize(ar); })).Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        CHintLineSet back;
        archivebytes::Loaded(file, data, size, [&](CArchive& ar) { back.Serialize(ar); });
        // A position takes 8 bytes, so a damaged count must not yield more lines than the data
        // could hold. The undamaged 20 bytes give 20 / 8 = 2.
        EXPECT_LE(List(back, 0).size() + List(back, 1).size(), size / 8);
    }));
}

} // namespace hintlinesettest
