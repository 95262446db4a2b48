// The prefix that the program and the tests run in draws the windows' own type cleanly: each
// glyph of the menu and dialog faces stays inside the cell its advance gives it, '-' and '_' show
// in a caption, and the caption buttons are pictures, not letters.
#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace windowtypetest {

const DWORD WHITE = 0xFFFFFF;
const int MARGIN = 4;

// Menu captions, button texts and letters that came out overlapped or misshapen.
const char SAMPLE[] = "文件(F)编辑(E)宽是否无标题-1_x";

// The dialogs' face at their 9 points on a 96 dpi screen, and the faces the menus use.
const char* const FACES[] = {"宋体", "MS Shell Dlg", "SimSun", "NSimSun"};
const int DIALOG_HEIGHT = -12;

// One character drawn alone on white at the left edge of its cell; the columns where it put ink
// must lie inside the cell (one pixel of antialiasing granted either side).
struct Glyph {
    int nLeftInk = -1;
    int nRightInk = -1;
    int nAdvance = 0;
};

Glyph DrawGlyph(HFONT hFont, const std::string& character)
{
    Glyph glyph;
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOldFont = SelectObject(hDC, hFont);
    SIZE size = {};
    GetTextExtentPoint32A(hDC, character.c_str(), static_cast<int>(character.size()), &size);
    glyph.nAdvance = size.cx;
    const int nWidth = size.cx + 2 * MARGIN * 4;
    const int nHeight = size.cy + 2 * MARGIN;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
    RECT all = {0, 0, nWidth, nHeight};
    FillRect(hDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, RGB(0, 0, 0));
    const int nLeft = MARGIN * 4;
    TextOutA(hDC, nLeft, MARGIN, character.c_str(), static_cast<int>(character.size()));
    GdiFlush();
    const DWORD* pPixels = static_cast<const DWORD*>(pBits);
    for (int x = 0; x < nWidth; ++x) {
        for (int y = 0; y < nHeight; ++y) {
            if ((pPixels[y * nWidth + x] & 0xFFFFFF) == WHITE)
                continue;
            if (glyph.nLeftInk < 0)
                glyph.nLeftInk = x - nLeft;
            glyph.nRightInk = x - nLeft;
            break;
        }
    }
    SelectObject(hDC, hOldBitmap);
    SelectObject(hDC, hOldFont);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
    return glyph;
}

// The characters of a GBK text, each one or two bytes.
std::vector<std::string> Characters(const char* text)
{
    std::vector<std::string> characters;
    for (const char* p = text; *p; ++p) {
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
            characters.emplace_back(p, 2);
            ++p;
        } else {
            characters.emplace_back(p, 1);
        }
    }
    return characters;
}

void ExpectGlyphsInsideTheirCells(const LOGFONTA& face)
{
    HFONT hFont = CreateFontIndirectA(&face);
    ASSERT_NE(hFont, nullptr);
    for (const std::string& character : Characters(SAMPLE)) {
        const Glyph glyph = DrawGlyph(hFont, character);
        SCOPED_TRACE(character);
        EXPECT_GE(glyph.nLeftInk, -1);
        EXPECT_GE(glyph.nRightInk, 0) << "the character left no ink";
        EXPECT_LE(glyph.nRightInk, glyph.nAdvance) << "the glyph runs into the next character's cell";
    }
    DeleteObject(hFont);
}

TEST(WindowType, DialogFacesDrawEachGlyphInsideItsCell)
{
    for (const char* face : FACES) {
        SCOPED_TRACE(face);
        LOGFONTA font = {};
        font.lfHeight = DIALOG_HEIGHT;
        font.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(font.lfFaceName, face);
        ExpectGlyphsInsideTheirCells(font);
    }
}

TEST(WindowType, MenuAndCaptionFontsDrawEachGlyphInsideItsCell)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    for (const LOGFONTA* font : {&metrics.lfMenuFont, &metrics.lfCaptionFont, &metrics.lfMessageFont}) {
        SCOPED_TRACE(font->lfFaceName);
        ExpectGlyphsInsideTheirCells(*font);
    }
}

