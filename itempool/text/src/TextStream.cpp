// The text element payload of the document stream: a block's settings, its
// curve layout or frame, its matrix and page, then its characters. A block
// that continues a chain on a later page is written as -1 alone; the layout
// makes it again.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <classlib/Archive.h>

#include <cmath>

namespace textstream {

const int kCurrentVersion = 114;
// More columns than any frame shows sensibly: a count beyond it is damage.
const int kMaxColumns = 1000;
// The last page an element record may name; a block's own page beyond it is
// damage, and saving it would write every empty page up to it.
const int kHighestPage = 65535;
const double kGraphMargin = 40.0;

bool Finite(double value)
{
    return std::isfinite(value) != 0;
}

bool FiniteRect(const CDRect& r)
{
    return Finite(r.left) && Finite(r.top) && Finite(r.right) && Finite(r.bottom);
}

void WritePoint(CArchive& ar, const CDPoint& p)
{
    ar << p.x << p.y;
}

void ReadPoint(CArchive& ar, CDPoint& p)
{
    ar >> p.x >> p.y;
}

// The curve layout in its stored order, always in full.
void WriteCurveLayout(CArchive& ar, const tagCURVELAYOUTPARA& para)
{
    ar << para.nDirectMode << para.nWordMode << para.nBaseLine << para.nEndAlign;
    ar << para.nStyle << para.dDistance << para.dWordSpace;
    ar << para.bFitPath << para.dArcAngle << para.dArcDepth;
    ar << para.bUseCenter;
    WritePoint(ar, para.ptCenter);
    ar << para.bPart;
    WritePoint(ar, para.ptStart);
    WritePoint(ar, para.ptEnd);
    ar << para.dAngle;
    ar << para.bReverse << para.nArcKind;
}

// As far as the version holds it; what an older stream lacks is 0, except
// the style, which is 1 (along the related graph). Returns the bytes read.
DWORD ReadCurveLayout(CArchive& ar, int nVersion, tagCURVELAYOUTPARA& para)
{
    para = tagCURVELAYOUTPARA();
    para.nStyle = 1;
    DWORD bytes = 16;
    ar >> para.nDirectMode >> para.nWordMode >> para.nBaseLine >> para.nEndAlign;
    if (nVersion >= 105) {
        ar >> para.nStyle >> para.dDistance >> para.dWordSpace;
        bytes += 20;
    }
    if (nVersion >= 110) {
        ar >> para.bFitPath >> para.dArcAngle >> para.dArcDepth;
        bytes += 20;
    }
    if (nVersion >= 112) {
        ar >> para.bUseCenter;
        ReadPoint(ar, para.ptCenter);
        ar >> para.bPart;
        ReadPoint(ar, para.ptStart);
        ReadPoint(ar, para.ptEnd);
        ar >> para.dAngle;
        bytes += 64;
    }
    ar >> para.bReverse >> para.nArcKind;
    return bytes;
}

bool CurveLayoutSound(const tagCURVELAYOUTPARA& p)
{
    return Finite(p.dDistance) && Finite(p.dWordSpace) && Finite(p.dArcAngle) && Finite(p.dArcDepth) &&
           Finite(p.ptCenter.x) && Finite(p.ptCenter.y) && Finite(p.ptStart.x) && Finite(p.ptStart.y) &&
           Finite(p.ptEnd.x) && Finite(p.ptEnd.y) && Finite(p.dAngle);
}

} // namespace textstream

DWORD CTextSet::WriteEle(CArchive& ar, int nBlock)
{
    const tagTEXTBLOCK block = m_BlockCollect[nBlock];
    const bool curve = (block.nFlags & TEXTBLOCK_CURVE) != 0;
    if (!curve && block.nPrevBlock >= 0) {
        ar << -1;
        return 4;
    }
    DWORD bytes = 8;
    ar << block.nFlags << block.nBreakStyle;
    if (curve) {
        textstream::WriteCurveLayout(ar, m_CurveLayouts[block.nNextBlock]);
        bytes += sizeof(tagCURVELAYOUTPARA);
    } else {
        const CDRect frame = m_RectCollect[block.nMatrix < 0 ? block.nFrame : block.nBaseFrame];
        ar << frame.left << frame.top << frame.right << frame.bottom << block.nColumns << block.dColumnGap;
        bytes += 32 + 4 + 8;
    }
    // A reader gives the matrix a place of its own: the index only says that
    // a matrix follows, and is written so that a document saves the same
    // bytes whatever matrices it made and left behind before.
    ar << block.nWholeAlign << (block.nMatrix >= 0 ? 0 : -1);
    bytes += 8;
    if (block.nMatrix >= 0) {
        const CMatric& matrix = m_MatricCollect[block.nMatrix];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                ar << matrix.GetData(r, c);
        bytes += 72;
    }
    ar << block.nPage;
    bytes += 4;
    return bytes + m_WordInfo.WriteToFile(ar, m_WordInfo.GetFirstBlock(block.nStartBlock));
}

