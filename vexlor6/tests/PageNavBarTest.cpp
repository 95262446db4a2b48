// The page-navigation bar of a document window: where it stands and how it looks when the
// multi-page view shows it, against a committed picture of it. The pictures go to the test
// output folder for a person to look at.
#include "PageNavBar.h"
#include "ShellHost.h"
#include "ShellMessages.h"

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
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