// A framed window with a menu bar, as the program's windows are.
class CaptionedWindow {
public:
    explicit CaptionedWindow(const char* title)
    {
        HMENU hMenu = CreateMenu();
        for (const char* item : {"文件(&F)", "编辑(&E)", "查看(&V)", "帮助(&H)"})
            AppendMenuA(hMenu, MF_STRING, 100, item);
        m_hWnd = CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 160, nullptr,
                                 hMenu, nullptr, nullptr);
        UpdateWindow(m_hWnd);
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ~CaptionedWindow() { DestroyWindow(m_hWnd); }
    CaptionedWindow(const CaptionedWindow&) = delete;
    CaptionedWindow& operator=(const CaptionedWindow&) = delete;

    HWND Handle() const { return m_hWnd; }

    // The caption bar, the buttons left out.
    testkit::Pixels Caption() const
    {
        const testkit::Pixels window = testkit::WindowPixels(m_hWnd);
        return Part(window, Frame().cx, Frame().cy, window.width - 2 * Frame().cx - 3 * GetSystemMetrics(SM_CXSIZE),
                    GetSystemMetrics(SM_CYCAPTION) - 1);
    }

    // The close button, the rightmost of the caption.
    testkit::Pixels CloseButton() const
    {
        const testkit::Pixels window = testkit::WindowPixels(m_hWnd);
        const int nWidth = GetSystemMetrics(SM_CXSIZE);
        return Part(window, window.width - Frame().cx - nWidth, Frame().cy, nWidth, GetSystemMetrics(SM_CYSIZE));
    }

private:
    static SIZE Frame() { return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)}; }

    static testkit::Pixels Part(const testkit::Pixels& whole, int nLeft, int nTop, int nWidth, int nHeight)
    {
        testkit::Pixels part;
        part.width = nWidth;
        part.height = nHeight;
        for (int y = nTop; y < nTop + nHeight; ++y) {
            for (int x = nLeft; x < nLeft + nWidth; ++x)
                part.rgb.push_back(whole.At(x, y));
        }
        return part;
    }

    HWND m_hWnd;
};

TEST(WindowType, CaptionsShowHyphenAndUnderscore)
{
    const char* const titles[] = {"无标题 1", "无标题-1", "无标题_1"};
    std::vector<testkit::Pixels> captions;
    for (const char* title : titles) {
        CaptionedWindow window(title);
        captions.push_back(window.Caption());
        if (title == titles[1])
            testkit::WritePng(testkit::TestOutputPath("window_type_caption.png"), testkit::WindowPixels(window.Handle()));
    }
    EXPECT_GT(captions[1].Differences(captions[0]), 0) << "'-' does not show";
    EXPECT_GT(captions[2].Differences(captions[0]), 0) << "'_' does not show";
    EXPECT_GT(captions[2].Differences(captions[1]), 0) << "'-' and '_' look alike";
}

// The close button shows a cross, which is the same mirrored; a letter in its place is not.
TEST(WindowType, CaptionButtonsArePictures)
{
    CaptionedWindow window("无标题-1");
    const testkit::Pixels button = window.CloseButton();
    const DWORD ink = GetSysColor(COLOR_BTNTEXT);
    const DWORD inkRGB = ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF);
    int nLeft = button.width, nRight = -1;
    for (int y = 0; y < button.height; ++y) {
        for (int x = 0; x < button.width; ++x) {
            if (button.At(x, y) != inkRGB)
                continue;
            nLeft = std::min(nLeft, x);
            nRight = std::max(nRight, x);
        }
    }
    ASSERT_GE(nRight, nLeft) << "the close button shows nothing";
    int nInk = 0, nMirrored = 0;
    for (int y = 0; y < button.height; ++y) {
        for (int x = nLeft; x <= nRight; ++x) {
            if (button.At(x, y) != inkRGB)
                continue;
            ++nInk;
            nMirrored += button.At(nLeft + nRight - x, y) == inkRGB;
        }
    }
    EXPECT_GE(nMirrored * 10, nInk * 9) << "the close button's face is not a cross: " << nMirrored << " of " << nInk
                                        << " ink pixels mirrored";
}

// A message box with the program's question and buttons, pictured for a person to look at.
TEST(WindowType, MessageBoxIsPictured)
{
    testkit::Pixels picture;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [] { return static_cast<INT_PTR>(MessageBoxA(nullptr, "是否保存对无标题-1的修改?", "朗岱刻绘", MB_YESNOCANCEL)); },
        {[&picture](HWND dialog) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            picture = testkit::WindowPixels(dialog);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
    ASSERT_EQ(run.stepsRun, 1u);
    EXPECT_TRUE(testkit::WritePng(testkit::TestOutputPath("window_type_message_box.png"), picture));
}

} // namespace windowtypetest
