// Glyph outlines read from the font file of damaged faces (data/damaged-faces,
// made with another library): a glyph whose points leave the bounds is drawn
// as nothing, the others as the face has them, and every call ends at once.
#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>

#include "LetterFont.h"

#include <classlib/Gdi.h>
#include <testkit/GoldenBytes.h>
#include <testkit/PrivateFace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// Liberation Mono's l carries four stray contours of one or two points beside
// its outline; only the outline is drawn.
TEST(GlyphDesign, ContoursWithoutAreaAreLeftOut)
{
    FaceDC dc("Liberation Mono");
    if (!dc.Selected())
        GTEST_SKIP() << "the set-up installs Liberation Mono";
    CRingArray rings;
    Read(rings, dc.DC(), 'l');
    EXPECT_EQ(rings.GetRingNumbers(), 1);
    ExpectBox(dc.DC(), 'l', 0, {267, 0, 1116, 1484}, "l");
}

// Where each table of a font file lies, from its directory.
struct tagTABLE {
    std::string tag;
    size_t record;
    uint32_t offset, length;
};

uint32_t Big32(const testkit::Bytes& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

std::vector<tagTABLE> Tables(const testkit::Bytes& font)
{
    std::vector<tagTABLE> tables;
    const size_t count = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t n = 0; n < count; ++n) {
        const size_t record = 12 + 16 * n;
        tables.push_back({std::string(font.begin() + record, font.begin() + record + 4), record,
                          Big32(font, record + 8), Big32(font, record + 12)});
    }
    return tables;
}

// One to three damages to the tables the reader and the font engine measure
// a face by: a word set to an extreme or to chance, a run of bytes of chance,
// or the table cut short in the directory. True when the head table was hit.
bool Damage(testkit::Bytes& font, std::mt19937& random)
{
    static const char* const kTargets[] = {"glyf", "loca", "hmtx", "hhea", "head", "maxp", "OS/2"};
    static const uint16_t kWords[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF};
    std::vector<tagTABLE> tables;
    for (const tagTABLE& t : Tables(font)) {
        for (const char* target : kTargets) {
            if (t.tag == target && t.length >= 2)
                tables.push_back(t);
        }
    }
    bool head = false;
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
        const tagTABLE& t = tables[random() % tables.size()];
        head = head || t.tag == "head";
        const size_t at = t.offset + (random() % (t.length / 2)) * 2;
        switch (random() % 4) {
        case 0:
        case 1: {
            const uint16_t word = random() % 2 ? kWords[random() % 5] : static_cast<uint16_t>(random());
            font[at] = static_cast<uint8_t>(word >> 8);
            font[at + 1] = static_cast<uint8_t>(word);
            break;
        }
        case 2:
            for (size_t k = at; k < at + 1 + random() % 8 && k < t.offset + t.length; ++k)
                font[k] = static_cast<uint8_t>(random());
            break;
        default: {
            const uint32_t length = static_cast<uint32_t>(random() % t.length);
            for (int k = 0; k < 4; ++k)
                font[t.record + 12 + k] = static_cast<uint8_t>(length >> (24 - 8 * k));
        }
        }
    }
    return head;
}

// The face renamed "VxDmg " and the four characters given, in every name of
// its name table (all of them UTF-16): the font engine keeps a face it has
// seen under its name, so each damaged copy needs a name of its own.
void Rename(testkit::Bytes& font, const char* four)
{
    for (const tagTABLE& t : Tables(font)) {
        if (t.tag != "name")
            continue;
        const auto begin = font.begin() + t.offset, end = begin + t.length;
        const uint8_t wide[8] = {0, 'B', 0, 'a', 0, 's', 0, 'e'};
        for (auto at = begin; at + 8 <= end; ++at) {
            if (std::equal(at, at + 8, wide)) {
                for (size_t k = 0; k < 4; ++k)
                    at[2 * k + 1] = static_cast<uint8_t>(four[k]);
            }
        }
    }
}

// Seeds of random damage to a small face with composites: whatever the
// damage, every reading ends at once, answers the size it then fills, and
// draws nothing outside the face's bounds (an em beyond the undamaged box, or
// the 16-bit design range where the header was hit).
TEST(GlyphDesign, RandomDamageEndsAtOnceWithinTheBounds)
{
    const testkit::Bytes base = testkit::ReadFileBytes(FacePath("undamaged_base.ttf"));
    // A hundredth more for the thirds of the line figures, which round.
    const tagBOX undamaged = {-1114 - 2048.01, -621 - 2048.01, 2666 + 2048.01, 2007 + 2048.01};
    const tagBOX range = {-32768.01, -32768.01, 32767.01, 32767.01};
    int loaded = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        testkit::Bytes font = base;
        char name[16];
        std::snprintf(name, sizeof(name), "%04X", seed);
        Rename(font, name);
        const tagBOX bounds = Damage(font, random) ? range : undamaged;
        const testkit::TempFile file;
        testkit::WriteFileBytes(file.Path(), font);
        const testkit::PrivateFace face(file.Path());
        if (!face.Added())
            continue;
        FaceDC dc((std::string("VxDmg ") + name).c_str());
        if (!dc.Selected())
            continue;
        ++loaded;
        tagFACEDESIGN design;
        GetFaceDesign(dc.DC(), design);
        CRingArray line;
        GetDesignStringBorder(line, dc.DC(), "HOI");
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
