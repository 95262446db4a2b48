#include <itempool/WordInfoCollect.h>

#include <algorithm>

// Font numbers of the file become table indices through the key table of the
// font list read before; a negative number (no font) stays as it is. Only
// characters and format records are taken: an end, head or link record from
// the file would cut or redirect the chain.
int CWordInfoCollect::LoadFrom(CFile& file, int& nFirstBlock)
{
    short nCount = 0;
    if (file.Read(&nCount, sizeof(nCount)) != sizeof(nCount))
        return 0;
    nFirstBlock = AddNewTextBlock();
    if (nFirstBlock < 0)
        return 0;
    const int nBatch = m_nBlockSize - 12;
    CArray<tagWORDINFO, const tagWORDINFO&> records;
    records.SetSize(nBatch);
    int b = nFirstBlock, i = 1;
    for (int left = std::max<int>(nCount, 0); left > 0;) {
        const int n = std::min(nBatch, left);
        const UINT nBytes = static_cast<UINT>(n) * sizeof(tagWORDINFO);
        if (file.Read(records.GetData(), nBytes) != nBytes)
            return 0;
        int kept = 0;
        for (int k = 0; k < n; ++k) {
            tagWORDINFO record = records[k];
            if (!IsCharacterCode(record.nCode) && !IsFormatCode(record.nCode))
                continue;
            if (record.nCode == WORD_FONT) {
                for (short& id : record.nFontID) {
                    if (id >= 0)
                        id = static_cast<short>(m_FontMetric.GetKeyFontIndex(id));
                }
            }
            records[kept++] = record;
        }
        InsertNewWordInfo(b, i, records.GetData(), kept);
        left -= n;
    }
    return 1;
}
