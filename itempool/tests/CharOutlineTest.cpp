#include "ProgramSettings.h"
#include "TextTestFiles.h"

#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A table with WenQuanYi Zen Hei for double-byte characters (font 0 of the
// attributes) and Liberation Sans for single-byte ones (font 1), 10 mm high.
class CharOutline : public ::testing::Test {
protected:
    void SetUp() override
    {
        CString chinese("WenQuanYi Zen Hei"), latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        zenHei = table.GetFontIndex(chinese, 0, lang);
        sans = table.GetFontIndex(latin, 0, lang);
        info.nFontIndex[0] = zenHei;
        info.nFontIndex[1] = sans;
        info.dWidth = info.dHeight = 10.0;
        dc.CreateCompatibleDC(nullptr);
    }

    std::vector<CDPoint> Points(const CRingArray& rings)
    {
        std::vector<CDPoint> out;
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
                const tagFIGURE fig = rings.GetFigure(r, f);
                out.push_back(fig.p0);
                out.push_back(fig.p3);
            }
        }
        return out;
    }

    CFontMetricCollect table;
    EDITINFO info;
    CDC dc;
    int zenHei = 0, sans = 0;
};

bool Near(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

} // namespace

TEST_F(CharOutline, GbkAndLatinGlyphsAreClosedRingsInsideTheirCells)
{
    const struct {
        unsigned int code;
        bool chinese;
    } cases[] = {{0xB0A1, true}, {0xD6D0, true}, {'A', false}, {'g', false}, {'W', false}};
    for (const auto& c : cases) {
        CRingArray rings;
        CDPoint base(20, 30);
        EDITINFO e = info;
        e.nWord = c.chinese ? static_cast<int>(c.code) : WORD_SINGLEBYTE + static_cast<int>(c.code);
        e.nShowWord = e.nWord;
        const CDRect box = c.chinese ? table.GetChineseRing(&dc, rings, &e, c.code, base, 1, nullptr)
                                     : table.GetEnglishRing(&dc, rings, &e, static_cast<unsigned char>(c.code), base, 1,
                                                            nullptr);
        const CDRect cell = c.chinese ? table.GetChineseOutRect(&e, c.code, base, nullptr)
                                      : table.GetEnglishOutRect(&e, static_cast<unsigned char>(c.code), base, nullptr);
        ASSERT_GT(rings.GetRingNumbers(), 0) << c.code;
        EXPECT_EQ(rings.IsClose(), 1) << c.code;
        CDRect slack = cell;
        slack.InflateRect(0.3, 0.3);
        EXPECT_TRUE(box.IsInside(&slack)) << c.code << " " << box.left << "," << box.top << "," << box.right << ","
                                          << box.bottom;
        EXPECT_NEAR(cell.left, 20.0, 1e-9);
        EXPECT_NEAR(cell.top, 30.0, 1e-9);
        EXPECT_NEAR(cell.Height(), 10.0 * 512 / 512, 1e-9);
        if (!c.chinese) {
            double ascent = 0, descent = 0;
            const tagFontMetric font = table.GetAt(sans);
            EXPECT_NEAR(table.GetEWidthParas(static_cast<unsigned char>(c.code), &e, ascent, descent),
                        10.0 * font.nWidth[c.code - 32] / font.nHeight, 1e-12);
            EXPECT_NEAR(ascent + descent, 10.0, 1e-9);
            EXPECT_NEAR(cell.Width(), 10.0 * font.nWidth[c.code - 32] / font.nHeight, 1e-9);
        }
    }
}

