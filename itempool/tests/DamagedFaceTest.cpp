// Lettering in damaged faces (the faces of the geomstore tests' data, made
// with another library, their figures read from the font files): a damaged
// glyph letters as nothing, never torn, wrapped or mirrored, a face whose
// horizontal header or OS/2 table is cut short or damaged letters at the size
// typed, within its em and spaced as it is drawn, and a face whose character
// map cannot be read letters nothing.
#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <geomstore/GlyphOutline.h>
#include <testkit/FontEngineCalls.h>
#include <testkit/FontFile.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PrivateFace.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string FacePath(const char* file)
{
    return std::string(VX_SOURCE_DIR) + "/geomstore/tests/data/damaged-faces/" + file;
}

// A written face of an em of 1000 units, its cell the same, the glyphs given
// after the missing glyph (advance 500).
testkit::FaceSpec FaceOf(const wchar_t* family, const std::vector<testkit::FaceGlyph>& glyphs,
                         const std::vector<std::pair<uint16_t, uint16_t>>& codes)
{
    testkit::FaceSpec face;
    face.names.push_back({0x0409, family});
    face.glyphs.resize(1);
    face.glyphs[0].advance = 500;
    face.glyphs.insert(face.glyphs.end(), glyphs.begin(), glyphs.end());
    face.maps.push_back({1, codes});
    return face;
}

class DamagedFace : public ::testing::Test {
protected:
    void SetUp() override { dc.CreateCompatibleDC(nullptr); }

    // Letters of the face 10 mm high and wide, every font of the attributes the face.
    EDITINFO Letters(const char* face, double size = 10.0)
    {
        CString name(face);
        tagLANGUAGEINFO lang = {};
        const int index = table.GetFontIndex(name, 0, lang);
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = e.nFontIndex[2] = index;
        e.dWidth = e.dHeight = size;
        return e;
    }

    // Whether the font engine makes a font of the face under its name: it
    // takes another face where it cannot load the damaged one.
    bool Loads(const char* face)
    {
        LOGFONTA lf = {};
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        const HFONT font = ::CreateFontIndirectA(&lf);
        const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
        char selected[LF_FACESIZE] = {};
        ::GetTextFaceA(dc.GetSafeHdc(), LF_FACESIZE, selected);
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(font);
        return std::strcmp(selected, face) == 0;
    }

    // The letter's rings at the origin, a single-byte code or a GBK one, and
    // its advance.
    CDRect Letter(EDITINFO& e, unsigned int code, CRingArray& rings, double& advance)
    {
        CDPoint base(0, 0);
        double ascent = 0, descent = 0;
        if (code > 0xFF) {
            e.nWord = e.nShowWord = static_cast<int>(code);
            advance = table.GetCWidthParas(&e, ascent, descent);
            return table.GetChineseRing(&dc, rings, &e, code, base, 1, nullptr);
        }
        e.nWord = e.nShowWord = static_cast<int>(code) + 256;
        advance = table.GetEWidthParas(static_cast<unsigned char>(code), &e, ascent, descent);
        return table.GetEnglishRing(&dc, rings, &e, static_cast<unsigned char>(code), base, 1, nullptr);
    }

    CFontMetricCollect table;
    CDC dc;
};

} // namespace

// H at 10 mm to the cell (Liberation Sans: 2288 units) spans 0.73 to 5.73 mm
// where it is whole and is left out where its bearing, its steps or its
// components carry it out of bounds, or where it would take 17 million glyphs
// to draw. The stray contours of no area beside Liberation Mono's l (a cell
// of 2320 units) are left out too.
TEST_F(DamagedFace, DamagedGlyphsLetterAsNothingAndWholeOnesAsTheFaceDrawsThem)
{
    const struct {
        const char* file; // nullptr: a face the set-up installs
        const char* face;
        unsigned char letter;
        int rings;
        double left, right;
    } cases[] = {
        {"left_side_bearing_32767_of_H.ttf", "VxFz0058", 'H', 0, 0, 0},
        {"x_steps_past_the_range_of_H.ttf", "VxDmg XSteps", 'H', 0, 0, 0},
        {"composite_offsets_32767_8_deep_of_H.ttf", "VxDmg Offsets", 'H', 0, 0, 0},
        {"composite_scale_minus_2_8_levels_of_H.ttf", "VxDmg Scale", 'H', 0, 0, 0},
        {"composite_H_64_wide_4_deep.ttf", "VxFz0031", 'H', 0, 0, 0},
        {"undamaged_base.ttf", "VxDmg Base", 'H', 1, 168 * 10.0 / 2288, 1312 * 10.0 / 2288},
        {nullptr, "Liberation Mono", 'l', 1, 267 * 10.0 / 2320, 1116 * 10.0 / 2320},
    };
    for (const auto& c : cases) {
        const testkit::PrivateFace face(c.file ? FacePath(c.file) : std::string());
        ASSERT_TRUE(!c.file || face.Added()) << c.file;
        EDITINFO e = Letters(c.face);
        CDPoint base(0, 0);
        CRingArray rings;
        const CDRect ink = table.GetEnglishRing(&dc, rings, &e, c.letter, base, 1, nullptr);
        EXPECT_EQ(rings.GetRingNumbers(), c.rings) << c.face;
        if (c.rings == 0)
            continue;
        EXPECT_NEAR(ink.left, c.left, 0.001) << c.face;
        EXPECT_NEAR(ink.right, c.right, 0.001) << c.face;
    }
}

