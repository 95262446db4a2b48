// Lettering measured against the faces themselves: what their font files say
// of their em, their cell and their glyphs' outlines (data/faces, read from the
// files with another library), not what this program measured of them.
#include "TextBlockFixture.h"

#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <geomstore/GlyphOutline.h>

#include <gtest/gtest.h>
#include <testkit/FontPasses.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace letteringsize {

// A point of a glyph's contour in design units: kind 1 on the curve, 0 a
// quadratic control point, 2 a cubic one.
struct FacePoint {
    double x, y;
    int kind;
};

struct FaceGlyph {
    unsigned int code = 0;
    double advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::vector<std::vector<FacePoint>> contours;
};

struct FaceRecord {
    std::string name;
    double em = 0, typoAscender = 0, typoDescender = 0, winAscent = 0, winDescent = 0;
    std::map<unsigned int, FaceGlyph> glyphs;

    // Where the em stands on the base line: as the typographic ascender and
    // descender say where they span it, else cut as the cell is.
    double EmAscent() const
    {
        if (typoAscender - typoDescender == em)
            return typoAscender;
        return em * winAscent / (winAscent + winDescent);
    }
    double Cell() const { return winAscent + winDescent; }
};

std::vector<FaceRecord> ReadFaces(const char* pszFile)
{
    std::ifstream file(std::string(VX_TEST_DIR) + "/tests/data/faces/" + pszFile);
    std::vector<FaceRecord> faces;
    FaceGlyph* glyph = nullptr;
    for (std::string line; std::getline(file, line);) {
        if (line.size() < 2 || line[0] == '#')
            continue;
        const std::string rest = line.substr(2);
        if (line[0] == 'F') {
            faces.emplace_back();
            const size_t bar = rest.find('|');
            faces.back().name = rest.substr(0, bar);
            std::istringstream in(rest.substr(bar + 1));
            in >> faces.back().em >> faces.back().typoAscender >> faces.back().typoDescender >> faces.back().winAscent >>
                faces.back().winDescent;
        } else if (line[0] == 'G') {
            std::istringstream in(rest);
            FaceGlyph g;
            in >> std::hex >> g.code >> std::dec >> g.advance >> g.xMin >> g.yMin >> g.xMax >> g.yMax;
            glyph = &(faces.back().glyphs[g.code] = g);
        } else if (line[0] == 'K' && glyph) {
            std::istringstream in(rest);
            glyph->contours.emplace_back();
            for (FacePoint p; in >> p.x >> p.y >> p.kind;)
                glyph->contours.back().push_back(p);
        }
    }
    return faces;
}

const std::vector<FaceRecord>& Faces()
{
    static const std::vector<FaceRecord> faces = ReadFaces("face_outlines.txt");
    return faces;
}

// Characters of every GBK area in the Chinese faces (and in a Latin face that has none of them).
const std::vector<FaceRecord>& GbkFaces()
{
    static const std::vector<FaceRecord> faces = ReadFaces("gbk_outlines.txt");
    return faces;
}

const unsigned int kZhao = 0xD5D0; // 招

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t)
{
    return a + (b - a) * t;
}

