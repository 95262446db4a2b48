/*
 * Checks how a laid-out text row reaches a device context: as a cached picture, directly through a
 * matrix, from a given character onward, and as outline rings. The fixture fills a store with one
 * row, and the tests draw it on memory canvases and compare pixels or count the dark ones. Drawing
 * writes its cache state back into the row, so the order of the draw calls within a test matters.
 * The table of cells behind the cache is tested by itself, without a row.
 */
#include <itempool/WordInfoCollect.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_copy_constructible<CBitmapBuff>::value, "a cache owns its bitmap and table");

// A memory bitmap of the screen's format, white.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h)
    {
        CDC screen;
        // A handle from GetDC has to go back through ReleaseDC, so it is detached from the wrapper
        // once the bitmap exists.
        screen.Attach(::GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        // Made to match the screen, not dc: a new memory device context holds a monochrome bitmap,
        // and a bitmap compatible with that would lose the colours.
        m_bitmap.CreateCompatibleBitmap(&screen, w, h);
        ::ReleaseDC(nullptr, screen.Detach());
        m_old = dc.SelectObject(&m_bitmap);
        dc.PatBlt(0, 0, w, h, WHITENESS);
    }
    // m_bitmap is destroyed before dc, and GDI does not delete a bitmap that is still selected, so
    // the old one goes back first.
    ~Canvas() { dc.SelectObject(m_old); }
    // Line by line from the top, so pixel (x, y) is entry y * width + x; the redraw test below
    // indexes the result that way.
    std::vector<COLORREF> Pixels()
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                out.push_back(dc.GetPixel(x, y));
        return out;
    }
    // Counts whatever is not pure white, grey edge pixels of smoothed characters included.
    int Dark()
    {
        int n = 0;
        for (COLORREF c : Pixels())
            n += c != RGB(255, 255, 255);
        return n;
    }
    CDC dc;

private:
    int m_w, m_h;
    CBitmap m_bitmap;
    HBITMAP m_old;
};

// One row of mixed text in WenQuanYi Zen Hei and Liberation Sans, 8 mm high,
// laid out from (2, 2).
class RowDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        CString chinese("WenQuanYi Zen Hei"), latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        e.nFontIndex[0] = store.GetFontMetric()->GetFontIndex(chinese, 0, lang);
        e.nFontIndex[1] = store.GetFontMetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 8.0;
        first = store.AddNewTextBlock(&e);
        int b = first, i = e.nStoreIndex;
        // The literal is split because a hex escape takes in every hex digit after it: unsplit,
        // the c would become part of \xA1. The text has six characters: A, b, one double-byte
        // character, c, a blank and d.
        store.InsertString(b, i, &e, "Ab\xB0\xA1" "c d", 0);
        row.nID = 7;
        row.nStartBlock = first;
        row.nStartIndex = 1;
        CDRect frame(2.0, 2.0, 200.0, 100.0);
        store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
        output.SetShowScale(1.0);
    }

    // With 0 as last argument GetNextRealWord takes the character at the position itself, with 1
    // it steps on first. Starting with 1 would miss the A.
    int Characters()
    {
        int n = 0;
        EDITINFO walk;
        int b = first, i = 1;
        for (int more = store.GetNextRealWord(b, i, &walk, 0); more; more = store.GetNextRealWord(b, i, &walk, 1))
            ++n;
        return n;
    }

    CWordInfoCollect store;
    EDITINFO e;
    tagROWINFO row = {};
    CDrawOutput output;
    CDRect clip = CDRect(0.0, 0.0, 1000.0, 1000.0);
    int first = -1;
};

} // namespace

