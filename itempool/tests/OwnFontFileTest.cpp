// Own font files and glyph codes from damaged bytes.
#include <itempool/OwnFont.h>

#include "../text/src/Vx6Scramble.h"

#include <gtest/gtest.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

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

} // namespace