// Points along the face's own contour, every piece cut into many: lines,
// quadratic B-splines with the on-curve points halfway between two control
// points, cubic Beziers.
std::vector<CDPoint> FaceCurvePoints(const std::vector<FacePoint>& contour, const std::function<CDPoint(FacePoint)>& map)
{
    const int steps = 24;
    std::vector<CDPoint> out;
    const size_t n = contour.size();
    size_t first = 0;
    while (first < n && contour[first].kind != 1)
        ++first;
    // A contour of control points only starts halfway between its last and first.
    std::vector<FacePoint> ring;
    if (first == n) {
        ring.push_back({(contour[n - 1].x + contour[0].x) / 2, (contour[n - 1].y + contour[0].y) / 2, 1});
        ring.insert(ring.end(), contour.begin(), contour.end());
    } else {
        for (size_t k = 0; k < n; ++k)
            ring.push_back(contour[(first + k) % n]);
    }
    ring.push_back(ring.front());
    CDPoint from = map(ring[0]);
    for (size_t i = 1; i < ring.size();) {
        if (ring[i].kind == 1) {
            const CDPoint to = map(ring[i]);
            for (int s = 1; s <= steps; ++s)
                out.push_back(Lerp(from, to, static_cast<double>(s) / steps));
            from = to;
            ++i;
        } else if (ring[i].kind == 2) {
            const CDPoint c1 = map(ring[i]), c2 = map(ring[i + 1]), to = map(ring[i + 2]);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const CDPoint a = Lerp(from, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, to, t);
                out.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
            }
            from = to;
            i += 3;
        } else {
            const CDPoint control = map(ring[i]);
            const CDPoint to = ring[i + 1].kind == 1 ? map(ring[i + 1]) : Lerp(control, map(ring[i + 1]), 0.5);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                out.push_back(Lerp(Lerp(from, control, t), Lerp(control, to, t), t));
            }
            from = to;
            i += ring[i + 1].kind == 1 ? 2 : 1;
        }
    }
    return out;
}

// Points along the figures the program made, Beziers cut into many.
std::vector<CDPoint> RingPoints(const CRingArray& rings, int ring)
{
    std::vector<CDPoint> out;
    for (int f = 0; f < rings.GetRingFigureNumber(ring); ++f) {
        const tagFIGURE fig = rings.GetFigure(ring, f);
        const bool curve = fig.nType == FIGURE_BEZIER;
        const int steps = curve ? 24 : 1;
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            if (!curve) {
                out.push_back(fig.p3);
                continue;
            }
            const CDPoint a = Lerp(fig.p0, fig.p1, t), b = Lerp(fig.p1, fig.p2, t), c = Lerp(fig.p2, fig.p3, t);
            out.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
        }
    }
    return out;
}

double DistanceToPolyline(const CDPoint& p, const std::vector<CDPoint>& line)
{
    double best = 1e300;
    for (size_t i = 0; i < line.size(); ++i) {
        const CDPoint a = line[i], b = line[(i + 1) % line.size()];
        const CDPoint ab = b - a;
        const double length2 = ab.x * ab.x + ab.y * ab.y;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0, 1.0) : 0.0;
        const CDPoint foot = a + ab * t;
        best = std::min(best, std::hypot(p.x - foot.x, p.y - foot.y));
    }
    return best;
}

// The farthest any point of one set of contours lies from the other set.
double FarthestApart(const std::vector<std::vector<CDPoint>>& from, const std::vector<std::vector<CDPoint>>& to)
{
    double worst = 0;
    for (const auto& contour : from)
        for (const CDPoint& p : contour) {
            double nearest = 1e300;
            for (const auto& other : to)
                nearest = std::min(nearest, DistanceToPolyline(p, other));
            worst = std::max(worst, nearest);
        }
    return worst;
}

// How far the face's contours of the glyph, scaled and with the base line at the given height
// below the top, stray from the lettered rings at the most, and the rings from them.
struct ContourDistances {
    double theirs;
    double ours;
};

ContourDistances Apart(const CRingArray& rings, const FaceGlyph& g, double scale, double baseline)
{
    std::vector<std::vector<CDPoint>> ours, theirs;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        ours.push_back(RingPoints(rings, r));
    const auto map = [&](FacePoint p) { return CDPoint(p.x * scale, (baseline - p.y) * scale); };
    for (const auto& contour : g.contours)
        theirs.push_back(FaceCurvePoints(contour, map));
    return {FarthestApart(theirs, ours), FarthestApart(ours, theirs)};
}

class Lettering : public ::testing::Test {
protected:
    // The font table's index of the face, or -1 where its cases do not run in
    // this pass of the tests (or it is missing, which fails the test).
    int Face(const FaceRecord& face)
    {
        if (!testkit::FaceRunsHere(face.name))
            return -1;
        CString name(face.name.c_str());
        tagLANGUAGEINFO lang = {};
        return table.GetFontIndex(name, 0, lang);
    }

