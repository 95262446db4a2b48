// Layout of block chains: the characters of a chain are cut into rows that
// fill the sub-blocks of each block in turn, rows are placed across the flow
// by the whole alignment, and text that does not fit flows on into the next
// block of the chain, made on the next page when there is none.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>

#include <cmath>

namespace blocklayout {

const double kGrowFactor = 1.2;
const double kTolerance = 1e-5;

bool Vertical(int nFlags)
{
    return (nFlags & TEXTBLOCK_VERTICAL) != 0;
}

bool Reversed(int nFlags)
{
    return (nFlags & TEXTBLOCK_REVERSED) != 0;
}

// Whether the row's box leaves the sub-block's frame across the flow.
bool LeavesFrame(const CDRect& box, const CDRect& frame, bool vertical)
{
    if (vertical)
        return box.left < frame.left - kTolerance || box.right > frame.right + kTolerance;
    return box.top < frame.top - kTolerance || box.bottom > frame.bottom + kTolerance;
}

// The last page an element record may name.
const int kLastPage = 65535;

} // namespace blocklayout

int CTextSet::PageRect(CDRect& page)
{
    page = m_pItemPool->m_CenterRect;
    page.NormalizeRect();
    return page.Width() > 0.0 && page.Height() > 0.0;
}

// The block that continues the given one on the next page, as the file
// keeps it: the settings and the untransformed frame of the block before it,
// without its matrix (the file stores neither for a continuation).
tagTEXTBLOCK CTextSet::ContinuationOf(int nBlock)
{
    tagTEXTBLOCK next = m_BlockCollect[nBlock];
    next.nPrevBlock = nBlock;
    next.nNextBlock = -1;
    next.nPage = m_BlockCollect[nBlock].nPage + 1;
    next.bDirty = 1;
    next.nMatrix = -1;
    return next;
}

// A continuation of the block on the next page, holding the text from the
// store position on. It takes its own copy of the frame, base frame included,
// so that changing one block's frame never frees a rectangle the other uses.
int CTextSet::MakeContinuation(int nBlock, int nStoreBlock, int nStoreIndex)
{
    tagTEXTBLOCK next = ContinuationOf(nBlock);
    next.nStartBlock = nStoreBlock;
    next.nStartIndex = nStoreIndex;
    next.nFrame = next.nBaseFrame = m_RectCollect.Add(m_RectCollect[m_BlockCollect[nBlock].nBaseFrame]);
    next.nID = AddNewBlock(next);
    m_BlockCollect.ElementAt(nBlock).nNextBlock = next.nID;
    m_PageRelation.AddAnKey(next.nPage, next.nID);
    SetSonBlock(m_BlockCollect.ElementAt(next.nID));
    m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), next.nID, next.nPage);
    return next.nID;
}

// A continuation takes the next page, an element id and the document's
// pages: in a document of one page, at the element limit or on the last page
// a stream can name there is none to be had. (A row stopped by a character
// wider than the frame would otherwise make a page of a document of one.)
bool CTextSet::CanContinue(int nBlock)
{
    return m_pItemPool->IsSupportMorePage() && m_pItemPool->FreeEleIDs() > m_nHeldIDs &&
           m_BlockCollect[nBlock].nPage < blocklayout::kLastPage;
}

// The last block of a chain that cannot go on keeps the rest of the text,
// running on below its frame as in a document of one page; layout shows no
// message, and the text comes out whole when it is cut or saved. A character
// wider than the frame that stopped the rows widens the frame to take it.
int CTextSet::KeepOverflow(int nBlock, int nStoreBlock, int nStoreIndex)
{
    m_bOverflowStays = 1;
    for (;;) {
        ClearAllRowInfo(nBlock);
        int pb = nStoreBlock, pi = nStoreIndex;
        bool grown = false;
        const int end = FillSonBlocks(nBlock, pb, pi, grown);
        if (!grown && (end == 1 || !GrowFrame(nBlock, pb)))
            break;
    }
    m_bOverflowStays = 0;
    m_BlockCollect.ElementAt(nBlock).bDirty = 0;
    return 0;
}

