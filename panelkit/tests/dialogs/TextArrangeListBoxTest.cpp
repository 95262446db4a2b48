// The text arrangement list: its items per border type and text, what it tells its dialog,
// the layout codes and character sizes of the chosen item, and its pictures.
#include "BarHost.h"

#include <panelkit/TextArrangeListBox.h>

#include <testkit/RecordingDC.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textarrangelisttest {

// Item height the list must report, and also the side of the bitmap DrawnItem paints, so pixel
// coordinates in the drawing tests run from 0 to 63.
const int CELL = 64;

// The list in a window, with the border type, the text and as many items as it offers.
class ArrangeList : public ::testing::Test {
protected:
    // The window is created on the first call and reused by later ones, so a test can loop over
    // many cases. A failed ASSERT here leaves only Show, not the test that called it.
    void Show(int nBorderType, const char* text)
    {
        if (!m_list.m_hWnd) {
            ASSERT_TRUE(m_list.Create(
                WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(0, 0, 80, 300), &m_host.Frame(), 1515));
        }
        m_list.ResetContent();
        m_list.SetBorderType(nBorderType);
        CString arrangeText = text;
        m_list.SetArrangeText(arrangeText);
        // The number of items depends on both border type and text, so this must follow the two
        // setters: type 7 with "ABC" adds six rows, type 0 none. The list is owner-drawn without
        // LBS_HASSTRINGS, so the null is stored as item data and not read as a string.
        for (int i = m_list.GetItemNumbers(); i > 0; --i)
            m_list.AddString(nullptr);
    }

    // Declared before the list, so the list is destroyed while its parent frame still exists.
    barhost::BarHost m_host;
    CTextArrangeListBox m_list;
};

TEST_F(ArrangeList, OffersTheItemsOfEachBorderType)
{
    // Only type 7 is tried with several texts. Its number of items follows the characters, not the
    // bytes: three or four characters give six items, two or five give two, and "ABC" counts like
    // three Chinese characters. Types 0 and 11, on either side of the range, offer nothing.
    const struct {
        int nType;
        const char* text;
        int nItems;
    } cases[] = {{1, "AB", 4}, {2, "AB", 4}, {3, "AB", 2}, {4, "AB", 2}, {5, "AB", 4}, {6, "AB", 4}, {7, "印章", 2},
        {7, "印章字", 6}, {7, "ABC", 6}, {7, "四字印章", 6}, {7, "五个字印章", 2}, {8, "AB", 6}, {9, "AB", 4},
        {10, "AB", 4}, {0, "AB", 0}, {11, "AB", 0}};
    for (const auto& c : cases) {
        Show(c.nType, c.text);
        EXPECT_EQ(m_list.GetItemNumbers(), c.nItems) << c.nType << " " << c.text;
    }
    // The last case left the list without rows, so the height has to come from the list itself and
    // not from an item.
    EXPECT_EQ(m_list.GetItemHeight(0), CELL);
}

TEST_F(ArrangeList, TellsItsDialogWhichFieldsToShow)
{
    // In these rows modes 0 and 2 go with the edge title and mode 1 with the centre title. For
    // type 8 the chosen item decides: item 3 gives mode 2, item 4 gives mode 1. A selection of -1
    // means that nothing is chosen.
    const struct {
        int nType;
        int nSel;
        int nShown;
        int nMode;
        const char* title;
    } cases[] = {{1, -1, 1, 0, "距离边线"}, {1, 1, 1, 0, "距离边线"}, {2, 2, 1, 1, "距离中心"},
        {3, 0, 1, 1, "距离中心"}, {7, 0, 0, 1, "距离中心"}, {8, 3, 1, 2, "距离边线"}, {8, 4, 1, 1, "距离中心"},
        {5, 1, 1, 2, "距离边线"}, {10, 2, 1, 1, "距离中心"}, {0, 0, 0, 0, "距离边线"}};
    for (const auto& c : cases) {
        Show(c.nType, "AB");
        m_list.SetCurSel(c.nSel);
        CString title;
        // No case expects -1, so a mode that GetShowTitle leaves unwritten fails the comparison.
        int nMode = -1;
        EXPECT_EQ(m_list.GetShowTitle(title, nMode), c.nShown) << c.nType << "/" << c.nSel;
        EXPECT_EQ(nMode, c.nMode) << c.nType << "/" << c.nSel;
        EXPECT_STREQ(title, c.title);
    }
}

