/*
 * Drives a real show view inside a test host and checks it through pixels, message answers and the
 * messages its frame receives. The drawing tests put elements in the pool, have the view rebuild
 * through OnUpdate or a message, then read its two off-screen bitmaps, one for unselected and one
 * for selected elements, or the window itself. Most incremental paths are checked by comparison:
 * the partial result is captured first, a full HINT_REDRAW follows, and the two pictures must
 * agree. That order matters, because the full redraw writes over the very bitmaps under test.
 */
#include "ViewHost.h"

#include <panelkit/BaseDoc.h>
#include <panelkit/ViewMessages.h>

#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/TableSet.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <cstring>

using viewhost::ViewHost;

namespace {

const DWORD WHITE = 0xFFFFFF;

testkit::Pixels UnSlct(ViewHost& host)
{
    return testkit::BitmapPixels(*host.ElementView().UnSlctBitmap());
}

testkit::Pixels Slct(ViewHost& host)
{
    return testkit::BitmapPixels(*host.ElementView().SlctBitmap());
}

// Counts the pixels that are not pure white, so grid lines and grey image pixels count as ink too.
// The area is clipped to the picture, its right and bottom edges are left out, and an area wholly
// outside gives 0.
int InkIn(const testkit::Pixels& pixels, const CRect& area)
{
    int n = 0;
    for (int y = std::max(0L, area.top); y < std::min<long>(pixels.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<long>(pixels.width, area.right); ++x)
            n += pixels.At(x, y) != WHITE;
    return n;
}

// A 16 x 16 grey picture.
HDIB MakePicture()
{
    const int side = 16;
    // Header, 256 palette entries and one byte per pixel: 40 + 1024 + 256 = 1320 bytes. Rows of a
    // DIB are padded to four bytes; 16 already is a multiple of four, so side * side needs no
    // padding.
    const DWORD size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + side * side;
    // The zero fill matters: biCompression stays BI_RGB, and a biClrUsed of 0 means the full 256
    // colour palette for 8 bits per pixel.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(handle));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = side;
    header->biHeight = side;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biXPelsPerMeter = 1000;
    header->biYPelsPerMeter = 1000;
    auto* palette = reinterpret_cast<RGBQUAD*>(header + 1);
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    // Index 96 is the grey (96, 96, 96) in the palette above, which InkIn counts because it is not
    // white.
    std::memset(reinterpret_cast<BYTE*>(palette + 256), 96, side * side);
    GlobalUnlock(handle);
    return static_cast<HDIB>(handle);
}

// A page of every element kind; returns the page rectangles of what was added.
std::vector<CDRect> FillPage(ViewHost& host)
{
    CItemPool& pool = host.Pool();
    std::vector<CDRect> rects;
    rects.push_back(CDRect(20.0, 20.0, 120.0, 80.0));
    host.AddRectangle(CDPoint(20, 20), CDPoint(120, 80));
    rects.push_back(CDRect(150.0, 20.0, 250.0, 80.0));
    // Centre and radii, not corners: 200 ± 50 and 50 ± 30 give the rectangle 150, 20 to 250, 80
    // noted above.
    host.AddEllipse(CDPoint(200, 50), 50, 30);
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    CDPoint a(20, 100), b(120, 170);
    // Two steps: the graph set stores the shape and answers its index there, then the pool makes
    // an element from the set's index and that shape index. The polygon, table and image follow
    // the same pattern.
    pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddLine(0, a, b, &attribute), 0);
    rects.push_back(CDRect(20.0, 100.0, 120.0, 170.0));
    CArray<CDPoint, CDPoint> corners;
    corners.Add(CDPoint(150, 170));
    corners.Add(CDPoint(200, 100));
    corners.Add(CDPoint(250, 170));
    pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddPolygon(0, corners, &attribute), 0);
    rects.push_back(CDRect(150.0, 100.0, 250.0, 170.0));
    // Two rows and three columns of 30 x 15 cells take 90 x 30, hence the rectangle from 20, 200
    // to 110, 230 below.
    const int nTable = pool.GetTableSet()->AddAnTable(CDPoint(20, 200), CDSize(30, 15), 2, 3, 0.2, 0);
    pool.AddAnEle(pool.GetTableSetIndex(), nTable, 0);
    rects.push_back(CDRect(20.0, 200.0, 110.0, 230.0));
    const int nImage = pool.GetImageSet()->AddAnImage(MakePicture(), CDRect(150.0, 200.0, 200.0, 250.0), 0);
    pool.AddAnEle(pool.GetImageSetIndex(), nImage, 0);
    rects.push_back(CDRect(150.0, 200.0, 200.0, 250.0));
    host.AddText(CDPoint(260, 30), "Abc字");
    rects.push_back(CDRect(260.0, 20.0, 300.0, 40.0));
    return rects;
}

} // namespace