// A frame that could not take one character grows across the flow to 1.2
// times the largest character size per column plus the gaps. A frame is never
// made smaller: a wide frame that lost a row to the line-break rules keeps its
// size. Returns 0 when the frame cannot grow, so the caller gives up.
int CTextSet::GrowFrame(int nBlock, int nStoreBlock)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    const double m = m_WordInfo.GetMaxFontWidth(nStoreBlock);
    const int n = block.nColumns > 0 ? block.nColumns : 1;
    const double X = (n - 1) * block.dColumnGap + blocklayout::kGrowFactor * n * m;
    const CDRect old = m_RectCollect[block.nFrame];
    CDRect frame = old;
    if (blocklayout::Vertical(block.nFlags))
        frame.bottom = std::max(frame.bottom, frame.top + X);
    else
        frame.right = std::max(frame.right, frame.left + X);
    if (frame.Height() < m)
        frame.bottom = frame.top + X;
    if (frame.Width() < m)
        frame.right = frame.left + X;
    if (frame == old)
        return 0;
    ReplaceFrame(block, frame);
    SetSonBlock(block);
    ClearAllRowInfo(nBlock);
    return 1;
}

// Fills the sub-blocks of the block in turn from the store position, which
// moves past the text placed. 1 when the text ended (or no frame growth can
// help a sub-block that took nothing); grown when the frame grew and the
// block is to be laid out again.
int CTextSet::FillSonBlocks(int nBlock, int& nStoreBlock, int& nStoreIndex, bool& grown)
{
    grown = false;
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos)) {
        const int sub = m_SonBlocks.GetNextKey(pos);
        const int rb = nStoreBlock, ri = nStoreIndex;
        CDRect frame = m_RectCollect[m_BlockCollect[sub].nFrame];
        const int end = RecalcSonBlock(frame, nStoreBlock, nStoreIndex, nBlock, sub, m_BlockCollect[sub].nFlags, 0);
        RecalcWholeBlock(sub);
        if (end == 1)
            return 1;
        if (m_WordInfo.ComparePosition(rb, ri, nStoreBlock, nStoreIndex) >= 0) {
            grown = GrowFrame(nBlock, nStoreBlock) != 0;
            return grown ? 0 : 1;
        }
    }
    return 0;
}

int CTextSet::RecalcBlock(int nBlock)
{
    if (!IsBlock(nBlock))
        return 1;
    const int element = m_pItemPool->GetTextRelEleID(nBlock);
    if (element >= 0)
        m_pItemPool->GetGraveManager()->RemoveGraveData(element);
    return LayOutChain(nBlock);
}

int CTextSet::LayOutChain(int nBlock)
{
    if (!IsBlock(nBlock))
        return 1;
    const int element = m_pItemPool->GetTextRelEleID(nBlock);
    if (!m_BlockCollect[nBlock].bDirty)
        return 1;
    m_WordInfo.SetRealShowWord(m_BlockCollect[nBlock].nStartBlock);
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE)
        return RecalcCurveBlock(nBlock);
    ClearAllRowInfo(nBlock);
    if (element >= 0 && m_pItemPool->IsWholeTextID(element))
        return RecalcWholeTextBlock(nBlock);
    int B = nBlock;
    for (;;) {
        if (m_SonBlocks.GetFirstKeyPos(B) == 0)
            return 0;
        EDITINFO walk;
        int pb = m_BlockCollect[B].nStartBlock, pi = m_BlockCollect[B].nStartIndex;
        m_WordInfo.GetNextRealWord(pb, pi, &walk, 0);
        const int sb = pb, si = pi;
        bool grown = false;
        const int end = FillSonBlocks(B, pb, pi, grown);
        if (grown)
            continue;
        m_BlockCollect.ElementAt(B).bDirty = 0;
        if (end == 1) {
            DropBlocksAfter(B);
            return 0;
        }
        const int next = m_BlockCollect[B].nNextBlock;
        if (IsBlock(next)) {
            tagTEXTBLOCK& N = m_BlockCollect.ElementAt(next);
            N.nStartBlock = pb;
            N.nStartIndex = pi;
            B = next;
        } else if (CanContinue(B)) {
            B = MakeContinuation(B, pb, pi);
        } else {
            return KeepOverflow(B, sb, si);
        }
    }
}