    EDITINFO Attributes(int chinese, int latin, double height, double width)
    {
        EDITINFO e;
        e.nFontIndex[0] = chinese;
        e.nFontIndex[1] = latin;
        e.dHeight = height;
        e.dWidth = width;
        return e;
    }

    CFontMetricCollect table;
    CDC dc;

    void SetUp() override { dc.CreateCompatibleDC(nullptr); }
};

// A double-byte character at 高 h 宽 w fills an em square h tall and w wide
// in every face, in horizontal and in vertical text; its ink sits in that em
// where the face puts it, and its box is the em.
TEST_F(Lettering, DoubleByteCharactersFillTheirEmAtTheHeightAndWidthTyped)
{
    const struct {
        double height, width;
    } sizes[] = {{80, 80}, {50, 100}, {100, 50}, {10, 10}, {3.5, 2.5}};
    int lettered = 0;
    for (const FaceRecord& face : Faces()) {
        const auto glyph = face.glyphs.find(kZhao);
        if (glyph == face.glyphs.end())
            continue;
        const int index = Face(face);
        if (index < 0)
            continue;
        ++lettered;
        const FaceGlyph& g = glyph->second;
        const double ascent = face.EmAscent();
        for (const auto& size : sizes) {
            const double sx = size.width / face.em, sy = size.height / face.em;
            for (int horizontal = 0; horizontal <= 1; ++horizontal) {
                EDITINFO e = Attributes(index, index, size.height, size.width);
                e.nWord = e.nShowWord = static_cast<int>(kZhao);
                CDPoint base(20, 30);
                CRingArray rings;
                const CDRect ink = table.GetChineseRing(&dc, rings, &e, kZhao, base, horizontal, nullptr);
                const std::string what = face.name + " " + std::to_string(size.height) + " x " +
                                         std::to_string(size.width) + (horizontal ? "" : " vertical");
                EXPECT_NEAR(ink.left, 20 + sx * g.xMin, 0.01) << what;
                EXPECT_NEAR(ink.right, 20 + sx * g.xMax, 0.01) << what;
                EXPECT_NEAR(ink.top, 30 + sy * (ascent - g.yMax), 0.01) << what;
                EXPECT_NEAR(ink.bottom, 30 + sy * (ascent - g.yMin), 0.01) << what;
                const CDRect box = table.GetChineseOutRect(&e, kZhao, base, nullptr);
                EXPECT_NEAR(box.Width(), size.width, 1e-9) << what;
                EXPECT_NEAR(box.Height(), size.height, 1e-9) << what;
            }
            EDITINFO e = Attributes(index, index, size.height, size.width);
            e.nWord = static_cast<int>(kZhao);
            double up = 0, down = 0;
            EXPECT_NEAR(table.GetCWidthParas(&e, up, down), size.width, 1e-12) << face.name;
            EXPECT_NEAR(up, size.height * ascent / face.em, 1e-9) << face.name;
            EXPECT_NEAR(up + down, size.height, 1e-9) << face.name;
        }
    }
    EXPECT_GE(lettered, 2) << "the set-up installs WenQuanYi Zen Hei and Micro Hei";
}

