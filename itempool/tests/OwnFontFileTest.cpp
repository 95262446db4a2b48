// Own font files and glyph codes from damaged bytes.
#include "ProgramSettings.h"
#include "TextTestFiles.h"

#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include "../../warpkit/tests/OwnFontWriter.h"
#include "../text/src/Vx6Scramble.h"

#include <classlib/Gdi.h>

#include <gtest/gtest.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace ownfontfiletest {

void Put(testkit::Bytes& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
}

// A glyph in either code: a square drawn with lines and a quadratic piece
// in full points, a triangle in short points with a cubic piece. The first
// code keeps full points little-endian, the second big-endian.
testkit::Bytes GlyphRecord(bool bigEndian)
{
    testkit::Bytes g;
    auto full = [&](int command, int x, int y) {
        Put(g, {command});
        Put(g, bigEndian ? std::initializer_list<int>{0, x, 0, y} : std::initializer_list<int>{x, 0, y, 0});
    };
    full(0, 10, 10);
    full(1, 90, 10);
    Put(g, {3, 95, 0, 50, 0, 90, 0, 90, 0, 90, 0});
    full(1, 10, 90);
    Put(g, {14, 0x50, 20, 20, 0x51, 60, 20, 0x54, 70, 40, 0x55, 50, 60, 0x56, 20, 60, 14, 15});
    return g;
}

// A file of the own glyph format for a file name: the head with its metrics,
// the index from byte 512 and the glyph data, scrambled as the readers expect.
testkit::Bytes OwnGlyphFile(const std::string& fileName, const std::map<unsigned short, testkit::Bytes>& glyphs)
{
    const int key = vx6scramble::FileKey(fileName.c_str());
    int last = 0;
    for (const auto& glyph : glyphs)
        last = std::max(last, GetVX6GlyphIndex(glyph.first));
    testkit::Bytes bytes(512 + 6 * size_t(last + 1), 0);
    const int32_t metrics[5] = {1000, 800, 200, 900, 500};
    std::memcpy(bytes.data() + 40, metrics, sizeof metrics);
    for (const auto& [code, data] : glyphs) {
        const int index = GetVX6GlyphIndex(code);
        const uint8_t mask = vx6scramble::GlyphMask(index, key);
        const uint32_t offset = uint32_t(bytes.size());
        for (uint8_t b : data)
            bytes.push_back(b ^ mask);
        const uint8_t entry[6] = {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24),
                                  uint8_t(data.size()), uint8_t(data.size() >> 8)};
        for (int k = 0; k < 6; ++k)
            bytes[512 + 6 * size_t(index) + size_t(k)] = entry[k] ^ mask;
    }
    return bytes;
}

TEST(GlyphCode, HostileRecords)
{
    testkit::MutationRun run("glyph codes");
    run.Seed("first code", GlyphRecord(false)).Seed("second code", GlyphRecord(true)).Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([](const uint8_t* data, size_t size) {
        const char* bytes = reinterpret_cast<const char*>(data);
        CRingArray first, second;
        const int length = GetQZPSWord(first, bytes, int(size));
        EXPECT_TRUE(length == 0 || length == int(size)) << length;
        EXPECT_GE(ReadPS6Word(second, bytes, int(size)), 0);
        first.GetOutRect();
        second.GetOutRect();
    }));
}

TEST(OwnGlyphFile, HostileFiles)
{
    testkit::MessageBoxRecorder boxes;
    testkit::ScratchFile file;
    CString path(file.Path());
    const std::string name = std::strrchr(file.Path(), '\\') + 1;
    const int key = vx6scramble::FileKey(name.c_str());
    testkit::MutationRun run("own glyph files");
    run.Seed("two glyphs", OwnGlyphFile(name, {{'A', GlyphRecord(true)}, {0x8140, GlyphRecord(true)}}));
    run.Seed("long glyph", OwnGlyphFile(name, {{'A', testkit::Bytes(3000, 0x0F)}}));
    // A buffer the caller says holds 16 bytes must not get more.
    testkit::GuardedBuffer small(16);
    EXPECT_TRUE(run.Library("ItemPool.dll").Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        TEXTMETRICA tm = {};
        ReadFontHead(path, tm);
        const unsigned short codes[] = {'A', 0x8140};
        for (unsigned short code : codes) {
            CRingArray rings;
            ReadPS6Word(rings, path, code);
            rings.GetOutRect();
            int room = int(small.Size());
            const int read = ReadVX6Font(small.Data(), room, file, key, code);
            EXPECT_TRUE(room >= 0 && (!read || room <= 16)) << read << ' ' << room;
        }
    }));
}

