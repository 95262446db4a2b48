/*
 * Saves the font collection to an archive and reads it back, along with an older list kept in a
 * plain file. Reading goes through GetFontIndex, which may return a font the collection already
 * has, so a stored number need not equal the font's index; the key table maps one to the other and
 * GetKeyFontIndex looks it up. KeepStreamMark, called before a read, lets RestoreStreamMark take
 * that read back. The two functions at the end look up and extend a record's sorted table of
 * shaped codes and widths.
 */
#include <itempool/FontMetricCollect.h>

#include <classlib/Archive.h>
#include <itempool/ItemPool.h>

#include <cstring>

namespace fontchunk {

const int kRecordBytes = 74;
// The int kind and the 32-byte face, 4 + 32, which is all a record holds below kFullVersion.
const int kOldRecordBytes = 36;
const int kFaceBytes = 32;
const int kFullVersion = 112;
const int kMaxOldNameBytes = 255;
const short kOldListEnd = -5;

} // namespace fontchunk

// Per font: kind, face (32 bytes), the GDI font-language flags, character
// set, language field A, language id, glyph font height and width, and the
// 16-byte language name.
unsigned long CFontMetricCollect::WriteToFile(CArchive& ar)
{
    const int count = GetSizes();
    ar << count;
    for (int i = 0; i < count; ++i) {
        const tagFontMetric record = GetAt(i);
        // Zeroed first, so the bytes after a shorter face field are written as zeros.
        char face[fontchunk::kFaceBytes] = {};
        std::memcpy(face, record.szFaceName, sizeof(record.szFaceName));
        ar << record.nFontKind;
        ar.Write(face, sizeof(face));
        // ReadFromFile takes these fields in the same order; a change here needs the same change
        // there, in kRecordBytes and in the version test.
        ar << record.nLangFlags << record.nCharSet << record.nCoding << record.nLangID << record.nGlyphHeight
           << record.nGlyphWidth;
        ar.Write(record.szLangName, sizeof(record.szLangName));
    }
    return 4ul + static_cast<unsigned long>(count) * fontchunk::kRecordBytes;
}

// The stream version is the element set's.
unsigned long CFontMetricCollect::ReadFromFile(CArchive& ar)
{
    return ReadFromFile(ar, m_pItemPool ? m_pItemPool->GetVersion() : STREAM_VERSION);
}

unsigned long CFontMetricCollect::ReadFromFile(CArchive& ar, int nVersion)
{
    int count = 0;
    ar >> count;
    unsigned long bytes = 4;
    const int recordBytes = nVersion >= fontchunk::kFullVersion ? fontchunk::kRecordBytes : fontchunk::kOldRecordBytes;
    // A refused count returns 4, the bytes of the count itself, before the key table is cleared,
    // so the earlier mapping survives.
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), static_cast<UINT>(recordBytes)))
        return bytes;
    m_KeyTable.Initialize(128);
    for (int i = 0; i < count; ++i) {
        int kind = 0;
        char face[fontchunk::kFaceBytes] = {};
        ar >> kind;
        ar.Read(face, sizeof(face));
        // The stored face may fill all 32 bytes, and CString needs a terminator.
        face[sizeof(face) - 1] = 0;
        tagLANGUAGEINFO lang = {};
        lang.nCharSet = 1;
        if (nVersion >= fontchunk::kFullVersion) {
            // Read only to step past the field; AddTrueTypeFont asks GDI for the flags again when
            // it adds a font.
            int flags = 0;
            ar >> flags >> lang.nCharSet >> lang.nCoding >> lang.nLangID >> lang.nGlyphHeight >> lang.nGlyphWidth;
            ar.Read(lang.szName, sizeof(lang.szName));
        }
        // A record cut short is neither mapped nor counted, but those before it stay. With 36-byte
        // records and a failure in the third, the result is 4 + 2 * 36 = 76.
        if (ar.IsFailed())
            break;
        bytes += static_cast<unsigned long>(recordBytes);
        CString faceName(face);
        m_KeyTable.AddAnKey(i, GetFontIndex(faceName, kind, lang));
    }
    return bytes;
}

int CFontMetricCollect::LoadFrom(CFile& file)
{
    m_KeyTable.Initialize(128);
    for (int i = 0;; ++i) {
        short kind = 0, length = 0;
        if (file.Read(&kind, sizeof(kind)) != sizeof(kind))
            return 0;
        // Tested before the length is read, since the end mark stands alone. Running out of data
        // before it returns 0, with the entries read so far still mapped.
        if (kind == fontchunk::kOldListEnd)
            return 1;
        if (file.Read(&length, sizeof(length)) != sizeof(length) || length < 0 ||
            length > fontchunk::kMaxOldNameBytes)
            return 0;
        // One byte more than the longest name and zeroed, so the name is terminated at any
        // accepted length.
        char name[fontchunk::kMaxOldNameBytes + 1] = {};
        if (file.Read(name, static_cast<UINT>(length)) != static_cast<UINT>(length))
            return 0;
        CString face(name);
        tagLANGUAGEINFO lang = {};
        m_KeyTable.AddAnKey(i, GetFontIndex(face, kind, lang));
    }
}

