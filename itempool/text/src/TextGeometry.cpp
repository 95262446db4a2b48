// Moving, stretching and transforming text blocks: laid-out text is moved or
// scaled in place, laid out again in a new frame, or given a matrix that
// drawing and hit testing apply.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>

#include <classlib/Gdi.h>
#include <geomstore/RingArray.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace textgeometry {

const double kUnit = 1e-5;

CDRect MapRect(const CDRect& r, const CDPoint& base, const CDPoint& offset, double sx, double sy)
{
    CDRect out(base.x + (r.left - base.x) * sx + offset.x, base.y + (r.top - base.y) * sy + offset.y,
               base.x + (r.right - base.x) * sx + offset.x, base.y + (r.bottom - base.y) * sy + offset.y);
    out.NormalizeRect();
    return out;
}

void MovePoint(CDPoint& p, const CDPoint& offset)
{
    p.x += offset.x;
    p.y += offset.y;
}

void TransformPoint(CDPoint& p, const CMatric& m)
{
    p *= m;
}

// The scale that fits an outline of wc by hc into w by h under a size rule:
// 1 and 2 keep the proportions inside both, 3 fits the width, 4 the height,
// any other rule takes the size as given. An empty outline (a space) is not
// scaled.
double AbsSizeScale(int nRule, double w, double h, double wc, double hc)
{
    const bool fitHeight = nRule == 4 || ((nRule == 1 || nRule == 2) && hc / h >= wc / w);
    const bool fitWidth = nRule == 3 || ((nRule == 1 || nRule == 2) && !fitHeight);
    if (fitHeight && hc > kUnit)
        return h / hc;
    if (fitWidth && wc > kUnit)
        return w / wc;
    return 1.0;
}

} // namespace textgeometry

// The block and its sub-blocks name a new matrix entry.
void CTextSet::SetBlockMatrix(int nBlock, const CMatric& matrix)
{
    CMatric copy = matrix;
    const int index = AddNewTransMatric(copy);
    m_BlockCollect.ElementAt(nBlock).nMatrix = index;
    for (int pos = m_SonBlocks.GetFirstKeyPos(nBlock); pos != 0; pos = m_SonBlocks.GetNextKeyPos(pos))
        m_BlockCollect.ElementAt(m_SonBlocks.GetNextKey(pos)).nMatrix = index;
}

// The frame becomes the box of the base frame under the block's matrix.
void CTextSet::FrameFromMatrix(int nBlock, const CDRect& untransformed)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    CDRect frame = untransformed;
    frame *= m_MatricCollect[block.nMatrix];
    frame.NormalizeRect();
    if (block.nFrame != block.nBaseFrame)
        m_RectCollect.SetAt(frame, block.nFrame);
    else
        block.nFrame = m_RectCollect.Add(frame);
}

void CTextSet::MoveCurvePoints(int nBlock, const CDPoint& offset)
{
    tagCURVELAYOUTPARA& para = m_CurveLayouts.ElementAt(m_BlockCollect[nBlock].nNextBlock);
    textgeometry::MovePoint(para.ptCenter, offset);
    textgeometry::MovePoint(para.ptStart, offset);
    textgeometry::MovePoint(para.ptEnd, offset);
}

