/*
 * Keeps text as chains of fixed-size record blocks. Record 0 of a block is its head, whose nValue
 * names the previous block or -1; content starts at record 1 and runs up to a WORD_END, or a
 * WORD_LINK naming the next block. Insertion splits a block that lacks room, and removal closes
 * gaps and hands emptied blocks to m_FreeBlocks, which TakeBlock uses before it allocates. A
 * position is a block number and an index, and inserting and removing update it through
 * references.
 */
#include <itempool/WordInfoCollect.h>

#include "CodeList.h"
#include "WordRange.h"
#include "ItemPoolRes.h"

#include <classlib/MessageBox.h>

#include <algorithm>
#include <cstring>

namespace wordstore {

const int kMinBlockSize = 8;

void ReportPrevBlockError()
{
    AfxMessageBox(IDS_POOL_TEXT_BLOCK_FAIL, MB_OK);
}

} // namespace wordstore

CWordInfoCollect::CWordInfoCollect() : m_nBlockSize(DEFAULT_BLOCK_SIZE), m_pItemPool(nullptr)
{
    Initialize(DEFAULT_BLOCK_SIZE, 16);
}

CWordInfoCollect::CWordInfoCollect(unsigned int nBlockSize) : m_nBlockSize(DEFAULT_BLOCK_SIZE), m_pItemPool(nullptr)
{
    Initialize(nBlockSize, 8);
}

void CWordInfoCollect::Initialize(unsigned int nBlockSize, int nTableGrowBy)
{
    // The unsigned minimum comes first so that a huge request can't turn negative in the cast:
    // 0xFFFFFFFF becomes 65536, and 3 becomes 8.
    m_nBlockSize = std::max(static_cast<int>(std::min(nBlockSize, 0x10000u)), wordstore::kMinBlockSize);
    m_BlockTable.SetSize(0, nTableGrowBy);
    m_FreeBlocks.SetSize(0, 16);
    codelist::ReadList("FORBID HEAD", m_ForbidHead);
    codelist::ReadList("FORBID TAIL", m_ForbidTail);
}

CWordInfoCollect::~CWordInfoCollect()
{
    FreeBlocks();
}

void CWordInfoCollect::FreeBlocks()
{
    for (INT_PTR i = 0; i < m_BlockTable.GetSize(); ++i) {
        // The table holds locked addresses, not handles, so the handle has to be found again from
        // the address before unlocking and freeing.
        HGLOBAL hBlock = ::GlobalHandle(m_BlockTable[i]);
        ::GlobalUnlock(hBlock);
        ::GlobalFree(hBlock);
    }
    m_BlockTable.RemoveAll();
    m_FreeBlocks.RemoveAll();
}

void CWordInfoCollect::RemoveAll()
{
    FreeBlocks();
    m_FontMetric.RemoveAll();
}

void CWordInfoCollect::SetRelativeClass(CItemPool* pItemPool)
{
    m_pItemPool = pItemPool;
    m_FontMetric.SetRelativeClass(pItemPool);
}

tagWORDINFO* CWordInfoCollect::Block(int nBlock) const
{
    if (nBlock < 0 || nBlock >= m_BlockTable.GetSize())
        return nullptr;
    return static_cast<tagWORDINFO*>(m_BlockTable[nBlock]);
}

// The index of the block's end or link record.
int CWordInfoCollect::EndIndex(int nBlock) const
{
    const tagWORDINFO* pRecords = Block(nBlock);
    if (!pRecords)
        return -1;
    for (int i = 1; i < m_nBlockSize; ++i) {
        if (pRecords[i].nCode == WORD_END || pRecords[i].nCode == WORD_LINK)
            return i;
    }
    return m_nBlockSize - 1;
}

void CWordInfoCollect::SetTerminator(tagWORDINFO& record, int nCode, int nValue)
{
    std::memset(&record, 0, sizeof(record));
    record.nCode = static_cast<WORD>(nCode);
    record.nValue = static_cast<short>(nValue);
}

void CWordInfoCollect::SetHead(int nBlock, int nPrev)
{
    tagWORDINFO* pRecords = Block(nBlock);
    if (pRecords)
        SetTerminator(pRecords[0], WORD_HEAD, nPrev);
}

