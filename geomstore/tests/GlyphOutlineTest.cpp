/*
 * Checks the conversion of native TrueType outlines into rings of figures, first on buffers built
 * by hand, then on glyphs of an installed font. In the first half Fx and NativeBuffer assemble the
 * bytes, GetTrueType or a spline helper reads them, and expected points go through Page, so that
 * both sides meet in page coordinates with y down. In the second half FontDC selects a face into a
 * memory context, and results are held against the font engine's metrics or another form of the
 * same call. A helper that asserts returns from itself alone, so its calling test runs on after
 * the failure.
 */
#include <geomstore/GlyphOutline.h>

#include <classlib/Gdi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace glyphoutlinetest {

// The value is the floor and the fraction counts upward from it, so -0.5 becomes value -1 with
// fraction 32768; the unsigned fraction could not hold a negative part.
POINTFX Fx(double x, double y)
{
    // Whole and half units only, so that the expected page values are plain.
    POINTFX p;
    p.x.value = static_cast<short>(std::floor(x));
    p.x.fract = static_cast<WORD>((x - std::floor(x)) * 65536);
    p.y.value = static_cast<short>(std::floor(y));
    p.y.fract = static_cast<WORD>((y - std::floor(y)) * 65536);
    return p;
}

// A native outline buffer put together record by record.
class NativeBuffer {
public:
    // Opens a contour at the present end of the buffer. It has to come before the first Curve,
    // whose Patch would otherwise write the size over the record's own type and count at byte 0.
    void Contour(double x, double y)
    {
        m_nContour = m_Bytes.size();
        TTPOLYGONHEADER header = {};
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = Fx(x, y);
        Put(&header, sizeof(header));
        // Gives the bare header its cb of 16; each Curve that follows raises it.
        Patch();
    }

    // A record takes 4 bytes for type and count and 8 for each point, so two points make 20 bytes.
    // The point it starts from is not among them: that is the contour's start or the end of the
    // record before.
    void Curve(WORD type, const std::vector<POINTFX>& points)
    {
        const WORD head[2] = {type, static_cast<WORD>(points.size())};
        Put(head, sizeof(head));
        Put(points.data(), points.size() * sizeof(POINTFX));
        Patch();
    }

    // Overwrites the cb of the contour that starts at the given byte.
    void SetCb(size_t contourAt, DWORD cb) { std::memcpy(&m_Bytes[contourAt], &cb, sizeof(cb)); }
    // The count sits behind the two bytes of the type. The points stay as they are, so count and
    // bytes can be made to disagree.
    void SetCpfx(size_t curveAt, WORD count) { std::memcpy(&m_Bytes[curveAt + 2], &count, sizeof(count)); }

    std::vector<char> m_Bytes;

private:
    void Put(const void* data, size_t bytes)
    {
        const char* p = static_cast<const char*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + bytes);
    }

    // The size runs from the contour's header to the end of the buffer, header included, so it is
    // right only while that contour is the last one.
    void Patch() { SetCb(m_nContour, static_cast<DWORD>(m_Bytes.size() - m_nContour)); }

    // An offset rather than a pointer, since appending may move the bytes; it also holds in a copy
    // of the buffer.
    size_t m_nContour = 0;
};

// The two coordinates differ, so that an exchange of x and y would show in the results.
const POINT ORIGIN = {100, 200};

// Font y runs up and page y down: the font point (2, 4) lands on (102, 196).
CDPoint Page(double x, double y)
{
    return CDPoint(ORIGIN.x + x, ORIGIN.y - y);
}

// The tolerance fits whole units. A half from Fx is 32768, and read over 65535 it comes back as
// 0.5000076, too far off to pass here.
void ExpectPoint(const CDPoint& expected, const CDPoint& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
}

// Compares the start of the first figure with the end of the last; a ring without figures fails
// before GetFigure is asked for index -1.
void ExpectRingClosed(CRingArray& rings, int ring)
{
    const int n = rings.GetRingFigureNumber(ring);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(rings.GetFigure(ring, 0).p0 == rings.GetFigure(ring, n - 1).p3) << "ring " << ring;
}