// 招 at 80 mm and the round letters O and g at 80 mm to the cell follow the
// face's own contours, as its file holds them, within 0.05 mm, contour for
// contour.
TEST_F(Lettering, OutlinesFollowTheFacesOwnContours)
{
    const double size = 80.0;
    int lettered = 0;
    for (const FaceRecord& face : Faces()) {
        const int index = Face(face);
        if (index < 0)
            continue;
        for (const auto& entry : face.glyphs) {
            const FaceGlyph& g = entry.second;
            const bool chinese = g.code > 0xFF;
            const double scale = size / (chinese ? face.em : face.Cell());
            const double baseline = chinese ? face.EmAscent() : face.winAscent;
            EDITINFO e = Attributes(index, index, size, size);
            e.nWord = e.nShowWord = chinese ? static_cast<int>(g.code) : WORD_SINGLEBYTE + static_cast<int>(g.code);
            CDPoint base(0, 0);
            CRingArray rings;
            if (chinese)
                table.GetChineseRing(&dc, rings, &e, g.code, base, 1, nullptr);
            else
                table.GetEnglishRing(&dc, rings, &e, static_cast<unsigned char>(g.code), base, 1, nullptr);
            const std::string what = face.name + " " + std::to_string(g.code);
            ASSERT_EQ(rings.GetRingNumbers(), static_cast<int>(g.contours.size())) << what;
            const ContourDistances apart = Apart(rings, g, scale, baseline);
            EXPECT_LT(apart.theirs, 0.05) << what << ": the face's contour strays from the letter";
            EXPECT_LT(apart.ours, 0.05) << what << ": the letter strays from the face's contour";
            ++lettered;
        }
    }
    EXPECT_GE(lettered, 7);
}

// The character store's code of a GBK character: a lead from 0xDA on with a trail below 0xA0 is
// kept without its top bit.
unsigned int StoreCode(unsigned int gbk)
{
    return GetDoubleByteWordCode(static_cast<BYTE>(gbk >> 8), static_cast<BYTE>(gbk & 0xFF));
}

// How far a double-byte character lettered at the size with its cell at the origin strays from
// the face's own contours of the glyph, and they from it.
double StrayFromFace(const CRingArray& rings, const FaceRecord& face, const FaceGlyph& g, double size)
{
    if (rings.GetRingNumbers() != static_cast<int>(g.contours.size()))
        return 1e300;
    const ContourDistances apart = Apart(rings, g, size / face.em, face.EmAscent());
    return std::max(apart.theirs, apart.ours);
}

// The same figures at the same points.
bool SameRings(const CRingArray& a, const CRingArray& b)
{
    if (a.GetRingNumbers() != b.GetRingNumbers())
        return false;
    for (int r = 0; r < a.GetRingNumbers(); ++r) {
        if (a.GetRingFigureNumber(r) != b.GetRingFigureNumber(r))
            return false;
        for (int f = 0; f < a.GetRingFigureNumber(r); ++f) {
            const tagFIGURE x = a.GetFigure(r, f), y = b.GetFigure(r, f);
            const CDPoint points[][2] = {{x.p0, y.p0}, {x.p1, y.p1}, {x.p2, y.p2}, {x.p3, y.p3}};
            for (const auto& pair : points)
                if (x.nType != y.nType || std::hypot(pair[0].x - pair[1].x, pair[0].y - pair[1].y) > 1e-9)
                    return false;
        }
    }
    return true;
}

std::string Hex(unsigned int code)
{
    char text[8] = {};
    std::snprintf(text, sizeof(text), "%04X", code);
    return text;
}

