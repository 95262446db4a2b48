/*
 * Translates between format records in the chain and EDITINFO, the set of values in force at one
 * place. IntField and DoubleField map a format code to its member, and writing, applying and
 * comparing values all go through that mapping, with fonts handled apart. On this rest the
 * searches: GetCurrentEditInfo walks the chain backwards to find what is in force at a position,
 * and GetFormatInfo walks it forwards to pick out the first and last record of a format.
 */
#include <itempool/WordInfoCollect.h>

#include "WordRange.h"

#include <cmath>
#include <cstring>

namespace wordformat {

// The order in which an attribute record becomes its 15 format records.
const int kFormatOrder[WORD_FORMATCOUNT] = {WORD_COLOR,     WORD_ALIGN,   WORD_FONT,    WORD_WORDSPACE,
                                            WORD_ROWSPACE,  WORD_SLANT,   WORD_HEIGHT,  WORD_WIDTH,
                                            WORD_ROTATE,    WORD_VALUE12, WORD_VALUE17, WORD_VALUE14,
                                            WORD_BASEOFFSET, WORD_VALUE16, WORD_FRAME};

const double kEqual = 0.00001;

int* IntField(EDITINFO* pInfo, int nCode)
{
    switch (nCode) {
    case WORD_ALIGN: return &pInfo->nAlign;
    case WORD_COLOR: return &pInfo->nColorIndex;
    case WORD_VALUE14: return &pInfo->nValue14;
    default: return nullptr;
    }
}

double* DoubleField(EDITINFO* pInfo, int nCode)
{
    switch (nCode) {
    case WORD_WORDSPACE: return &pInfo->dWordSpace;
    case WORD_ROWSPACE: return &pInfo->dRowSpace;
    case WORD_SLANT: return &pInfo->dSlant;
    case WORD_ROTATE: return &pInfo->dRotate;
    case WORD_HEIGHT: return &pInfo->dHeight;
    case WORD_WIDTH: return &pInfo->dWidth;
    case WORD_VALUE12: return &pInfo->dValue12;
    case WORD_FRAME: return &pInfo->dFrame;
    case WORD_BASEOFFSET: return &pInfo->dBaseOffset;
    case WORD_VALUE16: return &pInfo->dValue16;
    case WORD_VALUE17: return &pInfo->dValue17;
    default: return nullptr;
    }
}

// Takes only codes from kFormatOrder. The result of DoubleField is used without a test, so a code
// added to that table also needs an entry in one of the two field functions.
bool Differs(EDITINFO* a, EDITINFO* b, int nCode)
{
    if (nCode == WORD_FONT)
        return std::memcmp(a->nFontIndex, b->nFontIndex, sizeof(a->nFontIndex)) != 0;
    if (int* pA = IntField(a, nCode))
        return *pA != *IntField(b, nCode);
    return std::fabs(*DoubleField(a, nCode) - *DoubleField(b, nCode)) > kEqual;
}

} // namespace wordformat

void CWordInfoCollect::SetOldWordFlag(tagWORDINFO* pRecord, EDITINFO* pInfo, int nCode)
{
    // Clearing first leaves the members that this code does not use at zero.
    std::memset(pRecord, 0, sizeof(*pRecord));
    pRecord->nCode = static_cast<WORD>(nCode);
    if (nCode == WORD_FONT) {
        for (int k = 0; k < 4; ++k)
            pRecord->nFontID[k] = static_cast<short>(pInfo->nFontIndex[k]);
    } else if (int* pInt = wordformat::IntField(pInfo, nCode)) {
        pRecord->nValue = static_cast<short>(*pInt);
    } else if (double* pDouble = wordformat::DoubleField(pInfo, nCode)) {
        pRecord->dValue = *pDouble;
    }
}

// A code-5 record sets fonts 0 and 1, font 2 only when it is not negative,
// and leaves font 3 as it is.
void CWordInfoCollect::ApplyFormat(EDITINFO* pInfo, const tagWORDINFO& record)
{
    const int nCode = record.nCode;
    if (nCode == WORD_FONT) {
        pInfo->nFontIndex[0] = record.nFontID[0];
        pInfo->nFontIndex[1] = record.nFontID[1];
        if (record.nFontID[2] >= 0)
            pInfo->nFontIndex[2] = record.nFontID[2];
    } else if (int* pInt = wordformat::IntField(pInfo, nCode)) {
        *pInt = record.nValue;
    } else if (double* pDouble = wordformat::DoubleField(pInfo, nCode)) {
        *pDouble = record.dValue;
    }
}

