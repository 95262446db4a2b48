// Glyph outlines read from the font file of damaged faces (data/damaged-faces,
// made with another library): a glyph whose points leave the bounds is drawn
// as nothing, the others as the face has them, and every call ends at once.
#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>

#include "LetterFont.h"

#include <classlib/Gdi.h>
#include <testkit/FontFile.h>
#include <testkit/GoldenBytes.h>
#include <testkit/FontPasses.h>
#include <testkit/PrivateFace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace glyphdesigntest {

std::string FacePath(const char* file)
{
    return std::string(VX_TEST_DIR) + "/tests/data/damaged-faces/" + file;
}

// A face selected into a memory context under its own name; the reader
// takes the face's own design units whatever size the font is made at.
class FaceDC : public CLetterFontDC {
public:
    explicit FaceDC(const char* face) : CLetterFontDC(100, face)
    {
        char name[LF_FACESIZE] = {};
        m_bSelected = IsReady() && GetTextFaceA(*DC(), LF_FACESIZE, name) > 0 && std::strcmp(name, face) == 0;
    }

    bool Selected() const { return m_bSelected; }

private:
    bool m_bSelected = false;
};

// One glyph's outline as the reader gives it: the buffer size it answers, and
// the rings in design units (page y, so the face's y turned over).
int Read(CRingArray& rings, CDC* pDC, UINT code, UINT format = 0)
{
    const int size = GetDesignTextBorder(nullptr, 0, pDC, code, format);
    if (size <= 0)
        return size;
    std::vector<char> buffer(static_cast<size_t>(size));
    EXPECT_EQ(GetDesignTextBorder(buffer.data(), static_cast<unsigned long>(buffer.size()), pDC, code, format), size);
    GetTrueType(rings, POINT{0, 0}, static_cast<unsigned long>(buffer.size()), buffer.data());
    return size;
}

// The glyph's box in the face's own terms: x right, y up.
struct tagBOX {
    double left, bottom, right, top;
};

void ExpectBox(CDC* pDC, UINT code, UINT format, const tagBOX& box, const std::string& what)
{
    CRingArray rings;
    ASSERT_GT(Read(rings, pDC, code, format), 0) << what;
    const CDRect r = rings.GetOutRect();
    EXPECT_NEAR(r.left, box.left, 0.01) << what;
    EXPECT_NEAR(r.right, box.right, 0.01) << what;
    EXPECT_NEAR(-r.bottom, box.bottom, 0.01) << what;
    EXPECT_NEAR(-r.top, box.top, 0.01) << what;
}

// Each damage of a glyph's coordinates, its bearing or its components leaves
// that glyph out and the face's other glyphs as they are; the composite that
// would visit 17 million glyphs is given up after a few thousand. Boxes as
// the face's file gives them, read with fontTools.
TEST(GlyphDesign, DamagedGlyphsAreDrawnAsNothingAndTheOthersAsTheFaceHasThem)
{
    const struct {
        const char* file;
        const char* face;
        UINT code;
        UINT format;
        bool drawn;
        tagBOX box;
    } cases[] = {
        {"left_side_bearing_32767_of_H.ttf", "VxFz0058", 'H', 0, false, {}},
        {"left_side_bearing_32767_of_H.ttf", "VxFz0058", 'I', 0, true, {189, 0, 380, 1409}},
        {"x_steps_past_the_range_of_H.ttf", "VxDmg XSteps", 'H', 0, false, {}},
        {"x_steps_past_the_range_of_H.ttf", "VxDmg XSteps", 'O', 0, true, {97, -20, 1495, 1430}},
        {"composite_offsets_32767_8_deep_of_H.ttf", "VxDmg Offsets", 'H', 0, false, {}},
        {"composite_scale_minus_2_8_levels_of_H.ttf", "VxDmg Scale", 'H', 0, false, {}},
        {"composite_H_64_wide_4_deep.ttf", "VxFz0031", 'H', 0, false, {}},
        {"composite_H_64_wide_4_deep.ttf", "VxFz0031", 'I', 0, true, {189, 0, 380, 1409}},
        {"undamaged_base.ttf", "VxDmg Base", 'H', 0, true, {168, 0, 1312, 1409}},
        {"undamaged_base.ttf", "VxDmg Base", 5, GGO_GLYPH_INDEX, true, {4, 0, 1362, 1714}},
        // Point numbers of a component count within the composite that holds it.
        {"undamaged_base.ttf", "VxDmg Base", 8, GGO_GLYPH_INDEX, true, {168, 0, 2071, 2818}},
        // 4096 parts are within the bound, the composite itself not counted; 4097 are not.
        {"composites_of_4096_and_4097_parts.ttf", "VxDmg Parts", 'H', 0, true, {189, 0, 380, 1409}},
        {"composites_of_4096_and_4097_parts.ttf", "VxDmg Parts", 'O', 0, false, {}},
    };
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        FaceDC dc(c.face);
        ASSERT_TRUE(dc.Selected()) << c.face;
        const std::string what = std::string(c.face) + " glyph " + std::to_string(c.code);
        CRingArray rings;
        if (c.drawn)
            ExpectBox(dc.DC(), c.code, c.format, c.box, what);
        else
            EXPECT_EQ(Read(rings, dc.DC(), c.code, c.format), 0) << what;
    }
}