// The frame of a block along a path: the graph's box widened all round for
// text along a graph, else the page border's size from the origin.
CDRect CTextSet::CurveFrame(const tagCURVELAYOUTPARA& para, int nGraph)
{
    if (para.nStyle != 1) {
        const tagBORDERPARA border = m_pItemPool->GetBorderPara();
        return CDRect(0.0, 0.0, border.dWidth, border.dHeight);
    }
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    if (pGraphs == nullptr || !pGraphs->IsGraph(nGraph))
        return CDRect();
    CDRect frame = pGraphs->GetEleRectOut(nGraph);
    frame.InflateRect(textstream::kGraphMargin, textstream::kGraphMargin);
    return frame;
}

// Damaged or impossible values fail the archive and make no block.
DWORD CTextSet::RefuseEle(CArchive& ar, int& nBlock)
{
    ar.SetFailed();
    nBlock = -1;
    return 0;
}

DWORD CTextSet::ReadEle(CArchive& ar, int& nBlock, int nGraph)
{
    const int version = m_pItemPool->GetVersion() > 0 ? m_pItemPool->GetVersion() : textstream::kCurrentVersion;
    tagTEXTBLOCK block = {};
    DWORD bytes = 4;
    ar >> block.nFlags;
    if (ar.IsFailed())
        return RefuseEle(ar, nBlock);
    if (block.nFlags < 0) {
        nBlock = -1;
        return 0;
    }
    if (version >= 107) {
        ar >> block.nBreakStyle;
        bytes += 4;
    }
    const bool curve = (block.nFlags & TEXTBLOCK_CURVE) != 0;
    CDRect frame;
    tagCURVELAYOUTPARA para = {};
    if (curve) {
        bytes += textstream::ReadCurveLayout(ar, version, para);
        if (!textstream::CurveLayoutSound(para))
            return RefuseEle(ar, nBlock);
        frame = CurveFrame(para, nGraph);
        block.nColumns = 1;
    } else {
        ar >> frame.left >> frame.top >> frame.right >> frame.bottom >> block.nColumns >> block.dColumnGap;
        bytes += 44;
        block.nPrevBlock = block.nNextBlock = -1;
        if (!textstream::Finite(block.dColumnGap) || block.nColumns > textstream::kMaxColumns)
            return RefuseEle(ar, nBlock);
        // A stored column count below 1 would leave the text without sub-blocks, unseen.
        if (block.nColumns < 1)
            block.nColumns = 1;
    }
    if (version >= 108) {
        ar >> block.nWholeAlign;
        bytes += 4;
    }
    int matrixFlag = -1;
    ar >> matrixFlag;
    bytes += 4;
    CMatric matrix;
    if (matrixFlag >= 0) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                double value = 0.0;
                ar >> value;
                if (!textstream::Finite(value))
                    return RefuseEle(ar, nBlock);
                matrix.SetData(r, c, value);
            }
        bytes += 72;
    }
    ar >> block.nPage;
    bytes += 4;
    if (ar.IsFailed() || block.nPage < 0 || block.nPage > textstream::kHighestPage || !textstream::FiniteRect(frame))
        return RefuseEle(ar, nBlock);
    int first = -1;
    const DWORD characters = m_WordInfo.ReadFromFile(ar, first);
    if (first < 0 || ar.IsFailed()) {
        if (first >= 0)
            m_WordInfo.RemoveTextBlock(first);
        return RefuseEle(ar, nBlock);
    }
    bytes += characters;
    block.nStartBlock = first;
    block.nStartIndex = 1;
    block.nMatrix = -1;
    block.nFrame = block.nBaseFrame = m_RectCollect.Add(frame);
    if (curve) {
        block.nNextBlock = m_CurveLayouts.Add(para);
        block.nPrevBlock = nGraph;
    }
    block.bDirty = 1;
    block.nID = AddNewBlock(block);
    nBlock = block.nID;
    m_PageRelation.AddAnKey(block.nPage, block.nID);
    if (curve)
        LayOutReadCurveBlock(block.nID, matrixFlag >= 0 ? &matrix : nullptr);
    else
        LayOutReadFrameBlock(block.nID, matrixFlag >= 0 ? &matrix : nullptr);
    return bytes;
}

// A frame's text is stored in its own coordinates: laid out before the
// matrix is applied, so that the transformed frame encloses the rows.
void CTextSet::LayOutReadFrameBlock(int nBlock, CMatric* pMatrix)
{
    SetSonBlock(m_BlockCollect.ElementAt(nBlock));
    RecalcBlock(nBlock);
    if (pMatrix != nullptr)
        TransformBlock(nBlock, pMatrix);
}

// A fitted text's graph and layout points are stored as they lie on the
// page, already transformed: the matrix is the block's before it is laid
// out, so that the layout takes the path back into the block's own
// coordinates and the matrix brings the text out onto the graph again.
void CTextSet::LayOutReadCurveBlock(int nBlock, CMatric* pMatrix)
{
    m_SonBlocks.RemoveAnKey(nBlock);
    m_SonBlocks.AddAnKey(nBlock, nBlock);
    if (pMatrix != nullptr && !pMatrix->IsNormal())
        SetBlockMatrix(nBlock, *pMatrix);
    RelayCurveOnPath(nBlock);
}
