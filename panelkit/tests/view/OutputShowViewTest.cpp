// The simulated-output window over a document with elements.
#include "ViewHost.h"

#include <panelkit/OutputShowView.h>
#include <panelkit/ViewMessages.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

using viewhost::CElementView;
using viewhost::ViewHost;

namespace outputshowviewtest {

const DWORD WHITE = 0xFFFFFF;
const DWORD BLACK = 0x000000;
// Differs from both colours above, and its red and blue bytes are equal, so it reads the same in
// either byte order.
const DWORD STALE = 0xFF00FF;

struct ShownPage {
    DWORD corner;  // the page frame's top-left corner
    DWORD element; // the corner of a rectangle on the page
};

ShownPage Shown(ViewHost& host)
{
    const testkit::Pixels pixels = testkit::ClientPixels(host.ViewWnd());
    // ClientOf uses the view's present scale and origin, so the page must be fitted before the
    // pixels are looked up.
    const CPoint corner = host.ClientOf(CDPoint(0, 0));
    const CPoint element = host.ClientOf(CDPoint(100, 100));
    return {pixels.At(corner.x, corner.y), pixels.At(element.x, element.y)};
}

TEST(OutputShowView, ShowsThePageFrameAtWholePageScaleWithoutElements)
{
    // CElementView is the control: it goes through the same steps and must show the rectangle,
    // which proves that the sampled point lies on it when COutputShowView leaves it white.
    const struct {
        CRuntimeClass* pViewClass;
        bool bElementShown;
    } cases[] = {{RUNTIME_CLASS(COutputShowView), false}, {RUNTIME_CLASS(CElementView), true}};
    for (const auto& c : cases) {
        ViewHost host(640, 480, c.pViewClass);
        host.Doc().ChangePageSize(300.0, 400.0);
        host.AddRectangle(CDPoint(100, 100), CDPoint(200, 200));
        host.View().OnUpdate(nullptr, HINT_FITPAGE, nullptr);
        // Lets the waiting messages run, so that the window is drawn before its pixels are read.
        host.Pump();
        EXPECT_EQ(host.View().GetNewScaleType(), SCALE_WHOLEPAGE);
        const ShownPage shown = Shown(host);
        EXPECT_EQ(shown.corner, BLACK) << c.pViewClass->m_lpszClassName;
        EXPECT_EQ(shown.element != WHITE, c.bElementShown) << c.pViewClass->m_lpszClassName;
    }
}

TEST(OutputShowView, PaintingLeavesTheWindowUntilTheNextRefresh)
{
    ViewHost host(640, 480, RUNTIME_CLASS(COutputShowView));
    host.Doc().ChangePageSize(300.0, 400.0);
    host.Pump();
    // The frame must be there first, or its absence after the repaint would prove nothing.
    ASSERT_EQ(Shown(host).corner, BLACK);
    {
        // What another window left behind when it went away.
        CClientDC dc(&host.View());
        CRect client;
        host.View().GetClientRect(&client);
        dc.FillSolidRect(&client, STALE);
    }
    // RDW_UPDATENOW has the window painted before the call returns, so the missing frame is not
    // just a paint still waiting.
    host.View().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(Shown(host).corner, BLACK);
    // Sent, not posted, so the frame is back on return and no Pump is needed.
    host.View().SendMessage(VM_REDRAWALL, 0, 0);
    EXPECT_EQ(Shown(host).corner, BLACK);
}

} // namespace outputshowviewtest