CDPoint QuadAt(const CDPoint* q, double t)
{
    const double s = 1 - t;
    return q[0] * (s * s) + q[1] * (2 * s * t) + q[2] * (t * t);
}

CDPoint CubicAt(const CDPoint* c, double t)
{
    const double s = 1 - t;
    return c[0] * (s * s * s) + c[1] * (3 * s * s * t) + c[2] * (3 * s * t * t) + c[3] * (t * t * t);
}

// Each inner cubic point lies two thirds of the way from an end to the quadratic's control point:
// 0 + 2/3 * 3 = 2 from the left, 6 - 2/3 * 3 = 4 from the right, both at height 2.
TEST(GlyphSplineTest, CubicOfQuadraticIsTheSameCurve)
{
    const CDPoint q[3] = {CDPoint(0, 0), CDPoint(3, 3), CDPoint(6, 0)};
    CDPoint c[4];
    GetSpline3Points(c, q);
    ExpectPoint(CDPoint(0, 0), c[0]);
    ExpectPoint(CDPoint(2, 2), c[1]);
    ExpectPoint(CDPoint(4, 2), c[2]);
    ExpectPoint(CDPoint(6, 0), c[3]);
}

// The fraction is divided by 65535, not 65536, so value 2 with fraction 65535 is exactly 3, and
// 32768 gives slightly more than a half.
TEST(GlyphSplineTest, FixedPointsConvertOverTheFullFraction)
{
    struct Case {
        short value;
        WORD fract;
        double expected;
    };
    const Case cases[] = {{2, 65535, 3.0}, {0, 0, 0.0}, {-1, 0, -1.0}, {5, 32768, 5 + 32768.0 / 65535}};
    for (const Case& c : cases) {
        POINTFX p;
        p.x.value = c.value;
        p.x.fract = c.fract;
        p.y = p.x;
        CArray<CDPoint, CDPoint> out;
        // A leftover point, to show that GetLineRing replaces what the array held: one point is
        // expected afterwards, not two.
        out.Add(CDPoint(9, 9));
        GetLineRing(out, ORIGIN, &p, 1);
        ASSERT_EQ(1, out.GetSize());
        EXPECT_DOUBLE_EQ(ORIGIN.x + c.expected, out[0].x) << c.value << "/" << c.fract;
        EXPECT_DOUBLE_EQ(ORIGIN.y - c.expected, out[0].y) << c.value << "/" << c.fract;
    }
}

TEST(GlyphSplineTest, QuadraticSplineBecomesEqualCubicPieces)
{
    // Off-curve points (2,4) and (6,4): the implied on-curve point is (4,4).
    const POINTFX pts[4] = {Fx(0, 0), Fx(2, 4), Fx(6, 4), Fx(8, 0)};
    CArray<CDPoint, CDPoint> ctrl;
    GetSplineRing(ctrl, ORIGIN, pts, 4);
    // Two cubic pieces share their joint, which makes 3 * 2 + 1 = 7 points; piece k therefore
    // starts at index 3 * k.
    ASSERT_EQ(7, ctrl.GetSize());
    const CDPoint quads[2][3] = {{Page(0, 0), Page(2, 4), Page(4, 4)}, {Page(4, 4), Page(6, 4), Page(8, 0)}};
    for (int k = 0; k < 2; ++k) {
        const CDPoint* cubic = &ctrl[3 * k];
        for (int i = 0; i <= 20; ++i) {
            const double t = i / 20.0;
            const CDPoint a = QuadAt(quads[k], t);
            const CDPoint b = CubicAt(cubic, t);
            EXPECT_NEAR(a.x, b.x, 1e-9) << "piece " << k << " t " << t;
            EXPECT_NEAR(a.y, b.y, 1e-9) << "piece " << k << " t " << t;
        }
    }
}