int CFontMetricCollect::GetKeyFontIndex(int nStored) const
{
    const int node = m_KeyTable.GetFirstKeyPos(nStored);
    // A stored number without a key falls back to font 0, the default font.
    return node ? m_KeyTable.GetNextKey(node) : 0;
}

// Stored numbers are read from 0 on without gaps, so they end at the first
// number without a font.
void CFontMetricCollect::KeepStreamMark(StreamMark& mark) const
{
    mark.nFonts = GetSizes();
    mark.bPuncLoaded = m_bPuncLoaded;
    mark.keys.RemoveAll();
    for (int stored = 0;; ++stored) {
        const int node = m_KeyTable.GetFirstKeyPos(stored);
        if (node == 0)
            break;
        // The position in keys is the stored number, which is how RestoreStreamMark rebuilds the
        // table.
        mark.keys.Add(static_cast<DWORD>(m_KeyTable.GetNextKey(node)));
    }
}

// The fonts added since the mark go; the glyphs kept under their indices
// and the own font file they may have opened go with them, so that a font
// added later under one of those indices is not drawn with their outlines.
void CFontMetricCollect::RestoreStreamMark(const StreamMark& mark)
{
    // The mapping is restored even when no font was added, because a read can map its numbers to
    // existing fonts alone.
    m_KeyTable.Initialize(128);
    for (INT_PTR stored = 0; stored < mark.keys.GetSize(); ++stored)
        m_KeyTable.AddAnKey(static_cast<int>(stored), static_cast<int>(mark.keys[stored]));
    m_bPuncLoaded = mark.bPuncLoaded;
    if (GetSizes() <= mark.nFonts)
        return;
    CArray<tagFontMetric, const tagFontMetric&> kept;
    for (int i = 0; i < GetSizes(); ++i) {
        tagFontMetric& record = CTypedCollect<tagFontMetric>::ElementAt(i);
        if (i < mark.nFonts) {
            // The copy shares its shaped arrays with the original, so only the arrays of the added
            // records are freed below.
            kept.Add(record);
            continue;
        }
        delete[] record.pShapedCode;
        delete[] record.pShapedWidth;
    }
    // The base class's RemoveAll is called by name: this class's own would free the kept records'
    // arrays too and add the default font again. Adding the kept records back in order preserves
    // their indices.
    CTypedCollect<tagFontMetric>::RemoveAll();
    for (INT_PTR i = 0; i < kept.GetSize(); ++i)
        Add(kept[i]);
    CloseFontFile();
    ForgetGlyphs();
}

// Sorted by code; the record's height for a code not in the table.
int GetShapedWidth(const tagFontMetric& record, WORD code)
{
    if (code == 0)
        return 0;
    // An empty table must leave here, or high would be -1 and the range test would read before the
    // array.
    if (record.nShapedCount == 0 || !record.pShapedCode)
        return record.nHeight;
    int low = 0, high = record.nShapedCount - 1;
    if (code < record.pShapedCode[low] || code > record.pShapedCode[high])
        return record.nHeight;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (record.pShapedCode[mid] == code)
            return record.pShapedWidth[mid];
        if (record.pShapedCode[mid] < code)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return record.nHeight;
}

int AddShapedWidth(tagFontMetric& record, WORD code, WORD width)
{
    if (!record.pShapedCode)
        return -1;
    int low = 0, high = record.nShapedCount - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        // A code already present keeps its old width; the width passed in is ignored.
        if (record.pShapedCode[mid] == code)
            return mid;
        if (record.pShapedCode[mid] < code)
            low = mid + 1;
        else
            high = mid - 1;
    }
    // Grows while one slot is still free: a capacity of 8 is extended at a count of 7. The old
    // arrays are deleted, so a record copied earlier, as GetAt does, must not use its array
    // pointers afterwards.
    if (record.nShapedCount + 1 >= record.nShapedCapacity) {
        const int capacity = record.nShapedCapacity + CFontMetricCollect::SHAPED_STEP;
        WORD* pCodes = new WORD[capacity];
        WORD* pWidths = new WORD[capacity];
        std::memcpy(pCodes, record.pShapedCode, static_cast<size_t>(record.nShapedCount) * sizeof(WORD));
        std::memcpy(pWidths, record.pShapedWidth, static_cast<size_t>(record.nShapedCount) * sizeof(WORD));
        delete[] record.pShapedCode;
        delete[] record.pShapedWidth;
        record.pShapedCode = pCodes;
        record.pShapedWidth = pWidths;
        record.nShapedCapacity = capacity;
    }
    // The failed search leaves low at the insertion point. Adding 25 to 10, 20, 30 ends with low =
    // 2, so one entry, 30, moves up to position 3 and 25 takes position 2. Both arrays shift
    // alike, keeping each width beside its code.
    const size_t tail = static_cast<size_t>(record.nShapedCount - low) * sizeof(WORD);
    std::memmove(record.pShapedCode + low + 1, record.pShapedCode + low, tail);
    std::memmove(record.pShapedWidth + low + 1, record.pShapedWidth + low, tail);
    record.pShapedCode[low] = code;
    record.pShapedWidth[low] = width;
    ++record.nShapedCount;
    return low;
}
