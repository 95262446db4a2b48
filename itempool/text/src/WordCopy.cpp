/*
 * Copies record ranges within a store or into another one, and converts between character records
 * and text bytes. Copying gathers the whole range in an array before inserting, so the insertion
 * cannot disturb the range being read. Text enters as one code per character, made by TextToCodes,
 * and leaves through CopyToString as one or two bytes per code. Inserted text is enclosed in
 * format records that switch to the wanted values and back again.
 */
#include <itempool/WordInfoCollect.h>

#include "WordRange.h"

#include <cstring>

namespace wordcopy {

const int kInsertBatch = 32;

tagWORDINFO CharacterRecord(WORD nCode)
{
    tagWORDINFO record;
    std::memset(&record, 0, sizeof(record));
    record.nCode = nCode;
    record.nShowCode = nCode;
    return record;
}

} // namespace wordcopy

// Gives the number of the first block of the copy, or -1 when no block can be added. The caller
// has to release the chain with RemoveTextBlock. Filling starts at index 1 because record 0 is the
// block's head.
int CWordInfoCollect::CopyToNewBlock(int b1, int i1, int b2, int i2)
{
    CArray<tagWORDINFO, const tagWORDINFO&> records;
    wordrange::Visit(*this, b1, i1, b2, i2, [&records](const tagWORDINFO& record) { records.Add(record); });
    const int nFirst = AddNewTextBlock();
    if (nFirst < 0)
        return -1;
    int b = nFirst, i = 1;
    InsertNewWordInfo(b, i, records.GetData(), static_cast<int>(records.GetSize()));
    return nFirst;
}

// The position moves on with the insertion, so the block number it had before is what is returned.
int CWordInfoCollect::CopyTo(CWordInfoCollect* pTarget, int& nBlock, int& nIndex, int b1, int i1, int b2, int i2)
{
    const int nBefore = nBlock;
    CArray<tagWORDINFO, const tagWORDINFO&> records;
    wordrange::Visit(*this, b1, i1, b2, i2, [&records](const tagWORDINFO& record) { records.Add(record); });
    pTarget->InsertNewWordInfo(nBlock, nIndex, records.GetData(), static_cast<int>(records.GetSize()));
    return nBefore;
}

// A double-byte code whose trail is 0 comes only from a cut-off lead byte and
// gives no text, so that no zero byte ends up inside it.
int CWordInfoCollect::CopyToString(char* pBuffer, int nPos, int nSize, const tagWORDINFO* pRecords, int nCount)
{
    // Room for two bytes and the closing zero is required before each record, even for a one-byte
    // character. With nSize 4, two letters fit; with nSize 3, only one.
    for (int k = 0; k < nCount && nPos + 2 < nSize; ++k) {
        const unsigned int code = pRecords[k].nCode;
        if (code == WORD_ROWBREAK)
            continue;
        if (code == WORD_PARAEND) {
            pBuffer[nPos++] = '\r';
            pBuffer[nPos++] = '\n';
        } else if (IsSingleByteCode(code) || IsLetterCode(code)) {
            pBuffer[nPos++] = static_cast<char>(code & 0xFF);
        } else if (IsDoubleByteCode(code) && GetWordTrailByte(code) != 0) {
            pBuffer[nPos++] = static_cast<char>(GetWordLeadByte(code));
            pBuffer[nPos++] = static_cast<char>(GetWordTrailByte(code));
        }
    }
    return nPos;
}

int CWordInfoCollect::CopyToString(int b1, int i1, int b2, int i2, char* pBuffer, int nSize)
{
    if (nSize < 1)
        return 0;
    int nPos = 0;
    // Visit includes its end index, so i2 - 1 makes the end position itself exclusive.
    wordrange::Visit(*this, b1, i1, b2, i2 - 1,
                     [&](const tagWORDINFO& record) { nPos = CopyToString(pBuffer, nPos, nSize, &record, 1); });
    pBuffer[nPos] = 0;
    return nPos;
}

// A lead byte that ends the text has no trail byte and is left out.
int CWordInfoCollect::TextToCodes(const char* pText, int nMode, CArray<WORD, WORD>& codes) const
{
    const BYTE* p = reinterpret_cast<const BYTE*>(pText);
    for (; *p; ++p) {
        // Mode 1 turns each byte into a code of its own, with no pairing of lead and trail bytes.
        // Mode 2 differs from the default only below 0x80, where it gives letter codes.
        if (nMode == 1) {
            codes.Add(static_cast<WORD>(WORD_SINGLEBYTE + *p));
        } else if (*p >= 0x80) {
            if (!p[1])
                break;
            codes.Add(GetDoubleByteWordCode(p[0], p[1]));
            ++p;
        } else {
            codes.Add(static_cast<WORD>((nMode == 2 ? WORD_LETTER : WORD_SINGLEBYTE) + *p));
        }
    }
    return static_cast<int>(codes.GetSize());
}

int CWordInfoCollect::InsertString(int& nBlock, int& nIndex, EDITINFO* pWanted, const char* pText, int nMode)
{
    if (!Block(nBlock) || !pText)
        return 0;
    // Starting from the wanted values means that a format without any record in the chain shows no
    // difference and gets no pair.
    EDITINFO inForce = *pWanted;
    int pb = nBlock, pi = nIndex;
    // The text goes directly behind the previous character, ahead of format records that stand
    // between it and the given position.
    if (GetPrevRealWord(pb, pi, &inForce, 1))
        MoveNext(pb, pi);
    else {
        pb = nBlock;
        pi = nIndex;
        inForce = *pWanted;
    }
    GetCurrentEditInfo(&inForce, pb, pi);
    tagWORDINFO before[WORD_FORMATCOUNT], after[WORD_FORMATCOUNT];
    const int nPairs = SetDiffWordInfo(before, after, &inForce, pWanted);
    InsertNewWordInfo(pb, pi, before, nPairs);
    InsertNewWordInfo(pb, pi, after, nPairs);

    CArray<WORD, WORD> codes;
    const int nCodes = TextToCodes(pText, nMode, codes);
    tagWORDINFO batch[wordcopy::kInsertBatch];
    for (int k = 0; k < nCodes;) {
        int n = 0;
        for (; n < wordcopy::kInsertBatch && k < nCodes; ++n, ++k)
            batch[n] = wordcopy::CharacterRecord(codes[k]);
        InsertNewWordInfo(pb, pi, batch, n);
    }
    // The closing records go in through a copy of the position, so pb and pi still name the place
    // right behind the text. The search for the next character then sets out from there and passes
    // over them.
    int ab = pb, ai = pi;
    InsertNewWordInfo(ab, ai, after, nPairs);
    InsertNewWordInfo(ab, ai, before, nPairs);
    nBlock = pb;
    nIndex = pi;
    EDITINFO scratch = *pWanted;
    GetNextRealWord(nBlock, nIndex, &scratch, 0);
    return nCodes;
}

// Overwrites codes one for one and adds or removes no records: surplus text is dropped, and
// surplus characters stay. The return value is the length of the text in bytes, not the number of
// characters replaced.
int CWordInfoCollect::ReplaceTextContent(int nBlock, int nIndex, CString& text)
{
    CArray<WORD, WORD> codes;
    const int nCodes = TextToCodes(text, 0, codes);
    int b = nBlock, i = nIndex;
    EDITINFO scratch;
    // The first search may stop on the given position itself; later ones must step past the
    // character just written.
    for (int k = 0; k < nCodes && GetNextRealWord(b, i, &scratch, k > 0); ++k)
        Block(b)[i].nCode = codes[k];
    return text.GetLength();
}