// The record names two points besides the start, yet three lines are expected: the last one, from
// (1, 1) back to (0, 0), is added by the reader.
TEST(GlyphTrueTypeTest, SingleLineRecordIsClosedByItsStart)
{
    NativeBuffer buf;
    buf.Contour(0, 0);
    buf.Curve(TT_PRIM_LINE, {Fx(1, 0), Fx(1, 1)});
    CRingArray rings;
    GetTrueType(rings, ORIGIN, static_cast<unsigned long>(buf.m_Bytes.size()), buf.m_Bytes.data());
    ASSERT_EQ(1, rings.GetRingNumbers());
    ASSERT_EQ(3, rings.GetRingFigureNumber(0));
    const CDPoint ends[4] = {Page(0, 0), Page(1, 0), Page(1, 1), Page(0, 0)};
    for (int i = 0; i < 3; ++i) {
        const tagFIGURE f = rings.GetFigure(0, i);
        EXPECT_EQ(FIGURE_LINE, f.nType);
        ExpectPoint(ends[i], f.p0);
        ExpectPoint(ends[i + 1], f.p3);
        // A line carries its inner points at the thirds, so it can be treated as a cubic; the
        // first one has p1 at x = 100 + 1/3.
        ExpectPoint(ends[i] + (ends[i + 1] - ends[i]) / 3, f.p1);
        ExpectPoint(ends[i] + (ends[i + 1] - ends[i]) * (2.0 / 3), f.p2);
    }
}

// A round contour of control points only comes as one quadratic record that
// ends on its start: it closes there, every piece a quadratic one of the
// B-spline, with no piece after it.
TEST(GlyphTrueTypeTest, ASingleCurveRecordEndingOnItsStartClosesThere)
{
    NativeBuffer buf;
    buf.Contour(0, 2);
    buf.Curve(TT_PRIM_QSPLINE, {Fx(0, 4), Fx(4, 4), Fx(4, 0), Fx(0, 0), Fx(0, 2)});
    CRingArray rings;
    GetTrueType(rings, ORIGIN, static_cast<unsigned long>(buf.m_Bytes.size()), buf.m_Bytes.data());
    ASSERT_EQ(1, rings.GetRingNumbers());
    ASSERT_EQ(4, rings.GetRingFigureNumber(0));
    // The joints are the middles of neighbouring control points: (0, 4) and (4, 4) give (2, 4).
    // Five points in the record thus make four pieces, the last ending on the point given as it
    // stands.
    const CDPoint ends[5] = {Page(0, 2), Page(2, 4), Page(4, 2), Page(2, 0), Page(0, 2)};
    for (int i = 0; i < 4; ++i) {
        const tagFIGURE f = rings.GetFigure(0, i);
        EXPECT_EQ(FIGURE_BEZIER, f.nType) << i;
        ExpectPoint(ends[i], f.p0);
        ExpectPoint(ends[i + 1], f.p3);
    }
}

