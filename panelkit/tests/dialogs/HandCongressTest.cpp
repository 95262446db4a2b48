// Manual colour clustering: the colours a palette picture uses, numbered; merging selected
// swatches; OK rewriting the picture, Cancel leaving it.
#include <panelkit/DlghandCongress.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

#include <cstring>

namespace handcongresstest {

using namespace dialogtest;

// Checks the merging of palette colours by hand on a small DIB built in memory. Picture builds and
// owns the bitmap, Items and Merge work the dialog's list through window messages, and one
// parameterised test runs the rows of MERGE_CASES. Each run reads the list while the dialog is
// open, closes it with the row's button and then decodes the picture again. The dialog works on
// the picture's own handle, so the picture has to outlive it.
const int PICTURE_WIDTH = 4;
const int PICTURE_HEIGHT = 2;
// Four pixels of 4 bits need 2 bytes, and DIB rows are padded to a multiple of 4.
const int PICTURE_ROW_BYTES = 4;

// A 4-bit picture of 16 palette entries whose pixels use only entries 3 (red), 7 (green)
// and 12 (blue), row by row: 3 7 12 3 / 12 12 7 3.
class Picture {
public:
    Picture()
    {
        const size_t nHeader = sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD);
        // GHND fills the block with zeros, which leaves biCompression at BI_RGB; the memory is
        // movable, so it must be locked before it is written.
        m_hDIB = GlobalAlloc(GHND, nHeader + PICTURE_ROW_BYTES * PICTURE_HEIGHT);
        auto* pBytes = static_cast<BYTE*>(GlobalLock(m_hDIB));
        auto* pInfo = reinterpret_cast<BITMAPINFOHEADER*>(pBytes);
        pInfo->biSize = sizeof(BITMAPINFOHEADER);
        pInfo->biWidth = PICTURE_WIDTH;
        pInfo->biHeight = PICTURE_HEIGHT;
        pInfo->biPlanes = 1;
        pInfo->biBitCount = 4;
        pInfo->biClrUsed = 16;
        auto* pTable = reinterpret_cast<RGBQUAD*>(pBytes + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < 16; ++i)
            pTable[i] = {static_cast<BYTE>(i * 8), static_cast<BYTE>(i * 8), static_cast<BYTE>(i * 8), 0};
        // RGBQUAD holds blue, green, red in that order, so 255 in the third place is red.
        pTable[3] = {0, 0, 255, 0};
        pTable[7] = {0, 255, 0, 0};
        pTable[12] = {255, 0, 0, 0};
        // Rows are stored bottom-up.
        BYTE* pBits = pBytes + nHeader;
        // The high nibble is the left pixel: 0xCC 0x73 reads 12 12 7 3.
        const BYTE bottom[PICTURE_ROW_BYTES] = {0xCC, 0x73, 0, 0};
        const BYTE top[PICTURE_ROW_BYTES] = {0x37, 0xC3, 0, 0};
        std::memcpy(pBits, bottom, PICTURE_ROW_BYTES);
        std::memcpy(pBits + PICTURE_ROW_BYTES, top, PICTURE_ROW_BYTES);
        GlobalUnlock(m_hDIB);
    }
    ~Picture() { GlobalFree(m_hDIB); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDIB Handle() const { return m_hDIB; }

    // The colour each pixel shows, top row first, as 0x00RRGGBB.
    std::vector<DWORD> Colours() const
    {
        // Pixels are looked up through the table, so a change to the pixel indexes and a change to
        // the table entries both show in the result.
        auto* pBytes = static_cast<BYTE*>(GlobalLock(m_hDIB));
        const auto* pTable = reinterpret_cast<const RGBQUAD*>(pBytes + sizeof(BITMAPINFOHEADER));
        const BYTE* pBits = pBytes + sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD);
        std::vector<DWORD> colours;
        for (int y = PICTURE_HEIGHT - 1; y >= 0; --y) {
            for (int x = 0; x < PICTURE_WIDTH; ++x) {
                const BYTE b = pBits[y * PICTURE_ROW_BYTES + x / 2];
                const RGBQUAD& entry = pTable[x % 2 == 0 ? b >> 4 : b & 0x0F];
                colours.push_back(static_cast<DWORD>(entry.rgbRed) << 16 | entry.rgbGreen << 8 | entry.rgbBlue);
            }
        }
        GlobalUnlock(m_hDIB);
        return colours;
    }

private:
    HDIB m_hDIB;
};

