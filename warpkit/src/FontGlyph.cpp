/*
 * Fetches one glyph record per call from a font file into the caller's buffer and undoes its
 * scrambling. Each reader checks the file's tag, takes the grid size from the header, looks up an
 * index entry with the record's offset and length, then loads and restores the record. Word
 * readers first convert the character code to a glyph index, while sequence readers use the code
 * itself as the slot. The result is the record length, 0 when the entry or record cannot be read,
 * or a negative value when the file does not open or is of another kind.
 */
#include <warpkit/FontGlyph.h>

#include "GlyphScramble.h"

#include <cstdint>
#include <cstdio>

namespace {

const uint32_t kWordFileTag = 0x012BD9C7u;
const uint32_t kSequenceFileTag = 0x012C4B6Bu;
const uint64_t kWidthOffset = 18;
const uint64_t kHeightOffset = 20;
const uint64_t kTagOffset = 34;
const uint64_t kIndexOffset = 256;
const int kWordEntrySize = 6;
const int kSequenceEntrySize = 6;
const int kWideSequenceEntrySize = 8;
// The readers take no buffer size, so the caller's buffer must hold this many bytes, 16383.
const int kMaxRecordLength = 0x3FFF;

const int kOpenFailed = -1;
const int kWrongKind = -3;

uint16_t LoadU16(const unsigned char* p)
{
    // Assembled low byte first whatever the host's byte order: 0x34, 0x12 gives 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LoadU32(const unsigned char* p)
{
    // Each byte is widened before shifting, because a top byte of 0x80 or more does not fit a
    // signed int once shifted by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A font file opened for one read. Every read is checked against the file's
// size, so a damaged or cut-off file never yields bytes it does not hold.
class FontFile {
public:
    explicit FontFile(const char* path) : m_file(std::fopen(path, "rb")), m_size(0)
    {
        // If opening or seeking fails, m_size stays 0 and ReadAt refuses any read of one byte or
        // more before it touches the handle.
        if (m_file && _fseeki64(m_file, 0, SEEK_END) == 0) {
            const long long size = _ftelli64(m_file);
            m_size = size > 0 ? static_cast<uint64_t>(size) : 0;
        }
    }
    ~FontFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    // The object owns its handle; a copy would close it a second time.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }

    bool ReadAt(uint64_t offset, void* out, size_t n)
    {
        // Subtracting instead of adding offset and n avoids wrap-around. With 100 bytes, offset 90
        // and n = 20, 20 exceeds the remaining 10 and the read is refused.
        if (offset > m_size || n > m_size - offset)
            return false;
        if (_fseeki64(m_file, static_cast<long long>(offset), SEEK_SET) != 0)
            return false;
        return std::fread(out, 1, n, m_file) == n;
    }

private:
    FILE* m_file;
    uint64_t m_size;
};

// Opens the file as the given kind and delivers its glyph grid: 0, or the
// reader's failure result. A file too short to hold a tag is of no kind.
int OpenFontOfKind(FontFile& file, uint32_t tag, unsigned short* width, unsigned short* height)
{
    // Tested first because ReadAt would fail as well and report a missing file as one of the wrong
    // kind.
    if (!file.IsOpen())
        return kOpenFailed;
    unsigned char stored[4];
    if (!file.ReadAt(kTagOffset, stored, sizeof stored) || LoadU32(stored) != tag)
        return kWrongKind;
    unsigned char grid[2][2];
    // Both values are read before either output is written, so width and height stay untouched on
    // a negative result. They are already set when a reader later returns 0.
    if (!file.ReadAt(kWidthOffset, grid[0], 2) || !file.ReadAt(kHeightOffset, grid[1], 2))
        return kWrongKind;
    *width = LoadU16(grid[0]);
    *height = LoadU16(grid[1]);
    return 0;
}

bool ReadIndexEntry(FontFile& file, int slot, int entrySize, unsigned char (&entry)[6])
{
    // Slot 3 with 6-byte entries starts at 256 + 18 = 274. Only six bytes are read even where
    // entrySize is 8.
    const uint64_t at = kIndexOffset + static_cast<uint64_t>(slot) * static_cast<uint64_t>(entrySize);
    return file.ReadAt(at, entry, sizeof entry);
}

bool ReadRecord(FontFile& file, uint32_t offset, int length, char* buffer)
{
    // Refusing length 0 keeps a reader's 0 result unambiguous as a failure.
    if (length < 1 || length > kMaxRecordLength)
        return false;
    return file.ReadAt(offset, buffer, static_cast<size_t>(length));
}

void RestoreBytes(char* buffer, unsigned short length, glyphscramble::ByteKey key)
{
    for (unsigned short i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(glyphscramble::RestoreByte(static_cast<uint8_t>(buffer[i]), key));
}

int UnscrambleIndexEntry(char* buffer, unsigned short length, int glyphIndex, int key)
{
    RestoreBytes(buffer, length, glyphscramble::DeriveKey(glyphscramble::kIndexEntrySalt, glyphIndex, key));
    return 1;
}

int UnscrambleGlyphRecord(char* buffer, unsigned short length, int slot, int key)
{
    RestoreBytes(buffer, length, glyphscramble::DeriveKey(glyphscramble::kGlyphRecordSalt, slot, key));
    return 1;
}

int UnscrambleSequenceRecord(char* buffer, unsigned short length, int code, int key)
{
    RestoreBytes(buffer, length, glyphscramble::DeriveKey(glyphscramble::kSequenceRecordSalt, code, key));
    return 1;
}

// Sum of the name's bytes with ASCII letters upper-cased, independent of the locale.
int NameKey(const char* name)
{
    // A null name gives the same key as an empty one. "ab" and "AB" both give 65 + 66 = 131.
    if (!name)
        return 0;
    int sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        sum += (*p >= 'a' && *p <= 'z') ? *p - 'a' + 'A' : *p;
    return sum;
}

// QZKR files keep their characters under shifted codes.
unsigned short ShiftQzkrCode(unsigned short code)
{
    // Both bytes wrap modulo 256. Code 0x80DA becomes 0xA1B0: 0xDA - 42 is 0xB0, and 0x80 + 0x21
    // is 0xA1.
    const uint8_t first = static_cast<uint8_t>((code & 0xFF) - 42);
    const uint8_t second = static_cast<uint8_t>(code >> 8);
    const uint8_t shifted = static_cast<uint8_t>(second + ((second & 0x80) ? 0x21 : 0x80));
    return static_cast<unsigned short>(first | (shifted << 8));
}

int ReadWordGlyph(const char* path, int glyphIndex, char* buffer, unsigned short* width,
                  unsigned short* height, const char* fileName)
{
    FontFile file(path);
    const int opened = OpenFontOfKind(file, kWordFileTag, width, height);
    if (opened != 0)
        return opened;
    const int key = NameKey(fileName);
    unsigned char entry[6];
    if (!ReadIndexEntry(file, glyphIndex, kWordEntrySize, entry))
        return 0;
    // Offset and length are scrambled too, so this must run before either is decoded. The entry
    // and the record share slot and name key but use different salts.
    UnscrambleIndexEntry(reinterpret_cast<char*>(entry), sizeof entry, glyphIndex, key);
    const int length = LoadU16(entry + 4);
    if (!ReadRecord(file, LoadU32(entry), length, buffer))
        return 0;
    UnscrambleGlyphRecord(buffer, static_cast<unsigned short>(length), glyphIndex, key);
    return length;
}

} // namespace

int GbCodeToGlyphIndex(unsigned short code)
{
    // The low byte of code is the lead byte. It moves to the top of v so that the range tests
    // follow lead-byte order.
    const int first = code & 0xFF;
    const int second = code >> 8;
    const int v = first * 256 + second;
    if (v < 0xA121)
        return 0;
    // Maps 0xA121 to 2465 and 0xAFFF to 6271. The lead-byte test drops 0xB000 to 0xB020, and the
    // next block starts at 6272 with 0xB021.
    if (v <= 0xB020)
        return (first >= 0xA1 && first <= 0xAF) ? v - 0x9780 : 0;
    // Each lead byte owns 188 slots, 94 for each range of second bytes. The constants differ by 34
    // to close the gap from 0x7F to 0xA0: 0xB07E gives 6365 and 0xB0A1 gives 6366.
    if (second >= 0x21 && second <= 0x7E)
        return 188 * first + second - 26849;
    if (second >= 0xA1 && second <= 0xFE)
        return 188 * first + second - 26883;
    return 0;
}

int Get_QZKR_Word(const char* path, unsigned short code, char* buffer,
                  unsigned short* width, unsigned short* height, const char* fileName)
{
    return ReadWordGlyph(path, GbCodeToGlyphIndex(ShiftQzkrCode(code)), buffer, width, height, fileName);
}

int Get_QZPS_Word(const char* path, unsigned short code, char* buffer,
                  unsigned short* width, unsigned short* height, const char* fileName)
{
    return ReadWordGlyph(path, GbCodeToGlyphIndex(code), buffer, width, height, fileName);
}

int Get_QZPS_SEQ(const char* path, unsigned short code, char* buffer,
                 unsigned short* width, unsigned short* height, const char* name)
{
    FontFile file(path);
    const int opened = OpenFontOfKind(file, kSequenceFileTag, width, height);
    if (opened != 0)
        return opened;
    unsigned char entry[6];
    if (!ReadIndexEntry(file, code, kSequenceEntrySize, entry))
        return 0;
    // Sequence index entries are stored plain, so offset and length are decoded directly; only the
    // record needs restoring.
    const int length = LoadU16(entry + 4);
    if (!ReadRecord(file, LoadU32(entry), length, buffer))
        return 0;
    // The salt is the one word glyphs use, unlike in Get_QZPS_ASCSEQ; swapping them would garble
    // the record.
    UnscrambleGlyphRecord(buffer, static_cast<unsigned short>(length), code, glyphscramble::kSequenceKeyByte);
    return length;
}

int Get_QZPS_ASCSEQ(const char* path, unsigned short code, char* buffer,
                    unsigned short* width, unsigned short* height, unsigned short* spare)
{
    FontFile file(path);
    const int opened = OpenFontOfKind(file, kSequenceFileTag, width, height);
    if (opened != 0)
        return opened;
    unsigned char entry[6];
    // Entries are 8 bytes apart here, and the last two bytes of each are skipped.
    if (!ReadIndexEntry(file, code, kWideSequenceEntrySize, entry))
        return 0;
    // Read as signed, so 0xFFFF becomes -1 and ReadRecord refuses it.
    const int length = static_cast<int16_t>(LoadU16(entry + 4));
    if (!ReadRecord(file, LoadU32(entry), length, buffer))
        return 0;
    UnscrambleSequenceRecord(buffer, static_cast<unsigned short>(length), code, glyphscramble::kSequenceKeyByte);
    return length;
}
