/*
 * Tests for turning pictures grey, listing and rewriting palette colours, and reducing or merging
 * colours. A test builds a small Picture, takes a global memory handle from it, passes that to the
 * function and compares the pixels that Decoded reads back. Owned holds handles a test has to
 * free, and a function that may hand back its own argument is compared without a second Owned. The
 * progress tests put a real window behind the calls, whose replies decide whether a reduction goes
 * on.
 */
#include <rastview/DibColor.h>

#include <classlib/Wnd.h>

#include "DibTestKit.h"

#include <set>

using namespace dibtest;

namespace {

// Lists the palette indices from the top row down and from left to right, so a whole picture can
// be compared with one literal.
std::vector<int> Levels(HDIB h)
{
    Decoded d(h);
    std::vector<int> v;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            v.push_back(d.Index(x, y));
    return v;
}

TEST(Grey, TrueColourLevelsAreTruncatedSums)
{
    Picture pic(3, 1, 24);
    pic.SetPixel(0, 0, 0x171717); // 23
    pic.SetPixel(1, 0, 0x7F7F7F); // 127
    pic.SetPixel(2, 0, 0xFFFFFF);
    Owned src(pic.Handle());
    Owned grey(ChangeRGBto256(0, src.handle, 3, 0));
    ASSERT_NE(grey.handle, nullptr);
    // A grey input does not keep its level: 23 comes out as 22 and 127 as 126, while 255 stays. A
    // conversion that rounds would give 23 and 127 and fail here.
    EXPECT_EQ(Levels(grey.handle), (std::vector<int>{22, 126, 255}));
    Decoded d(grey.handle);
    EXPECT_EQ(d.bits, 8);
    // Level 22 is 0x16, so this also checks that table entry 22 holds the grey of its own number.
    EXPECT_EQ(d.Rgb(0, 0), 0x161616u);
    // The width passed in has to match the bitmap: 4 against a picture 3 wide is refused.
    EXPECT_EQ(ChangeRGBto256(0, src.handle, 4, 0), nullptr);
}

TEST(Grey, PaletteEntriesGiveTheirLevels)
{
    Picture pic(3, 1, 4, {Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)});
    for (int x = 0; x < 3; ++x)
        pic.SetPixel(x, 0, uint32_t(x));
    Owned src(pic.Handle());
    Owned grey(ChangeColrIndextoGray(0, src.handle));
    ASSERT_NE(grey.handle, nullptr);
    // The usual weights give 255 * 0.299 = 76.2, 255 * 0.587 = 149.7 and 255 * 0.114 = 29.1. The
    // middle one shows that fractions are dropped, since rounding would give 150.
    EXPECT_EQ(Levels(grey.handle), (std::vector<int>{76, 149, 29}));
    EXPECT_EQ(Decoded(grey.handle).colours, 256);

    // DIBBrightDim takes a pointer to the locked bitmap, not its handle, so the lock has to last
    // until the call is over.
    LPSTR p = static_cast<LPSTR>(GlobalLock(grey.handle));
    // Starting both at -1, which is no grey level, shows that the call writes both results.
    int bright = -1;
    int dark = -1;
    DIBBrightDim(p, &bright, &dark);
    GlobalUnlock(grey.handle);
    EXPECT_EQ(bright, 149);
    EXPECT_EQ(dark, 29);
}