TEST(ShowViewDrawing, APageOfEveryElementKindIsDrawnIntoTheUnselectedBitmap)
{
    ViewHost host;
    // The height comes first: this page is 400 wide and 300 high, which the text reaching towards
    // x 300 needs.
    host.Doc().ChangePageSize(300.0, 400.0);
    const std::vector<CDRect> rects = FillPage(host);
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const testkit::Pixels pixels = UnSlct(host);
    for (const CDRect& rect : rects)
        EXPECT_GT(InkIn(pixels, host.View().GetDrawOutput()->PPtoCP(rect)), 20) << rect.left << "," << rect.top;
    // With nothing selected the other bitmap has to be blank. Comparing with the unselected
    // bitmap's area also fails if the two differ in pixel count.
    EXPECT_EQ(Slct(host).Count(WHITE), pixels.width * pixels.height);
    testkit::WritePng(testkit::TestOutputPath("view_every_kind.png"), testkit::ClientPixels(host.ViewWnd()));
}

TEST(ShowViewDrawing, SelectedElementsLeaveTheUnselectedBitmapForTheSelectedOne)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    const int nID = host.AddRectangle(CDPoint(100, 100), CDPoint(300, 200));
    host.Pool().AppendNewSelEleID(nID);
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const CRect area = host.View().GetDrawOutput()->PPtoCP(CDRect(100.0, 100.0, 300.0, 200.0));
    // The rectangle is the only element, so a rebuild that ignored the selection would leave its
    // ink here.
    EXPECT_EQ(InkIn(UnSlct(host), area), 0);
    EXPECT_GT(InkIn(Slct(host), area), 100);
    // On the screen the selected bitmap is laid over the other.
    EXPECT_GT(InkIn(testkit::ClientPixels(host.ViewWnd()), area), 100);
}

TEST(ShowViewDrawing, AStripRedrawAfterAScrollEqualsAFullRedraw)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    host.Doc().m_nShowGrid = 1;
    host.Doc().m_BackGrid.nColor = RGB(0, 128, 0);
    host.Doc().m_BackGrid.dHorzLineDist = host.Doc().m_BackGrid.dVertLineDist = 20.0;
    FillPage(host);
    CShowView& view = host.View();
    view.ResetbyPointFix(CDPoint(150, 120), view.GetScale() * 2);
    for (int axis = 0; axis < 2; ++axis) {
        // Each shift starts from where the last one ended, so the offsets add up to about 7.3,
        // -4.6 and 28.4. Both directions are covered, and the vertical round starts with the
        // horizontal scroll still in place.
        for (double shift : {7.3, -11.9, 33.0}) {
            const CDPoint before = view.GetClientOrg();
            const CDSize extent = view.GetViewSizes();
            const double margin = view.GetDrawOutput()->DPtoLP(axis == 0 ? host.ElementView().HorzMargin()
                                                                          : host.ElementView().VertMargin());
            const double target = (axis == 0 ? before.x : before.y) + shift;
            const double span = axis == 0 ? extent.cx : extent.cy;
            const LPARAM range = 100000;
            // Turns the wanted origin into a thumb position: the distance from the scroll area's
            // start, margin included, as a share of the whole extent. With a margin of 5, a target
            // of 45 and an extent of 500 this is 50 / 500 * 100000 = 10000. The added 0.5 rounds
            // to nearest, and target + margin must not be negative because WPARAM is unsigned.
            const WPARAM thumb = static_cast<WPARAM>((target + margin) / span * range + 0.5);
            view.SendMessage(axis == 0 ? VM_HSCROLL : VM_VSCROLL, thumb, range);
            // Without a real move the comparison below would pass while testing nothing.
            ASSERT_NE(view.GetClientOrg(), before);
            const testkit::Pixels scrolledUn = UnSlct(host);
            const testkit::Pixels scrolledSl = Slct(host);
            view.OnUpdate(nullptr, HINT_REDRAW, nullptr);
            // A corner of a flattened curve that lands on a half pixel may round the other way
            // once the origin has moved by whole pixels in floating point: a pixel or two.
            EXPECT_LE(scrolledUn.Differences(UnSlct(host)), 2) << axis << " " << shift;
            EXPECT_LE(scrolledSl.Differences(Slct(host)), 2) << axis << " " << shift;
        }
    }
}

