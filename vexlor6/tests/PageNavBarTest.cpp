// The page-navigation bar of a document window: where it stands and how it looks when the
// multi-page view shows it, against a committed picture of it. The pictures go to the test
// output folder for a person to look at.
#include "PageNavBar.h"
#include "ShellHost.h"
#include "ShellMessages.h"

#include "Vexlor6Res.h"

#include <gtest/gtest.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <panelkit/ViewMessages.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/WindowPixels.h>

#include <cstring>
#include <string>

using shellhost::ShellHost;

namespace {

// The bar with the end of the horizontal scroll bar beside it, so that the picture also shows
// the two meet.
const int SCROLL_BAR_END_PIXELS = 24;
const UINT HSCROLL_ID = 500;

const std::string& PictureFile()
{
    static const std::string path = std::string(VX_TEST_DIR) + "\\tests\\data\\pagenavbar.rgb";
    return path;
}

CRect ScreenRectOf(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    return rect;
}

// The picture file: width and height as 32-bit numbers, then the pixels row by row.
testkit::Bytes PictureBytes(const testkit::Pixels& pixels)
{
    testkit::Bytes bytes(8 + pixels.rgb.size() * sizeof(DWORD));
    std::memcpy(bytes.data(), &pixels.width, 4);
    std::memcpy(bytes.data() + 4, &pixels.height, 4);
    std::memcpy(bytes.data() + 8, pixels.rgb.data(), pixels.rgb.size() * sizeof(DWORD));
    return bytes;
}

testkit::Pixels Crop(const testkit::Pixels& whole, const CRect& part)
{
    testkit::Pixels pixels;
    pixels.width = part.Width();
    pixels.height = part.Height();
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x)
            pixels.rgb.push_back(whole.At(x, y));
    }
    return pixels;
}

struct MultiPageWindow {
    ShellHost host;

    void Toggle()
    {
        host.Frame().SendMessage(WM_COMMAND, ID_VIEW_MULTIPAGE);
        host.Pump();
    }
    CPageNavBar* Bar() { return host.Child()->PageNavBar(); }
    bool BarShown() { return Bar() != nullptr && Bar()->IsWindowVisible(); }
    CRect HorzBarRect() { return ScreenRectOf(::GetDlgItem(host.Child()->m_hWnd, HSCROLL_ID)); }

    void Press(UINT nButton)
    {
        Bar()->SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(Bar()->m_hWnd, nButton)));
        host.Pump();
    }
    void Type(const char* pszPage)
    {
        ::SetWindowTextA(::GetDlgItem(Bar()->m_hWnd, IDC_PAGE_NUMBER), pszPage);
        host.Pump();
    }
    std::string Field()
    {
        char text[16] = {};
        ::GetWindowTextA(::GetDlgItem(Bar()->m_hWnd, IDC_PAGE_NUMBER), text, sizeof(text));
        return text;
    }
    LRESULT ViewPage() { return host.View()->SendMessage(VM_GETCURRPAGE); }

    testkit::Pixels BarPicture()
    {
        CRect part = ScreenRectOf(Bar()->m_hWnd);
        part.left -= SCROLL_BAR_END_PIXELS;
        const CRect window = ScreenRectOf(host.Frame().m_hWnd);
        part.OffsetRect(-window.left, -window.top);
        return Crop(testkit::WindowPixels(host.Frame().m_hWnd), part);
    }
};

} // namespace

TEST(PageNavBar, ShowsAtTheEndOfTheScrollBarAsItsPictureAndGoesWithTheMultiPageView)
{
    MultiPageWindow window;
    EXPECT_FALSE(window.BarShown());
    const CRect wide = window.HorzBarRect();
    const HWND hFocus = ::GetFocus();

    window.Toggle();
    ASSERT_TRUE(window.BarShown());
    EXPECT_EQ(::GetFocus(), hFocus);
    const CRect bar = ScreenRectOf(window.Bar()->m_hWnd);
    EXPECT_EQ(window.HorzBarRect().right, bar.left);
    EXPECT_EQ(bar.right, wide.right);
    EXPECT_EQ(bar.top, wide.top);
    const testkit::Pixels shown = window.BarPicture();
    testkit::WritePng(shellhost::OutputFile("pagenavbar-shown.png"), shown);
    EXPECT_TRUE(testkit::BytesEqual(PictureBytes(shown), testkit::ReadFileBytes(PictureFile())));

    window.Toggle();
    EXPECT_FALSE(window.BarShown());
    EXPECT_EQ(window.HorzBarRect(), wide);

    window.Toggle();
    ASSERT_TRUE(window.BarShown());
    const testkit::Pixels again = window.BarPicture();
    ASSERT_EQ(again.width, shown.width);
    ASSERT_EQ(again.height, shown.height);
    EXPECT_EQ(again.Differences(shown), 0);
}

// The bar's pages run to the last page holding an element, and on as far as ">" goes: every
// button moves the view without a range message, and a number past the last page is refused.
TEST(PageNavBar, ButtonsMoveThroughThePagesWithoutARangeMessage)
{
    MultiPageWindow window;
    CItemPool& pool = window.host.Pool();
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    CDPoint a(10, 10);
    CDPoint b(40, 30);
    const int nIndex = pool.GetGraphSet()->AddRectangle(3, a, b, 0.0, &attribute);
    ASSERT_GE(pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 3), 0);
    window.Toggle();
    ASSERT_TRUE(window.BarShown());
    EXPECT_EQ(window.Field(), "1");

    struct Step {
        UINT nButton;
        const char* pszField;
    };
    const Step steps[] = {{IDC_PAGE_LAST, "4"}, {IDC_PAGE_PREV, "3"}, {IDC_PAGE_NEXT, "4"}, {IDC_PAGE_NEXT, "5"},
                          {IDC_PAGE_NEXT, "6"}, {IDC_PAGE_FIRST, "1"}, {IDC_PAGE_LAST, "4"}};
    testkit::MessageBoxRecorder boxes;
    for (const Step& step : steps) {
        window.Press(step.nButton);
        EXPECT_EQ(window.Field(), step.pszField) << "button " << step.nButton;
        EXPECT_EQ(window.ViewPage(), std::stoi(step.pszField) - 1) << "button " << step.nButton;
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    window.Type("2");
    EXPECT_EQ(window.ViewPage(), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    window.Type("9");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(window.Field(), "2");
    EXPECT_EQ(window.ViewPage(), 1);
}
