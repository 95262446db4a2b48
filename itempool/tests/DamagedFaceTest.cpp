// Lettering in damaged faces (the faces of the geomstore tests' data, made
// with another library, their figures read from the font files): a damaged
// glyph letters as nothing, never torn, wrapped or mirrored, and a face whose
// horizontal header is cut short letters at the size typed.
#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <testkit/PrivateFace.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string FacePath(const char* file)
{
    return std::string(VX_SOURCE_DIR) + "/geomstore/tests/data/damaged-faces/" + file;
}

class DamagedFace : public ::testing::Test {
protected:
    void SetUp() override { dc.CreateCompatibleDC(nullptr); }

    // Letters of the face 10 mm high and wide, every font of the attributes the face.
    EDITINFO Letters(const char* face)
    {
        CString name(face);
        tagLANGUAGEINFO lang = {};
        const int index = table.GetFontIndex(name, 0, lang);
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = e.nFontIndex[2] = index;
        e.dWidth = e.dHeight = 10.0;
        return e;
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