TEST(ShowViewDrawing, ARectangleRebuildEqualsAFullRebuild)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    FillPage(host);
    CShowView& view = host.View();
    view.OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const testkit::Pixels full = UnSlct(host);
    // Cuts through the rectangle and the ellipse, and overlaps the bounding boxes of the line and
    // the triangle without touching their outlines. Pieces lost or doubled at the edge of the
    // rebuilt part would show as differences.
    CDRect part(90.0, 40.0, 170.0, 130.0);
    // The hint object is really a CDRect passed through the CObject pointer, so it may only be
    // read as a CDRect under HINT_PAGERECT.
    view.OnUpdate(nullptr, HINT_PAGERECT, reinterpret_cast<CObject*>(&part));
    EXPECT_EQ(full.Differences(UnSlct(host)), 0);
}

TEST(ShowViewDrawing, AGuideLinePreviewDrawnTwiceLeavesTheScreenAsItWas)
{
    ViewHost host;
    host.AddRectangle(CDPoint(100, 100), CDPoint(900, 900));
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const testkit::Pixels before = testkit::ClientPixels(host.ViewWnd());
    for (WPARAM style : {1, 2}) {
        host.View().SendMessage(VM_HINTPREVIEW, style, PackClientPoint(123, 77));
        EXPECT_GT(testkit::ClientPixels(host.ViewWnd()).Differences(before), 50) << style;
        // The same style and point again must undo the first drawing exactly, so the preview needs
        // no repaint to vanish.
        host.View().SendMessage(VM_HINTPREVIEW, style, PackClientPoint(123, 77));
        EXPECT_EQ(testkit::ClientPixels(host.ViewWnd()).Differences(before), 0) << style;
    }
    // Two styles sent twice make four previews, so eight messages come to two for each. The list
    // is not cleared in this test, so a cursor message sent during setup would count as well.
    EXPECT_EQ(host.Frame().Received(FM_CURSORPOS).size(), 8u);
}

TEST(ShowViewDrawing, AGuideLineDroppedFromARulerIsAddedAtThePagePoint)
{
    ViewHost host;
    const CDPoint expected = host.View().GetDrawOutput()->CPtoPP(CPoint(200, 150));
    host.View().SendMessage(VM_HINTADD, 1, PackClientPoint(200, 150));
    host.View().SendMessage(VM_HINTADD, 2, PackClientPoint(200, 150));
    CArray<double, double> lines;
    host.Doc().m_HintLineSet.GetHintLinePos(lines, 1);
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_NEAR(lines[0], expected.y, 1e-9);
    // The numbering differs between the calls: VM_HINTADD takes 1 for a line at a page y and 2 for
    // one at a page x, while GetHintLinePos takes 1 and 0. The size of 1 also requires the array
    // to be refilled, not appended to.
    host.Doc().m_HintLineSet.GetHintLinePos(lines, 0);
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_NEAR(lines[0], expected.x, 1e-9);
}