// A block from the free list, else a new one; -1 when none can be had. Block
// numbers are stored in 16 bits, which bounds the table.
int CWordInfoCollect::TakeBlock()
{
    if (m_FreeBlocks.GetSize() > 0) {
        // The block freed longest ago goes out first, with its old records still in it; the caller
        // has to write a head and a terminator before the block is read.
        const int nBlock = m_FreeBlocks[0];
        m_FreeBlocks.RemoveAt(0);
        return nBlock;
    }
    if (m_BlockTable.GetSize() >= MAX_BLOCKS)
        return -1;
    const SIZE_T nBytes = static_cast<SIZE_T>(m_nBlockSize) * sizeof(tagWORDINFO);
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    void* pBlock = hBlock ? ::GlobalLock(hBlock) : nullptr;
    if (!pBlock) {
        if (hBlock)
            ::GlobalFree(hBlock);
        AfxMessageBox(IDS_POOL_ALLOC_FAIL, MB_OK);
        return -1;
    }
    return static_cast<int>(m_BlockTable.Add(pBlock));
}

int CWordInfoCollect::AddNewTextBlock()
{
    const int nBlock = TakeBlock();
    tagWORDINFO* pRecords = Block(nBlock);
    if (!pRecords)
        return -1;
    SetTerminator(pRecords[0], WORD_HEAD, -1);
    SetTerminator(pRecords[1], WORD_END, 0);
    return nBlock;
}

int CWordInfoCollect::AddNewTextBlock(EDITINFO* pInfo)
{
    const int nBlock = AddNewTextBlock();
    if (nBlock < 0)
        return -1;
    tagWORDINFO formats[WORD_FORMATCOUNT];
    SetWordInfo(pInfo, formats);
    // b and i move past what is inserted, so pInfo gets the position between two identical sets of
    // formats, while the return value stays the chain's first block.
    int b = nBlock, i = 1;
    InsertNewWordInfo(b, i, formats, WORD_FORMATCOUNT);
    pInfo->nStoreBlock = b;
    pInfo->nStoreIndex = i;
    InsertNewWordInfo(b, i, formats, WORD_FORMATCOUNT);
    return nBlock;
}

// Links a new block in directly after nBlock and moves nBlock's old terminator into it. With 3
// linked to 5, appending to 3 and getting block 7 gives 3, 7, 5, and the head of 5 then names 7.
int CWordInfoCollect::AppendTextBlock(int nBlock)
{
    if (nBlock < 0) {
        wordstore::ReportPrevBlockError();
        return -1;
    }
    if (nBlock >= m_BlockTable.GetSize())
        return -1;
    const int nNew = TakeBlock();
    if (nNew < 0)
        return -1;
    tagWORDINFO* pOld = Block(nBlock);
    const int end = EndIndex(nBlock);
    const tagWORDINFO last = pOld[end];
    Block(nNew)[1] = last;
    SetHead(nNew, nBlock);
    SetTerminator(pOld[end], WORD_LINK, nNew);
    if (last.nCode == WORD_LINK)
        SetHead(last.nValue, nNew);
    return nNew;
}

// Frees nBlock and what follows it, not what precedes it, so pass the first block to drop a whole
// chain. The guard ends the walk even if the links form a ring.
void CWordInfoCollect::RemoveTextBlock(int nBlock)
{
    for (INT_PTR guard = m_BlockTable.GetSize(); nBlock >= 0 && guard > 0; --guard) {
        if (!Block(nBlock))
            return;
        const int nNext = GetNextBlock(nBlock);
        m_FreeBlocks.Add(static_cast<WORD>(nBlock));
        nBlock = nNext;
    }
}

int CWordInfoCollect::GetPrevBlock(int nBlock)
{
    if (nBlock < 0) {
        wordstore::ReportPrevBlockError();
        return -1;
    }
    const tagWORDINFO* pRecords = Block(nBlock);
    return pRecords ? pRecords[0].nValue : -1;
}

int CWordInfoCollect::GetNextBlock(int nBlock) const
{
    const int end = EndIndex(nBlock);
    if (end < 0)
        return -1;
    const tagWORDINFO& last = Block(nBlock)[end];
    return last.nCode == WORD_LINK ? last.nValue : -1;
}

int CWordInfoCollect::GetCurrBlockUsed(int nBlock) const
{
    const int end = EndIndex(nBlock);
    return end < 0 ? -1 : end + 1;
}

tagWORDINFO* CWordInfoCollect::GetTextBlockInfo(int nBlock) const
{
    return Block(nBlock);
}

int CWordInfoCollect::GetFirstBlock(int nBlock) const
{
    for (INT_PTR guard = m_BlockTable.GetSize(); guard > 0; --guard) {
        const tagWORDINFO* pRecords = Block(nBlock);
        if (!pRecords || pRecords[0].nValue < 0)
            return pRecords ? nBlock : -1;
        nBlock = pRecords[0].nValue;
    }
    return nBlock;
}

