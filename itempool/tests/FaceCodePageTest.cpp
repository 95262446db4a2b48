// GBK text lettered in faces of another code page. The platform reads a
// character's bytes in the code page of the face's character set, Big5 for a
// face that claims no other (the old AR PL faces), where 招 came out as 桸
// and 國 as nothing though the face holds it: every character is lettered as
// the face's own glyph of it, or as nothing, never as another character.
#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <geomstore/GlyphOutline.h>
#include <testkit/FontFile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace facecodepage {

// Each glyph a bar 100 units wide at its own place in an em of 1000.
struct Character {
    const char* gbk;
    uint16_t unicode, big5;
    int left;
};

// 招, 國 and 一, and 桸 and 珨, which Big5 reads in the GBK bytes of 招 and 一.
const Character kCharacters[] = {{"招", 0x62DB, 0xA9DB, 100}, {"國", 0x570B, 0xB0EA, 250},
                                 {"一", 0x4E00, 0xA440, 400}, {"桸", 0x6878, 0xD5D0, 550},
                                 {"珨", 0x73E8, 0xACEA, 700}};
const int kLettered = 3;

const uint32_t kLatin1 = 1u << 0, kGb2312 = 1u << 18, kBig5 = 1u << 20;

testkit::FaceSpec Face(const wchar_t* family, uint16_t encoding, uint32_t codePages)
{
    testkit::FaceSpec face;
    face.names.push_back({0x0409, family});
    face.codePages = codePages;
    face.glyphs.resize(1);
    face.maps.push_back({encoding, {}});
    for (const Character& c : kCharacters) {
        face.glyphs.push_back(testkit::BoxGlyph(c.left, 0, c.left + 100, 700, 1000));
        const uint16_t code = encoding == 4 ? c.big5 : c.unicode;
        face.maps.back().codes.push_back({code, static_cast<uint16_t>(face.glyphs.size() - 1)});
    }
    return face;
}

unsigned int GbkCode(const char* gbk)
{
    return static_cast<unsigned char>(gbk[0]) << 8 | static_cast<unsigned char>(gbk[1]);
}

// The left of a character's ink in design units where its glyph is one of
// the faces' bars; -1 for no ink.
int InkLeft(const CRingArray& rings, double unitsPerMm)
{
    if (rings.GetRingNumbers() == 0)
        return -1;
    return static_cast<int>(std::lround(rings.GetOutRect().left * unitsPerMm));
}

// Faces that claim Big5 alone, by a Unicode character map or by a Big5 one,
// and a face that claims GB2312 beside it: lettered 10 mm high, and drawn by
// the font engine as the font samples are, each character is its own bar or
// nothing.
TEST(FaceCodePage, ACharacterIsLetteredAsTheFacesOwnGlyphOrAsNothing)
{
    const struct {
        const wchar_t* family;
        uint16_t encoding;
        uint32_t codePages;
        bool holds; // the face's own glyphs are reached, not merely no wrong ones
    } faces[] = {
        {L"VxBig5 Unicode", 1, kBig5, true},
        {L"VxBig5 Map", 4, kBig5, false},
        {L"VxBig5 GB2312", 1, kLatin1 | kGb2312 | kBig5, true},
    };
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (const auto& f : faces) {
        const testkit::WrittenFace written(Face(f.family, f.encoding, f.codePages));
        ASSERT_TRUE(written.Added());
        const std::string family = testkit::Gbk(f.family);
        CFontMetricCollect table;
        CString name(family.c_str());
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = e.nFontIndex[2] = table.GetFontIndex(name, 0, lang);
        e.dWidth = e.dHeight = 10.0;
        CFont sample;
        sample.CreateFont(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, family.c_str());
        for (int k = 0; k < kLettered; ++k) {
            const Character& c = kCharacters[k];
            const std::string what = family + " " + c.gbk;
            const unsigned int code = GbkCode(c.gbk);
            e.nWord = e.nShowWord = static_cast<int>(code);
            CDPoint base(0, 0);
            CRingArray lettered;
            table.GetChineseRing(&dc, lettered, &e, code, base, 1, nullptr);
            HGDIOBJ old = dc.SelectObject(&sample);
            CRingArray drawn;
            GetTTFTextBorder(drawn, &dc, POINT{0, 0}, reinterpret_cast<const unsigned char*>(c.gbk), 2);
            dc.SelectObject(old);
            for (const int left : {InkLeft(lettered, 100.0), InkLeft(drawn, 1.0)}) {
                if (f.holds)
                    EXPECT_EQ(left, c.left) << what;
                else
                    EXPECT_TRUE(left == -1 || left == c.left) << what << " lettered as the bar at " << left;
            }
        }
    }
}

} // namespace facecodepage