TEST_F(CharOutline, GlyphsAreTakenFromTheCacheTheSecondTime)
{
    CRingArray first, second;
    CDPoint base;
    table.GetChineseRing(&dc, first, &info, 0xB0A1, base, 1, nullptr);
    const int cached = table.GetGlyphCache().GetEntryCount();
    EXPECT_GE(cached, 1);
    table.GetChineseRing(&dc, second, &info, 0xB0A1, base, 1, nullptr);
    EXPECT_EQ(table.GetGlyphCache().GetEntryCount(), cached);
    const std::vector<CDPoint> a = Points(first), b = Points(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(Near(a[i], b[i]));
}

TEST_F(CharOutline, ByteZeroHasNoOutline)
{
    CRingArray rings;
    CDPoint base(4, 4);
    const CDRect box = table.GetEnglishRing(&dc, rings, &info, 0, base, 1, nullptr);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    EXPECT_EQ(box.left, 0.0);
    EXPECT_EQ(box.right, 0.0);
    EXPECT_EQ(box.top, 0.0);
    EXPECT_EQ(box.bottom, 0.0);
}

TEST_F(CharOutline, BoxesStayWhereScalingLeftThemUnlessMovedToTheirBase)
{
    info.dSlant = 0.3;
    CDPoint origin, tiny(0.000001, 0), five(5, 0);
    const CDRect atOrigin = table.GetChineseOutRect(&info, 0xB0A1, origin, nullptr);
    const CDRect atTiny = table.GetChineseOutRect(&info, 0xB0A1, tiny, nullptr);
    const CDRect atFive = table.GetChineseOutRect(&info, 0xB0A1, five, nullptr);
    EXPECT_EQ(atOrigin, atTiny);
    EXPECT_NEAR(atOrigin.left, 0.0, 1e-12);
    // As wide as the character, plus the slant over the em's height, which
    // is the character's height.
    EXPECT_NEAR(atOrigin.right, 10.0 + std::tan(0.3) * 10.0, 1e-9);
    EXPECT_NEAR(atFive.left, 5.0, 1e-12);
    EXPECT_NEAR(atFive.top, 0.0, 1e-12);
    EXPECT_NEAR(atFive.Width(), atOrigin.Width(), 1e-12);
    CMatric shift;
    shift.SetData(2, 0, 100.0);
    const CDRect moved = table.GetChineseOutRect(&info, 0xB0A1, origin, &shift);
    EXPECT_NEAR(moved.left, 100.0, 1e-9);
}

TEST_F(CharOutline, TinySlantsAndQuarterTurnsAreExact)
{
    CRingArray plain, slanted, turned;
    CDPoint base;
    table.GetEnglishRing(&dc, plain, &info, 'H', base, 1, nullptr);
    EDITINFO e = info;
    e.dSlant = 0.000001;
    table.GetEnglishRing(&dc, slanted, &e, 'H', base, 1, nullptr);
    const std::vector<CDPoint> a = Points(plain), b = Points(slanted);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);

    // A quarter turn keeps the straight stems of H exactly vertical or horizontal.
    e = info;
    e.dRotate = 1.570796325;
    table.GetEnglishRing(&dc, turned, &e, 'H', base, 1, nullptr);
    for (int r = 0; r < turned.GetRingNumbers(); ++r) {
        for (int f = 0; f < turned.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = turned.GetFigure(r, f);
            if (fig.nType == FIGURE_LINE) {
                EXPECT_TRUE(fig.p0.x == fig.p3.x || fig.p0.y == fig.p3.y);
            }
        }
    }
}

