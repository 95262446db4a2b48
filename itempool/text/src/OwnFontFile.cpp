/*
 * Reads glyph records from font files and passes them to the decoders that build rings. For the
 * QZPS and QZKR files the Get_ functions fetch the record and this code picks the reader and byte
 * order. The VX6 files are read here directly: the glyph index leads to a six-byte index entry,
 * which gives the offset and length of the data, and both are XORed with a mask made from the
 * glyph index and a key. That key comes from the file name, so OpenVX6FontFile must supply it
 * before ReadVX6Font is called.
 */
#include <itempool/OwnFont.h>

#include "Vx6Scramble.h"

#include <geomath/Matric.h>
#include <warpkit/FontGlyph.h>

#include <cstring>
#include <vector>

namespace ownfontfile {

const LONG kIndexStart = 512;
const int kEntryBytes = 6;
const int kHeadBytes = 60;

CString FileNameOf(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/')
            cut = i;
        else if (GbkIsLeadByte(static_cast<BYTE>(c)))
            ++i;
    }
    return path.Mid(cut + 1);
}

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned short SwapBytes(unsigned short code)
{
    return static_cast<unsigned short>((code >> 8) | (code << 8));
}

// A raw record of a QZPS word or sequence file.
int ReadQzpsRecord(CString& path, unsigned short code, char* buffer, unsigned short& width, unsigned short& height)
{
    // The top bit marks a two-byte code, which the word reader takes with its bytes swapped:
    // 0xB0A1 is passed as 0xA1B0. Other codes go to the sequence reader as they are.
    if (code & 0x8000)
        return Get_QZPS_Word(path, SwapBytes(code), buffer, &width, &height, FileNameOf(path));
    unsigned short spare = 0;
    return Get_QZPS_ASCSEQ(path, code, buffer, &width, &height, &spare);
}

// The reader's result, or the decoder's for a record that was read.
int DecodeRecord(CRingArray& rings, const char* buffer, int length)
{
    return length <= 0 ? length : GetQZPSWord(rings, buffer, length);
}

