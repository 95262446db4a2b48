#include "ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

using viewhost::ViewHost;

namespace {

const DWORD WHITE = 0xFFFFFF;
const DWORD BLACK = 0x000000;

testkit::Pixels UnSlct(ViewHost& host)
{
    return testkit::BitmapPixels(*host.ElementView().UnSlctBitmap());
}

} // namespace

TEST(ShowViewDrawing, TheUnselectedBitmapHoldsThePageFrameAndTheElements)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    host.AddRectangle(CDPoint(100, 100), CDPoint(300, 200));
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const testkit::Pixels pixels = UnSlct(host);
    const CPoint corner = host.ClientOf(CDPoint(100, 100));
    const CPoint page = host.ClientOf(CDPoint(0, 0));
    EXPECT_NE(pixels.At(corner.x, corner.y), WHITE);
    EXPECT_EQ(pixels.At(page.x, page.y), BLACK);
    testkit::WritePng(testkit::TestOutputPath("view_page.png"), testkit::ClientPixels(host.ViewWnd()));
}