TEST(ShowViewDrawing, AGridFinerThanTwoPixelsAtActualSizeIsLeftOut)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    host.Doc().m_nShowGrid = 1;
    host.Doc().m_BackGrid.nColor = RGB(0, 128, 0);
    CShowView& view = host.View();
    const double dPixel = view.GetDrawOutput()->DPtoLP(1);
    struct Case {
        double dStep;
        bool drawn;
    };
    // A step of exactly two pixels is already expected to be left out. Both cases are viewed at
    // scale 8, so the choice must rest on the step at actual size and not on how far apart the
    // lines come out when zoomed.
    for (const Case& c : {Case{dPixel * 2, false}, Case{dPixel * 4, true}}) {
        host.Doc().m_BackGrid.dHorzLineDist = host.Doc().m_BackGrid.dVertLineDist = c.dStep;
        view.ResetbyPointFix(CDPoint(150, 150), 8.0);
        EXPECT_EQ(UnSlct(host).Count(RGB(0, 128, 0)) > 0, c.drawn) << c.dStep;
    }
}

TEST(ShowViewDrawing, InFillModeThePageIsASheetOfTheGridColour)
{
    ViewHost host;
    host.Doc().ChangePageSize(300.0, 400.0);
    host.Doc().m_nShowGrid = 1;
    host.Doc().m_BackGrid.nColor = RGB(255, 255, 0);
    host.View().GetDrawOutput()->SetFillOut(1);
    host.View().Invalidate(TRUE);
    // Paints at once; otherwise the capture below could read the window before the invalidated
    // area is drawn.
    host.View().UpdateWindow();
    const testkit::Pixels screen = testkit::ClientPixels(host.ViewWnd());
    const CPoint centre = host.ClientOf(CDPoint(200, 150));
    // Pixels hold red in the high byte, so yellow is 0xFFFF00 here, whereas the COLORREF from
    // RGB(255, 255, 0) is 0x00FFFF.
    EXPECT_EQ(screen.At(centre.x, centre.y), static_cast<DWORD>(0xFFFF00));
}

TEST(ShowViewMessages, AnswersAsTheTextSetAndTheToolsExpect)
{
    ViewHost host;
    CShowView& view = host.View();
    CDRect page;
    EXPECT_EQ(view.SendMessage(VM_GETPAGERECT, 0, reinterpret_cast<LPARAM>(&page)), 1);
    EXPECT_EQ(page.right, host.Doc().m_PageRect.right);

    RECT client = {};
    CDRect source(100.0, 200.0, 300.0, 400.0);
    EXPECT_EQ(view.SendMessage(VM_PAGETOCLIENT, reinterpret_cast<WPARAM>(&client), reinterpret_cast<LPARAM>(&source)), 1);
    CDRect back;
    EXPECT_EQ(view.SendMessage(VM_CLIENTTOPAGE, reinterpret_cast<WPARAM>(&client), reinterpret_cast<LPARAM>(&back)), 1);
    // The client RECT holds whole pixels, so the round trip may lose a fraction of one; the
    // tolerance is the page length of a single pixel.
    EXPECT_NEAR(back.left, 100.0, view.GetDrawOutput()->CPtoPP(1));
    EXPECT_NEAR(back.bottom, 400.0, view.GetDrawOutput()->CPtoPP(1));

    EXPECT_EQ(view.SendMessage(VM_GETCURRPAGE), 0);
    EXPECT_EQ(view.SendMessage(VM_NOERASE), 1);
    CDrawOutput* pOutput = nullptr;
    EXPECT_EQ(view.SendMessage(VM_GETDRAWOUTPUT, 0, reinterpret_cast<LPARAM>(&pOutput)), 1);
    EXPECT_EQ(pOutput, view.GetDrawOutput());

    RECT part = {10, 10, 50, 50};
    EXPECT_EQ(view.SendMessage(VM_COPYDIRTY, reinterpret_cast<WPARAM>(&part)), 1);
    // VM_COPYDIRTY leaves the redraw state at 1 and VM_COPYCLEAN puts it back to 0, so the order
    // of the two messages matters.
    EXPECT_EQ(view.GetRedrawState(), 1);
    EXPECT_EQ(view.SendMessage(VM_COPYCLEAN, reinterpret_cast<WPARAM>(&part)), 1);
    EXPECT_EQ(view.GetRedrawState(), 0);
    EXPECT_EQ(view.SendMessage(VM_REDRAWALL), 0);
}