// A horizontal header cut short leaves the em, the cell and the glyph's place
// to the header, the OS/2 table and the metrics' own size: 国 of WenQuanYi
// Micro Hei where the uncut face has it.
TEST(GlyphDesign, AHorizontalHeaderCutShortLeavesTheFaceMeasuredAsItIs)
{
    const UINT guo = 0xB9FA;
    for (const char* file : {"hhea_cut_to_4_bytes.ttf", "hhea_cut_to_34_bytes.ttf"}) {
        const testkit::PrivateFace face(FacePath(file));
        ASSERT_TRUE(face.Added()) << file;
        FaceDC dc(std::strstr(file, "_4_") ? "VxDmg Hhea4" : "VxDmg Hhea34");
        ASSERT_TRUE(dc.Selected()) << file;
        tagFACEDESIGN design;
        ASSERT_TRUE(GetFaceDesign(dc.DC(), design)) << file;
        EXPECT_EQ(design.nUnitsPerEm, 2048) << file;
        EXPECT_EQ(design.nWinAscent, 1918) << file;
        EXPECT_EQ(design.nWinDescent, 483) << file;
        EXPECT_EQ(design.nTypoAscender, 1567) << file;
        EXPECT_EQ(design.nTypoDescender, -492) << file;
        EXPECT_EQ(GetDesignAdvance(dc.DC(), guo, 0), 2048) << file;
        EXPECT_EQ(GetDesignAdvance(dc.DC(), 'A', 0), 1245) << file;
        ExpectBox(dc.DC(), guo, 0, {184, -184, 1864, 1592}, file);
    }
}

