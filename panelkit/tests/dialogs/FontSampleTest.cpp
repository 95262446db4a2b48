// The font sample: TrueType and own font samples scaled to fill their window and centred, the
// message for a missing font file, and the font list that keeps the sample and the status bar
// up to date while it is open.
#include "BarHost.h"
#include "BarSettings.h"

#include <panelkit/BarMessages.h>
#include <panelkit/FontSample.h>
#include <panelkit/FontToolBar.h>

#include "PanelkitRes.h"

#include <testkit/FontFile.h>
#include <testkit/RecordingDC.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fontsampletest {

const int SAMPLE_WIDTH = 160;
const int SAMPLE_HEIGHT = 40;
const DWORD PIXEL_YELLOW = 0xFFFF00;
const DWORD PIXEL_RED = 0xFF0000;

struct Ink {
    CRect box;
    int nYellow;
    CSize size;
};

// Draws the sample into a bitmap of the window's size first painted blue.
struct SampleCanvas {
    SampleCanvas()
    {
        CClientDC screen(nullptr);
        bitmap.CreateCompatibleBitmap(&screen, SAMPLE_WIDTH, SAMPLE_HEIGHT);
        old = dc.SelectObject(&bitmap);
        CRect all(0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT);
        dc.FillSolidRect(&all, RGB(0, 0, 255));
    }
    testkit::Pixels Pixels()
    {
        dc.SelectObject(old);
        return testkit::BitmapPixels(static_cast<HBITMAP>(bitmap.m_hObject));
    }

    testkit::RecordingDC dc;
    CBitmap bitmap;
    HBITMAP old;
};

Ink InkOf(const testkit::Pixels& pixels)
{
    Ink ink = {CRect(pixels.width, pixels.height, -1, -1), pixels.Count(PIXEL_YELLOW),
               CSize(pixels.width, pixels.height)};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) != PIXEL_RED)
                continue;
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.right = std::max<LONG>(ink.box.right, x);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y);
        }
    }
    return ink;
}

// Filled to one side, centred along the other.
void ExpectFittedAndCentred(const Ink& ink)
{
    const bool bAcross = ink.box.left <= 1 && ink.box.right >= ink.size.cx - 2;
    const bool bDown = ink.box.top <= 1 && ink.box.bottom >= ink.size.cy - 2;
    EXPECT_TRUE(bAcross || bDown) << ink.box.left << "," << ink.box.top << "," << ink.box.right << ","
                                  << ink.box.bottom;
    if (bAcross)
        EXPECT_NEAR(ink.box.top, ink.size.cy - 1 - ink.box.bottom, 2);
    else
        EXPECT_NEAR(ink.box.left, ink.size.cx - 1 - ink.box.right, 2);
}

class FontSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.reset(new barhost::BarHost);
        ASSERT_TRUE(m_sample.OwnCreate(&m_host->Frame()));
    }

    // The sample of a font of a group drawn into a canvas of the window's size.
    std::unique_ptr<SampleCanvas> Draw(const char* face, int nGroupKind, int nGroupIndex)
    {
        m_sample.m_strFontName = face;
        m_sample.m_nGroupKind = nGroupKind;
        m_sample.m_nGroupIndex = nGroupIndex;
        std::unique_ptr<SampleCanvas> canvas(new SampleCanvas);
        m_sample.DrawFontSample(&canvas->dc, CRect(0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT));
        return canvas;
    }

    barsettings::FontSettings m_settings;
    std::unique_ptr<barhost::BarHost> m_host;
    CShowFontStyleWnd m_sample;
};

TEST_F(FontSample, IsASmallDisabledPopUpOwnedByItsOwner)
{
    CRect window;
    m_sample.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(SAMPLE_WIDTH, SAMPLE_HEIGHT));
    EXPECT_EQ(m_sample.GetStyle() & (WS_POPUP | WS_BORDER | WS_DISABLED | WS_VISIBLE),
              static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_DISABLED));
    EXPECT_EQ(::GetWindow(m_sample.m_hWnd, GW_OWNER), m_host->Frame().m_hWnd);
    m_sample.MoveWindow(30, 40);
    m_sample.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(30, 40, 30 + SAMPLE_WIDTH, 40 + SAMPLE_HEIGHT));
    EXPECT_TRUE(m_sample.IsWindowVisible());
    EXPECT_NE(GetActiveWindow(), m_sample.m_hWnd);
}