// The blocks after the one the text ended in hold nothing: they go with
// their elements, as the document read back would not have them, and an undo
// that lays the text out again would not make them.
void CTextSet::DropBlocksAfter(int nBlock)
{
    int next = m_BlockCollect[nBlock].nNextBlock;
    m_BlockCollect.ElementAt(nBlock).nNextBlock = -1;
    for (int guard = m_BlockCollect.GetSizes(); IsBlock(next) && m_BlockCollect[next].nID == next && guard > 0;
         --guard) {
        const int after = m_BlockCollect[next].nNextBlock;
        ClearAllRowInfo(next);
        ForgetBlock(next);
        next = after;
    }
}

int CTextSet::RecalcWholeTextBlock(int nBlock)
{
    if (!IsBlock(nBlock))
        return 0;
    int B = nBlock;
    for (;;) {
        const int element = m_pItemPool->GetTextRelEleID(B);
        if (element >= 0)
            m_pItemPool->GetGraveManager()->RemoveGraveData(element);
        if (m_SonBlocks.GetFirstKeyPos(B) == 0)
            return 0;
        int pb = m_BlockCollect[B].nStartBlock, pi = m_BlockCollect[B].nStartIndex;
        const int sb = pb, si = pi;
        bool grown = false;
        const int end = FillSonBlocks(B, pb, pi, grown);
        if (grown)
            continue;
        m_BlockCollect.ElementAt(B).bDirty = 0;
        if (end == 1)
            return 0;
        int next = m_BlockCollect[B].nNextBlock;
        if (IsBlock(next)) {
            tagTEXTBLOCK& N = m_BlockCollect.ElementAt(next);
            N.nStartBlock = pb;
            N.nStartIndex = pi;
            CDRect page;
            if (PageRect(page)) {
                CDRect frame = m_RectCollect[N.nBaseFrame];
                frame.right = frame.left + page.Width();
                frame.bottom = frame.top + page.Height();
                ReplaceFrame(N, frame);
            }
            SetSonBlock(N);
        } else if (CanContinue(B)) {
            next = MakeContinuation(B, pb, pi);
        } else {
            return KeepOverflow(B, sb, si);
        }
        const int nextElement = m_pItemPool->GetTextRelEleID(next);
        if (nextElement >= 0)
            m_pItemPool->AddEleAttr(nextElement, ELEFLAG_WHOLETEXT);
        B = next;
    }
}