TEST_F(CharOutline, VerticalTextTurnsLettersAndMovesCjkPunctuationInItsCell)
{
    CRingArray across, down;
    CDPoint origin, base(50, 60);
    table.GetEnglishRing(&dc, across, &info, 'L', origin, 1, nullptr);
    table.GetEnglishRing(&dc, down, &info, 'L', base, 0, nullptr);
    const std::vector<CDPoint> a = Points(across), d = Points(down);
    ASSERT_EQ(a.size(), d.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(Near(d[i], CDPoint(base.x + info.dHeight - a[i].y, base.y + a[i].x))) << i;

    // The ideographic comma stays upright and moves across its cell.
    CRingArray comma, commaDown;
    table.GetChineseRing(&dc, comma, &info, 0xA3AC, origin, 1, nullptr);
    table.GetChineseRing(&dc, commaDown, &info, 0xA3AC, origin, 0, nullptr);
    ASSERT_GT(comma.GetRingNumbers(), 0);
    const CDRect flat = comma.GetOutRect(), moved = commaDown.GetOutRect();
    const double cell = table.GetChineseOutRect(&info, 0xA3AC, origin, nullptr).Width();
    EXPECT_NEAR(moved.left, cell - flat.right, 1e-3);
    EXPECT_NEAR(moved.top, flat.top, 1e-9);
    EXPECT_NEAR(moved.Height(), flat.Height(), 1e-9);
}

TEST_F(CharOutline, ACharacterFrameAddsTheCellAsARing)
{
    CRingArray none, framed;
    CDPoint base;
    table.GetEnglishRing(&dc, none, &info, 'o', base, 1, nullptr);
    EDITINFO e = info;
    e.dFrame = 0.0;
    table.GetEnglishRing(&dc, framed, &e, 'o', base, 1, nullptr);
    ASSERT_EQ(framed.GetRingNumbers(), none.GetRingNumbers() + 1);
    const tagFontMetric font = table.GetAt(sans);
    const CDRect cell = framed.GetOutRect();
    EXPECT_NEAR(cell.left, 0.0, 1e-4);
    EXPECT_NEAR(cell.top, 0.0, 1e-4);
    EXPECT_NEAR(cell.right, 10.0 * font.nWidth['o' - 32] / font.nHeight, 1e-4);
    EXPECT_NEAR(cell.bottom, 10.0, 1e-4);
}

TEST_F(CharOutline, CodesKeptWithoutTheirTopBitTakeTheThirdFont)
{
    // Font 0 holds no glyph for a character in a font of character set 1:
    // the third font is used instead.
    CString serif("Liberation Serif");
    tagLANGUAGEINFO lang = {};
    info.nFontIndex[0] = table.GetFontIndex(serif, 0, lang);
    info.nFontIndex[2] = zenHei;
    double ascent = 0, descent = 0;
    EDITINFO e = info;
    e.nWord = 0x5A40;
    table.GetCWidthParas(&e, ascent, descent);
    // WenQuanYi Zen Hei's em stands 819 of its 1024 units above the base line.
    EXPECT_NEAR(ascent, 10.0 * 819 / 1024, 1e-12);
    CRingArray rings;
    CDPoint base;
    table.GetChineseRing(&dc, rings, &e, 0xB0A1 & 0x7FFF, base, 1, nullptr);
    EXPECT_GT(rings.GetRingNumbers(), 0);
    EXPECT_GE(table.GetGlyphCache().Find(zenHei, 0xB0A1), 0);
}

// A double-byte face chosen for a whole text leaves font 1 unset: its letters
// are drawn in font 0 and must advance by that font's widths, not by those of
// the table's first font (here WenQuanYi Zen Hei), or they overlap.
TEST_F(CharOutline, LettersWithoutAFontOfTheirOwnAreMeasuredInTheFontTheyAreDrawnIn)
{
    CString serif("Liberation Serif");
    tagLANGUAGEINFO lang = {};
    const int drawn = table.GetFontIndex(serif, 0, lang);
    ASSERT_NE(drawn, 0);
    info.nFontIndex[0] = drawn;
    info.nFontIndex[1] = -1;
    const tagFontMetric font = table.GetAt(drawn);
    for (const unsigned char c : std::string("Carve")) {
        SCOPED_TRACE(c);
        EDITINFO e = info;
        double ascent = 0, descent = 0;
        EXPECT_NEAR(table.GetEWidthParas(c, &e, ascent, descent), 10.0 * font.nWidth[c - 32] / font.nHeight, 1e-9);
        // Liberation Serif's cell: 1825 units above the base line, 443 below.
        EXPECT_NEAR(ascent, 10.0 * 1825 / (1825 + 443), 1e-9);
        CRingArray rings;
        CDPoint base;
        table.GetEnglishRing(&dc, rings, &e, c, base, 1, nullptr);
        EXPECT_GE(table.GetGlyphCache().Find(drawn, c), 0) << "drawn in the font it is measured in";
    }
}

TEST_F(CharOutline, OwnFontsWithoutTheGlyphFallBackToFontZero)
{
    texttest::TempFolder folder;
    ProgramSettingsFile settings("vexlor6.ini", "[FONT TYPE]\r\nVX=VXFONTS\r\n[VXFONTS]\r\nPATH=" + folder.Path() +
                                                    "\r\nOwn=OWN.VX6,0,3\r\n");
    texttest::Vx6FontWriter writer(1000, 800, 200, 1000);
    writer.AddGlyph('A', texttest::Vx6Box(0, 0, 600, 1000));
    writer.Save(folder.Path(), "OWN.VX6");
    CFontMetricCollect own;
    CString face("Own");
    tagLANGUAGEINFO lang = {};
    const int index = own.GetFontIndex(face, 1, lang);
    ASSERT_GT(index, 0);
    EDITINFO e = info;
    e.nFontIndex[1] = index;
    CRingArray a, b;
    CDPoint base;
    own.GetEnglishRing(&dc, a, &e, 'A', base, 1, nullptr);
    const CDRect box = a.GetOutRect();
    EXPECT_NEAR(box.right - box.left, 10.0 * 600 / 1000, 1e-4);
    EXPECT_NEAR(box.bottom - box.top, 10.0, 1e-4);
    EXPECT_GE(own.GetGlyphCache().Find(index, 'A'), 0);
    own.GetEnglishRing(&dc, b, &e, 'Z', base, 1, nullptr);
    EXPECT_GT(b.GetRingNumbers(), 0);
    EXPECT_GE(own.GetGlyphCache().Find(0, 'Z'), 0);
}

TEST_F(CharOutline, DrawingPaintsTheGlyphAndCutJobsLeaveOtherColoursOut)
{
    CBitmap bitmap;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    bitmap.CreateCompatibleBitmap(&screen, 200, 200);
    ::ReleaseDC(nullptr, screen.Detach());
    HGDIOBJ old = dc.SelectObject(static_cast<HBITMAP>(bitmap));
    dc.PatBlt(0, 0, 200, 200, WHITENESS);
    CDrawOutput output;
    output.SetShowScale(1.0);
    output.SetFillOut(1);
    CDRect clip(0.0, 0.0, 1000.0, 1000.0);
    CDPoint base(5, 5);
    EDITINFO e = info;
    e.dWidth = e.dHeight = 30.0;
    ASSERT_EQ(table.DrawChinese(&dc, &output, clip, &e, 0xB0A1, base, 1, nullptr), 1);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    output.DrawOut(&dc);
    const CRect pixels = output.PPtoCP(table.GetChineseOutRect(&e, 0xB0A1, base, nullptr));
    int black = 0, outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (dc.GetPixel(x, y) != RGB(0, 0, 0))
                continue;
            ++black;
            if (x < pixels.left - 1 || x > pixels.right + 1 || y < pixels.top - 1 || y > pixels.bottom + 1)
                ++outside;
        }
    }
    EXPECT_GT(black, 100);
    EXPECT_EQ(outside, 0);
    dc.SelectObject(old);

    output.SetDrawStatus(DRAW_CUTTER);
    tagCUTOUTPARA para = {};
    para.nColor = 3;
    output.SetCutOutPara(&para);
    e.nColorIndex = 2;
    EXPECT_EQ(table.DrawChinese(&dc, &output, clip, &e, 0xB0A1, base, 1, nullptr), 0);
    e.nColorIndex = 3;
    EXPECT_EQ(table.DrawChinese(&dc, &output, clip, &e, 0xB0A1, base, 1, nullptr), 1);
}