// A character of every GBK area, those the store keeps without their lead's top bit (龍, 鳳, 關,
// 靈, 齋, 鬱 ...) among them, is lettered in the text's own face wherever the face holds it, with
// no third font set (a fresh installation sets none) or with one: its outline is the face's glyph
// for the character's Unicode, in horizontal and in vertical text, extracted and then from the
// glyph cache; its advance is the width typed and its em and box the face's.
TEST_F(Lettering, EveryGbkAreaIsLetteredInTheTextsOwnFace)
{
    const double size = 80.0;
    const std::vector<FaceRecord>& faces = GbkFaces();
    std::vector<int> indices;
    for (const FaceRecord& face : faces)
        indices.push_back(face.glyphs.empty() ? -1 : Face(face));
    int lettered = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        if (indices[f] < 0)
            continue;
        int other = -1;
        for (size_t g = 0; g < faces.size(); ++g)
            other = g != f && indices[g] >= 0 ? indices[g] : other;
        for (const auto& entry : faces[f].glyphs) {
            const unsigned int code = StoreCode(entry.first);
            const std::string what = faces[f].name + " " + Hex(entry.first);
            CRingArray first;
            bool compared = false;
            for (const int third : {-1, other}) {
                for (int pass = 0; pass < 2; ++pass) {
                    for (int horizontal = 1; horizontal >= 0; --horizontal) {
                        EDITINFO e = Attributes(indices[f], indices[f], size, size);
                        e.nFontIndex[2] = third;
                        e.nWord = e.nShowWord = static_cast<int>(code);
                        CDPoint base(0, 0);
                        CRingArray rings;
                        table.GetChineseRing(&dc, rings, &e, code, base, horizontal, nullptr);
                        if (!compared) {
                            compared = true;
                            first.Add(rings);
                            EXPECT_LT(StrayFromFace(first, faces[f], entry.second, size), 0.05) << what;
                            continue;
                        }
                        EXPECT_TRUE(SameRings(rings, first)) << what << " third font " << third
                                                             << (horizontal ? "" : " vertical")
                                                             << (pass ? " from the cache" : "");
                    }
                }
                EDITINFO e = Attributes(indices[f], indices[f], size, size);
                e.nFontIndex[2] = third;
                e.nWord = static_cast<int>(code);
                double up = 0, down = 0;
                EXPECT_NEAR(table.GetCWidthParas(&e, up, down), size, 1e-12) << what;
                EXPECT_NEAR(up, size * faces[f].EmAscent() / faces[f].em, 1e-9) << what;
                EXPECT_NEAR(up + down, size, 1e-9) << what;
                CDPoint base(0, 0);
                const CDRect box = table.GetChineseOutRect(&e, code, base, nullptr);
                EXPECT_NEAR(box.Width(), size, 1e-9) << what;
                EXPECT_NEAR(box.Height(), size, 1e-9) << what;
                ++lettered;
            }
        }
    }
    EXPECT_GE(lettered, 2 * 2 * 12) << "the set-up installs WenQuanYi Zen Hei and Micro Hei";
}

// A character the text's face lacks (all of them in a Latin face; a few in some Chinese faces)
// is lettered in the third font where that holds it, and set in that font's em.
TEST_F(Lettering, ACharacterTheTextsFaceLacksIsLetteredInTheThirdFont)
{
    const double size = 80.0;
    const std::vector<FaceRecord>& faces = GbkFaces();
    int lettered = 0;
    for (const FaceRecord& lacking : faces) {
        const int text = Face(lacking);
        for (const FaceRecord& holding : faces) {
            const int third = &holding != &lacking && text >= 0 ? Face(holding) : -1;
            if (third < 0)
                continue;
            for (const auto& entry : holding.glyphs) {
                const unsigned int code = StoreCode(entry.first);
                if ((code & 0x8000) || lacking.glyphs.count(entry.first))
                    continue;
                const std::string what = lacking.name + " lacks " + Hex(entry.first) + ", " + holding.name + " holds it";
                EDITINFO e = Attributes(text, text, size, size);
                e.nFontIndex[2] = third;
                e.nWord = e.nShowWord = static_cast<int>(code);
                CDPoint base(0, 0);
                CRingArray rings;
                table.GetChineseRing(&dc, rings, &e, code, base, 1, nullptr);
                EXPECT_LT(StrayFromFace(rings, holding, entry.second, size), 0.05) << what;
                double up = 0, down = 0;
                table.GetCWidthParas(&e, up, down);
                EXPECT_NEAR(up, size * holding.EmAscent() / holding.em, 1e-9) << what;
                ++lettered;
            }
        }
    }
    EXPECT_GE(lettered, 2 * 7) << "Liberation Sans lacks the seven kept codes WenQuanYi Zen Hei and Micro Hei hold";
}

