/*
 * Edits a range of the record chain: deletes its characters, gives them a new value of one format,
 * or moves their font indices to another font table. Deleting and replacing widen the range to
 * take in the format records around its characters, copy it to a temporary block chain, remove the
 * original and rebuild it from the copy. The rebuilt records end with the values that were in
 * force behind the range, so the text after it keeps its look. The temporary chain is released
 * once the rebuild is done.
 */
#include <itempool/WordInfoCollect.h>

#include "WordRange.h"

#include <itempool/UndoRedo.h>

#include <cstring>

// The end moves to the record just before the next character at or after it
// (back onto the last character when there is none), the start to the record
// just after the previous character (forward onto the first character when
// there is none).
void CWordInfoCollect::WidenToCharacters(int& b1, int& i1, int& b2, int& i2)
{
    EDITINFO scratch;
    int eb = b2, ei = i2;
    if (GetNextRealWord(eb, ei, &scratch, 0)) {
        MovePrev(eb, ei);
    } else {
        eb = b2;
        ei = i2;
        GetPrevRealWord(eb, ei, &scratch, 0);
    }
    int sb = b1, si = i1;
    if (GetPrevRealWord(sb, si, &scratch, 1)) {
        MoveNext(sb, si);
    } else {
        sb = b1;
        si = i1;
        GetNextRealWord(sb, si, &scratch, 0);
    }
    b1 = sb;
    i1 = si;
    b2 = eb;
    i2 = ei;
}

// Works on copies of the positions, so b1 to i2 stay as they were when nothing is removed.
// Otherwise both ends come back as one caret position, on the next character after the cut or,
// without one, at the start of the records put back.
int CWordInfoCollect::RemoveSelWord(int& b1, int& i1, int& b2, int& i2)
{
    int sb = b1, si = i1, eb = b2, ei = i2;
    WidenToCharacters(sb, si, eb, ei);
    // Without a character in the range the ends cross: among plain characters, a start and end
    // both at index 6 widen to start 6 and end 5.
    if (ComparePosition(sb, si, eb, ei) > 0)
        return 1;
    const int nTemp = CopyToNewBlock(sb, si, eb, ei);
    if (nTemp < 0)
        return 1;
    const int n = GetBlockSize(sb, si, eb, ei);
    int rb = sb, ri = si;
    RemoveWordInfo(rb, ri, n);
    tagWORDINFO first[WORD_FORMATCOUNT], last[WORD_FORMATCOUNT];
    int nLast = 0;
    // The first record of each format pairs with the text before the cut, the last one sets the
    // value for the text after it. Heights 5, 3, 7 leave 5 and 7.
    const int nFirst = GetFormatInfo(nTemp, first, last, &nLast);
    int ib = sb, ii = si;
    InsertNewWordInfo(ib, ii, first, nFirst);
    InsertNewWordInfo(ib, ii, last, nLast);
    RemoveTextBlock(nTemp);
    EDITINFO scratch;
    int cb = sb, ci = si;
    if (!GetNextRealWord(cb, ci, &scratch, 0)) {
        cb = sb;
        ci = si;
    }
    b1 = b2 = cb;
    i1 = i2 = ci;
    return 1;
}