TEST_F(FontSample, ATrueTypeSampleFillsTheWindowAndIsCentred)
{
    struct Case {
        const char* face;
        int nKind;
    } cases[] = {{"Liberation Sans", 1}, {"文泉驿正黑", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        std::unique_ptr<SampleCanvas> drawn = Draw(c.face, c.nKind, c.nKind);
        SampleCanvas& canvas = *drawn;
        const Ink ink = InkOf(canvas.Pixels());
        ExpectFittedAndCentred(ink);
        EXPECT_GT(ink.nYellow, SAMPLE_WIDTH * SAMPLE_HEIGHT / 4);
        // "Vexlor6" in seven letters of ten outlines; "朗岱刻绘" in four characters of many more.
        ASSERT_EQ(canvas.dc.m_Draws.size(), 1u);
        const size_t nRings = canvas.dc.m_Draws[0].counts.size();
        if (c.nKind == 1)
            EXPECT_EQ(nRings, 10u);
        else
            EXPECT_GT(nRings, 10u);
    }
    EXPECT_TRUE(m_host->Frame().Received(MM_CLOSEFONTFILE).empty());
}

TEST_F(FontSample, AnOwnFontIsReadGlyphByGlyphAndFitted)
{
    std::unique_ptr<SampleCanvas> drawn = Draw("Letters", 1, 3);
    SampleCanvas& canvas = *drawn;
    // Its attribute makes the sample "Vexlor6": seven boxes side by side, upright.
    ASSERT_EQ(canvas.dc.m_Draws.size(), 1u);
    const testkit::DrawCall& draw = canvas.dc.m_Draws[0];
    ASSERT_EQ(draw.counts.size(), 7u);
    LONG previousRight = -1;
    size_t first = 0;
    for (INT count : draw.counts) {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (size_t k = first; k < first + static_cast<size_t>(count); ++k) {
            box.left = std::min(box.left, draw.points[k].x);
            box.right = std::max(box.right, draw.points[k].x);
            box.top = std::min(box.top, draw.points[k].y);
            box.bottom = std::max(box.bottom, draw.points[k].y);
        }
        EXPECT_GT(box.left, previousRight);
        previousRight = box.right;
        first += static_cast<size_t>(count);
    }
    ExpectFittedAndCentred(InkOf(canvas.Pixels()));
    // The main window closes the font file it holds open before the file is read.
    EXPECT_EQ(m_host->Frame().Received(MM_CLOSEFONTFILE).size(), 1u);
}

// A face listed under its name cut short (31 bytes, listed as 29) is sampled in its own outlines,
// seven boxes, not in the face the platform would stand in for the cut name.
TEST_F(FontSample, AFaceListedUnderItsNameCutShortIsSampledInIt)
{
    testkit::FaceSpec spec;
    spec.names.push_back({0x0409, L"VxSampleFamilyNameOf31BytesLong"});
    spec.glyphs = {testkit::FaceGlyph(), testkit::BoxGlyph(50, 0, 450, 700, 500)};
    testkit::FaceCharacterMap letters = {1, {}};
    for (char c : std::string("Vexlor6"))
        letters.codes.push_back({static_cast<uint16_t>(c), 1});
    spec.maps.push_back(letters);
    const testkit::WrittenFace face(spec);
    ASSERT_TRUE(face.Added());
    std::unique_ptr<SampleCanvas> drawn = Draw("VxSampleFamilyNameOf31BytesLo", 1, 1);
    ASSERT_EQ(drawn->dc.m_Draws.size(), 1u);
    EXPECT_EQ(drawn->dc.m_Draws[0].counts.size(), 7u);
}

TEST_F(FontSample, AMissingOwnFontFileIsWrittenAndTheWindowLeftAsItWas)
{
    std::unique_ptr<SampleCanvas> drawn = Draw("缺失", 2, 2);
    SampleCanvas& canvas = *drawn;
    ASSERT_EQ(canvas.dc.m_Texts.size(), 1u);
    EXPECT_EQ(canvas.dc.m_Texts[0].text, "字库不存在!");
    EXPECT_EQ(canvas.dc.m_Texts[0].at.x, 10);
    EXPECT_EQ(canvas.dc.m_Texts[0].at.y, 10);
    EXPECT_TRUE(canvas.dc.m_Rectangles.empty());
    EXPECT_TRUE(canvas.dc.m_Draws.empty());
    EXPECT_EQ(canvas.Pixels().Count(PIXEL_YELLOW), 0);
}

TEST_F(FontSample, PaintsWhenShown)
{
    m_sample.SetNewFontStyle("Liberation Sans", 1, 1);
    m_sample.MoveWindow(100, 100);
    m_sample.UpdateWindow();
    const Ink ink = InkOf(testkit::ClientPixels(m_sample.m_hWnd));
    ExpectFittedAndCentred(ink);
}

// The bar's font list while it is open: each highlighted name goes to the status bar and, but
// for the last entry, to the sample beside the list.
TEST(FontListCmbBox, ShowsTheHighlightedNameAndItsSample)
{
    barsettings::FontSettings settings;
    barhost::BarHost host;
    CFontToolBar bar;
    ASSERT_TRUE(host.CreateBar(bar, IDR_FONTBAR, 32780));
    CFontListCmbBox& list = bar.m_cmbFontName;
    ASSERT_EQ(list.m_pFontStyleWnd, &bar.m_wndFontStyle);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(list.m_hWnd, &info));
    HDC hDC = CreateCompatibleDC(nullptr);
    auto highlight = [&](int nEntry) {
        list.SetCurSel(nEntry);
        list.SendMessage(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(info.hwndList));
    };
    highlight(1);
    EXPECT_EQ(GetTextColor(hDC), RGB(255, 0, 0));
    EXPECT_EQ(std::string(host.Frame().m_wndStatusBar.GetPaneText(0)), "缺失");
    EXPECT_STREQ(bar.m_wndFontStyle.m_strFontName, "缺失");
    CRect combo, sample;
    list.GetWindowRect(&combo);
    bar.m_wndFontStyle.GetWindowRect(&sample);
    EXPECT_EQ(sample.TopLeft(), CPoint(combo.right + 1, combo.bottom));
    EXPECT_TRUE(bar.m_wndFontStyle.IsWindowVisible());
    highlight(2);
    EXPECT_EQ(std::string(host.Frame().m_wndStatusBar.GetPaneText(0)), "其它字体...");
    EXPECT_STREQ(bar.m_wndFontStyle.m_strFontName, "缺失");
    DeleteDC(hDC);
}

} // namespace fontsampletest
