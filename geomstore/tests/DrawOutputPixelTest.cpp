#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const int SIDE = 64;

// A white 64 x 64 memory bitmap with the stock black pen and brush selected,
// whose pixels are read straight from the DIB section.
class PixelCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        BITMAPINFO info;
        std::memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = SIDE;
        info.bmiHeader.biHeight = -SIDE; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_hBitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        ASSERT_NE(nullptr, m_hBitmap);
        m_hOldBitmap = m_dc.SelectObject(m_hBitmap);
        m_dc.PatBlt(0, 0, SIDE, SIDE, WHITENESS);
        m_dc.SelectStockObject(BLACK_PEN);
        m_dc.SelectStockObject(BLACK_BRUSH);

        // 2 pixels per millimetre from the page origin.
        m_out.SetDeviceRes(320, 1280);
        m_out.SetShowScale(0.5);
        m_out.SetClientOrg(CDPoint(0, 0));
    }

    void TearDown() override
    {
        if (m_hBitmap) {
            m_dc.SelectObject(m_hOldBitmap);
            DeleteObject(m_hBitmap);
        }
    }

    bool IsBlack(int x, int y)
    {
        GdiFlush();
        return (m_pBits[y * SIDE + x] & 0xFFFFFF) == 0;
    }

    // The black pixels as rows of '#' and '.', for comparison with a drawn picture.
    std::string BlackRect(int left, int top, int right, int bottom)
    {
        std::string expected;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x)
                expected += (x >= left && x < right && y >= top && y < bottom) ? '#' : '.';
            expected += '\n';
        }
        return expected;
    }

    std::string Picture()
    {
        std::string actual;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x)
                actual += IsBlack(x, y) ? '#' : '.';
            actual += '\n';
        }
        return actual;
    }

    CDC m_dc;
    CDrawOutput m_out;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOldBitmap = nullptr;
    DWORD* m_pBits = nullptr;
};

} // namespace

TEST_F(PixelCanvas, HandleFillsItsSquare)
{
    // Centre (10, 10), side 4: the square 8..12 mm is pixels 16..23.
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 24, 24), Picture());
}

TEST_F(PixelCanvas, HandleIsCutByTheClipRectangle)
{
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 10.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 20, 24), Picture());
}

TEST_F(PixelCanvas, HandleOutsideTheClipDrawsNothing)
{
    m_out.DrawHandle(&m_dc, CDRect(20.0, 20.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(0, 0, 0, 0), Picture());
}

TEST_F(PixelCanvas, HandleTakesPixelsInTheOutputModes)
{
    m_out.SetDrawStatus(2);
    m_out.SetCutterResolutionDPI(254, 254);
    m_out.DrawHandle(&m_dc, CDRect(0.0, 0.0, 30.0, 30.0), CDPoint(10, 10), 4.0);
    EXPECT_EQ(BlackRect(16, 16, 24, 24), Picture());
    tagCUTOUTPARA para;
    m_out.GetCutOutPara(&para);
    EXPECT_EQ(0, para.nExtentValid);
}

TEST_F(PixelCanvas, LineIsClippedToTheRectangle)
{
    // From 2.5 mm to 25 mm at y = 5 mm; the clip ends it at 20 mm, pixel 40,
    // which LineTo leaves out.
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(2.5, 5), CDPoint(25, 5));
    EXPECT_EQ(BlackRect(5, 10, 40, 11), Picture());
}

TEST_F(PixelCanvas, LineOutsideTheClipDrawsNothing)
{
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(25, 1), CDPoint(30, 8));
    EXPECT_EQ(BlackRect(0, 0, 0, 0), Picture());
}

TEST_F(PixelCanvas, LineInDeviceStepsWidensTheExtents)
{
    m_out.SetDrawStatus(5);
    m_out.SetCutterResolutionDPI(254, 254); // 10 steps per mm
    m_out.DrawLine(&m_dc, CDRect(0.0, 0.0, 20.0, 20.0), CDPoint(1, 3), CDPoint(4, 3));
    EXPECT_EQ(BlackRect(10, 30, 40, 31), Picture());
    tagCUTOUTPARA para;
    m_out.GetCutOutPara(&para);
    EXPECT_EQ(1, para.nExtentValid);
    EXPECT_EQ(10, para.nMinX);
    EXPECT_EQ(40, para.nMaxX);
    EXPECT_EQ(30, para.nMinY);
    EXPECT_EQ(30, para.nMaxY);
}