TEST(GlyphTrueTypeTest, MixedRecordsFollowEachOtherAndGetAClosingLine)
{
    NativeBuffer buf;
    buf.Contour(0, 0);
    buf.Curve(TT_PRIM_LINE, {Fx(4, 0)});
    buf.Curve(TT_PRIM_QSPLINE, {Fx(6, 0), Fx(6, 3)});
    // A second contour whose cubic record ends on its start needs no closing line.
    buf.Contour(10, 0);
    buf.Curve(TT_PRIM_LINE, {Fx(12, 0)});
    buf.Curve(TT_PRIM_CSPLINE, {Fx(13, 1), Fx(11, 2), Fx(10, 0)});
    CRingArray rings;
    GetTrueType(rings, ORIGIN, static_cast<unsigned long>(buf.m_Bytes.size()), buf.m_Bytes.data());
    ASSERT_EQ(2, rings.GetRingNumbers());

    // One line, one curve and the closing line from (6, 3) to the start.
    ASSERT_EQ(3, rings.GetRingFigureNumber(0));
    const tagFIGURE line = rings.GetFigure(0, 0);
    const tagFIGURE quad = rings.GetFigure(0, 1);
    const tagFIGURE closing = rings.GetFigure(0, 2);
    EXPECT_EQ(FIGURE_LINE, line.nType);
    EXPECT_EQ(FIGURE_BEZIER, quad.nType);
    ExpectPoint(Page(4, 0), quad.p0);
    // The quadratic starts where the line record ended, at (4, 0), with control point (6, 0) and
    // end (6, 3). Two thirds towards the control point give 4 + 4/3 from the start and height 3 -
    // 2 = 1 from the end.
    ExpectPoint(Page(4 + 4.0 / 3, 0), quad.p1);
    ExpectPoint(Page(6, 1), quad.p2);
    ExpectPoint(Page(6, 3), quad.p3);
    EXPECT_EQ(FIGURE_LINE, closing.nType);
    ExpectPoint(Page(6, 3), closing.p0);
    ExpectPoint(Page(0, 0), closing.p3);

    // The cubic's three points are taken as they stand, two control points and the end.
    ASSERT_EQ(2, rings.GetRingFigureNumber(1));
    const tagFIGURE cubic = rings.GetFigure(1, 1);
    EXPECT_EQ(FIGURE_BEZIER, cubic.nType);
    ExpectPoint(Page(12, 0), cubic.p0);
    ExpectPoint(Page(13, 1), cubic.p1);
    ExpectPoint(Page(11, 2), cubic.p2);
    ExpectPoint(Page(10, 0), cubic.p3);
    ExpectRingClosed(rings, 0);
    ExpectRingClosed(rings, 1);
}

TEST(GlyphTrueTypeTest, DamagedBuffersEndTheReadingInsideTheBytes)
{
    // Two contours of 36 bytes each: header 16, then one line record of 2 points.
    NativeBuffer good;
    good.Contour(0, 0);
    good.Curve(TT_PRIM_LINE, {Fx(1, 0), Fx(1, 1)});
    good.Contour(5, 5);
    good.Curve(TT_PRIM_LINE, {Fx(6, 5), Fx(6, 6)});
    // The table below relies on this layout: the second contour starts at byte 36 and the whole is
    // 72 bytes.
    ASSERT_EQ(72u, good.m_Bytes.size());

    struct Case {
        const char* what;
        size_t contourAt;
        DWORD cb;      // 0xFFFFFFFF keeps the cb
        int cpfx;      // -1 keeps the count
        size_t bytes;  // bytes handed over
        int rings;
    };
    // A damaged contour yields no ring and ends the reading, which is why a first cb of 0 loses
    // the intact second contour too. A cb of 19 leaves 3 bytes after the header, less than a
    // record's type and count; a count of 3 needs 16 + 4 + 24 = 44 bytes where the contour has 36.
    const Case cases[] = {
        {"intact", 0, 0xFFFFFFFF, -1, 72, 2},
        {"second cb 0", 36, 0, -1, 72, 1},
        {"first cb 0", 0, 0, -1, 72, 0},
        {"second cb past the end", 36, 1000, -1, 72, 1},
        {"second cb below a record", 36, 19, -1, 72, 1},
        {"second count past its contour", 36, 0xFFFFFFFF, 3, 72, 1},
        {"second count 0", 36, 0xFFFFFFFF, 0, 72, 1},
        {"bytes end inside the second contour", 0, 0xFFFFFFFF, -1, 50, 1},
        {"bytes end inside the first header", 0, 0xFFFFFFFF, -1, 10, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one damage does not carry over into the next.
        NativeBuffer buf = good;
        if (c.cb != 0xFFFFFFFF)
            buf.SetCb(c.contourAt, c.cb);
        if (c.cpfx >= 0)
            buf.SetCpfx(c.contourAt + sizeof(TTPOLYGONHEADER), static_cast<WORD>(c.cpfx));
        CRingArray rings;
        GetTrueType(rings, ORIGIN, static_cast<unsigned long>(c.bytes), buf.m_Bytes.data());
        EXPECT_EQ(c.rings, rings.GetRingNumbers()) << c.what;
    }
}

namespace {

// A memory DC with an installed font selected, 100 pixels to the em.
class FontDC : public ::testing::Test {
protected:
    // Creates the context and font and reads the metrics, which belong to the font selected at
    // that moment. A failed assertion leaves here early; called from SetUp, that keeps the test
    // body from running.
    void Select(const char* face)
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        // A negative height asks for the em itself, not the whole cell, to be 100 pixels.
        ASSERT_TRUE(m_font.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0,
                                      0, face));
        m_hOldFont = m_dc.SelectObject(&m_font);
        char name[LF_FACESIZE] = {};
        GetTextFaceA(m_dc, LF_FACESIZE, name);
        // Windows silently substitutes another font for a missing face, so the name has to be read
        // back.
        ASSERT_STREQ(face, name) << "font not installed";
        m_dc.GetTextMetrics(&m_tm);
    }

    // Runs even when Select failed, hence the check. The old font goes back in because m_font is
    // destroyed before m_dc, and a font still selected into a context cannot be deleted.
    void TearDown() override
    {
        if (m_hOldFont)
            m_dc.SelectObject(m_hOldFont);
    }

    GLYPHMETRICS Metrics(UINT code)
    {
        // FIXED holds its fraction before its value, so {0, 1} is 1.0.
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS gm = {};
        GetGlyphOutlineA(m_dc, code, GGO_METRICS, &gm, 0, nullptr, &identity);
        return gm;
    }

    CDC m_dc;
    CFont m_font;
    HFONT m_hOldFont = nullptr;
    TEXTMETRICA m_tm = {};
};