// 国 of WenQuanYi Micro Hei (2048 units to the em, its ink 184 to 1864 wide
// and 1776 tall) fills its em at 10 mm whether the header is cut to its
// version or to all but its count of metrics, where the font engine measures
// it wrong.
TEST_F(DamagedFace, AHeaderCutShortLettersChineseAtTheSizeTyped)
{
    const unsigned int guo = 0xB9FA;
    const struct {
        const char* file;
        const char* face;
    } cases[] = {{"hhea_cut_to_4_bytes.ttf", "VxDmg Hhea4"}, {"hhea_cut_to_34_bytes.ttf", "VxDmg Hhea34"}};
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        EDITINFO e = Letters(c.face);
        e.nWord = e.nShowWord = static_cast<int>(guo);
        CDPoint base(0, 0);
        CRingArray rings;
        const CDRect ink = table.GetChineseRing(&dc, rings, &e, guo, base, 1, nullptr);
        EXPECT_NEAR(ink.left, 184 * 10.0 / 2048, 0.001) << c.face;
        EXPECT_NEAR(ink.Width(), 1680 * 10.0 / 2048, 0.001) << c.face;
        EXPECT_NEAR(ink.Height(), 1776 * 10.0 / 2048, 0.001) << c.face;
    }
}

// A damaged OS/2 table letters within the em at the size typed: a Windows
// cell of 1 unit (H of Liberation Sans came out 14 m tall at 10 mm) falls back
// to the horizontal header, a typographic ascender of 32000 (é drawn 14.8 em
// above its line) to the cell's cut of the em, and the cell of 1000 units of a
// face with PostScript outlines whose head says 16384 to the em is no cell:
// its letters fill their part of the em, spaced by it. Figures in design units
// as fontTools reads the faces; em 2048, cells 1854 + 434 (Liberation Sans)
// and 1918 + 483 (WenQuanYi Micro Hei).
TEST_F(DamagedFace, DamagedOs2MetricsLetterWithinTheEm)
{
    const double guoBaseline = 2048.0 * 1918 / 2401;
    const double eBaseline = 2048.0 * 1854 / 2288;
    const struct {
        const char* file;
        const char* face;
        unsigned int code;
        double units;          // the size typed spans these units
        double baseline;       // the base line, in units below the top
        double left, bottom, right, top, advance; // the glyph's ink and advance, in units
    } cases[] = {
        {"os2_win_ascent_1_descent_0.ttf", "VxFz0092", 'H', 2288, 1854, 168, 0, 1312, 1409, 1479},
        {"os2_typo_ascender_shifted_far_up.ttf", "VxFz0090", 0xA8A6, 2048, eBaseline, 87, -20, 1048, 1508, 2048},
        {"os2_typo_ascender_shifted_far_up.ttf", "VxFz0090", 'H', 2288, 1854, 168, 0, 1312, 1409, 1479},
        {"os2_windows_cell_of_1_chinese.ttf", "VxDmg Win1", 0xB9FA, 2048, guoBaseline, 184, -184, 1864, 1592, 2048},
        {"os2_typo_ascender_far_up_chinese.ttf", "VxDmg Typo", 0xB9FA, 2048, guoBaseline, 184, -184, 1864, 1592,
         2048},
        {"cff_head_em_16384.ttf", "VxDmg CffEm", 0xB9FA, 16384, 14418, 86, -80, 914, 795, 16384},
        {"cff_head_em_16384.ttf", "VxDmg CffEm", 'A', 16384, 14418, 4, 0, 604, 733, 608},
    };
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        EDITINFO e = Letters(c.face);
        CRingArray rings;
        double advance = 0;
        const CDRect ink = Letter(e, c.code, rings, advance);
        const std::string what = std::string(c.face) + " " + std::to_string(c.code);
        const double mm = 10.0 / c.units;
        ASSERT_GT(rings.GetRingNumbers(), 0) << what;
        EXPECT_NEAR(ink.left, c.left * mm, 0.001) << what;
        EXPECT_NEAR(ink.right, c.right * mm, 0.001) << what;
        EXPECT_NEAR(ink.top, (c.baseline - c.top) * mm, 0.001) << what;
        EXPECT_NEAR(ink.bottom, (c.baseline - c.bottom) * mm, 0.001) << what;
        EXPECT_NEAR(advance, c.advance * mm, 0.005) << what;
    }
}