// Moves the tail from the position into a new block after this one and
// continues in a second new block between the two.
void CWordInfoCollect::SplitBlock(int& nBlock, int& nIndex)
{
    // The append puts the old terminator into record 1 of the tail and a link into record end
    // here. With records A B C D, the end at 5 and nIndex 3, two records move: the tail becomes C
    // D with its terminator at 3, and this block keeps A B with the link at 3.
    const int nTail = AppendTextBlock(nBlock);
    if (nTail < 0)
        return;
    tagWORDINFO* pRecords = Block(nBlock);
    tagWORDINFO* pTail = Block(nTail);
    const int end = EndIndex(nBlock);
    const int moving = end - nIndex;
    // The terminator has to leave record 1 before the copy below writes over it.
    pTail[1 + moving] = pTail[1];
    std::memcpy(pTail + 1, pRecords + nIndex, static_cast<size_t>(moving) * sizeof(tagWORDINFO));
    pRecords[nIndex] = pRecords[end];
    const int nMiddle = AppendTextBlock(nBlock);
    if (nMiddle < 0) {
        nBlock = nTail;
        nIndex = 1;
        return;
    }
    nBlock = nMiddle;
    nIndex = 1;
}

int CWordInfoCollect::InsertChunked(int& nBlock, int& nIndex, const tagWORDINFO* pRecords, int nCount)
{
    if (!Block(nBlock))
        return 0;
    nIndex = std::min(std::max(nIndex, 1), EndIndex(nBlock));
    // One record is left spare after the insert. In a block of 16 with its end at 10, 4 records
    // fit (15 < 16) and 5 cause a split.
    while (EndIndex(nBlock) + 1 + nCount >= m_nBlockSize) {
        const int nBefore = nBlock;
        SplitBlock(nBlock, nIndex);
        // An unchanged block number means that no block could be had, and trying again would loop
        // for ever.
        if (nBlock == nBefore)
            return 0;
    }
    tagWORDINFO* pBlock = Block(nBlock);
    const int end = EndIndex(nBlock);
    const size_t tail = static_cast<size_t>(end - nIndex + 1) * sizeof(tagWORDINFO);
    std::memmove(pBlock + nIndex + nCount, pBlock + nIndex, tail);
    std::memcpy(pBlock + nIndex, pRecords, static_cast<size_t>(nCount) * sizeof(tagWORDINFO));
    nIndex += nCount;
    return nCount;
}

// Runs longer than a fresh block can take are inserted a block's worth at a time.
int CWordInfoCollect::InsertNewWordInfo(int& nBlock, int& nIndex, const tagWORDINFO* pRecords, int nCount)
{
    // A fresh block uses 2 records, head and terminator, and the fit test needs one spare, hence
    // 3. In blocks of 16, 30 records go in as 13, 13 and 4. On failure the count already inserted
    // is returned, and those records stay in the chain.
    const int nChunk = m_nBlockSize - 3;
    int done = 0;
    while (done < nCount) {
        const int n = std::min(nChunk, nCount - done);
        if (InsertChunked(nBlock, nIndex, pRecords + done, n) != n)
            break;
        done += n;
    }
    return done;
}

// Takes an emptied block out of its chain; the position moves to the last
// record of the block before it.
void CWordInfoCollect::UnlinkEmptyBlock(int& nBlock, int& nIndex)
{
    tagWORDINFO* pRecords = Block(nBlock);
    const int nPrev = pRecords[0].nValue;
    if (!Block(nPrev))
        return;
    // The emptied block has its terminator in record 1; putting it over the predecessor's link
    // closes the chain, and the head of a following block is pointed back past the gap.
    const tagWORDINFO term = pRecords[1];
    const int predEnd = EndIndex(nPrev);
    Block(nPrev)[predEnd] = term;
    if (term.nCode == WORD_LINK)
        SetHead(term.nValue, nPrev);
    m_FreeBlocks.Add(static_cast<WORD>(nBlock));
    nBlock = nPrev;
    nIndex = std::max(1, predEnd - 1);
}

void CWordInfoCollect::RemoveWordInfo(int& nBlock, int& nIndex, int nCount)
{
    bool first = true;
    for (INT_PTR guard = m_BlockTable.GetSize(); nCount > 0 && guard > 0; --guard) {
        tagWORDINFO* pRecords = Block(nBlock);
        if (!pRecords)
            return;
        const int end = EndIndex(nBlock);
        nIndex = std::min(std::max(nIndex, 1), end);
        // Takes what this block still has and leaves the rest to the next one: with the end at 6,
        // nIndex 3 and nCount 5, three records go here and two from the next block.
        const int n = std::min(end - nIndex, nCount);
        const size_t tail = static_cast<size_t>(end - nIndex - n + 1) * sizeof(tagWORDINFO);
        std::memmove(pRecords + nIndex, pRecords + nIndex + n, tail);
        nCount -= n;
        // The block the removal began in stays even when empty, so the caller's start position
        // remains valid.
        if (!first && nIndex == 1 && EndIndex(nBlock) == 1)
            UnlinkEmptyBlock(nBlock, nIndex);
        if (nCount == 0)
            return;
        const int nNext = GetNextBlock(nBlock);
        if (nNext < 0)
            return;
        nBlock = nNext;
        nIndex = 1;
        first = false;
    }
}