TEST_F(ArrangeList, OffersTheCapitalChoiceForThreeCharactersInASquare)
{
    // The choice depends on the item as well as the text: with three characters items 0 and 3
    // offer it, 4 and 5 do not. Four characters never reach it here, even with item 0.
    const struct {
        const char* text;
        int nSel;
        int nShow;
    } cases[] = {
        {"印章字", 0, 1}, {"印章字", 3, 1}, {"印章字", 4, 0}, {"印章字", 5, 0}, {"四字印章", 0, 0}, {"ABC", 2, 1}};
    for (const auto& c : cases) {
        Show(7, c.text);
        m_list.SetCurSel(c.nSel);
        EXPECT_EQ(m_list.IsShowCapSlct(), c.nShow) << c.text << "/" << c.nSel;
    }
    // The same three characters under another border type, with no item chosen because Show has
    // emptied the list.
    Show(1, "印章字");
    EXPECT_EQ(m_list.IsShowCapSlct(), 0);
}

TEST(ArrangeCodes, AdvanceDirectionAndCurveLayoutOfEachItem)
{
    // The cases hold pointers to these two strings, so both must outlive the table.
    CString two = "AB";
    CString three = "印章字";
    const struct {
        int nType;
        CString* text;
        int advance[6];
        int spread[6];
    } cases[] = {
        {1, &two, {16, 16, 0, 3, 0, 0}, {2, 3, 3, 3, 3, 3}},
        {6, &two, {16, 16, 0, 3, 0, 0}, {2, 3, 3, 3, 3, 3}},
        {5, &two, {16, 16, 0, 3, 0, 0}, {4, 5, 5, 5, 5, 5}},
        {3, &two, {0, 3, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}},
        {7, &three, {0, 2, 1, 3, 0, 3}, {2, 2, 2, 2, 2, 2}},
        {7, &two, {0, 3, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}},
        {8, &two, {16, 16, 16, 16, 0, 3}, {4, 2, 5, 3, 2, 2}},
        {9, &two, {16, 16, 0, 3, 0, 0}, {4, 5, 2, 2, 2, 2}},
        {10, &two, {16, 16, 0, 3, 0, 0}, {4, 5, 2, 2, 2, 2}},
        {0, &two, {0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}},
        {11, &two, {0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        // All six columns are tried even where the type offers fewer items. Type 3 has two, so its
        // columns 2 to 5 pin down the fallback: advance 0 and spread 2.
        for (int nItem = 0; nItem < 6; ++nItem) {
            EXPECT_EQ(GetTextAdvDrct(c.nType, nItem, *c.text), c.advance[nItem]) << c.nType << "/" << nItem;
            EXPECT_EQ(GetCurveSpreadStyle(c.nType, nItem), c.spread[nItem]) << c.nType << "/" << nItem;
        }
    }
    // Types 3, 7 and 12 come back as their own number. The second argument, 99, equals no expected
    // result, so a value taken from it would show up.
    const int rotate[][2] = {{1, 1}, {2, 1}, {6, 1}, {5, 0}, {8, 0}, {9, 0}, {10, 0}, {3, 3}, {7, 7}, {12, 12}};
    for (const auto& r : rotate)
        EXPECT_EQ(GetCurveRotateStyle(r[0], 99), r[1]) << r[0];
}

TEST(ArrangeCodes, CountsCharactersOfBothWidths)
{
    CString text = "AB中文c";
    // Both counters start at a value no count can have, which proves that the call writes them.
    int nDouble = -1, nSingle = -1;
    EXPECT_EQ(GetTextNumber(text, nDouble, nSingle), 5);
    EXPECT_EQ(nDouble, 2);
    EXPECT_EQ(nSingle, 3);
    EXPECT_EQ(GetTextNumber(text), 5);
}

TEST(ArrangeCodes, CharacterSizeThatFitsTheBorder)
{
    // The band comes off both sides, leaving 100 - 2 * 5 = 90 by 60 - 2 * 5 = 50 for the text.
    tagBORDERPARA border = {};
    border.dWidth = 100.0;
    border.dHeight = 60.0;
    border.dBandWidth = 5.0;
    // Three double-byte characters in a row get 90 / 3 = 30 each; "ABC" counts as one and a half,
    // so 90 / 1.5 = 60. Two in a column get 50 / 2 = 25 of height. Square item 2 halves both sides
    // to 45 and 25, or takes the smaller of 7 and 8 for both. Empty text has nothing to divide by,
    // so its width stays 7.
    const struct {
        const char* name;
        int nType;
        const char* text;
        int nAdvance;
        int nItem;
        int bSetWidth;
        int bSetHeight;
        double dWidth;
        double dHeight;
    } cases[] = {
        {"horizontal_text_shares_the_width", 1, "中文字", 0, 0, 1, 1, 30.0, 50.0},
        {"single_byte_characters_count_half", 1, "ABC", 0, 0, 1, 1, 60.0, 50.0},
        {"vertical_text_shares_the_height", 3, "中文", 1, 1, 1, 1, 90.0, 25.0},
        {"flags_keep_the_sizes_given", 3, "中文", 1, 1, 0, 0, 7.0, 8.0},
        {"square_halves_when_the_height_is_set", 7, "印章字", 0, 2, 0, 1, 45.0, 25.0},
        {"square_keeps_the_smaller_size_otherwise", 7, "印章字", 0, 2, 1, 0, 7.0, 7.0},
        {"square_row_item_shares_as_rows_do", 7, "印章字", 0, 4, 1, 1, 30.0, 50.0},
        {"empty_text_keeps_the_shared_size", 1, "", 0, 0, 1, 1, 7.0, 50.0},
    };
    for (const auto& c : cases) {
        border.nKind = c.nType;
        // GetTextSize overwrites both sizes, so each case starts afresh. The two differ so that a
        // kept width cannot be mistaken for a kept height.
        double dWidth = 7.0, dHeight = 8.0;
        CString text = c.text;
        GetTextSize(dWidth, dHeight, border, c.nAdvance, c.nItem, c.bSetWidth, c.bSetHeight, text);
        EXPECT_DOUBLE_EQ(dWidth, c.dWidth) << c.name;
        EXPECT_DOUBLE_EQ(dHeight, c.dHeight) << c.name;
    }
}

// One item drawn into a white cell of a recording device context.
struct DrawnItem {
    DrawnItem(CTextArrangeListBox& list, int nItem, bool bSelected)
    {
        CClientDC screen(nullptr);
        // Made compatible with the screen to get a colour format; one compatible with a fresh
        // memory DC would be monochrome.
        bitmap.CreateCompatibleBitmap(&screen, CELL, CELL);
        HBITMAP old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, CELL, CELL, RGB(255, 255, 255));
        list.DrawArrangeItem(&dc, CRect(0, 0, CELL, CELL), nItem, bSelected);
        // The bitmap is destroyed before dc, being declared after it, and GDI does not delete a
        // bitmap that is still selected.
        dc.SelectObject(old);
        pixels = testkit::BitmapPixels(static_cast<HBITMAP>(bitmap.m_hObject));
    }
    bool InkNear(int x, int y) const
    {
        // Looks at the 3 by 3 block around the point, so a line that lies one pixel off still
        // counts. The point must keep one pixel away from the cell's edge.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (pixels.At(x + dx, y + dy) != 0xFFFFFF)
                    return true;
            }
        }
        return false;
    }

    testkit::RecordingDC dc;
    CBitmap bitmap;
    testkit::Pixels pixels;
};