// Letters and their advances come from one cell: a face whose OS/2 table is
// cut short, its Windows cell (1032 + 285 of LXGW WenKai) no longer in it,
// letters in the cell the font engine letters in, not in its horizontal
// header's (928 + 256): at 50 mm u and m stand 5.73 mm apart as in the
// undamaged face, where they stood 3.8 mm apart and u came out 11 % too large.
TEST_F(DamagedFace, AnOs2TableCutShortLettersAndSpacesByOneCell)
{
    const double mm = 50.0 / 1317;
    for (const char* file : {"os2_cut_to_68_bytes.ttf", "undamaged_brush.ttf"}) {
        const testkit::PrivateFace face(FacePath(file));
        ASSERT_TRUE(face.Added()) << file;
        EDITINFO e = Letters(std::strstr(file, "cut") ? "VxDmg Os2Cut" : "VxDmg Brush Base", 50.0);
        CRingArray u, m;
        double uAdvance = 0, mAdvance = 0;
        const CDRect uInk = Letter(e, 'u', u, uAdvance);
        const CDRect mInk = Letter(e, 'm', m, mAdvance);
        EXPECT_NEAR(uInk.left, 89 * mm, 0.001) << file;
        EXPECT_NEAR(uInk.right, 527 * mm, 0.001) << file;
        EXPECT_NEAR(mInk.Height(), 497 * mm, 0.001) << file;
        // The font engine's advances are whole pixels at the cell height.
        EXPECT_NEAR(uAdvance, 590 * mm, 0.1) << file;
        EXPECT_NEAR(mAdvance, 816 * mm, 0.1) << file;
        EXPECT_NEAR(uAdvance - uInk.right + mInk.left, (590 - 527 + 88) * mm, 0.1) << file;
    }
}

// A face whose character map cannot be read (its records point past the table
// or at its header) is measured and letters nothing, where asking the font
// engine for any of its characters ended the program.
TEST_F(DamagedFace, AFaceWhoseCharacterMapCannotBeReadLettersNothing)
{
    const struct {
        const char* file;
        const char* face;
    } cases[] = {{"cmap_past_the_table.ttf", "VxDmg CmapPast"}, {"cmap_at_offset_0.ttf", "VxDmg CmapZero"}};
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        EDITINFO e = Letters(c.face);
        ASSERT_GT(e.nFontIndex[0], 0) << c.face;
        for (unsigned int code : {unsigned('H'), 0xB9FAu, 0x7D88u}) {
            CRingArray rings;
            double advance = 0;
            Letter(e, code, rings, advance);
            EXPECT_EQ(rings.GetRingNumbers(), 0) << c.face;
            EXPECT_NEAR(advance, 10.0, 1e-9) << c.face;
        }
    }
}

