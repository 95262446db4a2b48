/*
 * Draws through the GDI wrappers into a small bitmap in memory and reads the pixels back, so no
 * window is needed. The fixture prepares the canvas, and the drawing tests compare single pixels,
 * rows or the number of black ones. Pens and brushes local to a test are destroyed before TearDown
 * runs, so the test first selects another object in their place. The tests without the fixture
 * cover regions and the ownership of GDI handles.
 */
#include <classlib/Gdi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A white 24x24 memory bitmap selected into a memory DC compatible with the screen.
class MemoryCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDC screen;
        ASSERT_TRUE(screen.Attach(GetDC(nullptr)));
        ASSERT_TRUE(m_dc.CreateCompatibleDC(&screen));
        // Made from the screen and not from m_dc, because a new memory DC holds a monochrome
        // bitmap and would produce another one.
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&screen, kSize, kSize));
        // A DC from GetDC has to be given back with ReleaseDC, so the wrapper hands over its
        // handle first.
        ReleaseDC(nullptr, screen.Detach());
        m_oldBitmap = m_dc.SelectObject(&m_bitmap);
        ASSERT_NE(m_oldBitmap, nullptr);
        // The pixel counts in the tests rely on a canvas that starts out all white.
        m_dc.PatBlt(0, 0, kSize, kSize, WHITENESS);
    }
    // Members are destroyed in reverse order, m_bitmap before m_dc. The bitmap has to be out of
    // the DC by then, since GDI does not delete a bitmap that is still selected.
    void TearDown() override { m_dc.SelectObject(m_oldBitmap); }

    // The canvas as rows of '#' (black), '.' (white) and '?' (anything else).
    std::string Row(int y)
    {
        std::string row;
        for (int x = 0; x < kSize; ++x) {
            COLORREF c = m_dc.GetPixel(x, y);
            row += c == kBlack ? '#' : (c == kWhite ? '.' : '?');
        }
        return row;
    }
    int CountBlack()
    {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                count += m_dc.GetPixel(x, y) == kBlack;
        return count;
    }

    static const int kSize = 24;
    CDC m_dc;
    CBitmap m_bitmap;
    HBITMAP m_oldBitmap = nullptr;
};

} // namespace

TEST_F(MemoryCanvas, LineSetsTheExpectedPixels)
{
    CPen pen(PS_SOLID, 0, kBlack);
    HPEN oldPen = m_dc.SelectObject(&pen);
    m_dc.MoveTo(2, 5);
    EXPECT_TRUE(m_dc.LineTo(12, 5));
    // A line covers its first point and stops short of its last.
    EXPECT_EQ(Row(5), std::string("..##########............"));
    EXPECT_EQ(Row(4), std::string(kSize, '.'));
    EXPECT_EQ(Row(6), std::string(kSize, '.'));

    m_dc.MoveTo(CPoint(0, 10));
    m_dc.LineTo(CPoint(5, 15));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_dc.GetPixel(i, 10 + i), kBlack) << i;
    EXPECT_EQ(m_dc.GetPixel(5, 15), kWhite);
    // Ten pixels from the horizontal line and five from the diagonal, which do not meet.
    EXPECT_EQ(CountBlack(), 15);
    // SelectObject returns the object it replaces, which confirms that pen was the selected one.
    EXPECT_EQ(m_dc.SelectObject(oldPen), static_cast<HPEN>(pen));
}

TEST_F(MemoryCanvas, NotXorPenDrawnTwiceErases)
{
    CPen pen(PS_SOLID, 1, kBlack);
    m_dc.SelectObject(&pen);
    // SetROP2 returns the mode it replaces, and a new DC starts with R2_COPYPEN.
    EXPECT_EQ(m_dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
    POINT box[] = {{3, 3}, {15, 3}, {15, 15}, {3, 15}, {3, 3}};
    m_dc.Polyline(box, 5);
    // Each side stops short of its last point, where the next side begins, so it adds 12 pixels
    // and 4 x 12 = 48. A corner drawn twice would turn white again and lower the count.
    EXPECT_EQ(CountBlack(), 48);
    // With a black pen this mode inverts what is on the canvas, so the second pass turns the box
    // white again.
    m_dc.Polyline(box, 5);
    EXPECT_EQ(CountBlack(), 0);
    m_dc.SelectStockObject(BLACK_PEN);
}

TEST_F(MemoryCanvas, FillsAndRasterOperations)
{
    CRect rect(2, 2, 6, 4);
    m_dc.SetBkColor(RGB(1, 2, 3));
    m_dc.FillSolidRect(rect, kBlack);
    // The fill has its own colour and must leave the background colour of the DC as it was.
    EXPECT_EQ(m_dc.GetBkColor(), RGB(1, 2, 3));
    // The right and bottom edges are not filled, so the area is 4 x 2 = 8 pixels.
    EXPECT_EQ(CountBlack(), 8);

    CBrush black(kBlack);
    m_dc.FillRect(CRect(10, 10, 12, 12), &black);
    EXPECT_EQ(CountBlack(), 12);
    m_dc.InvertRect(CRect(0, 0, kSize, kSize));
    // The 12 pixels that were black are now the only white ones.
    EXPECT_EQ(CountBlack(), kSize * kSize - 12);

    // SRCAND keeps white only where both canvases are white.
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(&m_dc));
    CBitmap otherBitmap;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    ASSERT_TRUE(otherBitmap.CreateCompatibleBitmap(&screen, kSize, kSize));
    ReleaseDC(nullptr, screen.Detach());
    HBITMAP old = other.SelectObject(&otherBitmap);
    other.PatBlt(0, 0, kSize, kSize, BLACKNESS);
    other.SetPixel(0, 0, kWhite);
    other.SetPixel(10, 10, kWhite);
    ASSERT_TRUE(m_dc.BitBlt(0, 0, kSize, kSize, &other, 0, 0, SRCAND));
    other.SelectObject(old);
    EXPECT_EQ(m_dc.GetPixel(0, 0), kBlack);
    EXPECT_EQ(m_dc.GetPixel(10, 10), kWhite);
    // After the inversion (0, 0) is black here, so its white partner in other does not help. (10,
    // 10) belongs to the inverted 2 x 2 square and is white on both sides, the one pixel left
    // white.
    EXPECT_EQ(CountBlack(), kSize * kSize - 1);
}