TEST(ShowViewMessages, TheSelectionBitmapLentToAnEditorComesBackIntact)
{
    ViewHost host;
    const int nID = host.AddRectangle(CDPoint(100, 100), CDPoint(900, 900));
    host.Pool().AppendNewSelEleID(nID);
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    const testkit::Pixels before = Slct(host);
    CDC* pDC = nullptr;
    CGdiObject* pOld = nullptr;
    // The view fills in both pointers. The old object has to be kept and handed back with the DC
    // on release.
    host.View().SendMessage(VM_GETSLCTDC, reinterpret_cast<WPARAM>(&pDC), reinterpret_cast<LPARAM>(&pOld));
    ASSERT_NE(pDC, nullptr);
    // GetPixel answers CLR_INVALID for a point outside the DC's clipping region, so this shows
    // that the lent DC can really be read at its corner.
    EXPECT_NE(pDC->GetPixel(0, 0), CLR_INVALID);
    // The release comes before the bitmap is read again, as GDI wants a bitmap out of any DC while
    // its bits are fetched.
    host.View().SendMessage(VM_RELEASESLCTDC, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pOld));
    EXPECT_EQ(before.Differences(Slct(host)), 0);
    EXPECT_EQ(before.Differences(testkit::BitmapPixels(*host.ElementView().SlctBitmap())), 0);
}

TEST(ShowViewMessages, ShowingAnotherPageTellsTheFrameOnce)
{
    ViewHost host;
    // Drops whatever the frame received while the host was set up, so the counts below belong to
    // VM_SHOWPAGE alone.
    host.Frame().ClearReceived();
    // Page 0 is already the current one, so asking for it must stay silent. The page index travels
    // in lParam here but arrives in wParam of FM_PAGESHOWN.
    host.View().SendMessage(VM_SHOWPAGE, 0, 0);
    EXPECT_TRUE(host.Frame().Received(FM_PAGESHOWN).empty());
    host.View().SendMessage(VM_SHOWPAGE, 0, 1);
    ASSERT_EQ(host.Frame().Received(FM_PAGESHOWN).size(), 1u);
    EXPECT_EQ(host.Frame().Received(FM_PAGESHOWN)[0].wParam, 1u);
    EXPECT_EQ(host.View().SendMessage(VM_GETCURRPAGE), 1);
}

TEST(ShowViewMessages, AGrowingWindowGetsNewBitmapsBuiltWhole)
{
    ViewHost host(300, 200);
    host.AddRectangle(CDPoint(100, 100), CDPoint(2000, 2900));
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    host.View().MoveWindow(0, 0, 500, 400);
    // Only a 10 x 10 corner is asked for, but bitmaps made for the larger window hold nothing of
    // the old picture, so the view has to build them whole in spite of the hint.
    CDRect part(0.0, 0.0, 10.0, 10.0);
    host.View().OnUpdate(nullptr, HINT_PAGERECT, reinterpret_cast<CObject*>(&part));
    // GDI answers the dimension stored with the bitmap rather than measuring it, and gives zero
    // until one is set, so the view must record the size whenever it makes a bitmap.
    EXPECT_EQ(host.ElementView().UnSlctBitmap()->GetBitmapDimension(), CSize(500, 400));
    const testkit::Pixels grown = UnSlct(host);
    host.View().OnUpdate(nullptr, HINT_REDRAW, nullptr);
    EXPECT_EQ(grown.Differences(UnSlct(host)), 0);
}
