// The characters of a chain in the document stream.
#include <itempool/WordInfoCollect.h>

#include <classlib/Archive.h>

#include <cmath>

namespace wordstream {

// Records a stream may hold: characters and format records. Heads, links and
// ends belong to the store's own chains.
bool StorableRecord(const tagWORDINFO& record)
{
    if (IsCharacterCode(record.nCode))
        return true;
    if (!IsFormatCode(record.nCode))
        return false;
    // The kinds listed here skip the finiteness test; other formats must carry a finite dValue, so
    // a NaN or infinity in the stream is refused.
    switch (record.nCode) {
    case WORD_ALIGN:
    case WORD_COLOR:
    case WORD_FONT:
    case WORD_VALUE14:
        return true;
    default:
        return std::isfinite(record.dValue) != 0;
    }
}

} // namespace wordstream

unsigned CWordInfoCollect::WriteToFile(CArchive& ar, int nFirstBlock)
{
    // Heads and terminators are left out (the 2 subtracted), so blocks using 10 and 5 records give
    // a count of 11. ReadFromFile rebuilds blocks of its own size from the flat run.
    int count = 0;
    for (int b = nFirstBlock, guard = static_cast<int>(m_BlockTable.GetSize()); Block(b) && guard > 0;
         b = GetNextBlock(b), --guard)
        count += GetCurrBlockUsed(b) - 2;
    ar << count;
    for (int b = nFirstBlock, guard = static_cast<int>(m_BlockTable.GetSize()); Block(b) && guard > 0;
         b = GetNextBlock(b), --guard)
        ar.Write(Block(b) + 1, static_cast<UINT>((GetCurrBlockUsed(b) - 2) * sizeof(tagWORDINFO)));
    return 4 + static_cast<unsigned>(count) * sizeof(tagWORDINFO);
}

unsigned long CWordInfoCollect::ReadFromFile(CArchive& ar, int& nFirstBlock)
{
    nFirstBlock = -1;
    int count = 0;
    ar >> count;
    // The count comes from the stream, so it is checked before a block is taken or a record read.
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), sizeof(tagWORDINFO)))
        return 0;
    // A count of 0 still gives an empty chain and returns 4. After a later failure nFirstBlock
    // keeps naming the chain with the records stored so far.
    nFirstBlock = AddNewTextBlock();
    if (nFirstBlock < 0)
        return 0;
    const int run = m_nBlockSize - 12;
    CArray<tagWORDINFO, const tagWORDINFO&> records;
    records.SetSize(run);
    int b = nFirstBlock, i = 1;
    for (int left = count; left > 0;) {
        const int n = left < run ? left : run;
        const UINT want = static_cast<UINT>(n * sizeof(tagWORDINFO));
        if (ar.Read(records.GetData(), want) != want) {
            ar.SetFailed();
            return 0;
        }
        for (int k = 0; k < n; ++k) {
            tagWORDINFO& record = records[k];
            if (!wordstream::StorableRecord(record)) {
                ar.SetFailed();
                return 0;
            }
            if (record.nCode != WORD_FONT)
                continue;
            // Font ids from 0 up are exchanged for the index m_FontMetric gives for them before
            // the record is stored; negative ids stay as they are.
            for (short& id : record.nFontID)
                if (id >= 0)
                    id = static_cast<short>(m_FontMetric.GetKeyFontIndex(id));
        }
        if (InsertNewWordInfo(b, i, records.GetData(), n) != n) {
            ar.SetFailed();
            return 0;
        }
        left -= n;
    }
    return 4 + static_cast<unsigned long>(count) * sizeof(tagWORDINFO);
}