TEST_F(MemoryCanvas, EvenOddPolyPolygonLeavesTheHoleEmpty)
{
    // A null pen draws no outline, so only the brush colours pixels.
    CPen pen(PS_NULL, 0, kBlack);
    CBrush brush(kBlack);
    m_dc.SelectObject(&pen);
    HBRUSH oldBrush = m_dc.SelectObject(&brush);
    m_dc.SetPolyFillMode(ALTERNATE);
    // Both rings lie in one array and counts splits it into four points each: a square from 2 to
    // 20 and one from 8 to 14 inside it. Going left from (11, 11) crosses two edges, an even
    // number, so ALTERNATE leaves that point empty. From (4, 4) it is one edge, so that point is
    // filled.
    POINT rings[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {8, 8}, {14, 8}, {14, 14}, {8, 14}};
    INT counts[] = {4, 4};
    m_dc.PolyPolygon(rings, counts, 2);
    EXPECT_EQ(m_dc.GetPixel(4, 4), kBlack);
    EXPECT_EQ(m_dc.GetPixel(11, 11), kWhite);
    m_dc.SelectObject(oldBrush);
    m_dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiRegion, CombineInvertAndBox)
{
    CRgn a;
    CRgn b;
    CRgn result;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 5, 15, 15)));
    // CombineRgn replaces the contents of an existing region, so result needs a valid handle
    // first, even if it is empty.
    ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(result.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    CRect box;
    EXPECT_EQ(result.GetRgnBox(&box), COMPLEXREGION);
    // The box spans both squares, although XOR cuts out their overlap from 5 to 10, where (7, 7)
    // lies.
    EXPECT_EQ(box, CRect(0, 0, 15, 15));
    EXPECT_TRUE(result.PtInRegion(2, 2));
    EXPECT_FALSE(result.PtInRegion(CPoint(7, 7)));
    EXPECT_TRUE(result.PtInRegion(12, 12));

    // The slanted edge is x + y = 10, so (2, 2) with the sum 4 lies inside and (8, 8) with 16
    // outside.
    POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    CRgn tri;
    ASSERT_TRUE(tri.CreatePolygonRgn(triangle, 3, ALTERNATE));
    EXPECT_TRUE(tri.PtInRegion(2, 2));
    EXPECT_FALSE(tri.PtInRegion(8, 8));
}

TEST(GdiObject, OwnershipAttachAndDetach)
{
    CPen pen;
    EXPECT_FALSE(pen.DeleteObject());
    ASSERT_TRUE(pen.CreatePen(PS_DASH, 1, RGB(0, 0, 255)));
    // A wrapper that already holds a handle refuses to create another one. The values read into
    // logPen show that the dashed blue pen is still there.
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, 1, kBlack));
    LOGPEN logPen = {};
    ASSERT_EQ(pen.GetObject(sizeof(logPen), &logPen), static_cast<int>(sizeof(logPen)));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(logPen.lopnColor, RGB(0, 0, 255));

    // Detach gives the handle up without destroying it. Deleting it through other then ends the
    // pen, and GetObjectType returns 0 for a handle that is no longer valid.
    HGDIOBJ handle = pen.Detach();
    EXPECT_EQ(pen.m_hObject, nullptr);
    CGdiObject other;
    EXPECT_TRUE(other.Attach(handle));
    EXPECT_TRUE(other.DeleteObject());
    EXPECT_EQ(GetObjectType(handle), 0u);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, nullptr));
    // Returns the previous dimension, which is zero for a new bitmap. The dimension is only a
    // stored note and leaves the width of 8 pixels unchanged.
    EXPECT_EQ(bitmap.SetBitmapDimension(100, 50), CSize(0, 0));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(100, 50));
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 8);

    CFont font;
    // The size is in tenths of a point, so 100 means 10 points. The negative lfHeight below is how
    // GDI marks a character height as opposed to a cell height.
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    LOGFONTA logFont = {};
    font.GetLogFont(&logFont);
    EXPECT_LT(logFont.lfHeight, 0);
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
}

TEST(GdiDc, AttachedDcIsNotDeletedByTheWrapper)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(hdc));
        EXPECT_FALSE(dc.IsPrinting());
        EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
    }
    // The handle outlives the wrapper it was attached to, so the code that created the DC also
    // deletes it.
    EXPECT_EQ(GetObjectType(hdc), static_cast<DWORD>(OBJ_MEMDC));
    DeleteDC(hdc);
}