long ReadInt32(const BYTE* p)
{
    // The shifts are done unsigned, so a top byte of 0x80 or more does not overflow a signed type.
    return static_cast<long>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                             (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The glyph through an open file, its index entry and data checked against
// the file's length.
int ReadGlyph(char* buffer, int& size, CFile& file, int key, unsigned short code)
{
    const int glyph = GetVX6GlyphIndex(code);
    BYTE entry[kEntryBytes];
    const DWORD fileLength = file.GetLength();
    // Glyph 96 has its entry at 512 + 6 * 96 = 1088. A negative index is refused before any seek.
    const LONG at = kIndexStart + kEntryBytes * glyph;
    if (glyph < 0 || file.Seek(at, CFile::begin) != at || file.Read(entry, kEntryBytes) != kEntryBytes) {
        size = 0;
        return 0;
    }
    const BYTE mask = vx6scramble::GlyphMask(glyph, key);
    for (BYTE& b : entry)
        b ^= mask;
    const DWORD offset = static_cast<DWORD>(ReadInt32(entry));
    const int length = entry[4] | (entry[5] << 8);
    // Comparing the length with what remains after the offset avoids a sum that could wrap. In a
    // file of 1000 bytes, offset 990 leaves 10, so a length of 20 is refused.
    if (offset == 0 || length == 0 || offset > fileLength || static_cast<DWORD>(length) > fileLength - offset) {
        size = 0;
        return 0;
    }
    if (size < length) {
        size = length;
        return 0;
    }
    if (file.Seek(static_cast<LONG>(offset), CFile::begin) != static_cast<LONG>(offset) ||
        file.Read(buffer, static_cast<UINT>(length)) != static_cast<UINT>(length)) {
        size = 0;
        return 0;
    }
    for (int i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(buffer[i] ^ mask);
    size = length;
    return 1;
}

} // namespace ownfontfile

// Double-byte codes follow 96 places for single-byte ones, with 190 per lead byte: trails 0x40 to
// 0xFE without 0x7F, which is why trails from 0x80 up lose one. So 0x8140 gives 96 and 0x8180
// gives 63 + 96 = 159. A single byte of 32 or less gives -1.
int GetVX6GlyphIndex(unsigned short code)
{
    if (code & 0x8000) {
        const int lead = code >> 8, trail = code & 0xFF;
        return (lead - 0x81) * 190 + (trail - 0x40) - (trail >= 0x80 ? 1 : 0) + 96;
    }
    const int low = code & 0xFF;
    return low > 32 ? low - 33 : -1;
}

int GetQZKRWord(CRingArray& rings, CString& path, unsigned short code, unsigned short& width,
                unsigned short& height)
{
    if (!(code & 0x8000)) {
        rings.RemoveAll();
        return 0;
    }
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    const int length = Get_QZKR_Word(path, ownfontfile::SwapBytes(code), buffer.data(), &width, &height,
                                     ownfontfile::FileNameOf(path));
    // A negative result from the reader passes through and leaves the rings as they were; only 0
    // clears them.
    const int result = ownfontfile::DecodeRecord(rings, buffer.data(), length);
    if (result == 0)
        rings.RemoveAll();
    return result;
}

int GetQZPSWord(CRingArray& rings, CString& path, unsigned short code, unsigned short& width,
                unsigned short& height)
{
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    const int length = ownfontfile::ReadQzpsRecord(path, code, buffer.data(), width, height);
    const int result = ownfontfile::DecodeRecord(rings, buffer.data(), length);
    if (result == 0)
        rings.RemoveAll();
    return result;
}

// Symbol 0 is code 33. The record length is returned even when decoding fails, in which case
// nothing is added to the rings.
int GetQZPSSymbol(CRingArray& rings, CString& path, unsigned int n, int asStored, unsigned short& width,
                  unsigned short& height)
{
    if (!ownfontfile::FileExists(path))
        return 0;
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    unsigned short spare = 0;
    const int length = Get_QZPS_ASCSEQ(path, static_cast<unsigned short>(n + 33), buffer.data(), &width, &height,
                                       &spare);
    if (length <= 0)
        return length;
    // Decoding into a separate array keeps a half-read symbol out of the caller's rings and limits
    // the mirroring to this symbol.
    CRingArray symbol;
    if (!GetQZPSWord(symbol, buffer.data(), length))
        return length;
    if (!asStored) {
        CMatric upright;
        // The factor -1 mirrors the symbol and the shift by its own height brings it back: with a
        // height of 100, a coordinate of 30 goes to 70.
        upright.SetData(1, 1, -1.0);
        upright.SetData(2, 1, symbol.GetOutRect().Height());
        symbol.Change2Dimision(&upright);
    }
    rings.Add(symbol);
    return length;
}

int GetQZPSWordSize(CString& path, unsigned short code, unsigned short& width, unsigned short& height)
{
    if (!ownfontfile::FileExists(path)) {
        width = height = 0;
        return 0;
    }
    // The readers deliver the record along with its size, so a buffer is needed although its
    // contents are dropped.
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    return ownfontfile::ReadQzpsRecord(path, code, buffer.data(), width, height);
}

int ReadFontHead(CString& path, TEXTMETRICA& tm)
{
    CFile file;
    if (!ownfontfile::FileExists(path) || !file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    BYTE head[ownfontfile::kHeadBytes];
    if (file.Read(head, sizeof(head)) != sizeof(head))
        return 0;
    // Five little-endian values fill the last 20 bytes of the head. The other members of tm are
    // left alone, as is all of tm on failure.
    tm.tmHeight = ownfontfile::ReadInt32(head + 40);
    tm.tmAscent = ownfontfile::ReadInt32(head + 44);
    tm.tmDescent = ownfontfile::ReadInt32(head + 48);
    tm.tmMaxCharWidth = ownfontfile::ReadInt32(head + 52);
    tm.tmAveCharWidth = ownfontfile::ReadInt32(head + 56);
    return 1;
}

int OpenVX6FontFile(CString& path, CFile& file, int& key)
{
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    key = vx6scramble::FileKey(ownfontfile::FileNameOf(path));
    return 1;
}

int ReadVX6Font(char* buffer, int& size, CFile& file, int key, unsigned short code)
{
    return ownfontfile::ReadGlyph(buffer, size, file, key, code);
}

int ReadPS6Word(char* buffer, int& size, CString& path, unsigned short code)
{
    CFile file;
    int key = 0;
    if (!OpenVX6FontFile(path, file, key)) {
        size = 0;
        return 0;
    }
    return ownfontfile::ReadGlyph(buffer, size, file, key, code);
}

// A first failure with a nonzero size means the buffer was too small, so one retry follows with
// exactly that size. When reading fails the rings keep their contents; once the decoder runs, it
// clears them.
int ReadPS6Word(CRingArray& rings, CString& path, unsigned short code)
{
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    int size = static_cast<int>(buffer.size());
    if (!ReadPS6Word(buffer.data(), size, path, code)) {
        if (size == 0)
            return 0;
        buffer.resize(static_cast<size_t>(size));
        if (!ReadPS6Word(buffer.data(), size, path, code))
            return 0;
    }
    return ReadPS6Word(rings, buffer.data(), size);
}