class ZenHeiGlyph : public FontDC {
protected:
    void SetUp() override { Select("WenQuanYi Zen Hei"); }
};

// GBK for U+554A, the first character of the level-1 set.
const unsigned char AH[] = {0xB0, 0xA1, 0xB0, 0xA1};
// Lead byte in the high half, trail byte in the low, as GetGlyphOutlineA takes a double-byte
// character.
const UINT AH_CODE = 0xB0A1;

// Expects b to be a moved right by dx, point by point. Callers compare the ring counts first,
// since rings is trusted as the number present in both.
void ExpectSameFigures(CRingArray& a, int firstA, CRingArray& b, int firstB, int rings, double dx)
{
    for (int r = 0; r < rings; ++r) {
        ASSERT_EQ(a.GetRingFigureNumber(firstA + r), b.GetRingFigureNumber(firstB + r));
        for (int j = 0; j < a.GetRingFigureNumber(firstA + r); ++j) {
            const tagFIGURE fa = a.GetFigure(firstA + r, j);
            const tagFIGURE fb = b.GetFigure(firstB + r, j);
            ASSERT_EQ(fa.nType, fb.nType);
            const CDPoint pa[4] = {fa.p0, fa.p1, fa.p2, fa.p3};
            const CDPoint pb[4] = {fb.p0, fb.p1, fb.p2, fb.p3};
            for (int k = 0; k < 4; ++k) {
                ASSERT_DOUBLE_EQ(pa[k].x + dx, pb[k].x) << "ring " << r << " figure " << j;
                ASSERT_DOUBLE_EQ(pa[k].y, pb[k].y) << "ring " << r << " figure " << j;
            }
        }
    }
}

} // namespace