// A face at one pixel a design unit, to ask the platform's Unicode interface for its glyphs.
class UnicodeFace {
public:
    explicit UnicodeFace(const char* pszFace)
    {
        m_dc.CreateCompatibleDC(nullptr);
        CFont probe;
        probe.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, pszFace);
        HGDIOBJ old = SelectObject(m_dc.m_hDC, probe.m_hObject);
        OUTLINETEXTMETRICA metrics = {};
        metrics.otmSize = sizeof(metrics);
        GetOutlineTextMetricsA(m_dc.m_hDC, sizeof(metrics), &metrics);
        SelectObject(m_dc.m_hDC, old);
        m_nEm = static_cast<int>(metrics.otmEMSquare);
        m_font.CreateFont(-m_nEm, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, pszFace);
        m_old = SelectObject(m_dc.m_hDC, m_font.m_hObject);
    }
    ~UnicodeFace() { SelectObject(m_dc.m_hDC, m_old); }

    int Em() const { return m_nEm; }
    // Whether the face holds the character; its ink in design units (y upward) when it does.
    bool Ink(WCHAR wide, CDRect& ink)
    {
        WORD glyph = 0xFFFF;
        if (GetGlyphIndicesW(m_dc.m_hDC, &wide, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || glyph == 0xFFFF)
            return false;
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS metrics = {};
        const UINT format = GGO_NATIVE | GGO_UNHINTED | GGO_GLYPH_INDEX;
        const DWORD bytes = GetGlyphOutlineW(m_dc.m_hDC, glyph, format, &metrics, 0, nullptr, &identity);
        m_buffer.assign(bytes == GDI_ERROR ? 0 : bytes, 0);
        if (!m_buffer.empty())
            GetGlyphOutlineW(m_dc.m_hDC, glyph, format, &metrics, bytes, m_buffer.data(), &identity);
        CRingArray rings;
        GetTrueType(rings, POINT{0, 0}, static_cast<unsigned long>(m_buffer.size()), m_buffer.data());
        ink = rings.GetOutRect();
        return true;
    }

private:
    CDC m_dc;
    CFont m_font;
    HGDIOBJ m_old = nullptr;
    int m_nEm = 0;
    std::vector<char> m_buffer;
};

// Every character the store keeps without its lead's top bit (leads 0xDA to 0xFE, trails 0x40 to
// 0x9E: 3478 codes), in the faces the set-up installs: lettered in a face that holds it, its ink
// is that of the face's own glyph for the character's Unicode, as the platform's Unicode
// interface gives it; one the face lacks is lettered in the third font where that holds it.
TEST_F(Lettering, EveryCodeKeptWithoutItsTopBitIsTheGlyphOfItsUnicode)
{
    const char* names[] = {"WenQuanYi Zen Hei", "WenQuanYi Micro Hei"};
    const double size = 80.0;
    int lettered = 0, stoodIn = 0;
    for (int f = 0; f < 2; ++f) {
        CString face(names[f]), third(names[1 - f]);
        tagLANGUAGEINFO lang = {};
        const int index = table.GetFontIndex(face, 0, lang);
        const int thirdIndex = table.GetFontIndex(third, 0, lang);
        UnicodeFace own(names[f]), standIn(names[1 - f]);
        int wrong = 0;
        for (unsigned int lead = 0xDA; lead <= 0xFE && wrong < 10; ++lead) {
            for (unsigned int trail = 0x40; trail <= 0x9E; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                WCHAR wide = 0;
                MultiByteToWideChar(936, 0, bytes, 2, &wide, 1);
                CDRect ink;
                UnicodeFace* drawing = own.Ink(wide, ink) ? &own : (standIn.Ink(wide, ink) ? &standIn : nullptr);
                if (drawing == nullptr)
                    continue;
                const unsigned int code = StoreCode(lead << 8 | trail);
                EDITINFO e = Attributes(index, index, size, size);
                e.nFontIndex[2] = thirdIndex;
                e.nWord = e.nShowWord = static_cast<int>(code);
                CDPoint base(0, 0);
                CRingArray rings;
                const CDRect letteredInk = table.GetChineseRing(&dc, rings, &e, code, base, 1, nullptr);
                const double scale = size / drawing->Em();
                const bool same = std::fabs(letteredInk.left - ink.left * scale) < 0.01 &&
                                  std::fabs(letteredInk.Width() - ink.Width() * scale) < 0.01 &&
                                  std::fabs(letteredInk.Height() - ink.Height() * scale) < 0.01;
                EXPECT_TRUE(same) << names[f] << " " << Hex(lead << 8 | trail) << " U+" << Hex(wide)
                                  << (drawing == &own ? "" : " in the third font");
                wrong += !same;
                ++(drawing == &own ? lettered : stoodIn);
            }
        }
    }
    EXPECT_GT(lettered, 2 * 3300);
    EXPECT_GT(stoodIn, 0) << "WenQuanYi Zen Hei lacks characters Micro Hei holds";
}

} // namespace letteringsize