// A 4-bit picture of four colours, index = (x + y) % 4 except the last column.
HDIB FourColours()
{
    // The first four columns take index (x + y) % 3 and the last column index 3, so the rows read
    // 0 1 2 0 3 and 1 2 0 1 3. That uses index 0 three times, 1 three times, 2 twice and 3 twice.
    // The fifth table entry is used by no pixel. The caller frees the handle.
    Picture pic(5, 2, 4, {Quad(10, 0, 0), Quad(0, 20, 0), Quad(0, 0, 30), Quad(40, 40, 40), Quad(1, 1, 1)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            pic.SetPixel(x, y, x == 4 ? 3 : uint32_t((x + y) % 3));
    return pic.Handle();
}

TEST(PaletteColours, UsedEntriesWithCountsInTableOrder)
{
    Owned dib(FourColours());
    CDWordArray colours, counts;
    CWordArray indices;
    GetTrueColorIndex(&colours, &counts, &indices, dib.handle);
    // The table has five entries, but the last has no pixels and must be left out of all three
    // arrays.
    ASSERT_EQ(colours.GetSize(), 4);
    EXPECT_EQ(colours[0], RGB(10, 0, 0));
    EXPECT_EQ(colours[3], RGB(40, 40, 40));
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[1], 3u);
    EXPECT_EQ(counts[2], 2u);
    EXPECT_EQ(counts[3], 2u);
    // The third array gives the table index that belongs to the colour in the same position.
    EXPECT_EQ(indices[3], 3);
}

TEST(PaletteColours, TwoBitPicturesAreReadAtTheirDepth)
{
    Picture pic(4, 1, 2, {Quad(0, 0, 0), Quad(1, 1, 1), Quad(2, 2, 2), Quad(3, 3, 3)});
    pic.Header()->biClrUsed = 4;
    // 0x1B is 00 01 10 11 in binary, with the leftmost pixel in the top two bits. Read as 4-bit
    // pixels the same byte would give 1 and 11.
    pic.Row(0)[0] = 0x1B; // indices 0, 1, 2, 3
    Owned dib(pic.Handle());
    CDWordArray colours, counts;
    CWordArray indices;
    GetTrueColorIndex(&colours, &counts, &indices, dib.handle);
    ASSERT_EQ(colours.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(counts[i], 1u);
        EXPECT_EQ(colours[i], RGB(i, i, i));
    }
}

TEST(PaletteColours, GridMarksOneIndexInsideAZeroBorder)
{
    Picture pic(3, 2, 1, BlackWhite());
    pic.SetPixel(0, 0, 1);
    pic.SetPixel(2, 1, 1);
    Owned dib(pic.Handle());
    // The grid has one byte per pixel and a border one cell wide, so a 3 x 2 picture needs (3 + 2)
    // * (2 + 2) = 20 bytes.
    Owned grid(GlobalAlloc(GMEM_MOVEABLE, 5 * 4));
    // The filler is neither 0 nor 1, so border cells that the call fails to clear show up in the
    // comparison.
    std::memset(GlobalLock(grid.handle), 0xEE, 20);
    GlobalUnlock(grid.handle);
    // Pixel (x, memory row r) goes to byte (r + 1) * 5 + x + 1. The bottom row is memory row 0, so
    // its pixel at x = 2 lands at byte 8, and the top row's pixel at x = 0 lands at byte 11.
    GetBmpData(grid.handle, dib.handle, 3, 2, 1);
    const BYTE* g = static_cast<const BYTE*>(GlobalLock(grid.handle));
    // Memory row order: the bottom row (2, 1) lands in grid row 1.
    const BYTE expected[20] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(g, expected, 20), 0);
    GlobalUnlock(grid.handle);
    // A grid too small for the picture is left alone.
    EXPECT_EQ(GetBmpData(grid.handle, dib.handle, 4, 3, 1), 0);
}

TEST(PaletteColours, RewriteReplacesTableAndPixels)
{
    Picture pic(3, 1, 4, {Quad(1, 1, 1), Quad(2, 2, 2), Quad(3, 3, 3)});
    pic.SetPixel(0, 0, 1);
    pic.SetPixel(1, 0, 2);
    pic.SetPixel(2, 0, 0);
    // The first byte 0x12: the first pixel has index 1, the second index 2.
    EXPECT_EQ(pic.Row(0)[0], 0x12);
    Owned dib(pic.Handle());
    RGBQUAD entries[2] = {Quad(9, 9, 9), Quad(8, 8, 8)};
    // The map is indexed by the old index and gives the new one, with a slot for each value a
    // 4-bit pixel can have. The pixels 1, 2, 0 therefore become map[1] = 0, map[2] = 1 and map[0]
    // = 1.
    int map[16] = {1, 0, 1};
    RewriteIndexColor(dib.handle, entries, map, 2);
    Decoded d(dib.handle);
    EXPECT_EQ(Levels(dib.handle), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(d.Rgb(0, 0), 0x090909u);
    EXPECT_EQ(d.Rgb(1, 0), 0x080808u);
}

// Answers the stage reports (bar 0) with a fixed reply, the others with 1,
// and counts what arrives.
class ProgressWindow {
public:
    explicit ProgressWindow(LRESULT reply)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DibProgressTest";
        // The class is registered again by each later object. That call fails because the name is
        // taken, which does no harm: the first registration has the same procedure.
        RegisterClassA(&wc);
        hwnd = CreateWindowA("DibProgressTest", "", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        // The pointer is stored once the window exists, so messages sent during creation find no
        // object and go to the default procedure.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_reply = reply;
    }
    ~ProgressWindow() { DestroyWindow(hwnd); }

    HWND hwnd;
    // Counts progress messages by the bar number in their wParam.
    int messages[3] = {};

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        if (msg == WM_DIBPROGRESS && self) {
            // The bar number is checked before it is used as an index; a higher one is answered
            // but not counted.
            if (w < 3)
                ++self->messages[w];
            // A reply of 0 to bar 0 asks the reduction to stop, as the cancel test shows.
            return w == 0 ? self->m_reply : 1;
        }
        return DefWindowProcA(h, msg, w, l);
    }
    LRESULT m_reply = 1;
};

// The class library's window object over a plain window, for the reductions.
class ProgressCWnd {
public:
    explicit ProgressCWnd(LRESULT reply) : window(reply) { wnd.Attach(window.hwnd); }
    // Detaching first leaves the destruction of the window to ProgressWindow alone, so it is
    // destroyed once.
    ~ProgressCWnd() { wnd.Detach(); }
    // Declared before the CWnd, so the real window exists before it is attached and outlives the
    // CWnd object.
    ProgressWindow window;
    CWnd wnd;
};