// The caller provides room for WORD_FORMATCOUNT records, since all formats are written whether or
// not they changed.
int CWordInfoCollect::SetWordInfo(EDITINFO* pInfo, tagWORDINFO* pRecords)
{
    for (int k = 0; k < WORD_FORMATCOUNT; ++k)
        SetOldWordFlag(pRecords + k, pInfo, wordformat::kFormatOrder[k]);
    return WORD_FORMATCOUNT;
}

// Entry n of both arrays belongs to the same format, and the count returned holds for both. If
// only the height differs, 3 in force and 5 wanted, the result is 1 with 3 in pBefore[0] and 5 in
// pAfter[0]. Each array needs room for WORD_FORMATCOUNT records.
int CWordInfoCollect::SetDiffWordInfo(tagWORDINFO* pBefore, tagWORDINFO* pAfter, EDITINFO* pInForce,
                                      EDITINFO* pWanted)
{
    int n = 0;
    for (int nCode : wordformat::kFormatOrder) {
        if (!wordformat::Differs(pInForce, pWanted, nCode))
            continue;
        SetOldWordFlag(pBefore + n, pInForce, nCode);
        SetOldWordFlag(pAfter + n, pWanted, nCode);
        ++n;
    }
    return n;
}

// Records are applied in order, so a later one of the same code overrides an earlier one. The
// result is nCount, including records that are no formats.
int CWordInfoCollect::GetEditInfo(EDITINFO* pInfo, const tagWORDINFO* pRecords, int nCount)
{
    for (int k = 0; k < nCount; ++k) {
        if (IsFormatCode(pRecords[k].nCode))
            ApplyFormat(pInfo, pRecords[k]);
    }
    return nCount;
}

int CWordInfoCollect::GetFormatInfo(int nFirstBlock, tagWORDINFO* pFirst, tagWORDINFO* pLast, int* pLastCount)
{
    int seen[WORD_LASTFORMAT + 1] = {};
    int lastSlot[WORD_LASTFORMAT + 1] = {};
    int nFirst = 0, nLast = 0;
    // End block -1 matches no block, so the visit runs to the end of the chain.
    wordrange::Visit(*this, nFirstBlock, 1, -1, 0, [&](const tagWORDINFO& record) {
        const int nCode = record.nCode;
        if (!IsFormatCode(nCode))
            return;
        if (seen[nCode]++ == 0) {
            pFirst[nFirst++] = record;
            return;
        }
        // The second record of a code claims a slot in pLast and later ones overwrite it. Heights
        // 5, 3, 7 put 5 in pFirst and leave 7 in pLast; a code met once has no entry in pLast.
        if (seen[nCode] == 2)
            lastSlot[nCode] = nLast++;
        pLast[lastSlot[nCode]] = record;
    });
    if (pLastCount)
        *pLastCount = nLast;
    return nFirst;
}

// Returns 1 when every format was found, 0 when the chain began before that, and -1 without a
// valid block. Formats not found keep the values the caller put into pInfo, so it should be filled
// beforehand.
int CWordInfoCollect::GetCurrentEditInfo(EDITINFO* pInfo, int nBlock, int nIndex)
{
    if (m_BlockTable.GetSize() == 0 || !Block(nBlock))
        return -1;
    bool found[WORD_LASTFORMAT + 1] = {};
    int nFound = 0;
    int b = nBlock;
    int i = std::min(nIndex, EndIndex(nBlock));
    // The guard allows no more steps than the table has blocks, so links that form a loop cannot
    // hang the walk.
    for (INT_PTR guard = m_BlockTable.GetSize(); guard > 0; --guard) {
        const tagWORDINFO* pRecords = Block(b);
        for (; i >= 1; --i) {
            const int nCode = pRecords[i].nCode;
            // Going backwards, the first record met of a code is the one in force; older ones must
            // not overwrite it.
            if (!IsFormatCode(nCode) || found[nCode])
                continue;
            found[nCode] = true;
            ApplyFormat(pInfo, pRecords[i]);
            if (++nFound == WORD_FORMATCOUNT)
                return 1;
        }
        // The head record holds the number of the previous block.
        b = pRecords[0].nValue;
        if (!Block(b))
            return 0;
        i = EndIndex(b);
    }
    return 0;
}