TEST_F(ArrangeList, DrawsTheChosenItemRedAndTheOthersBlue)
{
    for (int nType = 1; nType <= 10; ++nType) {
        Show(nType, "AB");
        for (const bool bSelected : {true, false}) {
            DrawnItem drawn(m_list, 0, bSelected);
            const int nRed = drawn.pixels.Count(0xFF0000);
            const int nBlue = drawn.pixels.Count(0x0000FF);
            EXPECT_EQ(nRed > 0, bSelected) << nType;
            EXPECT_EQ(nBlue > 0, !bSelected) << nType;
            // The three counts must add up to 64 * 64 = 4096, so a blended or third colour
            // anywhere in the cell fails.
            EXPECT_EQ(nRed + nBlue + drawn.pixels.Count(0xFFFFFF), CELL * CELL) << nType;
        }
    }
}

TEST_F(ArrangeList, DrawsEachItemsGuide)
{
    // Several rows come in mirrored pairs: 1/0 and 1/1 swap the points at y 12 and 52, and 9/2 and
    // 10/2 swap 45 and 19. A guide drawn on the wrong side therefore fails both checks.
    const struct {
        int nType;
        int nItem;
        POINT ink;
        POINT blank;
    } cases[] = {
        {1, 0, {32, 12}, {32, 52}},
        {1, 1, {32, 52}, {32, 12}},
        {1, 2, {20, 32}, {32, 20}},
        {3, 1, {32, 25}, {20, 32}},
        {8, 0, {20, 20}, {44, 44}},
        {8, 3, {44, 44}, {20, 20}},
        {9, 2, {32, 45}, {32, 19}},
        {10, 2, {32, 19}, {32, 45}},
        {7, 1, {32, 10}, {20, 32}},
        {5, 2, {32, 32}, {32, 25}},
        {6, 3, {32, 32}, {25, 32}},
    };
    for (const auto& c : cases) {
        Show(c.nType, "AB");
        DrawnItem drawn(m_list, c.nItem, false);
        EXPECT_TRUE(drawn.InkNear(c.ink.x, c.ink.y)) << c.nType << "/" << c.nItem;
        EXPECT_FALSE(drawn.InkNear(c.blank.x, c.blank.y)) << c.nType << "/" << c.nItem;
    }
}