int CWordInfoCollect::ReplaceWordAttriute(int& b1, int& i1, int& b2, int& i2, unsigned char nCode,
                                          tagWORDINFO record, CUndoRedo* pUndo, int nTextBlock, int nFirstBlock)
{
    const bool swapped = ComparePosition(b1, i1, b2, i2) > 0;
    int sb = swapped ? b2 : b1, si = swapped ? i2 : i1;
    int eb = swapped ? b1 : b2, ei = swapped ? i1 : i2;

    EDITINFO after, before;
    int nb = eb, ni = ei;
    EDITINFO scratch;
    if (!GetNextRealWord(nb, ni, &scratch, 0)) {
        nb = eb;
        ni = ei;
    }
    // The closing value is read at the next character, before widening and removal, so that format
    // records standing between the range and that character count too.
    GetCurrentEditInfo(&after, nb, ni);
    WidenToCharacters(sb, si, eb, ei);
    // The value that opens the run is the one in force just before the
    // widened range, so that it pairs with the text before it.
    int pb = sb, pi = si;
    if (!MovePrev(pb, pi)) {
        pb = sb;
        pi = si;
    }
    GetCurrentEditInfo(&before, pb, pi);
    tagWORDINFO valueAfter, valueBefore;
    SetOldWordFlag(&valueAfter, &after, nCode);
    SetOldWordFlag(&valueBefore, &before, nCode);
    const int nFrom = GetStoreOffset(nFirstBlock, sb, si);
    // The undo takes the old range here, while its records are still in place, and the new range
    // after the insertion. There the minus 1 turns the position past the inserted records into the
    // last of them: from offset 10, six records end at 16 and the range is 10 to 15.
    if (pUndo)
        pUndo->AddWordChangeUndo(8, nTextBlock, this, nFirstBlock, nFrom, nFirstBlock,
                                 GetStoreOffset(nFirstBlock, eb, ei), 0);
    const int nTemp = CopyToNewBlock(sb, si, eb, ei);
    if (nTemp < 0)
        return 0;
    int rb = sb, ri = si;
    RemoveWordInfo(rb, ri, GetBlockSize(sb, si, eb, ei));

    CArray<tagWORDINFO, const tagWORDINFO&> records;
    // With 3 in force around the range and 5 wanted, the list is 3, 5, the kept records, 5, 3.
    // Dropping the inner records of this code lets the 5 hold throughout.
    records.Add(valueBefore);
    records.Add(record);
    wordrange::Visit(*this, nTemp, 1, -1, 0, [&](const tagWORDINFO& kept) {
        if (kept.nCode != nCode)
            records.Add(kept);
    });
    records.Add(record);
    records.Add(valueAfter);
    eb = sb;
    ei = si;
    InsertNewWordInfo(eb, ei, records.GetData(), static_cast<int>(records.GetSize()));
    if (pUndo)
        pUndo->AddWordChangeUndo(7, nTextBlock, this, nFirstBlock, nFrom, nFirstBlock,
                                 GetStoreOffset(nFirstBlock, eb, ei) - 1, 0);
    RemoveTextBlock(nTemp);

    b1 = swapped ? eb : sb;
    i1 = swapped ? ei : si;
    b2 = swapped ? sb : eb;
    i2 = swapped ? si : ei;
    return 1;
}

// Changes the font records in place, so record counts and positions stay valid. Run it once on a
// range: afterwards the indices belong to pTarget, and a second run would look them up in the
// wrong table.
void CWordInfoCollect::ChangeFontID(int b1, int i1, int b2, int i2, CFontMetricCollect* pTarget,
                                    CFontMetricCollect* pSource)
{
    pTarget->CloseFontFile();
    pSource->CloseFontFile();
    pTarget->KeepToldFaces(*pSource);
    wordrange::Visit(*this, b1, i1, b2, i2, [&](tagWORDINFO& record) {
        if (record.nCode != WORD_FONT)
            return;
        for (short& id : record.nFontID) {
            if (id < 0)
                continue;
            tagFontMetric font = pSource->GetAt(id);
            tagLANGUAGEINFO lang = {};
            lang.nLangID = font.nLangID;
            lang.nCoding = font.nCoding;
            lang.nCharSet = font.nCharSet;
            std::memcpy(lang.szName, font.szLangName, sizeof(lang.szName));
            lang.nGlyphHeight = font.nGlyphHeight;
            lang.nGlyphWidth = font.nGlyphWidth;
            CString face(font.szFaceName);
            id = static_cast<short>(pTarget->GetFontIndex(face, font.nFontKind, lang));
        }
    });
}