TEST(Reduce, FewTrueColoursBecomeExactlyThosePaletteColours)
{
    const uint32_t colours[3] = {0xC81E1E, 0x1EC81E, 0x1E1EC8};
    Picture pic(6, 5, 24);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            pic.SetPixel(x, y, colours[(x + 2 * y) % 3]);
    Owned src(pic.Handle());
    Owned out(ChangeRGBtoDel256(nullptr, src.handle, 6, 5));
    ASSERT_NE(out.handle, nullptr);
    // The call can also return the source handle, as the cancel test shows. A finished reduction
    // has to be a bitmap of its own, because both handles are freed here.
    ASSERT_NE(out.handle, src.handle);
    Decoded d(out.handle);
    EXPECT_EQ(d.bits, 8);
    std::set<int> used;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(d.Rgb(x, y), colours[(x + 2 * y) % 3]);
            used.insert(d.Index(x, y));
        }
    // Three indices for three colours means that no colour was spread over duplicate palette
    // entries.
    EXPECT_EQ(used.size(), 3u);
}

TEST(Reduce, CancelWithManyClustersReturnsTheSourceItself)
{
    // Seven levels per channel in every combination: 343 starting clusters.
    Picture pic(49, 7, 24);
    // The number i is split into three base-7 digits, times 36, for red, green and blue. For
    // example i = 342 has the digits 6, 6, 6 and puts 0xD8D8D8 at (48, 6). With 343 different
    // colours the picture cannot fit 256 entries without merging.
    for (int i = 0; i < 343; ++i)
        pic.SetPixel(i % 49, i / 49, uint32_t(i / 49 * 36) << 16 | uint32_t(i / 7 % 7 * 36) << 8 | uint32_t(i % 7 * 36));
    Owned src(pic.Handle());
    ProgressCWnd cancel(0);
    // The result is compared directly and not put in an Owned, since it is the handle that src
    // already frees.
    EXPECT_EQ(ChangeRGBtoDel256(&cancel.wnd, src.handle, 49, 7), src.handle);
    EXPECT_EQ(cancel.window.messages[0], 1);
    // Bar 1 moved once for each of the 7 rows, so the colours were gathered before the stage
    // report was refused.
    EXPECT_EQ(cancel.window.messages[1], 7);
}

TEST(Reduce, ReportsEveryStageAndGoesOnWhileTheWindowAgrees)
{
    Picture pic(4, 4, 24);
    for (int i = 0; i < 16; ++i)
        pic.SetPixel(i % 4, i / 4, i < 8 ? 0x102030 : 0xF0E0D0);
    Owned src(pic.Handle());
    ProgressCWnd agree(1);
    Owned out(ChangeRGBtoDel256(&agree.wnd, src.handle, 4, 4));
    ASSERT_NE(out.handle, nullptr);
    // Bars 1 and 2 both get one message per row of the 4-row picture.
    EXPECT_EQ(agree.window.messages[1], 4);
    EXPECT_EQ(agree.window.messages[2], 4);
    EXPECT_EQ(Decoded(out.handle).Rgb(0, 0), 0x102030u);
}

TEST(Merge, TargetAboveTheColoursInUseLeavesThePicture)
{
    Owned dib(FourColours());
    // The whole memory block is compared, so the header and the table have to stay as they were
    // along with the pixels.
    std::vector<BYTE> before(GlobalSize(dib.handle));
    std::memcpy(before.data(), GlobalLock(dib.handle), before.size());
    GlobalUnlock(dib.handle);
    // Four colours are in use, which is already below the target of 10, so there is nothing to
    // merge.
    CongressIndexDIB(nullptr, dib.handle, 10);
    EXPECT_EQ(std::memcmp(before.data(), GlobalLock(dib.handle), before.size()), 0);
    GlobalUnlock(dib.handle);
}

TEST(Merge, NearColoursJoinUnderATarget)
{
    // Two tight groups of colours, far apart.
    std::vector<RGBQUAD> table = {Quad(10, 10, 10), Quad(12, 10, 10), Quad(10, 13, 10),
        Quad(240, 240, 240), Quad(238, 240, 240), Quad(240, 236, 240)};
    Picture pic(6, 1, 8, table);
    for (int x = 0; x < 6; ++x)
        pic.SetPixel(x, 0, uint32_t(x));
    Owned dib(pic.Handle());
    // Six colours are in use and the target is 2, so each group has to collapse into one index
    // without the two groups mixing.
    CongressIndexDIB(nullptr, dib.handle, 2);
    Decoded d(dib.handle);
    std::vector<int> idx = Levels(dib.handle);
    EXPECT_EQ(idx[0], idx[1]);
    EXPECT_EQ(idx[0], idx[2]);
    EXPECT_EQ(idx[3], idx[4]);
    EXPECT_EQ(idx[3], idx[5]);
    EXPECT_NE(idx[0], idx[3]);
    uint32_t dark = d.Rgb(0, 0);
    uint32_t light = d.Rgb(3, 0);
    // The reds of the dark group are 10 to 12 and those of the light group 238 to 240. The limits
    // leave a little room, so the test does not depend on whether a merged colour is an average or
    // one of the members.
    EXPECT_LE(dark >> 16, 13u);
    EXPECT_GE(light >> 16, 236u);
}

} // namespace