// Metrics that cannot be a cell are none: a Windows cell of 1 unit or a
// typographic ascender far above the face's box are not taken, a Windows cell
// the OS/2 table no longer holds is the one the font engine letters in, and
// where neither is a cell the horizontal header's, the box's or the em is,
// with the engine's measures then not fitting it. Figures as fontTools reads
// the faces.
TEST(GlyphDesign, MetricsThatCannotBeACellAreNone)
{
    const struct {
        const char* file;
        const char* face;
        int em, ascent, descent, typoAscender, typoDescender;
        bool engine;
    } cases[] = {
        {"os2_win_ascent_1_descent_0.ttf", "VxFz0092", 2048, 1854, 434, 1491, -431, false},
        {"os2_typo_ascender_shifted_far_up.ttf", "VxFz0090", 2048, 1854, 434, 1854, -434, true},
        {"os2_windows_cell_of_1_chinese.ttf", "VxDmg Win1", 2048, 1918, 483, 1567, -492, false},
        {"os2_typo_ascender_far_up_chinese.ttf", "VxDmg Typo", 2048, 1918, 483, 1918, -483, true},
        {"os2_cut_to_68_bytes.ttf", "VxDmg Os2Cut", 1000, 1032, 285, 1032, -285, true},
        {"undamaged_brush.ttf", "VxDmg Brush Base", 1000, 1032, 285, 880, -120, true},
        // Every cell in 1000 units: the em, cut as the typographic 880 and 120 cut theirs.
        {"cff_head_em_16384.ttf", "VxDmg CffEm", 16384, 14418, 1966, 880, -120, false},
    };
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        FaceDC dc(c.face);
        ASSERT_TRUE(dc.Selected()) << c.face;
        tagFACEDESIGN design;
        ASSERT_TRUE(GetFaceDesign(dc.DC(), design)) << c.face;
        EXPECT_EQ(design.nUnitsPerEm, c.em) << c.face;
        EXPECT_EQ(design.nWinAscent, c.ascent) << c.face;
        EXPECT_EQ(design.nWinDescent, c.descent) << c.face;
        EXPECT_EQ(design.nTypoAscender, c.typoAscender) << c.face;
        EXPECT_EQ(design.nTypoDescender, c.typoDescender) << c.face;
        EXPECT_EQ(design.bEngineCell != 0, c.engine) << c.face;
    }
}

// A character map whose records point past the table or into its header is
// read by nothing: the font engine fails inside the platform where asked for
// a character of such a face, so the face maps no character, has no
// character's outline or advance, and only glyphs asked by their index are
// drawn. A face whose Windows record alone is damaged maps by its Unicode one.
TEST(GlyphDesign, AFaceWhoseCharacterMapCannotBeReadMapsNothing)
{
    const struct {
        const char* file;
        const char* face;
        bool maps;
    } cases[] = {
        {"cmap_past_the_table.ttf", "VxDmg CmapPast", false},
        {"cmap_at_offset_0.ttf", "VxDmg CmapZero", false},
        {"cmap_past_the_table_but_unicode.ttf", "VxDmg CmapUni", true},
    };
    const tagBOX h = {168, 0, 1312, 1409};
    for (const auto& c : cases) {
        const testkit::PrivateFace face(FacePath(c.file));
        ASSERT_TRUE(face.Added()) << c.file;
        FaceDC dc(c.face);
        ASSERT_TRUE(dc.Selected()) << c.face;
        EXPECT_EQ(HasCharacterMap(dc.DC()) != 0, c.maps) << c.face;
        ExpectBox(dc.DC(), 1, GGO_GLYPH_INDEX, h, c.face);
        CRingArray engine;
        const unsigned char text[] = "HOI";
        const int lettered = GetTTFTextBorder(engine, dc.DC(), POINT{0, 0}, text, 3);
        char native[64];
        EXPECT_EQ(GetTTFTextBorder(native, sizeof(native), dc.DC(), text, 1) != 0, c.maps) << c.face;
        if (!c.maps) {
            CRingArray rings;
            EXPECT_EQ(Read(rings, dc.DC(), 'H'), 0) << c.face;
            EXPECT_EQ(GetDesignAdvance(dc.DC(), 'H', 0), 0) << c.face;
            EXPECT_EQ(lettered, 0) << c.face;
            EXPECT_EQ(engine.GetRingNumbers(), 0) << c.face;
            continue;
        }
        ExpectBox(dc.DC(), 'H', 0, h, c.face);
        EXPECT_EQ(GetDesignAdvance(dc.DC(), 'H', 0), 1479) << c.face;
        EXPECT_EQ(lettered, 1) << c.face;
    }
}

// Liberation Mono's l carries four stray contours of one or two points beside
// its outline; only the outline is drawn.
TEST(GlyphDesign, ContoursWithoutAreaAreLeftOut)
{
    VX_REQUIRE_FACE("Liberation Mono");
    FaceDC dc("Liberation Mono");
    ASSERT_TRUE(dc.Selected());
    CRingArray rings;
    Read(rings, dc.DC(), 'l');
    EXPECT_EQ(rings.GetRingNumbers(), 1);
    ExpectBox(dc.DC(), 'l', 0, {267, 0, 1116, 1484}, "l");
}

