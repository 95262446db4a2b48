#pragma once
// Writes small own font files in the stored form the readers restore: header,
// index and records, with word-file entries and all records scrambled.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ownfont {

enum class FontKind {
    Word,          // double-byte characters by glyph index, 6-byte scrambled entries
    Sequence,      // single-byte characters by code, 6-byte plain entries
    WideSequence,  // single-byte characters by code, 8-byte plain entries
};

class OwnFontWriter {
public:
    // fileName keys a word file's scrambling, as the readers' sixth argument does.
    OwnFontWriter(FontKind kind, uint16_t width, uint16_t height, const std::string& fileName = "");

    // A record for the glyph index (word files) or the character code (sequence files).
    void AddGlyph(int slot, const std::vector<uint8_t>& record);
    // An entry exactly as given, for entries that point at nothing sensible.
    void SetEntry(int slot, uint32_t offset, uint16_t length);
    // An entry that points offsetInRecords bytes into the record area.
    void SetRecordEntry(int slot, uint32_t offsetInRecords, uint16_t length);

    std::vector<uint8_t> Build() const;
    // Where the record area starts in the built file.
    uint32_t RecordsOffset() const;

private:
    struct Entry {
        uint32_t offset;
        uint16_t length;
        bool inRecords;
    };
    int EntrySize() const;
    int SlotCount() const;

    FontKind m_kind;
    uint16_t m_width;
    uint16_t m_height;
    int m_nameKey;
    std::map<int, std::vector<uint8_t>> m_glyphs;
    std::map<int, Entry> m_rawEntries;
};

} // namespace ownfont