TEST(RowBitmapCache, CellsAreFoundRowByRowFromTheFirstFreeRun)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmapBuff cache;
    cache.CreateBmp(&dc);
    ASSERT_NE(cache.GetBuffBmp(), nullptr);
    ASSERT_GE(cache.GetCellCols(), 8);
    ASSERT_GE(cache.GetCellRows(), 8);
    CRect cells;
    // Cells are 16 pixels wide and high and sizes are rounded up, so 20 by 40 pixels take 2
    // columns and 3 rows. The answer is in cells, while SetSuitableBmp is given pixels.
    ASSERT_EQ(cache.GetSuitableBmpRect(cells, CSize(20, 40)), 1);
    EXPECT_EQ(cells.left, 0);
    EXPECT_EQ(cells.top, 0);
    EXPECT_EQ(cells.Width(), 2);
    EXPECT_EQ(cells.Height(), 3);

    cache.SetSuitableBmp(1, CRect(0, 0, 32, 16));   // row 0, columns 0 and 1
    cache.SetSuitableBmp(2, CRect(32, 16, 80, 32)); // row 1, columns 2 to 4
    // Three columns by two rows. The first free run of row 0 starts at column 2, where row 1 is
    // taken; that of row 1 has only columns 0 and 1. Columns 5 to 7 are free in both rows but are
    // not tried, so the block lands in row 2.
    ASSERT_EQ(cache.GetSuitableBmpRect(cells, CSize(48, 32)), 1);
    EXPECT_EQ(cells.left, 0);
    EXPECT_EQ(cells.top, 2);
    ASSERT_EQ(cache.GetSuitableBmpRect(cells, CSize(48, 16)), 1);
    EXPECT_EQ(cells.left, 2);
    EXPECT_EQ(cells.top, 0);

    cache.RemoveBuffBmp(1, CRect(0, 0, 80, 32)); // only the cells key 1 holds
    // The row comes first, then the column; -1 marks a free cell.
    EXPECT_EQ(cache.GetCellKey(0, 0), -1);
    EXPECT_EQ(cache.GetCellKey(1, 2), 2);
    cache.ClearAllBmp();
    EXPECT_EQ(cache.GetCellKey(1, 2), -1);
}

TEST_F(RowDraw, ACachedRowLooksLikeARowDrawnDirectly)
{
    Canvas cached(200, 80), again(200, 80), direct(200, 80);
    ASSERT_EQ(store.DrawOneRow(&cached.dc, &output, clip, &row, nullptr, 1), 1);
    EXPECT_EQ(row.bCached, 1);
    // The second time the picture comes from the cache.
    EXPECT_EQ(store.DrawOneRow(&again.dc, &output, clip, &row, nullptr, 1), 0);
    EXPECT_EQ(again.Pixels(), cached.Pixels());
    // Drawing through a matrix goes straight to the device context and
    // gives up the cached picture.
    CMatric identity;
    ASSERT_EQ(store.DrawOneRow(&direct.dc, &output, clip, &row, &identity, 1), 0);
    EXPECT_EQ(row.bCached, 0);
    // Blank canvases would compare equal too, so the row must have left a visible mark.
    EXPECT_GT(cached.Dark(), 50);
    EXPECT_EQ(cached.Pixels(), direct.Pixels());
}

TEST_F(RowDraw, ARowThatGrewOnScreenIsDrawnAgain)
{
    Canvas canvas(300, 120);
    store.DrawOneRow(&canvas.dc, &output, clip, &row, nullptr, 1);
    ASSERT_EQ(row.bCached, 1);
    // Copied now because the next draw overwrites these sides in the row.
    const CRect before(row.nCacheLeft, row.nCacheTop, row.nCacheRight, row.nCacheBottom);
    output.SetShowScale(output.GetShowScale() * 1.1);
    Canvas bigger(300, 120);
    EXPECT_EQ(store.DrawOneRow(&bigger.dc, &output, clip, &row, nullptr, 1), 1);
    // Rounding alone can change the width by one pixel, so more than that is asked for.
    EXPECT_GT(row.nCacheRight - row.nCacheLeft, before.Width() + 1);
    EXPECT_GT(bigger.Dark(), canvas.Dark());
}

TEST_F(RowDraw, RowsOutsideTheClipAreLeftOut)
{
    Canvas canvas(200, 80);
    CDRect away(500.0, 500.0, 600.0, 600.0);
    // A row left out also returns 1, like a freshly cached one; only the canvas and bCached tell
    // the two apart.
    EXPECT_EQ(store.DrawOneRow(&canvas.dc, &output, away, &row, nullptr, 1), 1);
    EXPECT_EQ(canvas.Dark(), 0);
    EXPECT_EQ(row.bCached, 0);
}

