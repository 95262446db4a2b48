// Traditional characters on a sign as a new user letters them on a fresh installation: a
// restaurant's name 龍鳳 typed as the keyboard hands the characters over, byte by byte, and a shop
// name 關齋 as the input method hands them over, in the font bar's Chinese face; a border drawn
// and stretched by its corner handle while the status bar shows its size, on a window 1024 pixels
// wide. Saved, every character is its face's own glyph.
#include "FaceGlyphs.h"
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include <geomstore/RingArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace programrun;

namespace traditionalroad {

const char CHINESE_FONT[] = "文泉驿正黑";
const char FACE[] = "WenQuanYi Zen Hei";
const int LETTER_SIZE = 30;
const char RESTAURANT[] = "龍鳳";
const char SHOP[] = "關齋";
const POINT RESTAURANT_AT = {320, 110};
const POINT SHOP_AT = {320, 230};
const POINT BORDER_FROM = {300, 80};
const POINT BORDER_TO = {480, 330};
const POINT BORDER_STRETCHED = {560, 400};

// The keyboard's way: lead byte, then trail byte, each a character message.
void TypeBytes(HWND hView, POINT at, const char* pszText)
{
    ClickAt(hView, at);
    for (const char* p = pszText; *p; ++p)
        SendMessageA(hView, WM_CHAR, static_cast<BYTE>(*p), 1);
}

// The input method's way: the character whole, which the window's default handling hands on as
// its two bytes.
void TypeWhole(HWND hView, POINT at, const char* pszText)
{
    ClickAt(hView, at);
    for (const char* p = pszText; p[0] && p[1]; p += 2)
        PostMessageA(hView, WM_IME_CHAR, static_cast<BYTE>(p[0]) << 8 | static_cast<BYTE>(p[1]), 1);
}

// The text elements of the document's first page, left to right and top to bottom.
std::vector<int> Texts(CItemPool& pool)
{
    CWordArray all;
    pool.GetAllEleID(all, 0);
    std::vector<int> texts;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        if (pool.GetEleRecord(all[i]).nSetIndex == pool.GetTextSetIndex())
            texts.push_back(all[i]);
    std::sort(texts.begin(), texts.end(),
              [&](int a, int b) { return pool.GetEleRectOut(a).top < pool.GetEleRectOut(b).top; });
    return texts;
}

} // namespace traditionalroad

TEST_F(RoadTest, TraditionalCharactersAreLetteredInTheirFaceAndTheStatusBarShowsTheBordersSize)
{
    using namespace traditionalroad;
    road::Album album(7, "Traditional characters and the status bar");
    const std::string document = roadsteps::FreshFile("road-traditional.vx6");
    {
        road::RoadProgram program(m_installation, "");
        HWND hMain = nullptr;
        HWND hView = roadsteps::ViewOfNewA4Page(program, hMain);
        ASSERT_NE(hView, nullptr);
        ShowWindow(hMain, SW_RESTORE);
        MoveWindow(hMain, 0, 0, 1024, 768, TRUE);
        hView = ActiveView(hMain);
        ASSERT_TRUE(roadsteps::SetFontBar(hMain, CHINESE_FONT, LETTER_SIZE, LETTER_SIZE));
        TypeBytes(hView, RESTAURANT_AT, RESTAURANT);
        TypeWhole(hView, SHOP_AT, SHOP);
        album.Shot("龍鳳 typed byte by byte and 關齋 through the input method, 30 mm in the font bar's face");
        SendMessageA(hMain, WM_COMMAND, ID_TOOL_RECT, 0);
        Drag(hView, BORDER_FROM, BORDER_TO);
        SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);
        ClickAt(hView, POINT{(BORDER_FROM.x + BORDER_TO.x) / 2, BORDER_FROM.y});
        Drag(hView, BORDER_TO, BORDER_STRETCHED);
        album.Shot("The border stretched by its corner: the status bar shows the pointer, its size and the lock keys");
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));
        program.Close();
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }
    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    const std::vector<int> texts = Texts(doc.m_ItemPool);
    ASSERT_EQ(texts.size(), 2u);
    const char* lines[] = {RESTAURANT, SHOP};
    for (size_t t = 0; t < texts.size(); ++t) {
        CRingArray rings;
        doc.m_ItemPool.GetRealPureGraphRing(rings, texts[t]);
        faceglyphs::Row row(doc.m_ItemPool.GetEleRectOut(texts[t]).left, LETTER_SIZE, 2);
        row.Add(rings);
        for (int k = 0; k < 2; ++k) {
            const CDSize face = faceglyphs::UnicodeInk(FACE, lines[t] + 2 * k);
            EXPECT_NEAR(row.Characters()[k].Width(), LETTER_SIZE * face.cx, 0.05) << lines[t] << " " << k;
            EXPECT_NEAR(row.Characters()[k].Height(), LETTER_SIZE * face.cy, 0.05) << lines[t] << " " << k;
        }
    }
}