// The font table measures and outlines own fonts of every file kind from one
// damaged file, which the settings name under a face per kind and as the
// punctuation font.
TEST(OwnFontTable, HostileFontFiles)
{
    using ownfont::FontKind;
    using ownfont::OwnFontWriter;
    const std::string name = "F.FNT";
    texttest::TempFolder folder;
    ProgramSettingsFile settings("vexlor6.ini", "[FONT TYPE]\r\nVX=VXFONTS\r\n"
                                                "[VXFONTS]\r\nPATH=" + folder.Path() + "\r\n"
                                                "Own=" + name + ",0,3\r\n"
                                                "Letters=" + name + ",0,2\r\n"
                                                "Words=" + name + ",0,1,Marks\r\n"
                                                "Kai=" + name + ",0,4,Marks\r\n"
                                                "[ BIAO DIAN]\r\nPATH=" + folder.Path() + "\r\n"
                                                "[BIAO DIAN]\r\nMarks=" + name + "\r\n");
    OwnFontWriter letters(FontKind::WideSequence, 500, 600);
    letters.AddGlyph('A', texttest::QzBox(0, -700, 400, 0));
    letters.AddGlyph('E', texttest::QzBox(0, -700, 400, 0));
    letters.AddGlyph(33, texttest::QzBox(0, 0, 100, 50));
    OwnFontWriter words(FontKind::Word, 1024, 960, name);
    words.AddGlyph(7698, texttest::QzBox(0, 0, 900, 900)); // the sample character every word font is measured by

    testkit::MutationRun run("own fonts in the font table");
    run.Seed("own glyph format", OwnGlyphFile(name, {{'A', GlyphRecord(true)}, {0x8140, GlyphRecord(true)}}))
        .Seed("sequence", letters.Build())
        .Seed("words", words.Build());
    testkit::MessageBoxRecorder messages;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const char* faces[] = {"Own", "Letters", "Words", "Kai"};
    // A case measures four fonts, reading the file some two hundred times, so
    // fewer cases run than for the readers beneath, which have runs of their own.
    EXPECT_TRUE(run.Library("ItemPool.dll").Cases(60).Feed([&](const uint8_t* data, size_t size) {
        testkit::WriteFileBytes(folder.File(name), testkit::Bytes(data, data + size));
        CFontMetricCollect table;
        for (const char* face : faces) {
            CString faceName(face);
            tagLANGUAGEINFO lang = {};
            EDITINFO e;
            e.nFontIndex[0] = e.nFontIndex[1] = table.GetFontIndex(faceName, 1, lang);
            e.dWidth = e.dHeight = 10.0;
            CDPoint base(5.0, 5.0);
            CRingArray rings;
            const CDRect boxes[] = {table.GetChineseRing(&dc, rings, &e, 0x8140, base, 1, nullptr),
                                    table.GetChineseRing(&dc, rings, &e, 0xA1A2, base, 0, nullptr),
                                    table.GetEnglishRing(&dc, rings, &e, 'A', base, 1, nullptr),
                                    table.GetEnglishOutRect(&e, 'E', base, nullptr)};
            for (const CDRect& box : boxes)
                EXPECT_TRUE(std::isfinite(box.left + box.top + box.right + box.bottom)) << face;
            double ascent = 0, descent = 0;
            EXPECT_TRUE(std::isfinite(table.GetEWidthParas('A', &e, ascent, descent) + ascent + descent)) << face;
            EXPECT_TRUE(std::isfinite(table.GetCWidthParas(&e, ascent, descent) + ascent + descent)) << face;
        }
    }));
}

} // namespace ownfontfiletest