int CTextSet::RecalcSonBlock(CDRect& frame, int& nStoreBlock, int& nStoreIndex, int nBlock, int nSubBlock,
                             int nFlags, int)
{
    const CDRect whole = frame;
    CDRect R = frame;
    const int forward = blocklayout::Reversed(nFlags) ? 0 : 1;
    const bool vertical = blocklayout::Vertical(nFlags);
    const int more = m_bOverflowStays ? 0 : m_pItemPool->IsSupportMorePage();
    const int style = m_BlockCollect[nBlock].nBreakStyle;
    tagROWINFO row = {};
    row.dLeft = R.left;
    row.dTop = R.top;
    row.dRight = R.right;
    row.dBottom = R.bottom;
    for (int count = 1;; ++count) {
        row.nStartBlock = nStoreBlock;
        row.nStartIndex = nStoreIndex;
        const int ended = vertical ? m_WordInfo.LayoutVertColInfo(&row, R, forward, more, style, style)
                                   : m_WordInfo.LayoutHorzRowInfo(&row, R, forward, more, style, style);
        if (!ended && m_WordInfo.ComparePosition(row.nEndBlock, row.nEndIndex, row.nStartBlock, row.nStartIndex) < 0)
            return 0;
        if (count > 1 && more && blocklayout::LeavesFrame(R, whole, vertical))
            return 0;
        row.nID = m_RowCollect.GetNewPos();
        row.bCached = 0;
        m_RowCollect.SetAt(row, row.nID);
        m_BlockRows.AddAnKey(nSubBlock, row.nID);
        if (m_WordInfo.WordInThisRow(&row, m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex)) {
            m_CaretInfo.nPage = m_BlockCollect[nBlock].nPage;
            m_CaretInfo.nTextBlock = nBlock;
            m_CaretInfo.nSonBlock = nSubBlock;
            m_CaretInfo.nRow = row.nID;
        }
        if (ended)
            return 1;
        nStoreBlock = row.nEndBlock;
        nStoreIndex = row.nEndIndex;
        EDITINFO walk;
        m_WordInfo.GetNextRealWord(nStoreBlock, nStoreIndex, &walk, 1);
        const CDRect box = R;
        R = whole;
        if (!vertical)
            R.top = box.bottom;
        else if (forward)
            R.left = box.right;
        else
            R.right = box.left;
    }
}

void CTextSet::RecalcWholeBlock(int nSubBlock)
{
    if (!IsBlock(nSubBlock) || (m_BlockCollect[nSubBlock].nFlags & TEXTBLOCK_CURVE))
        return;
    const tagTEXTBLOCK& sub = m_BlockCollect[nSubBlock];
    const bool vertical = blocklayout::Vertical(sub.nFlags);
    const bool reversed = vertical && blocklayout::Reversed(sub.nFlags);
    const CDRect frame = m_RectCollect[sub.nFrame];
    double T = 0.0, U = 0.0;
    int n = 0;
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        const tagROWINFO& row = m_RowCollect[m_BlockRows.GetNextKey(pos)];
        const double e = vertical ? std::fabs(row.dRight - row.dLeft) : std::fabs(row.dBottom - row.dTop);
        T += e;
        U += e - row.dRowSpace;
        ++n;
    }
    if (n == 0 || U < blocklayout::kTolerance || T < blocklayout::kTolerance)
        return;
    const double A = vertical ? frame.Width() : frame.Height();
    const double free = A - T, netFree = A - U;
    const int align = sub.nWholeAlign;
    if (align == 4) {
        double r = n == 1 ? netFree / 2 : 0.0;
        for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
            const int id = m_BlockRows.GetNextKey(pos);
            const tagROWINFO& row = m_RowCollect[id];
            const double e = vertical ? std::fabs(row.dRight - row.dLeft) : std::fabs(row.dBottom - row.dTop);
            CDPoint offset;
            if (!vertical)
                offset.y = frame.top + r - row.dTop;
            else if (!reversed)
                offset.x = frame.left + r - row.dLeft;
            else
                offset.x = frame.right - r - row.dRight;
            const double rowSpace = row.dRowSpace;
            MoveRow(id, sub.nFlags, offset);
            if (n > 1)
                r += (e - rowSpace) + free / (n - 1);
        }
        return;
    }
    double d = 0.0;
    if (!reversed) {
        if (align == 0)
            return;
        d = align == 1 ? free / 2 : align == 2 ? free : 0.0;
    } else {
        if (align == 2)
            return;
        d = align == 1 ? free / -2 : align == 0 ? -free : 0.0;
    }
    const CDPoint offset = vertical ? CDPoint(d, 0.0) : CDPoint(0.0, d);
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos))
        MoveRow(m_BlockRows.GetNextKey(pos), sub.nFlags, offset);
}