// A face whose horizontal metrics are cut short gave the glyphs past the
// table's end no advance, the font engine's measure as well as the reader's:
// H and g stood with their right edge at the insertion point, over the
// letters before them. Such a glyph takes the last advance the table holds
// and no left side bearing, as the font engine places it. A 60 to 540 wide,
// advance 600; H 100 to 600, 720; g 80 to 500, 560; 10 mm to the em.
TEST_F(DamagedFace, GlyphsPastMetricsCutShortTakeTheLastAdvanceHeldAndNoBearing)
{
    const struct {
        size_t bytes; // of the metrics, four to a glyph from the missing glyph on
        unsigned char letter;
        double left, right, advance;
    } cases[] = {
        {SIZE_MAX, 'H', 1.0, 6.0, 7.2}, {SIZE_MAX, 'g', 0.8, 5.0, 5.6}, {8, 'A', 0.6, 5.4, 6.0},
        {8, 'H', 0.0, 5.0, 6.0},        {8, 'g', 0.0, 4.2, 6.0},        {10, 'H', 0.0, 5.0, 6.0},
        {6, 'A', 0.0, 4.8, 5.0},
    };
    for (const auto& c : cases) {
        const std::wstring family = L"VxHmtx " + std::to_wstring(c.bytes == SIZE_MAX ? 0 : c.bytes);
        const std::vector<testkit::FaceGlyph> glyphs = {testkit::BoxGlyph(60, 0, 540, 700, 600),
                                                        testkit::BoxGlyph(100, 0, 600, 700, 720),
                                                        testkit::BoxGlyph(80, -200, 500, 500, 560)};
        testkit::FaceSpec spec = FaceOf(family.c_str(), glyphs, {{'A', 1}, {'H', 2}, {'g', 3}});
        spec.hmtxBytes = c.bytes;
        const testkit::WrittenFace face(spec);
        ASSERT_TRUE(face.Added());
        EDITINFO e = Letters(testkit::Gbk(family).c_str());
        CRingArray rings;
        double advance = 0;
        const CDRect ink = Letter(e, c.letter, rings, advance);
        const std::string what = testkit::Gbk(family) + " " + static_cast<char>(c.letter);
        EXPECT_NEAR(ink.left, c.left, 1e-3) << what;
        EXPECT_NEAR(ink.right, c.right, 1e-3) << what;
        // The font engine's advances are whole pixels at the cell height.
        EXPECT_NEAR(advance, c.advance, 0.02) << what;
    }
}

// A face of I and a composite H whose parts fan out: wide copies of a
// composite of wide copies, levels deep, down to an empty glyph.
testkit::FaceSpec FanFace(const wchar_t* family, int wide, int levels)
{
    std::vector<testkit::FaceGlyph> glyphs = {testkit::BoxGlyph(60, 0, 540, 700, 600)};
    for (int level = 0; level <= levels; ++level) {
        testkit::FaceGlyph glyph;
        glyph.advance = 700;
        if (level < levels)
            glyph.components.assign(static_cast<size_t>(wide), {static_cast<uint16_t>(3 + level)});
        glyphs.push_back(glyph);
    }
    return FaceOf(family, glyphs, {{'I', 1}, {'H', 2}});
}

// A composite H of 16 parts of 16 parts eight deep down to an empty glyph, or
// of 300 parts three deep, kept lettering without an answer for more than
// 20 s in the font engine's text and outline calls, though the reader gives
// it up after 4096 parts. The engine asked for any glyph of the face measures
// H of its own accord (a letter it samples to hint by), so the face is never
// handed to it, neither to be measured nor to be drawn as the font samples
// draw: the reader letters I as it is and H as nothing, both spaced by their
// advances.
TEST_F(DamagedFace, AFaceWithACompositeThatFansOutIsNeverHandedToTheFontEngine)
{
    const struct {
        const wchar_t* family;
        int wide, levels;
    } cases[] = {{L"VxFan 16x8", 16, 8}, {L"VxFan 300x3", 300, 3}};
    for (const auto& c : cases) {
        const testkit::WrittenFace face(FanFace(c.family, c.wide, c.levels));
        ASSERT_TRUE(face.Added());
        const std::string family = testkit::Gbk(c.family);
        const testkit::FontEngineCalls calls;
        EDITINFO e = Letters(family.c_str());
        CRingArray h, i;
        double hAdvance = 0, iAdvance = 0;
        Letter(e, 'H', h, hAdvance);
        const CDRect ink = Letter(e, 'I', i, iAdvance);
        CFont sample;
        sample.CreateFont(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, family.c_str());
        const HGDIOBJ old = dc.SelectObject(&sample);
        CRingArray drawn;
        EXPECT_EQ(GetTTFStringBorder(drawn, &dc, POINT{0, 0}, "IH"), 0) << family;
        dc.SelectObject(old);
        EXPECT_EQ(h.GetRingNumbers(), 0) << family;
        EXPECT_NEAR(hAdvance, 7.0, 0.02) << family;
        EXPECT_NEAR(ink.left, 0.6, 1e-3) << family;
        EXPECT_NEAR(ink.right, 5.4, 1e-3) << family;
        EXPECT_NEAR(iAdvance, 6.0, 0.02) << family;
        EXPECT_EQ(drawn.GetRingNumbers(), 0) << family;
        for (const testkit::FontEngineCall& call : calls.Calls())
            EXPECT_NE(call.face, family) << call.function << " asked for " << call.code << call.text;
    }
}