namespace textblocktest {

using letteringsize::FaceGlyph;
using letteringsize::FaceRecord;
using letteringsize::Faces;

// Chinese and Latin characters of one row sit on one base line, wherever
// their faces put the em and the cell: each character's base line is read
// off its ink and the face's own ink box of the glyph.
TEST_F(TextBlocks, ChineseAndLatinCharactersOfARowShareOneBaseLine)
{
    const FaceRecord* chinese = nullptr;
    const FaceRecord* latin = nullptr;
    for (const FaceRecord& face : Faces()) {
        if (face.name == "WenQuanYi Micro Hei")
            chinese = &face;
        if (face.name == "Liberation Sans")
            latin = &face;
    }
    ASSERT_TRUE(chinese && latin);
    CFontMetricCollect* fonts = texts->GetFontmetric();
    tagLANGUAGEINFO lang = {};
    CString chineseName(chinese->name.c_str()), latinName(latin->name.c_str());
    attributes.nFontIndex[0] = attributes.nFontIndex[2] = fonts->GetFontIndex(chineseName, 0, lang);
    attributes.nFontIndex[1] = fonts->GetFontIndex(latinName, 0, lang);
    const struct {
        double height, width;
    } sizes[] = {{20, 20}, {50, 100}};
    for (const auto& size : sizes) {
        attributes.dHeight = size.height;
        attributes.dWidth = size.width;
        const int block = MakeBlock("O\xD5\xD0g\xD5\xD0O", CDRect(0, 0, 1000, 200));
        const std::vector<tagROWINFO> rows = BlockRows(block);
        ASSERT_EQ(rows.size(), 1u);
        CWordInfoCollect* store = texts->GetWordInfoCollect();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        std::vector<double> baselines;
        EDITINFO walk;
        store->GetCurrentEditInfo(&walk, rows[0].nStartBlock, rows[0].nStartIndex);
        int b = rows[0].nStartBlock, i = rows[0].nStartIndex;
        for (int more = store->GetNextRealWord(b, i, &walk, 0);
             more && store->ComparePosition(b, i, rows[0].nEndBlock, rows[0].nEndIndex) <= 0;
             more = store->GetNextRealWord(b, i, &walk, 1)) {
            if (walk.nWord == WORD_PARAEND)
                continue;
            const bool doubleByte = IsDoubleByteCode(walk.nWord);
            const FaceRecord& face = doubleByte ? *chinese : *latin;
            const unsigned int code = doubleByte ? static_cast<unsigned int>(walk.nWord) : walk.nWord & 0xFF;
            const FaceGlyph& glyph = face.glyphs.at(code);
            CRingArray word;
            const CDRect ink = store->GetWordRing(&dc, word, &walk, b, i, 1, nullptr);
            const double scale = size.height / (doubleByte ? face.em : face.Cell());
            baselines.push_back(ink.bottom + glyph.yMin * scale);
        }
        ASSERT_EQ(baselines.size(), 5u);
        for (double baseline : baselines)
            EXPECT_NEAR(baseline, baselines[0], 0.01) << size.height << " x " << size.width;
    }
}

} // namespace textblocktest
