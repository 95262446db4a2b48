#pragma once
// The tables of a font file that tests damage, and a damaged copy's own name:
// the font engine keeps a face it has seen under its name, so each copy needs
// one of its own. And a writer of small faces made up by the tests.
#include <testkit/GoldenBytes.h>
#include <testkit/PrivateFace.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// Where a table of a font file lies, from its directory.
struct FontTable {
    std::string tag;
    size_t record; // the table's record in the directory
    uint32_t offset, length;
};

inline uint32_t Big32(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

inline void PutBig16(Bytes& b, size_t at, uint16_t word)
{
    b[at] = static_cast<uint8_t>(word >> 8);
    b[at + 1] = static_cast<uint8_t>(word);
}

inline void PutBig32(Bytes& b, size_t at, uint32_t value)
{
    PutBig16(b, at, static_cast<uint16_t>(value >> 16));
    PutBig16(b, at + 2, static_cast<uint16_t>(value));
}

inline std::vector<FontTable> FontTables(const Bytes& font)
{
    std::vector<FontTable> tables;
    const size_t count = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t n = 0; n < count; ++n) {
        const size_t record = 12 + 16 * n;
        tables.push_back({std::string(font.begin() + record, font.begin() + record + 4), record,
                          Big32(font, record + 8), Big32(font, record + 12)});
    }
    return tables;
}

inline const FontTable* FindFontTable(const std::vector<FontTable>& tables, const char* tag)
{
    const auto found = std::find_if(tables.begin(), tables.end(), [tag](const FontTable& t) { return t.tag == tag; });
    return found == tables.end() ? nullptr : &*found;
}
// The table found points into the list, which must outlive it.
const FontTable* FindFontTable(std::vector<FontTable>&& tables, const char* tag) = delete;

// Every "Base" in the names of the face (all of them UTF-16) becomes the four
// characters given.
inline void RenameFace(Bytes& font, const char* four)
{
    const std::vector<FontTable> tables = FontTables(font);
    const FontTable* name = FindFontTable(tables, "name");
    if (!name || name->offset > font.size() || name->length > font.size() - name->offset)
        return;
    const auto begin = font.begin() + name->offset, end = begin + name->length;
    const uint8_t wide[8] = {0, 'B', 0, 'a', 0, 's', 0, 'e'};
    for (auto at = begin; at + 8 <= end; ++at) {
        if (std::equal(at, at + 8, wide)) {
            for (size_t k = 0; k < 4; ++k)
                at[2 * k + 1] = static_cast<uint8_t>(four[k]);
        }
    }
}

// A copy of a font file for one seed of a search: "Base" in its names becomes
// the seed's four hex digits, the damage given changes its bytes, and it is
// added for the test program alone from a temporary file while the object
// lives. Report() is what the damage answered.
class DamagedFontCopy {
public:
    template <class Damage>
    DamagedFontCopy(Bytes font, unsigned seed, Damage damage)
    {
        std::snprintf(m_szSeed, sizeof(m_szSeed), "%04X", seed & 0xFFFF);
        RenameFace(font, m_szSeed);
        m_bReport = damage(font);
        WriteFileBytes(m_file.Path(), font);
        m_face = std::make_unique<PrivateFace>(m_file.Path());
    }

    const char* Seed() const { return m_szSeed; }
    bool Report() const { return m_bReport; }
    bool Added() const { return m_face->Added(); }

private:
    TempFile m_file;
    std::unique_ptr<PrivateFace> m_face;
    char m_szSeed[8] = {};
    bool m_bReport = false;
};

// A TrueType face written from nothing, small enough to show one thing: its
// glyphs, names, character maps and metrics are the test's own, and the rest
// is what the font engine needs to load it.
struct FacePoint {
    int x, y;
    bool on = true; // on the curve, else a control point of a quadratic piece
};

struct FaceComponent {
    uint16_t glyph;
    int dx = 0, dy = 0;
};

// A simple glyph of contours, or a composite when it has components.
struct FaceGlyph {
    std::vector<std::vector<FacePoint>> contours;
    std::vector<FaceComponent> components;
    int advance = 0;
};

// A family name of a language on a platform: the Windows Unicode names (3;
// language 0x0409 English, 0x0804 Chinese of the mainland, 0x0412 Korean),
// the Unicode platform's (0) or the Macintosh Roman ones (1; language 0
// English, characters below 0x80 only).
struct FaceName {
    uint16_t language;
    std::wstring family;
    uint16_t platform = 3;
};

// A character map subtable: the Windows platform's Unicode (encoding 1) or
// Big5 (encoding 4) codes to glyphs.
struct FaceCharacterMap {
    uint16_t encoding;
    std::vector<std::pair<uint16_t, uint16_t>> codes; // code, glyph
};

struct FaceSpec {
    int unitsPerEm = 1000;
    int ascender = 880, descender = -120; // the cell, in every table that holds one
    uint32_t codePages = 1;               // OS/2 code page bits: 0 Latin 1, 18 GB2312, 20 Big5
    std::vector<FaceName> names;
    std::vector<FaceGlyph> glyphs; // glyph 0 is the missing glyph
    std::vector<FaceCharacterMap> maps;
    size_t hmtxBytes = SIZE_MAX; // the horizontal metrics cut to these bytes
};

Bytes WriteFace(const FaceSpec& spec);

// A glyph of one rectangle, its contour counter-clockwise as TrueType
// outlines run.
FaceGlyph BoxGlyph(int left, int bottom, int right, int top, int advance);

// A text in GBK, as the system names faces and writes characters.
std::string Gbk(const std::wstring& text);

// The face written to a temporary file and added for the test program alone
// while the object lives.
class WrittenFace {
public:
    explicit WrittenFace(const FaceSpec& spec);
    bool Added() const { return m_face->Added(); }

private:
    TempFile m_file;
    std::unique_ptr<PrivateFace> m_face;
};

} // namespace testkit
