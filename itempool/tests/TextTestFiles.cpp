/*
 * Builds the small font files and glyph outlines the text tests read, and the temporary folder
 * they lie in. Vx6FontWriter collects glyphs by slot number, and Save lays out the head, a table
 * of slots and the glyph data, masked with a key taken from the file name. The box functions give
 * outlines that can be handed to AddGlyph as data.
 */
#include "TextTestFiles.h"

#include "../text/src/Vx6Scramble.h"

#include <testkit/GoldenBytes.h>

#include <algorithm>

namespace texttest {

namespace {

// Writes the low byte first over four bytes that must already exist; the vector is not grown.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// High byte first, x before y. The cast to 16 bits keeps negative values in two's complement: -2
// becomes FF FE.
void PutBigPoint(std::vector<uint8_t>& out, int x, int y)
{
    for (int v : {x, y}) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
}

void PutLittlePoint(std::vector<uint8_t>& out, int x, int y)
{
    for (int v : {x, y}) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
}

} // namespace

Vx6FontWriter::Vx6FontWriter(int height, int ascent, int descent, int maxWidth)
    : m_head{height, ascent, descent, maxWidth, maxWidth / 2}
{
}

void Vx6FontWriter::AddGlyph(unsigned short code, const std::vector<uint8_t>& data)
{
    // Slots 0 to 95 are for single bytes from 33 up, so 'A' gets 32. Double-byte codes follow, 190
    // to a lead byte, with trail 0x7F skipped: 0xB0A1 gives 47 * 190 + 97 - 1 + 96 = 9122. A code
    // below 33 would give a negative slot, which Save cannot place.
    const int glyph = code & 0x8000 ? ((code >> 8) - 0x81) * 190 + ((code & 0xFF) - 0x40) - ((code & 0xFF) >= 0x80) + 96
                                    : (code & 0xFF) - 33;
    m_glyphs[glyph] = data;
}

std::string Vx6FontWriter::Save(const std::string& folder, const std::string& name) const
{
    // The key depends on the name, so a file renamed after saving no longer fits its mask.
    const int key = vx6scramble::FileKey(name.c_str());
    const int slots = m_glyphs.empty() ? 0 : m_glyphs.rbegin()->first + 1;
    // The table reaches up to the highest slot used, and slots without a glyph stay zero and
    // unmasked. With 'A' alone there are 33 slots, its entry is at 704 and its data starts at 710.
    std::vector<uint8_t> out(512 + 6 * static_cast<size_t>(slots), 0);
    for (int i = 0; i < 5; ++i)
        Put32(out, 40 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(m_head[i]));
    for (const auto& [glyph, data] : m_glyphs) {
        const uint8_t mask = vx6scramble::GlyphMask(glyph, key);
        const size_t entry = 512 + 6 * static_cast<size_t>(glyph);
        Put32(out, entry, static_cast<uint32_t>(out.size()));
        out[entry + 4] = static_cast<uint8_t>(data.size());
        out[entry + 5] = static_cast<uint8_t>(data.size() >> 8);
        // The entry is masked only once offset and size are both in place. The size has 16 bits,
        // so glyph data must stay below 65536 bytes.
        for (size_t k = 0; k < 6; ++k)
            out[entry + k] ^= mask;
        for (uint8_t b : data)
            out.push_back(b ^ mask);
    }
    const std::string path = folder + "\\" + name;
    testkit::WriteFileBytes(path, out);
    return path;
}

std::vector<uint8_t> Vx6Box(int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> out;
    out.push_back(0x00);
    PutBigPoint(out, x0, y0);
    // Four lines, the last one back to the start point; QzBox stops after three and has its points
    // low byte first.
    const int corners[][2] = {{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (const auto& c : corners) {
        out.push_back(0x01);
        PutBigPoint(out, c[0], c[1]);
    }
    out.push_back(0x0E);
    out.push_back(0x0F);
    return out;
}

std::vector<uint8_t> QzBox(int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> out;
    out.push_back(0x00);
    PutLittlePoint(out, x0, y0);
    const int corners[][2] = {{x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& c : corners) {
        out.push_back(0x01);
        PutLittlePoint(out, c[0], c[1]);
    }
    out.push_back(0x0E);
    out.push_back(0x0F);
    return out;
}

TempFolder::TempFolder()
{
    // GetTempFileNameA creates an empty file to reserve the name, and that file has to go before a
    // folder can take its name.
    char base[MAX_PATH], name[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    ::GetTempFileNameA(base, "vxt", 0, name);
    ::DeleteFileA(name);
    ::CreateDirectoryA(name, nullptr);
    m_path = name;
}

TempFolder::~TempFolder()
{
    // Only files directly in the folder are deleted. A subfolder would stay and keep the folder
    // itself from being removed.
    WIN32_FIND_DATAA found;
    HANDLE h = ::FindFirstFileA((m_path + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..")
                ::DeleteFileA((m_path + "\\" + name).c_str());
        } while (::FindNextFileA(h, &found));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(m_path.c_str());
}

} // namespace texttest
