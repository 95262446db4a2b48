/*
 * Steps through the record chains and finds characters, paragraph ends and the selection of a
 * whole text. MoveNext and MovePrev are the single steps across block borders; the searches build
 * on MoveNext or on the heads, and work on local copies of the position. The character searches
 * apply the formats they pass to the caller's EDITINFO. Their loops are bounded by a guard, so a
 * ring of links ends them too.
 */
#include <itempool/WordInfoCollect.h>

#include <algorithm>

int CWordInfoCollect::MoveNext(int& nBlock, int& nIndex) const
{
    const tagWORDINFO* pRecords = Block(nBlock);
    if (!pRecords || nIndex < 0 || nIndex >= m_nBlockSize)
        return 0;
    const tagWORDINFO& record = pRecords[nIndex];
    if (record.nCode == WORD_END)
        return 0;
    // The link record is a position of its own: from a link at (3, 6) a step on gives (5, 1), and
    // MovePrev from there returns to (3, 6).
    if (record.nCode == WORD_LINK) {
        if (!Block(record.nValue))
            return 0;
        nBlock = record.nValue;
        nIndex = 1;
        return 1;
    }
    ++nIndex;
    return 1;
}

int CWordInfoCollect::MovePrev(int& nBlock, int& nIndex) const
{
    const tagWORDINFO* pRecords = Block(nBlock);
    if (!pRecords)
        return 0;
    if (nIndex > 1) {
        --nIndex;
        return 1;
    }
    const int nPrev = pRecords[0].nValue;
    if (!Block(nPrev))
        return 0;
    nBlock = nPrev;
    nIndex = EndIndex(nPrev);
    return 1;
}

// On failure the position is left alone, though pInfo may already carry formats that were passed.
int CWordInfoCollect::GetNextRealWord(int& nBlock, int& nIndex, EDITINFO* pInfo, int bSkipCurrent)
{
    int b = nBlock, i = std::max(nIndex, 1);
    if (!Block(b) || (bSkipCurrent && !MoveNext(b, i)))
        return 0;
    for (long guard = StepLimit(); guard > 0; --guard) {
        const tagWORDINFO& record = Block(b)[i];
        if (IsCharacterCode(record.nCode)) {
            nBlock = b;
            nIndex = i;
            pInfo->nWord = record.nCode;
            pInfo->nShowWord = record.nShowCode;
            return 1;
        }
        if (IsFormatCode(record.nCode))
            ApplyFormat(pInfo, record);
        if (!MoveNext(b, i))
            return 0;
    }
    return 0;
}

int CWordInfoCollect::GetPrevRealWord(int& nBlock, int& nIndex, EDITINFO* pInfo, int bSkipCurrent)
{
    int b = nBlock;
    if (!Block(b))
        return 0;
    int i = std::min(nIndex, EndIndex(b));
    if (bSkipCurrent)
        --i;
    for (INT_PTR guard = m_BlockTable.GetSize(); guard > 0; --guard) {
        const tagWORDINFO* pRecords = Block(b);
        for (; i >= 1; --i) {
            const tagWORDINFO& record = pRecords[i];
            if (IsCharacterCode(record.nCode)) {
                nBlock = b;
                nIndex = i;
                pInfo->nWord = record.nCode;
                pInfo->nShowWord = record.nShowCode;
                return 1;
            }
            if (IsFormatCode(record.nCode))
                ApplyFormat(pInfo, record);
        }
        const int nPrev = pRecords[0].nValue;
        if (!Block(nPrev))
            break;
        b = nPrev;
        i = EndIndex(b);
    }
    // Unlike the forward search, a failed one moves the position to the start of the chain.
    nBlock = b;
    nIndex = 1;
    return 0;
}

int CWordInfoCollect::ComparePosition(int b1, int i1, int b2, int i2) const
{
    if (b1 == b2)
        return i1 < i2 ? -1 : (i1 == i2 ? 0 : 1);
    // Links are followed forward from b1, so b2 counts as earlier when it isn't met, even if it
    // lies in another chain.
    for (INT_PTR guard = m_BlockTable.GetSize(); guard > 0; --guard) {
        b1 = GetNextBlock(b1);
        if (b1 < 0)
            return 1;
        if (b1 == b2)
            return -1;
    }
    return 1;
}

int CWordInfoCollect::GetParaFinishPos(int& nBlock, int& nIndex) const
{
    int b = nBlock, i = std::max(nIndex, 1);
    if (!Block(b))
        return 0;
    int lastBlock = -1, lastIndex = 0;
    for (long guard = StepLimit(); guard > 0; --guard) {
        const tagWORDINFO& record = Block(b)[i];
        if (record.nCode == WORD_PARAEND) {
            // The result is the place after the paragraph end; without one, 0 is returned with the
            // position on the last character met.
            MoveNext(b, i);
            nBlock = b;
            nIndex = i;
            return 1;
        }
        if (IsCharacterCode(record.nCode)) {
            lastBlock = b;
            lastIndex = i;
        }
        if (record.nCode == WORD_END)
            break;
        if (!MoveNext(b, i))
            break;
    }
    nBlock = lastBlock >= 0 ? lastBlock : b;
    nIndex = lastBlock >= 0 ? lastIndex : 1;
    return 0;
}

void CWordInfoCollect::SelectAllBlock(EDITINFO* pStart, EDITINFO* pEnd, int nBlock)
{
    if (nBlock < 0)
        return;
    const int nFirst = GetFirstBlock(nBlock);
    if (nFirst < 0)
        return;
    int sb = nFirst, si = 1;
    EDITINFO scratch;
    // In a text without characters the position stays at record 1 of the first block, and the
    // backward search below ends there too, so the selection is empty.
    GetNextRealWord(sb, si, &scratch, 0);
    int eb = nFirst;
    for (int next = GetNextBlock(eb), guard = static_cast<int>(m_BlockTable.GetSize()); next >= 0 && guard > 0;
         next = GetNextBlock(eb), --guard)
        eb = next;
    int ei = EndIndex(eb);
    // The step on puts the end of the selection behind the last character.
    if (GetPrevRealWord(eb, ei, &scratch, 0))
        MoveNext(eb, ei);
    GetCurrentEditInfo(pStart, sb, si);
    pStart->nStoreBlock = sb;
    pStart->nStoreIndex = si;
    GetCurrentEditInfo(pEnd, eb, ei);
    pEnd->nStoreBlock = eb;
    pEnd->nStoreIndex = ei;
}