// A fitted text is laid out again along its path (already moved or
// transformed) under the block's matrix, as reading the document lays it out:
// characters moved or turned one by one would differ from that in their last
// bits, and the next save with them.
void CTextSet::RelayCurveOnPath(int nBlock)
{
    if (!(m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return;
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    if (m_BlockCollect[nBlock].nMatrix >= 0)
        FrameFromMatrix(nBlock, m_RectCollect[m_BlockCollect[nBlock].nBaseFrame]);
}

// The blocks a text flows on into take their frames from the chain's first
// block after every geometric change of it, as reading the document makes
// them: a chain left as it was would open elsewhere than the user saw it.
void CTextSet::FollowChainHead(int nBlock)
{
    const int head = GetChainHead(nBlock);
    if (!IsBlock(head) || (m_BlockCollect[head].nFlags & TEXTBLOCK_CURVE) ||
        !IsBlock(m_BlockCollect[head].nNextBlock))
        return;
    for (int prev = head, next = m_BlockCollect[head].nNextBlock, guard = m_BlockCollect.GetSizes();
         IsBlock(next) && guard > 0; prev = next, next = m_BlockCollect[next].nNextBlock, --guard) {
        tagTEXTBLOCK shaped = ContinuationOf(prev);
        tagTEXTBLOCK& block = m_BlockCollect.ElementAt(next);
        shaped.nID = block.nID;
        shaped.nPage = block.nPage;
        shaped.nNextBlock = block.nNextBlock;
        shaped.nStartBlock = block.nStartBlock;
        shaped.nStartIndex = block.nStartIndex;
        shaped.nFrame = block.nFrame;
        shaped.nBaseFrame = block.nBaseFrame;
        block = shaped;
        const CDRect frame = m_RectCollect[m_BlockCollect[prev].nBaseFrame];
        ReplaceFrame(block, frame);
        SetSonBlock(block);
    }
    SetBlockDirty(head);
    RecalcBlock(head);
    if (m_BlockCollect[head].nMatrix >= 0)
        FrameFromMatrix(head, m_RectCollect[m_BlockCollect[head].nBaseFrame]);
}

void CTextSet::MoveEle(int nBlock, CDPoint offset)
{
    MoveBlock(nBlock, offset);
    FollowChainHead(nBlock);
}

void CTextSet::StretchEle(int nBlock, CDPoint fixed, double sx, double sy)
{
    StretchBlock(nBlock, fixed, sx, sy);
    FollowChainHead(nBlock);
}

void CTextSet::StretchEle(int nBlock, CDRect& from, CDRect& to, int nOption)
{
    StretchBlock(nBlock, from, to, nOption);
    FollowChainHead(nBlock);
}

int CTextSet::Trans2DimSelected(int nBlock, CMatric* pMatrix)
{
    const int index = TransformBlock(nBlock, pMatrix);
    FollowChainHead(nBlock);
    return index;
}

void CTextSet::MoveBlock(int nBlock, CDPoint offset)
{
    if (!IsBlock(nBlock))
        return;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    if (block.nMatrix >= 0) {
        SetBlockMatrix(nBlock, m_MatricCollect[block.nMatrix] * GetOffsetMatric(offset));
        RelayCurveOnPath(nBlock);
        return;
    }
    if (block.nFlags & TEXTBLOCK_CURVE) {
        MoveCurvePoints(nBlock, offset);
        RelayCurveOnPath(nBlock);
        return;
    }
    MoveFrameBlock(nBlock, offset);
}

// The frame moves and the text is laid out in it again, as reading the
// document lays it out: rows moved one by one would differ from that in the
// last bits of their characters' places, and the next save with them.
void CTextSet::MoveFrameBlock(int nBlock, const CDPoint& offset)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    CDRect frame = m_RectCollect[block.nBaseFrame];
    frame.OffsetRect(offset);
    ReplaceFrame(block, frame);
    SetSonBlock(block);
    const int head = GetChainHead(nBlock);
    SetBlockDirty(head);
    LayOutChain(head);
}

// Scales the frame, the column gap and the sizes and spacings of the
// characters, and lays the text out again in the new frame, as reading the
// document does: characters scaled in place would differ from that.
void CTextSet::ScaleInPlace(int nBlock, CDPoint& base, CDPoint& offset, double sx, double sy)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    block.dColumnGap *= (block.nFlags & TEXTBLOCK_VERTICAL) ? sy : sx;
    m_WordInfo.Stretch(m_WordInfo.GetFirstBlock(block.nStartBlock), block.nFlags, base, offset, std::fabs(sx),
                       std::fabs(sy), block.nFlags & TEXTBLOCK_VERTICAL);
    ReflowInFrame(nBlock, textgeometry::MapRect(m_RectCollect[block.nBaseFrame], base, offset, sx, sy));
}

// The frame takes the rectangle and the text flows again inside it. The
// chain is laid out from its first block, as reading the document does: a
// block the text flows on into shares its characters, and their sizes, with
// the blocks before it.
void CTextSet::ReflowInFrame(int nBlock, const CDRect& frame)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    ReplaceFrame(block, frame);
    SetSonBlock(block);
    const int head = GetChainHead(nBlock);
    SetBlockDirty(head);
    RecalcBlock(head);
}