TEST_F(ArrangeList, SquareLayoutsPlaceEachCharacterInItsCell)
{
    struct Placed {
        int x;
        int y;
        const char* text;
    };
    // The positions fit a margin of 4 with the remaining 56 pixels halved (4 and 32) or cut in
    // three (4, 22 and 41, rounded down). The capital mode changes the place of the characters:
    // item 0 puts the second one below the first in mode 0 and beside it in mode 1. Item 4 draws
    // the whole text in one call.
    const struct {
        const char* text;
        int nCapMode;
        int nItem;
        std::vector<Placed> placed;
    } cases[] = {
        {"印章字", 0, 0, {{4, 4, "印"}, {4, 32, "章"}, {32, 32, "字"}}},
        {"印章字", 0, 1, {{4, 4, "印"}, {4, 32, "字"}, {32, 32, "章"}}},
        {"印章字", 0, 2, {{4, 4, "印"}, {32, 4, "章"}, {32, 32, "字"}}},
        {"印章字", 0, 3, {{32, 4, "印"}, {4, 4, "章"}, {4, 32, "字"}}},
        {"印章字", 1, 0, {{4, 4, "印"}, {32, 4, "章"}, {4, 32, "字"}}},
        {"印章字", 1, 3, {{4, 4, "字"}, {32, 4, "印"}, {32, 32, "章"}}},
        {"印章字", 0, 4, {{4, 4, "印章字"}}},
        {"印章字", 1, 5, {{4, 4, "印"}, {4, 22, "章"}, {4, 41, "字"}}},
        {"四字印章", 0, 1, {{4, 4, "字"}, {32, 4, "四"}, {4, 32, "章"}, {32, 32, "印"}}},
        {"四字印章", 1, 3, {{4, 4, "印"}, {4, 32, "章"}, {32, 4, "四"}, {32, 32, "字"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nItem) + "/" + std::to_string(c.nCapMode));
        Show(7, c.text);
        m_list.SetCapMode(c.nCapMode);
        DrawnItem drawn(m_list, c.nItem, true);
        // Must stop the test on a mismatch, because the loop indexes both lists. Entries are
        // compared by position, so the order of the drawing calls counts too.
        ASSERT_EQ(drawn.dc.m_Texts.size(), c.placed.size());
        for (size_t i = 0; i < c.placed.size(); ++i) {
            EXPECT_EQ(drawn.dc.m_Texts[i].at.x, c.placed[i].x);
            EXPECT_EQ(drawn.dc.m_Texts[i].at.y, c.placed[i].y);
            EXPECT_EQ(drawn.dc.m_Texts[i].text, c.placed[i].text);
        }
        EXPECT_GT(drawn.pixels.Count(0xFF0000), 0);
    }
}

} // namespace textarrangelisttest