TEST_F(ZenHeiGlyph, DoubleByteCharacterGivesClosedRingsInItsBlackBox)
{
    const POINT pos = {50, 20};
    CRingArray rings;
    ASSERT_EQ(1, GetTTFTextBorder(rings, &m_dc, pos, AH, 2));
    ASSERT_GT(rings.GetRingNumbers(), 1);

    // Every control point lies inside the glyph's box as the font engine
    // reports it, and the outline reaches that box on every side.
    const GLYPHMETRICS gm = Metrics(AH_CODE);
    // pos is the top left of the text cell, so the baseline lies one ascent below it; the glyph's
    // origin is then measured upwards from there.
    const double baseline = pos.y + m_tm.tmAscent;
    const double left = pos.x + gm.gmptGlyphOrigin.x;
    const double top = baseline - gm.gmptGlyphOrigin.y;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        ExpectRingClosed(rings, r);
        for (int j = 0; j < rings.GetRingFigureNumber(r); ++j) {
            const tagFIGURE f = rings.GetFigure(r, j);
            ASSERT_TRUE(f.nType == FIGURE_LINE || f.nType == FIGURE_BEZIER);
            for (const CDPoint& p : {f.p0, f.p1, f.p2, f.p3}) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    // The engine's box is in whole pixels while the outline has fractions, which the 1.5 allows
    // for. Being near in both directions rules out an outline too small as well as one too large.
    EXPECT_NEAR(left, minX, 1.5);
    EXPECT_NEAR(left + gm.gmBlackBoxX, maxX, 1.5);
    EXPECT_NEAR(top, minY, 1.5);
    EXPECT_NEAR(top + gm.gmBlackBoxY, maxY, 1.5);
}

// Lengths count bytes: 2 is one character, 4 is two. The second copy must stand one cell advance
// further, not one black box width.
TEST_F(ZenHeiGlyph, SecondCharacterRepeatsTheFirstOneCellFurther)
{
    const POINT pos = {0, 0};
    CRingArray one;
    CRingArray two;
    ASSERT_EQ(1, GetTTFTextBorder(one, &m_dc, pos, AH, 2));
    ASSERT_EQ(1, GetTTFTextBorder(two, &m_dc, pos, AH, 4));
    const int n = one.GetRingNumbers();
    ASSERT_EQ(2 * n, two.GetRingNumbers());
    ExpectSameFigures(one, 0, two, 0, n, 0);
    ExpectSameFigures(one, 0, two, n, n, Metrics(AH_CODE).gmCellIncX);
}

TEST_F(ZenHeiGlyph, BufferFormAnswersSizeThenShortageThenOutline)
{
    ASSERT_EQ(0, GetTTFTextBorder(nullptr, 0, &m_dc, AH, 0));
    const int size = GetTTFTextBorder(nullptr, 0, &m_dc, AH, 2);
    ASSERT_GT(size, 0);
    std::vector<char> small(size - 1, 'x');
    // One byte too few answers the needed size negated and leaves the buffer zeroed instead of
    // partly filled.
    EXPECT_EQ(-size, GetTTFTextBorder(small.data(), static_cast<unsigned long>(small.size()), &m_dc, AH, 2));
    EXPECT_EQ(std::vector<char>(size - 1, 0), small);

    // The spare 16 bytes show that the answer is the outline's size, not the buffer's. GetTrueType
    // below is given size for the same reason, as the tail is no outline.
    std::vector<char> buffer(size + 16, 'x');
    ASSERT_EQ(size, GetTTFTextBorder(buffer.data(), static_cast<unsigned long>(buffer.size()), &m_dc, AH, 2));
    const POINT pos = {7, 3};
    // GetTrueType wants the baseline where the text form takes the cell's top; height less descent
    // is the ascent.
    const POINT baseline = {pos.x, pos.y + m_tm.tmHeight - m_tm.tmDescent};
    CRingArray fromBuffer;
    CRingArray fromText;
    GetTrueType(fromBuffer, baseline, static_cast<unsigned long>(size), buffer.data());
    ASSERT_EQ(1, GetTTFTextBorder(fromText, &m_dc, pos, AH, 2));
    ASSERT_EQ(fromText.GetRingNumbers(), fromBuffer.GetRingNumbers());
    ExpectSameFigures(fromText, 0, fromBuffer, 0, fromText.GetRingNumbers(), 0);
}

TEST_F(ZenHeiGlyph, LeadByteWithoutTrailHasNoOutline)
{
    CRingArray rings;
    const POINT pos = {0, 0};
    const unsigned char text[] = {'A', 0xB0};
    // The failure at the second character does not take back the rings already added for the A, so
    // a result of 0 does not mean an empty array.
    EXPECT_EQ(0, GetTTFTextBorder(rings, &m_dc, pos, text, 2));
    const int afterA = rings.GetRingNumbers();
    EXPECT_GT(afterA, 0);
    EXPECT_EQ(0, GetTTFTextBorder(nullptr, 0, &m_dc, text + 1, 1));
}

TEST_F(ZenHeiGlyph, SingleByteFormsMatchTheDoubleByteAwareOnes)
{
    const POINT pos = {10, 10};
    const char text[] = "Ag";
    CRingArray english;
    CRingArray general;
    ASSERT_EQ(1, GetEnglishTTFTextBorder(english, &m_dc, pos, text, 2));
    ASSERT_EQ(1, GetTTFStringBorder(general, &m_dc, pos, CString(text)));
    ASSERT_GT(english.GetRingNumbers(), 1);
    ASSERT_EQ(general.GetRingNumbers(), english.GetRingNumbers());
    ExpectSameFigures(general, 0, english, 0, general.GetRingNumbers(), 0);

    // A length of 2 here and of 1 below give the same size: the buffer form measures the first
    // character alone, while the ring form above draws the whole text.
    const int size = GetEnglishTTFTextBorder(nullptr, 0, &m_dc, text, 2);
    EXPECT_EQ(size, GetTTFTextBorder(nullptr, 0, &m_dc, reinterpret_cast<const unsigned char*>(text), 1));
    WORD glyph = 0;
    ASSERT_EQ(1u, GetGlyphIndicesA(m_dc, text, 1, &glyph, 0));
    std::vector<char> byCode(size);
    std::vector<char> byIndex(size);
    ASSERT_EQ(size, GetEnglishTTFTextBorder(byCode.data(), size, &m_dc, text, 1));
    // Takes a glyph index instead of a character code; the index of A must yield the same bytes as
    // its code.
    ASSERT_EQ(size, GetArabTTFTextBorder(byIndex.data(), size, &m_dc, glyph, 1));
    EXPECT_EQ(byCode, byIndex);
    EXPECT_EQ(0, GetArabTTFTextBorder(byIndex.data(), size, &m_dc, glyph, 0));
}

TEST_F(ZenHeiGlyph, BitmapOfFirstCharacterHasItsBlackBox)
{
    const char* text = reinterpret_cast<const char*>(AH);
    EXPECT_EQ(0, GetTTFTextBmpLength(&m_dc, text, 0));
    const int bytes = GetTTFTextBmpLength(&m_dc, text, 2);
    ASSERT_GT(bytes, 0);
    std::vector<char> bits(bytes, 0);
    int height = -1;
    int width = -1;
    // Height comes before width in the arguments. The bits were zeroed beforehand, so a nonzero
    // byte found later was drawn by this call.
    EXPECT_EQ(bytes, GetTTFTextBmp(bits.data(), bytes, height, width, &m_dc, text, 2));
    const GLYPHMETRICS gm = Metrics(AH_CODE);
    EXPECT_EQ(static_cast<int>(gm.gmBlackBoxY), height);
    EXPECT_EQ(static_cast<int>(gm.gmBlackBoxX), width);
    EXPECT_NE(bits.end(), std::find_if(bits.begin(), bits.end(), [](char c) { return c != 0; }));

    // With no text the sizes are reset to 0 rather than left at those of the call before.
    EXPECT_EQ(0, GetTTFTextBmp(bits.data(), bytes, height, width, &m_dc, text, 0));
    EXPECT_EQ(0, height);
    EXPECT_EQ(0, width);
}

} // namespace glyphoutlinetest