void CTextSet::StretchByMatrix(int nBlock, const CMatric& extra)
{
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    const CMatric combined = block.nMatrix >= 0 ? m_MatricCollect[block.nMatrix] * extra : extra;
    SetBlockMatrix(nBlock, combined);
    FrameFromMatrix(nBlock, m_RectCollect[block.nBaseFrame]);
    RelayCurveOnPath(nBlock);
}

// Maps the block as the normalised old rectangle goes onto the new one,
// scaling the text or letting it flow again in its mapped frame. An old
// rectangle without extent keeps its scale 1 on that axis, so no factor is
// ever infinite.
void CTextSet::MapBlockRect(int nBlock, CDRect from, CDRect to, int bScale)
{
    from.NormalizeRect();
    to.NormalizeRect();
    const double sx = from.Width() > textgeometry::kUnit ? to.Width() / from.Width() : 1.0;
    const double sy = from.Height() > textgeometry::kUnit ? to.Height() / from.Height() : 1.0;
    CDPoint base(from.left, from.top);
    CDPoint offset(to.left - from.left, to.top - from.top);
    if (bScale) {
        ScaleInPlace(nBlock, base, offset, sx, sy);
        return;
    }
    // The frame itself is mapped, not replaced by the new rectangle: a frame
    // wider than its rows keeps its room, and the inverse mapping gives it
    // back as it was.
    const CDRect frame = m_RectCollect[m_BlockCollect[nBlock].nBaseFrame];
    ReflowInFrame(nBlock, textgeometry::MapRect(frame, base, offset, sx, sy));
}