const DWORD R = 0xFF0000;
const DWORD G = 0x00FF00;
const DWORD B = 0x0000FF;

std::vector<std::string> Items(HWND dialog)
{
    std::vector<std::string> texts;
    const int nCount = static_cast<int>(SendDlgItemMessageA(dialog, IDC_CONGRESS_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[16] = {};
        SendDlgItemMessageA(dialog, IDC_CONGRESS_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

void Merge(HWND dialog, const std::vector<int>& items)
{
    // Index -1 addresses every item, so a selection left by an earlier merge does not join this
    // one.
    SendDlgItemMessageA(dialog, IDC_CONGRESS_LIST, LB_SETSEL, FALSE, -1);
    for (int nItem : items)
        SendDlgItemMessageA(dialog, IDC_CONGRESS_LIST, LB_SETSEL, TRUE, nItem);
    testkit::ClickButton(dialog, IDC_CONGRESS_MERGE);
}

using Texts = std::vector<std::string>;

// The merges are lists of zero-based items, applied in order; nClose is both the button clicked
// and the result expected from the dialog.
struct MergeCase {
    const char* name;
    std::vector<std::vector<int>> merges;
    int nClose;
    Texts shown;
    std::vector<DWORD> colours;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

// In the third row, merging items 1 and 2 numbers the list 1 2 2, and merging 0 and 1 then gives 1
// 1 2. Green pixels turn red, while the blue ones, left alone under number 2, show green.
const MergeCase MERGE_CASES[] = {
    {"unmerged_colours_stay", {}, IDOK, {"1", "2", "3"}, {R, G, B, R, B, B, G, R}},
    {"the_third_colour_takes_the_seconds", {{1, 2}}, IDOK, {"1", "2", "2"}, {R, G, G, R, G, G, G, R}},
    {"the_last_merge_numbers_its_selection", {{1, 2}, {0, 1}}, IDOK, {"1", "1", "2"}, {R, R, G, R, G, G, R, R}},
    {"cancel_leaves_the_picture", {{0, 1, 2}}, IDCANCEL, {"1", "1", "1"}, {R, G, B, R, B, B, G, R}},
};

class HandCongress : public ::testing::TestWithParam<MergeCase> {};

TEST_P(HandCongress, MergedGroupsTakeTheirFirstColour)
{
    const MergeCase& c = GetParam();
    Picture picture;
    CDlghandCongress dialog;
    dialog.m_hDIB = picture.Handle();
    Texts shown;
    std::vector<DWORD> data;
    int nItemHeight = 0;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  nItemHeight = static_cast<int>(SendDlgItemMessageA(d, IDC_CONGRESS_LIST, LB_GETITEMHEIGHT, 0, 0));
                  for (int i = 0; i < 3; ++i)
                      data.push_back(static_cast<DWORD>(SendDlgItemMessageA(d, IDC_CONGRESS_LIST, LB_GETITEMDATA, i, 0)));
                  for (const std::vector<int>& merge : c.merges)
                      Merge(d, merge);
                  // The list has to be read before the closing click, while its window still
                  // exists.
                  shown = Items(d);
                  testkit::ClickButton(d, c.nClose);
              }}),
              c.nClose);
    // The item data are COLORREFs with red in the low byte, unlike R, G and B above, which have it
    // in the high one.
    EXPECT_EQ(data, (std::vector<DWORD>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(nItemHeight, 12);
    EXPECT_EQ(picture.Colours(), c.colours);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandCongress, ::testing::ValuesIn(MERGE_CASES), ::testing::PrintToStringParamName());

} // namespace handcongresstest