// One to three damages to the tables the reader and the font engine measure
// and map a face by: a word set to an extreme or to chance, a run of bytes of
// chance, or the table cut short in the directory. True when the head table
// was hit.
bool Damage(testkit::Bytes& font, std::mt19937& random)
{
    static const char* const kTargets[] = {"glyf", "loca", "hmtx", "hhea", "head", "maxp", "OS/2", "cmap"};
    static const uint16_t kWords[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF};
    std::vector<testkit::FontTable> tables;
    for (const testkit::FontTable& t : testkit::FontTables(font)) {
        for (const char* target : kTargets) {
            if (t.tag == target && t.length >= 2)
                tables.push_back(t);
        }
    }
    bool head = false;
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
        const testkit::FontTable& t = tables[random() % tables.size()];
        head = head || t.tag == "head";
        const size_t at = t.offset + (random() % (t.length / 2)) * 2;
        switch (random() % 4) {
        case 0:
        case 1: {
            testkit::PutBig16(font, at, random() % 2 ? kWords[random() % 5] : static_cast<uint16_t>(random()));
            break;
        }
        case 2:
            for (size_t k = at; k < at + 1 + random() % 8 && k < t.offset + t.length; ++k)
                font[k] = static_cast<uint8_t>(random());
            break;
        default:
            testkit::PutBig32(font, t.record + 12, static_cast<uint32_t>(random() % t.length));
        }
    }
    return head;
}

// Seeds of random damage to a small face with composites: whatever the
// damage, every reading ends at once, answers the size it then fills, and
// draws nothing outside the face's bounds (an em beyond the undamaged box, or
// the 16-bit design range where the header was hit); asking the font engine
// for its characters never fails inside the platform.
TEST(GlyphDesign, RandomDamageEndsAtOnceWithinTheBounds)
{
    const testkit::Bytes base = testkit::ReadFileBytes(FacePath("undamaged_base.ttf"));
    // A hundredth more for the thirds of the line figures, which round.
    const tagBOX undamaged = {-1114 - 2048.01, -621 - 2048.01, 2666 + 2048.01, 2007 + 2048.01};
    const tagBOX range = {-32768.01, -32768.01, 32767.01, 32767.01};
    int loaded = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const testkit::DamagedFontCopy face(base, seed,
                                            [&random](testkit::Bytes& font) { return Damage(font, random); });
        if (!face.Added())
            continue;
        const tagBOX bounds = face.Report() ? range : undamaged;
        FaceDC dc((std::string("VxDmg ") + face.Seed()).c_str());
        if (!dc.Selected())
            continue;
        ++loaded;
        tagFACEDESIGN design;
        GetFaceDesign(dc.DC(), design);
        CRingArray line;
        GetDesignStringBorder(line, dc.DC(), "HOI");
        GetTTFStringBorder(line, dc.DC(), POINT{0, 0}, "HOI");
        for (UINT glyph = 0; glyph < 11; ++glyph) {
            const std::string what = "seed " + std::to_string(seed) + " glyph " + std::to_string(glyph);
            GetDesignAdvance(dc.DC(), glyph, GGO_GLYPH_INDEX);
            CRingArray rings;
            const int size = Read(rings, dc.DC(), glyph, GGO_GLYPH_INDEX);
            ASSERT_GE(size, 0) << what;
            const CDRect box = rings.GetOutRect();
            EXPECT_TRUE(size == 0 || (box.left >= bounds.left && box.right <= bounds.right &&
                                      -box.bottom >= bounds.bottom && -box.top <= bounds.top))
                << what;
        }
    }
    EXPECT_GT(loaded, 100) << "the font engine loads most damaged faces";
}

} // namespace glyphdesigntest