TEST_F(RowDraw, OutlinesOfARowLeaveOutBlanks)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CRingArray rings;
    store.GetGraphFromRow(rings, &dc, &row, 1, 0, nullptr);
    CRingArray one;
    EDITINFO at;
    int b = first, i = 1;
    store.GetNextRealWord(b, i, &at, 0); // "A"
    const CDRect real = store.GetWordRealOutRect(b, i, &at, nullptr);
    const CDRect cell = store.GetWordOutRect(b, i, &at, nullptr);
    EXPECT_TRUE(real.IsInside(&cell));
    // Holes in letters such as A, b and d are contours of their own, which is why five outlined
    // characters give more than five rings.
    EXPECT_GT(rings.GetRingNumbers(), 5); // A, b, the Chinese character, c and d; the blank has none
    const CDRect all = rings.GetOutRect();
    // A is the leftmost character, so its own outline sets the left side of the whole row's rings.
    EXPECT_NEAR(all.left, real.left, 1e-9);
    EXPECT_EQ(Characters(), 6);
}

TEST_F(RowDraw, RedrawingFromACharacterPaintsItAndWhatFollows)
{
    Canvas full(200, 80), after(200, 80);
    CMatric identity;
    store.DrawOneRow(&full.dc, &output, clip, &row, &identity, 1);
    // On black the repainted part shows, its white ground as well as its characters.
    after.dc.PatBlt(0, 0, 200, 80, BLACKNESS);
    EDITINFO from;
    int b = first, i = 1;
    store.GetNextRealWord(b, i, &from, 0);
    store.GetNextRealWord(b, i, &from, 1); // "b"
    store.GetNextRealWord(b, i, &from, 1); // the Chinese character
    // The call is given the Chinese character, but painting starts one character earlier, at b, so
    // the comparison below starts there.
    from.nStoreBlock = b;
    from.nStoreIndex = i;
    EXPECT_EQ(store.DrawOneRowAfter(&after.dc, &output, clip, &row, nullptr, &from, 1), 0);
    // Everything from "b" on matches the full row; what lies before stays black.
    const std::vector<COLORREF> a = full.Pixels(), c = after.Pixels();
    const CPoint start = output.PPtoCP(CDPoint(store.GetTextBlockInfo(b)[i].Pos.x, 0));
    EDITINFO walk;
    int pb = first, pi = 1;
    store.GetNextRealWord(pb, pi, &walk, 0);
    store.GetNextRealWord(pb, pi, &walk, 1);
    const CPoint fromB = output.PPtoCP(CDPoint(store.GetTextBlockInfo(pb)[pi].Pos.x, 0));
    EXPECT_LT(fromB.x, start.x);
    const CPoint bottom = output.PPtoCP(CDPoint(0, row.dBottom));
    // The compared area stays a pixel inside the row's top and bottom and the left side of b, so
    // rounding at those edges cannot fail the test.
    for (int y = 0; y < bottom.y - 1; ++y) {
        for (int x = fromB.x + 1; x < 200; ++x) {
            if (y < output.PPtoCP(CDPoint(0, row.dTop)).y + 1)
                continue;
            ASSERT_EQ(c[static_cast<size_t>(y * 200 + x)], a[static_cast<size_t>(y * 200 + x)]) << x << "," << y;
        }
    }
    EXPECT_EQ(c[static_cast<size_t>(40 * 200 + 1)], RGB(0, 0, 0));
}

TEST_F(RowDraw, AShapedCharacterIsDrawnOnceByItsGlyph)
{
    EDITINFO walk;
    int b = first, i = 1;
    store.GetNextRealWord(b, i, &walk, 0);
    // A reference into the store: setting nShowCode here changes what the following calls draw.
    tagWORDINFO& a = store.GetTextBlockInfo(b)[i];
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CRingArray plain, shaped;
    store.GetGraphFromRow(plain, &dc, &row, 1, 0, nullptr);
    a.nShowCode = 3; // glyph 3 of Liberation Sans: the space (no outline)
    store.GetGraphFromRow(shaped, &dc, &row, 1, 0, nullptr);
    EXPECT_LT(shaped.GetRingNumbers(), plain.GetRingNumbers());
    Canvas plainRow(200, 80), shapedRow(200, 80);
    CMatric identity;
    a.nShowCode = a.nCode;
    // Both rows go through a matrix and so past the cache; a cached picture could still show the
    // character's former glyph.
    store.DrawOneRow(&plainRow.dc, &output, clip, &row, &identity, 1);
    a.nShowCode = 3;
    store.DrawOneRow(&shapedRow.dc, &output, clip, &row, &identity, 1);
    EXPECT_LT(shapedRow.Dark(), plainRow.Dark());
    EXPECT_EQ(store.DrawKnotOneRow(&shapedRow.dc, &output, clip, &row, 1, nullptr), 1);
}
