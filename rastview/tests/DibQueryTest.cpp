/*
 * Tests for reading sizes, tables and resolution from a bitmap in memory, for copying and painting
 * it, and for refusing bitmaps whose header claims more than the block holds. The query functions
 * take a pointer to the locked bitmap, which Locked supplies, while most others take the handle.
 * Painting is checked on Canvas, a memory device context whose pixels can be read back. The last
 * tests hand the same overstated pictures to the conversions, the painter and DIBIsWhole, and
 * expect each to decline.
 */
#include <rastview/Dib.h>
#include <rastview/DibColor.h>
#include <rastview/DibMono.h>
#include <rastview/DibTransform.h>

#include <classlib/Gdi.h>

#include "DibTestKit.h"

using namespace dibtest;

namespace {

struct Locked {
    // The pointer holds as long as this object lives. It is declared after the Owned of the same
    // handle, so that the unlocking comes before the freeing.
    explicit Locked(HDIB h) : handle(h), p(static_cast<LPSTR>(GlobalLock(h))) {}
    ~Locked() { GlobalUnlock(handle); }
    HDIB handle;
    LPSTR p;
};

TEST(DibQuery, HeaderFormsGiveTheirTableAndRows)
{
    Owned trueColour(Picture(3, 2, 24).Handle());
    Owned grey(Picture(3, 2, 8, GreyRamp()).Handle());
    Owned fewColours(Picture(3, 2, 4, {Quad(1, 2, 3), Quad(4, 5, 6), Quad(7, 8, 9)}).Handle());
    // An 8-bit core header with 256 three-byte entries.
    std::vector<BYTE> core(12 + 768 + 8);
    // The old header form of 12 bytes: 5 wide, 2 high, one plane, 8 bits. It has no count of used
    // colours, so the table size follows from the depth alone.
    BITMAPCOREHEADER bc = {12, 5, 2, 1, 8};
    std::memcpy(core.data(), &bc, sizeof bc);
    struct Case {
        LPSTR p;
        int width, height, colours, tableBytes, rowsAt;
    };
    Locked t(trueColour.handle), g(grey.handle), f(fewColours.handle);
    // Entries take 4 bytes after a 40-byte header and 3 bytes after a core header. The 4-bit
    // picture counts the 3 entries it uses, not 16, so its rows begin at 40 + 3 * 4 = 52. With the
    // core header they begin at 12 + 256 * 3 = 780.
    const Case cases[] = {
        {t.p, 3, 2, 0, 0, 40},
        {g.p, 3, 2, 256, 1024, 40 + 1024},
        {f.p, 3, 2, 3, 12, 40 + 12},
        {reinterpret_cast<LPSTR>(core.data()), 5, 2, 256, 768, 12 + 768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DIBWidth(c.p), c.width);
        EXPECT_EQ(DIBHeight(c.p), c.height);
        EXPECT_EQ(DIBNumColors(c.p), c.colours);
        EXPECT_EQ(PaletteSize(c.p), c.tableBytes);
        EXPECT_EQ(FindDIBBits(c.p) - c.p, c.rowsAt);
    }
}

// A colour table of 16,384 entries fills 64 KB, after which the rows begin;
// a count beyond 16 bits, which the colour count cannot give, makes no
// whole bitmap.
TEST(DibQuery, LargeColourTablesKeepTheirRowsInPlace)
{
    Picture large(2, 2, 24, std::vector<RGBQUAD>(16384));
    // A 24-bit picture needs no table, but its header may still count one, and then the rows lie
    // behind it. 16384 entries of 4 bytes are 65536, one more than 16 bits can hold, so a size cut
    // to 16 bits would come out as 0.
    large.Header()->biClrUsed = 16384;
    Owned table(large.Handle());
    {
        Locked t(table.handle);
        EXPECT_EQ(PaletteSize(t.p), 65536u);
        EXPECT_EQ(FindDIBBits(t.p) - t.p, 40 + 65536);
    }
    EXPECT_EQ(DIBIsWhole(table.handle, 24), 1);
    Picture cut(2, 2, 24, std::vector<RGBQUAD>(70000));
    // Cut to 16 bits, 70000 would be 4464 and the rows would be looked for inside the table.
    cut.Header()->biClrUsed = 70000;
    Owned beyond(cut.Handle());
    EXPECT_EQ(DIBIsWhole(beyond.handle, 24), 0);
}

TEST(DibQuery, ResolutionDefaultsToThreeHundredPerMetre)
{
    Picture pic(100, 50, 24);
    // This handle is taken before the header is changed, so it keeps the resolution fields as
    // Picture left them, while the second one gets the new values.
    Owned unset(pic.Handle());
    pic.Header()->biXPelsPerMeter = 11811; // 300 dots per inch
    pic.Header()->biYPelsPerMeter = 5000;
    Owned set(pic.Handle());
    {
        Locked u(unset.handle), s(set.handle);
        EXPECT_EQ(DIBResolution(u.p), 7);
        // One inch is 0.0254 metres and fractions are dropped: 11811 * 0.0254 = 299.9994 gives
        // 299. In the same way the default of 300 per metre is 7.62 per inch and gives 7.
        EXPECT_EQ(DIBResolution(s.p), 299);
    }
    CRect r;
    EXPECT_EQ(GetPicRect(&r, unset.handle), &r);
    // The rectangle is in millimetres, rounded down: 100 pixels at 300 per metre are 333 mm and 50
    // pixels are 166 mm.
    EXPECT_EQ(r, CRect(0, 0, 333, 166));
    GetPicRect(&r, set.handle);
    // The axes use their own resolutions: 100 / 11811 of a metre is 8 mm across, and 50 / 5000 is
    // 10 mm down.
    EXPECT_EQ(r, CRect(0, 0, 8, 10));
    int size[2] = {};
    // The answer is 0 even though the call succeeds; the width and height come back through the
    // array.
    EXPECT_EQ(DIBSizes(size, set.handle), 0);
    EXPECT_EQ(size[0], 100);
    EXPECT_EQ(size[1], 50);
}

TEST(DibQuery, CopyHandleCopiesEveryByte)
{
    Picture pic(3, 2, 8, GreyRamp());
    pic.SetPixel(2, 1, 77);
    Owned src(pic.Handle());
    Owned copy(CopyHandle(src.handle));
    ASSERT_NE(copy.handle, nullptr);
    ASSERT_NE(copy.handle, src.handle);
    ASSERT_EQ(GlobalSize(copy.handle), GlobalSize(src.handle));
    Locked a(src.handle), b(copy.handle);
    EXPECT_EQ(std::memcmp(a.p, b.p, GlobalSize(src.handle)), 0);
    EXPECT_EQ(CopyHandle(nullptr), nullptr);
}

// A 24-bit memory device context to paint on.
class Canvas {
public:
    Canvas(int width, int height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = 40;
        bi.bmiHeader.biWidth = width;
        // A negative height asks for a bitmap stored with its top row first.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap that was selected before is kept, because the destructor has to put it back
        // before it can delete this one.
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        // The grey background differs from the colours of the test pictures, so pixels that were
        // not painted can be told apart.
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while it is selected into a device context, so the order of
        // these three calls matters.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Two rows: red green blue on top, white black white below.
HDIB SixColours()
{
    Picture pic(3, 2, 24);
    const uint32_t colours[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFFFFFF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pic.SetPixel(x, y, colours[y][x]);
    return pic.Handle();
}

TEST(PaintDib, SameSizeAndStretchedBothDrawTheWholePicture)
{
    Owned dib(SixColours());
    Canvas canvas(20, 20);
    RECT src = {0, 0, 3, 2};
    RECT same = {1, 1, 4, 3};
    // The target is 3 x 2 like the source, and the result is the number of rows drawn.
    EXPECT_EQ(PaintDIB(canvas.Dc(), &same, dib.handle, &src, nullptr), 2);
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    // The right edge of a RECT is exclusive, so x = 4 must still show the background, read here
    // from a place nothing has been painted on.
    EXPECT_EQ(canvas.At(4, 1), GetPixel(canvas.Dc(), 10, 19));

    // Twice the size both ways, so a source pixel covers 2 x 2 target pixels. Target (15, 11)
    // comes from source (2, 0), which is blue, and (12, 13) from source (1, 1), which is black.
    RECT doubled = {10, 10, 16, 14};
    EXPECT_NE(PaintDIB(canvas.Dc(), &doubled, dib.handle, &src, nullptr), 0);
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(11, 11), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(15, 11), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(12, 13), RGB(0, 0, 0));
    EXPECT_EQ(PaintDIB(canvas.Dc(), &doubled, nullptr, &src, nullptr), 0);
}

TEST(PaintDib, PaletteOfThePictureTableDrawsItsColours)
{
    Picture pic(2, 1, 8, {Quad(10, 20, 30), Quad(200, 100, 50)});
    pic.SetPixel(0, 0, 1);
    pic.SetPixel(1, 0, 0);
    Owned dib(pic.Handle());
    CPalette palette;
    ASSERT_NE(CreateDIBPalette(dib.handle, &palette), 0);
    PALETTEENTRY entries[2] = {};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    // A bitmap table stores blue first and a palette entry red first. Three different values show
    // whether the channels were put in the right order.
    EXPECT_EQ(entries[1].peRed, 200);
    EXPECT_EQ(entries[1].peGreen, 100);
    EXPECT_EQ(entries[1].peBlue, 50);
    EXPECT_EQ(entries[0].peFlags, 0);

    Canvas canvas(4, 4);
    RECT src = {0, 0, 2, 1};
    RECT dst = {0, 0, 2, 1};
    EXPECT_EQ(PaintDIB(canvas.Dc(), &dst, dib.handle, &src, &palette), 1);
    // The left pixel has index 1 and the right one index 0, so the colours appear in reverse table
    // order.
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(canvas.At(1, 0), RGB(10, 20, 30));
}

TEST(PaintDib, NoPaletteWithoutAColourTable)
{
    Owned dib(SixColours());
    CPalette palette;
    EXPECT_EQ(CreateDIBPalette(dib.handle, &palette), 0);
    // Without a table the palette object stays empty, so the caller has no GDI palette to release.
    EXPECT_EQ(palette.m_hObject, nullptr);
    EXPECT_EQ(CreateDIBPalette(nullptr, &palette), 0);
}

} // namespace

namespace {

// A picture whose header claims more rows than its block holds.
HDIB Overstated(int bits, const std::vector<RGBQUAD>& table)
{
    Picture pic(4, 2, bits, table);
    // Changed after the pixels were laid out: the block still holds 2 rows. An 8-bit picture would
    // need 4 * 4000 = 16000 bytes of rows, but there are 8.
    pic.Header()->biHeight = 4000;
    return pic.Handle();
}

TEST(DibBlock, PicturesLargerThanTheirBlockAreNotTouched)
{
    Owned mono(Overstated(1, BlackWhite()));
    Owned grey(Overstated(8, GreyRamp()));
    Owned colour(Overstated(24, {}));
    EXPECT_EQ(RotateDIB180(mono.handle), nullptr);
    EXPECT_EQ(StretchDIB(grey.handle, 8, 8, 0), nullptr);
    EXPECT_EQ(StretchDIB(colour.handle, 8, 8, 0), nullptr);
    EXPECT_EQ(ChangeColrIndextoGray(0, grey.handle), nullptr);
    EXPECT_EQ(ChangeRGBto256(0, colour.handle, 4, 0), nullptr);
    // The height argument matches the header's claim, so the refusal must come from the size of
    // the block and not from differing sizes.
    EXPECT_EQ(ChangeRGBtoDel256(nullptr, colour.handle, 4, 4000), nullptr);
    EXPECT_EQ(ChangeDIBBW(grey.handle, 4, 2, 5, 1, 0), nullptr);
    CDWordArray colours, counts;
    CWordArray indices;
    // This function returns nothing, so a refusal shows as arrays that stay empty.
    GetTrueColorIndex(&colours, &counts, &indices, grey.handle);
    EXPECT_EQ(colours.GetSize(), 0);
    Canvas canvas(4, 4);
    RECT rect = {0, 0, 4, 2};
    EXPECT_EQ(PaintDIB(canvas.Dc(), &rect, colour.handle, &rect, nullptr), 0);
    EXPECT_EQ(DIBIsWhole(mono.handle, 1), 0);
    EXPECT_EQ(DIBIsWhole(grey.handle, 8), 0);
}

TEST(DibBlock, WholeBitmapsOfTheAskedDepth)
{
    Owned mono(Picture(13, 3, 1, BlackWhite()).Handle());
    Owned grey(Picture(5, 2, 8, GreyRamp()).Handle());
    // A row of 13 one-bit pixels takes 2 bytes and is padded to 4, so the block must hold 12 bytes
    // of rows.
    EXPECT_EQ(DIBIsWhole(mono.handle, 1), 1);
    EXPECT_EQ(DIBIsWhole(mono.handle, 8), 0);
    EXPECT_EQ(DIBIsWhole(grey.handle, 8), 1);
    EXPECT_EQ(DIBIsWhole(grey.handle, 1), 0);
    // The depth must match exactly, and 0 does not stand for any depth.
    EXPECT_EQ(DIBIsWhole(grey.handle, 0), 0);
    EXPECT_EQ(DIBIsWhole(nullptr, 8), 0);
}

} // namespace
