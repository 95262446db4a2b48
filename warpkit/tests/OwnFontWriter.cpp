/*
 * Builds font files for the tests: a 256-byte header, an index with one entry per slot, then the
 * records in slot order. Adding glyphs and entries only stores them; Build lays them out, so the
 * order of those calls is free and Build can be repeated.
 */
#include "OwnFontWriter.h"

#include "../src/GlyphScramble.h"

#include <cctype>

namespace ownfont {

namespace {

const uint32_t kWordTag = 0x012BD9C7u;
const uint32_t kSequenceTag = 0x012C4B6Bu;
const size_t kHeaderSize = 256;

// Low byte first. The vector must already reach at + 1, as nothing grows here.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Scramble(uint8_t* bytes, size_t n, glyphscramble::ByteKey key)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = glyphscramble::ScrambleByte(bytes[i], key);
}

// Letter case and order do not affect the sum: "cut" and "CUT" both give 67 + 85 + 84 = 236. The
// characters are read as unsigned because toupper is undefined for negative values other than EOF.
int UpperCaseSum(const std::string& name)
{
    int sum = 0;
    for (unsigned char c : name)
        sum += std::toupper(c);
    return sum;
}

} // namespace

OwnFontWriter::OwnFontWriter(FontKind kind, uint16_t width, uint16_t height, const std::string& fileName)
    : m_kind(kind), m_width(width), m_height(height), m_nameKey(UpperCaseSum(fileName))
{
}

void OwnFontWriter::AddGlyph(int slot, const std::vector<uint8_t>& record)
{
    m_glyphs[slot] = record;
}

void OwnFontWriter::SetEntry(int slot, uint32_t offset, uint16_t length)
{
    m_rawEntries[slot] = {offset, length, false};
}

void OwnFontWriter::SetRecordEntry(int slot, uint32_t offsetInRecords, uint16_t length)
{
    m_rawEntries[slot] = {offsetInRecords, length, true};
}

int OwnFontWriter::EntrySize() const
{
    return m_kind == FontKind::WideSequence ? 8 : 6;
}

// One more than the highest slot in either map, or 0 when both are empty. Unused slots below it
// still take up index space.
int OwnFontWriter::SlotCount() const
{
    int count = 0;
    if (!m_glyphs.empty())
        count = m_glyphs.rbegin()->first + 1;
    if (!m_rawEntries.empty() && m_rawEntries.rbegin()->first >= count)
        count = m_rawEntries.rbegin()->first + 1;
    return count;
}

uint32_t OwnFontWriter::RecordsOffset() const
{
    return static_cast<uint32_t>(kHeaderSize + static_cast<size_t>(SlotCount()) * EntrySize());
}

std::vector<uint8_t> OwnFontWriter::Build() const
{
    using namespace glyphscramble;
    std::vector<uint8_t> out(RecordsOffset(), 0);
    Put16(out, 18, m_width);
    Put16(out, 20, m_height);
    Put32(out, 34, m_kind == FontKind::Word ? kWordTag : kSequenceTag);

    // Works on a copy, so that shifting the relative offsets does not add up over repeated builds.
    std::map<int, Entry> entries = m_rawEntries;
    for (auto& [slot, entry] : entries) {
        if (entry.inRecords)
            entry.offset += RecordsOffset();
    }
    for (const auto& [slot, record] : m_glyphs) {
        // A glyph replaces a raw entry set for the same slot. Its offset is taken before the
        // record is appended.
        entries[slot] = {static_cast<uint32_t>(out.size()), static_cast<uint16_t>(record.size()), false};
        const size_t at = out.size();
        out.insert(out.end(), record.begin(), record.end());
        const ByteKey key = m_kind == FontKind::Word ? DeriveKey(kGlyphRecordSalt, slot, m_nameKey)
                          : m_kind == FontKind::Sequence ? DeriveKey(kGlyphRecordSalt, slot, kSequenceKeyByte)
                          : DeriveKey(kSequenceRecordSalt, slot, kSequenceKeyByte);
        Scramble(out.data() + at, record.size(), key);
    }

    for (int slot = 0; slot < SlotCount(); ++slot) {
        const size_t at = kHeaderSize + static_cast<size_t>(slot) * EntrySize();
        const auto found = entries.find(slot);
        if (found != entries.end()) {
            Put32(out, at, found->second.offset);
            Put16(out, at + 4, found->second.length);
        }
        // Entries of unused slots are scrambled too, so that they read back as zeros once the
        // reader undoes the key. Sequence indexes stay plain.
        if (m_kind == FontKind::Word)
            Scramble(out.data() + at, 6, DeriveKey(kIndexEntrySalt, slot, m_nameKey));
    }
    return out;
}

} // namespace ownfont
