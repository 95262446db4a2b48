/*
 * Builds a CItemPool from a small settings text and checks its colour table through the pool's own
 * calls. Colours, names and hatch styles are read by the same index, so a colour added at index 1
 * is followed by a look at style 1. The tests cover the table as loaded, lookups outside it, and
 * adding or changing entries.
 */
#include "ProgramSettings.h"

#include <itempool/ItemPool.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Compares the bytes of the whole record, reserved ones included, so a single stray byte anywhere
// makes it non-zero.
bool IsZero(const tagCHATCHSTYLE& style)
{
    static const tagCHATCHSTYLE zero = {};
    return memcmp(&style, &zero, sizeof(style)) == 0;
}

} // namespace

TEST(ColorTable, DefaultColoursComeFromTheSettingsFileWithOneDisabledStyleEach)
{
    ProgramSettingsFile ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\n");
    CItemPool pool;
    ASSERT_EQ(pool.GetRGBColorNumbers(), 3);
    EXPECT_EQ(pool.GetRGBColor(1), RGB(255, 0, 0));
    EXPECT_EQ(std::string(pool.GetRGBName(2)), "Blue");
    ASSERT_EQ(pool.m_HatchStyles.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsZero(pool.GetHatchStyle(i)));
}

TEST(ColorTable, LookupsOutOfRangeAnswerBlackUnNameAndADisabledStyle)
{
    ProgramSettingsFile ini("vexlor6.ini", "[OTHER]\r\nA=1\r\n");
    CItemPool pool;
    EXPECT_EQ(pool.GetRGBColorNumbers(), 0);
    EXPECT_EQ(pool.GetRGBColor(-1), 0u);
    EXPECT_EQ(pool.GetRGBColor(0), 0u);
    EXPECT_EQ(std::string(pool.GetRGBName(-1)), "UnName");
    EXPECT_TRUE(IsZero(pool.GetHatchStyle(5)));

    tagCHATCHSTYLE style = {};
    style.bEnabled = 1;
    // The index comes back even though nothing is stored, so the lookup after it is the real
    // check.
    EXPECT_EQ(pool.SetHatchStyle(5, style), 5);
    EXPECT_TRUE(IsZero(pool.GetHatchStyle(5)));
    CString name = "x";
    EXPECT_EQ(pool.ChangeColorRef(3, RGB(1, 2, 3), name), -1);
}

TEST(ColorTable, AddingAndChangingColours)
{
    ProgramSettingsFile ini("vexlor6.ini", "[COLOR]\r\nRed=255 0 0\r\n");
    CItemPool pool;
    CString green = "Green";
    CString again = "Scarlet";
    EXPECT_EQ(pool.AddColorRef(RGB(0, 255, 0), green), 1);
    EXPECT_EQ(pool.AddColorRef(RGB(255, 0, 0), again), 0) << "an existing value answers with its index";
    EXPECT_EQ(std::string(pool.GetRGBName(0)), "Red") << "and keeps its name";
    EXPECT_TRUE(IsZero(pool.GetHatchStyle(1))) << "a colour added without a style has a disabled one";

    tagCHATCHSTYLE style = {};
    style.bEnabled = 1;
    style.nFillKind = 2;
    style.dSpacing = 0.5;
    // A reserved byte is set to show that the record is kept whole, not just its named fields.
    style.byReserved[47] = 9;
    EXPECT_EQ(pool.AddNewHatchStyle(style), 1);
    EXPECT_EQ(pool.GetHatchStyle(1).nFillKind, 2);
    EXPECT_EQ(pool.GetHatchStyle(1).byReserved[47], 9);

    CString navy = "Navy";
    EXPECT_EQ(pool.ChangeColorRef(1, RGB(0, 0, 128), navy), 1);
    EXPECT_EQ(pool.GetRGBColor(1), RGB(0, 0, 128));
    EXPECT_EQ(std::string(pool.GetRGBName(1)), "Navy");
}