namespace {

// One to three damages to the fields a face's cell is read from: a word of the
// OS/2 table's typographic or Windows cell, of the horizontal header's
// ascender, descender or line gap, or of the head's box of all glyphs, set to
// an extreme or to chance; or the OS/2 table or the header cut short in the
// directory. True when the head's box was hit.
bool DamageMetrics(testkit::Bytes& font, std::mt19937& random)
{
    static const struct {
        const char* tag;
        size_t first, last; // the words' offsets in the table
    } kFields[] = {{"OS/2", 68, 76}, {"hhea", 4, 8}, {"head", 36, 42}};
    static const uint16_t kWords[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF};
    const std::vector<testkit::FontTable> tables = testkit::FontTables(font);
    bool head = false;
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
        const auto& field = kFields[random() % 3];
        const testkit::FontTable& table = *testkit::FindFontTable(tables, field.tag);
        head = head || table.tag == "head";
        if (table.tag != "head" && random() % 4 == 0) {
            testkit::PutBig32(font, table.record + 12, static_cast<uint32_t>(random() % table.length));
            continue;
        }
        const size_t at = table.offset + field.first + 2 * (random() % ((field.last - field.first) / 2 + 1));
        testkit::PutBig16(font, at, random() % 2 ? kWords[random() % 5] : static_cast<uint16_t>(random()));
    }
    return head;
}

} // namespace

// Seeds of random damage to the metrics of LXGW WenKai's u, m, H and 国
// (1000 units to the em), lettered at 10 mm: whatever the damage, 国 fills
// the em at the size typed, on a base line within the em; each Latin letter
// lies within its height of its cell, no larger than twice that, and is
// spaced as it is drawn: its advance stands to its ink as the face's file has
// them (fontTools), within a pixel of the font engine's at the cell height
// and the rounding of its size. A letter whose points the damaged head's box
// leaves out is drawn as nothing.
TEST_F(DamagedFace, RandomMetricDamageLettersWithinTheEmSpacedAsDrawn)
{
    const struct {
        unsigned int code;
        double left, bottom, right, top, advance;
    } letters[] = {{'u', 89, -18, 527, 485, 590}, {'m', 88, -11, 727, 486, 816}, {'H', 66, -11, 615, 705, 700},
                   {0xB9FA, 123, -91, 888, 763, 1000}};
    const double size = 10.0, em = 1000.0;
    const testkit::Bytes base = testkit::ReadFileBytes(FacePath("undamaged_brush.ttf"));
    int lettered = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const testkit::DamagedFontCopy face(base, seed,
                                            [&random](testkit::Bytes& font) { return DamageMetrics(font, random); });
        const std::string family = std::string("VxDmg Brush ") + face.Seed();
        if (!face.Added() || !Loads(family.c_str()))
            continue;
        const bool head = face.Report();
        EDITINFO e = Letters(family.c_str(), size);
        for (const auto& letter : letters) {
            const std::string what = "seed " + std::to_string(seed) + " letter " + std::to_string(letter.code);
            CRingArray rings;
            double advance = 0;
            const CDRect ink = Letter(e, letter.code, rings, advance);
            if (rings.GetRingNumbers() == 0) {
                EXPECT_TRUE(head) << what;
                continue;
            }
            ++lettered;
            const double width = letter.right - letter.left, height = letter.top - letter.bottom;
            if (letter.code > 0xFF) {
                EXPECT_NEAR(ink.left, letter.left * size / em, 0.001) << what;
                EXPECT_NEAR(ink.Width(), width * size / em, 0.001) << what;
                EXPECT_NEAR(ink.Height(), height * size / em, 0.001) << what;
                EXPECT_GE(ink.top, -letter.top * size / em - 0.001) << what;
                EXPECT_LE(ink.bottom, size - letter.bottom * size / em + 0.001) << what;
                continue;
            }
            EXPECT_NEAR(ink.Width() / ink.Height(), width / height, 1e-3) << what;
            EXPECT_LE(ink.Height(), 2 * size) << what;
            EXPECT_GE(ink.top, -size) << what;
            EXPECT_LE(ink.bottom, 2 * size) << what;
            const double drawn = ink.Width() * letter.advance / width;
            EXPECT_NEAR(advance, drawn, size / 512 + 0.003 * drawn) << what;
        }
    }
    EXPECT_GT(lettered, 450) << "most damages leave every letter drawn";
}