bool CWordInfoCollect::Reaches(int b1, int b2) const
{
    for (INT_PTR guard = m_BlockTable.GetSize(); b1 >= 0 && guard >= 0; --guard) {
        if (b1 == b2)
            return true;
        b1 = GetNextBlock(b1);
    }
    return false;
}

int CWordInfoCollect::RemoveWord(int& b1, int& i1, int& b2, int& i2)
{
    if (!Block(b1) || !Reaches(b1, b2))
        return 0;
    CArray<tagWORDINFO, const tagWORDINFO&> formats;
    // Format records in the range are copied out first, since the removal takes them along with
    // the characters; they go back in at the start of the range.
    const int n = wordrange::Visit(*this, b1, i1, b2, i2, [&formats](tagWORDINFO& record) {
        if (IsFormatCode(record.nCode))
            formats.Add(record);
    });
    // RemoveWordInfo may carry its position into later blocks, so it works on copies, and b1 and
    // i1 stay at the start. b2 and i2 end up behind the formats put back.
    int b = b1, i = i1;
    RemoveWordInfo(b, i, n);
    b2 = b1;
    i2 = i1;
    InsertNewWordInfo(b2, i2, formats.GetData(), static_cast<int>(formats.GetSize()));
    return 1;
}

int CWordInfoCollect::GetBlockSize(int b1, int i1, int b2, int i2) const
{
    return wordrange::Visit(*this, b1, i1, b2, i2, [](const tagWORDINFO&) {});
}

// n counts content records from 0. With 5 records in the first block, n = 7 leaves 2 for the
// second and gives index 3 there; GetStoreOffset turns that back into 5 + 3 - 1 = 7.
int CWordInfoCollect::GetWordStartPos(int nFirstBlock, int n, int& nBlock, int& nIndex) const
{
    if (nFirstBlock < 0)
        return 0;
    int b = nFirstBlock;
    for (INT_PTR guard = m_BlockTable.GetSize(); Block(b) && guard > 0; --guard) {
        const int records = EndIndex(b) - 1;
        if (n < records) {
            nBlock = b;
            nIndex = n + 1;
            return 1;
        }
        n -= records;
        const int nNext = GetNextBlock(b);
        if (nNext < 0) {
            nBlock = b;
            // n equal to the content count is the position of the terminator, where an insert
            // appends.
            nIndex = n == 0 ? records + 1 : 1;
            return 1;
        }
        b = nNext;
    }
    nBlock = b;
    nIndex = 1;
    return 1;
}

// Records from index 1 of the chain's first block up to the position.
int CWordInfoCollect::GetStoreOffset(int nFirstBlock, int nBlock, int nIndex) const
{
    int offset = 0;
    int b = nFirstBlock;
    for (INT_PTR guard = m_BlockTable.GetSize(); Block(b) && guard > 0; --guard) {
        if (b == nBlock)
            return offset + std::max(nIndex, 1) - 1;
        offset += EndIndex(b) - 1;
        b = GetNextBlock(b);
    }
    return offset;
}

double CWordInfoCollect::GetMaxFontWidth(int nFirstBlock) const
{
    // Heights and widths compete for the same maximum below. A chain with neither gives 0, not the
    // 5.0 of an empty store or a negative block.
    if (m_BlockTable.GetSize() == 0 || nFirstBlock < 0)
        return 5.0;
    bool found = false;
    double largest = 0.0;
    for (int b = nFirstBlock, guard = static_cast<int>(m_BlockTable.GetSize()); Block(b) && guard > 0;
         b = GetNextBlock(b), --guard) {
        const tagWORDINFO* pRecords = Block(b);
        const int end = EndIndex(b);
        for (int i = 1; i < end; ++i) {
            if (pRecords[i].nCode != WORD_HEIGHT && pRecords[i].nCode != WORD_WIDTH)
                continue;
            if (!found || pRecords[i].dValue > largest)
                largest = pRecords[i].dValue;
            found = true;
        }
    }
    return largest;
}