void CTextSet::StretchBlock(int nBlock, CDPoint fixed, double sx, double sy)
{
    if (!IsBlock(nBlock) || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    const CDRect W = GetEleRectOut(nBlock);
    const CDRect N(fixed.x + (W.left - fixed.x) * sx, fixed.y + (W.top - fixed.y) * sy,
                   fixed.x + (W.right - fixed.x) * sx, fixed.y + (W.bottom - fixed.y) * sy);
    const bool scale = std::fabs(sx - 1.0) >= textgeometry::kUnit && std::fabs(sy - 1.0) >= textgeometry::kUnit;
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    const bool curve = (block.nFlags & TEXTBLOCK_CURVE) != 0;
    if (block.nMatrix >= 0) {
        StretchByMatrix(nBlock, GetStretchMatric(fixed, sx, sy));
        return;
    }
    // Curve text follows its path, stretched already, and is framed by its
    // characters as the layout frames it when the document is read.
    if (curve) {
        RelayCurveOnPath(nBlock);
        return;
    }
    if (N.right > N.left && N.bottom > N.top) {
        MapBlockRect(nBlock, W, N, scale);
        return;
    }
    StretchByMatrix(nBlock, GetStretchMatric(fixed, sx, sy));
}

void CTextSet::StretchBlock(int nBlock, CDRect& from, CDRect& to, int nOption)
{
    if (!IsBlock(nBlock))
        return;
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    if (block.nMatrix >= 0) {
        const double w = from.right - from.left, h = from.bottom - from.top;
        const double sx = std::fabs(w) > textgeometry::kUnit ? (to.right - to.left) / w : 1.0;
        const double sy = std::fabs(h) > textgeometry::kUnit ? (to.bottom - to.top) / h : 1.0;
        const CDPoint base(from.left, from.top);
        StretchByMatrix(nBlock, GetStretchMatric(base, sx, sy) *
                                    GetOffsetMatric(to.left - from.left, to.top - from.top));
        return;
    }
    if (block.nFlags & TEXTBLOCK_CURVE) {
        RelayCurveOnPath(nBlock);
        return;
    }
    MapBlockRect(nBlock, from, to, nOption);
}

int CTextSet::TransformBlock(int nBlock, CMatric* pMatrix)
{
    if (!IsBlock(nBlock) || pMatrix == nullptr)
        return nBlock;
    tagTEXTBLOCK& block = m_BlockCollect.ElementAt(nBlock);
    const CMatric combined = block.nMatrix >= 0 ? m_MatricCollect[block.nMatrix] * *pMatrix : *pMatrix;
    if (block.nFlags & TEXTBLOCK_CURVE) {
        tagCURVELAYOUTPARA& para = m_CurveLayouts.ElementAt(block.nNextBlock);
        textgeometry::TransformPoint(para.ptCenter, *pMatrix);
        textgeometry::TransformPoint(para.ptStart, *pMatrix);
        textgeometry::TransformPoint(para.ptEnd, *pMatrix);
    }
    if (combined.IsNormal()) {
        DropBlockMatrix(nBlock);
        RelayCurveOnPath(nBlock);
        return nBlock;
    }
    const int old = block.nMatrix;
    block.nMatrix = -1;
    const CDRect untransformed = GetEleRectOut(nBlock);
    block.nMatrix = old;
    SetBlockMatrix(nBlock, combined);
    FrameFromMatrix(nBlock, untransformed);
    RelayCurveOnPath(nBlock);
    return nBlock;
}

// The position of the block chain's n-th character (from 0); 0 when it has fewer.
int CTextSet::NthCharacter(int nBlock, int n, int& nStoreBlock, int& nStoreIndex)
{
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    EDITINFO walk;
    nStoreBlock = m_WordInfo.GetFirstBlock(block.nStartBlock);
    nStoreIndex = 1;
    int more = m_WordInfo.GetNextRealWord(nStoreBlock, nStoreIndex, &walk, 0);
    for (int k = 0; more && k < n; ++k)
        more = m_WordInfo.GetNextRealWord(nStoreBlock, nStoreIndex, &walk, 1);
    return more;
}

// Replaces one format of the one character at the position, with undo; the
// range ends behind the character, as a selection does.
void CTextSet::SetCharacterFormat(int nHead, int nStoreBlock, int nStoreIndex, WORD nCode, double dValue)
{
    tagWORDINFO record = {};
    record.nCode = nCode;
    record.dValue = dValue;
    int b1 = nStoreBlock, i1 = nStoreIndex, b2 = nStoreBlock, i2 = nStoreIndex;
    m_WordInfo.MoveNext(b2, i2);
    m_WordInfo.ReplaceWordAttriute(b1, i1, b2, i2, static_cast<unsigned char>(nCode), record,
                                   m_pItemPool->GetUndoRedo(), nHead, m_WordInfo.GetFirstBlock(nStoreBlock));
}

// The characters are counted with the same walk that grades them, so that the
// last one ends exactly at the last size (paragraph ends count as one).
void CTextSet::TextGradualChange(CView* pView, int bHeights, int nBlock, int nFirst, int nLast)
{
    if (!IsBlock(nBlock))
        return;
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    int count = 0;
    for (int b = 0, i = 0; NthCharacter(nBlock, count, b, i);)
        ++count;
    if (count >= 2) {
        for (int k = 0; k < count; ++k) {
            int b = 0, i = 0;
            NthCharacter(nBlock, k, b, i);
            const double value = nFirst + k * static_cast<double>(nLast - nFirst) / (count - 1);
            SetCharacterFormat(nBlock, b, i, bHeights ? WORD_HEIGHT : WORD_WIDTH, value);
        }
        SetBlockAllSelect(nBlock);
        RecalcSel(pView);
    }
    m_bSelected = 0;
}

void CTextSet::ChangeSingleTextSize(int nBlock, double dWidth, double dHeight, int nIndex)
{
    if (!IsBlock(nBlock))
        return;
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    int b = 0, i = 0;
    if (nIndex >= 0 && NthCharacter(nBlock, nIndex, b, i)) {
        SetCharacterFormat(nBlock, b, i, WORD_HEIGHT, dHeight);
        NthCharacter(nBlock, nIndex, b, i);
        SetCharacterFormat(nBlock, b, i, WORD_WIDTH, dWidth);
    }
    m_bSelected = 0;
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
}

// The outline box of every selected character drawn at w by h, in order.
std::vector<CDRect> CTextSet::SelectionOutlines(double w, double h)
{
    std::vector<CDRect> boxes;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const int horizontal = (m_BlockCollect[m_SelStart.nTextBlock].nFlags & TEXTBLOCK_VERTICAL) ? 0 : 1;
    EDITINFO e;
    int b = m_SelStart.nStoreBlock, i = m_SelStart.nStoreIndex;
    m_WordInfo.GetCurrentEditInfo(&e, b, i);
    CRingArray word;
    for (int more = m_WordInfo.GetNextRealWord(b, i, &e, 0);
         more && m_WordInfo.ComparePosition(b, i, m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex) < 0;
         more = m_WordInfo.GetNextRealWord(b, i, &e, 1)) {
        e.dWidth = w;
        e.dHeight = h;
        word.RemoveAll();
        m_WordInfo.GetWordRing(&dc, word, &e, b, i, horizontal, nullptr);
        boxes.push_back(word.GetRingNumbers() > 0 ? word.GetOutRect() : CDRect());
    }
    return boxes;
}

// The index (from 0) in its block chain of the character at or after the position.
int CTextSet::CharacterIndexAt(int nHead, int nStoreBlock, int nStoreIndex)
{
    int n = 0;
    for (int b = 0, i = 0; NthCharacter(nHead, n, b, i) && m_WordInfo.ComparePosition(b, i, nStoreBlock, nStoreIndex) < 0;)
        ++n;
    return n;
}

// Each character's own outline fitted into w by h: every character takes its
// own width and height.
void CTextSet::FitEachCharacter(const std::vector<CDRect>& boxes, double w, double h)
{
    const int head = GetChainHead(m_SelStart.nTextBlock);
    const int first = CharacterIndexAt(head, m_SelStart.nStoreBlock, m_SelStart.nStoreIndex);
    for (size_t k = 0; k < boxes.size(); ++k) {
        const double scale = textgeometry::AbsSizeScale(2, w, h, boxes[k].Width(), boxes[k].Height());
        int b = 0, i = 0;
        NthCharacter(head, first + static_cast<int>(k), b, i);
        SetCharacterFormat(head, b, i, WORD_HEIGHT, h * scale);
        NthCharacter(head, first + static_cast<int>(k), b, i);
        SetCharacterFormat(head, b, i, WORD_WIDTH, w * scale);
    }
    // The records moved: the ends follow the characters.
    if (boxes.empty())
        return;
    NthCharacter(head, first, m_SelStart.nStoreBlock, m_SelStart.nStoreIndex);
    NthCharacter(head, first + static_cast<int>(boxes.size()) - 1, m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex);
    m_WordInfo.MoveNext(m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex);
}

int CTextSet::TextAbsChange(CView* pView, int nRule, double dWidth, double dHeight)
{
    if (!m_bSelected || dWidth <= 0.0 || dHeight <= 0.0)
        return 0;
    if (m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, m_SelEnd.nStoreBlock,
                                   m_SelEnd.nStoreIndex) > 0)
        std::swap(m_SelStart, m_SelEnd);
    const std::vector<CDRect> boxes = SelectionOutlines(dWidth, dHeight);
    if (nRule == 2) {
        FitEachCharacter(boxes, dWidth, dHeight);
    } else {
        double widest = 0.0, tallest = 0.0;
        for (const CDRect& box : boxes) {
            widest = std::max(widest, box.Width());
            tallest = std::max(tallest, box.Height());
        }
        const double scale = textgeometry::AbsSizeScale(nRule, dWidth, dHeight, widest, tallest);
        tagWORDINFO record = {};
        record.nCode = WORD_HEIGHT;
        record.dValue = dHeight * scale;
        ApplyToSelection(record);
        record.nCode = WORD_WIDTH;
        record.dValue = dWidth * scale;
        ApplyToSelection(record);
    }
    RefreshSelEnds();
    if (pView != nullptr) {
        RecalcSel(pView);
        DrawAfter(pView, &m_SelStart, &m_SelEnd, 0, 0);
    }
    return 1;
}

int CTextSet::TextAbsChange(CView* pView, int nBlock, int nRule, double dWidth, double dHeight)
{
    if (!IsBlock(nBlock))
        return 1;
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    TextAbsChange(pView, nRule, dWidth, dHeight);
    m_bSelected = 0;
    if (pView == nullptr) {
        SetBlockDirty(nBlock);
        RecalcBlock(nBlock);
    }
    return 1;
}