void CTextSet::ClearRowInfo(int nSubBlock)
{
    for (int pos = m_BlockRows.GetFirstKeyPos(nSubBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
        const int id = m_BlockRows.GetNextKey(pos);
        const tagROWINFO& row = m_RowCollect[id];
        if (row.bCached)
            m_WordInfo.RemoveTextRowBmp(id, CRect(row.nCacheLeft, row.nCacheTop, row.nCacheRight, row.nCacheBottom));
        m_RowCollect.RemoveAt(id);
    }
    m_BlockRows.RemoveAnKey(nSubBlock);
}

void CTextSet::ClearAllRowInfo(int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE) {
        ClearRowInfo(nBlock);
        return;
    }
    for (int b = nBlock, guard = m_BlockCollect.GetSizes(); IsBlock(b) && guard > 0;
         b = m_BlockCollect[b].nNextBlock, --guard) {
        for (int pos = m_SonBlocks.GetFirstKeyPos(b); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos))
            ClearRowInfo(m_SonBlocks.GetNextKey(pos));
    }
}

void CTextSet::SetBlockDirty(int nBlock)
{
    if (!IsBlock(nBlock))
        return;
    if (m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE) {
        m_BlockCollect.ElementAt(nBlock).bDirty = 1;
        return;
    }
    for (int b = nBlock, guard = m_BlockCollect.GetSizes(); IsBlock(b) && guard > 0;
         b = m_BlockCollect[b].nNextBlock, --guard)
        m_BlockCollect.ElementAt(b).bDirty = 1;
}

void CTextSet::ResetEditInfo(EDITINFO* pInfo, int nBlock)
{
    for (int b = nBlock, guard = m_BlockCollect.GetSizes(); IsBlock(b) && guard > 0; --guard) {
        for (int sp = m_SonBlocks.GetFirstKeyPos(b); sp != 0; sp = m_SonBlocks.GetNextKeyPos(sp)) {
            const int sub = m_SonBlocks.GetNextKey(sp);
            for (int rp = m_BlockRows.GetFirstKeyPos(sub); rp != 0; rp = m_BlockRows.GetNextKeyPos(rp)) {
                const int id = m_BlockRows.GetNextKey(rp);
                if (!m_WordInfo.WordInThisRow(&m_RowCollect.ElementAt(id), pInfo->nStoreBlock, pInfo->nStoreIndex))
                    continue;
                pInfo->nPage = m_BlockCollect[b].nPage;
                pInfo->nTextBlock = b;
                pInfo->nSonBlock = sub;
                pInfo->nRow = id;
                return;
            }
        }
        if (m_BlockCollect[b].nFlags & TEXTBLOCK_CURVE)
            return;
        b = m_BlockCollect[b].nNextBlock;
    }
}

void CTextSet::MoveRow(int nRow, int nFlags, CDPoint offset)
{
    tagROWINFO& row = m_RowCollect.ElementAt(nRow);
    m_WordInfo.Move(&row, offset);
    row.dLeft += offset.x;
    row.dRight += offset.x;
    row.dTop += offset.y;
    row.dBottom += offset.y;
    row.dBaseLine += blocklayout::Vertical(nFlags) ? offset.x : offset.y;
}

void CTextSet::StretchRow(int nRow, int nFlags, CDPoint& base, CDPoint& offset, double sx, double sy)
{
    tagROWINFO& row = m_RowCollect.ElementAt(nRow);
    const auto mapX = [&](double x) { return base.x + (x - base.x) * sx + offset.x; };
    const auto mapY = [&](double y) { return base.y + (y - base.y) * sy + offset.y; };
    row.dLeft = mapX(row.dLeft);
    row.dRight = mapX(row.dRight);
    row.dTop = mapY(row.dTop);
    row.dBottom = mapY(row.dBottom);
    row.dBaseLine = blocklayout::Vertical(nFlags) ? mapX(row.dBaseLine) : mapY(row.dBaseLine);
}
