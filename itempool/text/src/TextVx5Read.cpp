// The text part of the older document format: its font list, then text
// blocks, each with its frame or the graph it runs along, an optional matrix,
// its page and its characters, until a block whose flags are -1. The file is
// outside input: every field is checked against the bytes there, and a
// damaged part takes back every block it had made.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <classlib/File.h>
#include <geomath/Matric.h>

#include <cmath>
#include <cstddef>

namespace textvx5read {

const short kListEnd = -1;
// More columns than any frame shows sensibly: a count beyond it is damage.
const short kMaxColumns = 1000;
const double kGraphMargin = 40.0;

#pragma pack(push, 1)
// Head of a block laid along a graph.
struct tagVX5CURVEHEAD {
    short nDirectMode;
    short nWordMode;
    short nBaseLine;
    short nEndAlign;
    unsigned char byReverse;
    unsigned char byArcKind;
    short nGraph; // the graph's number in the older file
};
// Head of a block in a frame.
struct tagVX5FRAMEHEAD {
    double dLeft;
    double dTop;
    double dRight;
    double dBottom;
    short nColumns;
    double dColumnGap;
};
#pragma pack(pop)
static_assert(sizeof(tagVX5CURVEHEAD) == 12, "the older curve block head is 12 bytes");
static_assert(sizeof(tagVX5FRAMEHEAD) == 42, "the older frame block head is 42 bytes");
static_assert(offsetof(tagVX5FRAMEHEAD, dColumnGap) == 34, "column gap at byte 34");

template <class T>
bool ReadValue(CFile& file, T& value)
{
    return file.Read(&value, sizeof(value)) == sizeof(value);
}

bool Finite(double value)
{
    return std::isfinite(value) != 0;
}

tagCURVELAYOUTPARA CurveLayoutOf(const tagVX5CURVEHEAD& head)
{
    tagCURVELAYOUTPARA para = {};
    para.nStyle = 1;
    para.nDirectMode = head.nDirectMode;
    para.nWordMode = head.nWordMode;
    para.nBaseLine = head.nBaseLine;
    para.nEndAlign = head.nEndAlign;
    para.bReverse = head.byReverse != 0 ? 1 : 0;
    para.nArcKind = head.byArcKind != 0 ? 1 : 0;
    return para;
}

// A transformed block's matrix, 9 doubles row by row; false when the file
// ends early or a value is not a number.
bool ReadMatrix(CFile& file, CMatric& matrix)
{
    double values[9];
    if (file.Read(values, sizeof(values)) != sizeof(values))
        return false;
    for (int k = 0; k < 9; ++k) {
        if (!Finite(values[k]))
            return false;
        matrix.SetData(k / 3, k % 3, values[k]);
    }
    return true;
}

} // namespace textvx5read

// Everything of a block but its characters: flags, head, matrix and page.
// False when the file ends early or holds an impossible value.
bool CTextSet::ReadVx5BlockHead(CFile& file, tagTEXTBLOCK& block, tagCURVELAYOUTPARA& para, CDRect& frame,
                                CMatric& matrix, bool& bMatrix)
{
    using namespace textvx5read;
    if (block.nFlags & TEXTBLOCK_CURVE) {
        tagVX5CURVEHEAD head;
        if (!ReadValue(file, head))
            return false;
        CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
        block.nPrevBlock = pGraphs->GetIndexRelID(head.nGraph);
        if (block.nPrevBlock < 0 || !pGraphs->IsGraph(block.nPrevBlock))
            return false;
        para = CurveLayoutOf(head);
        frame = pGraphs->GetEleRectOut(block.nPrevBlock);
        frame.InflateRect(kGraphMargin, kGraphMargin);
        block.nColumns = 1;
    } else {
        tagVX5FRAMEHEAD head;
        if (!ReadValue(file, head) || !Finite(head.dLeft) || !Finite(head.dTop) || !Finite(head.dRight) ||
            !Finite(head.dBottom) || !Finite(head.dColumnGap) || head.nColumns > kMaxColumns)
            return false;
        frame = CDRect(head.dLeft, head.dTop, head.dRight, head.dBottom);
        // A column count below 1 would leave the text without sub-blocks, unseen.
        block.nColumns = head.nColumns < 1 ? 1 : head.nColumns;
        block.dColumnGap = head.dColumnGap;
        block.nPrevBlock = -1;
    }
    short transformed = 0, page = 0;
    if (!ReadValue(file, transformed))
        return false;
    bMatrix = transformed >= 0;
    if (bMatrix && !ReadMatrix(file, matrix))
        return false;
    if (!ReadValue(file, page) || page < 0)
        return false;
    block.nPage = page;
    return true;
}

// One block of the older text part: read, laid out and registered (a block
// along a graph is related to the graph instead). Its index, or -1 when the
// file is damaged there, with nothing of the block left behind.
int CTextSet::ReadVx5Block(CFile& file, short nFlags)
{
    tagTEXTBLOCK block = {};
    block.nFlags = nFlags;
    tagCURVELAYOUTPARA para = {};
    CDRect frame;
    CMatric matrix;
    bool bMatrix = false;
    if (!ReadVx5BlockHead(file, block, para, frame, matrix, bMatrix))
        return -1;
    int first = -1;
    if (!m_WordInfo.LoadFrom(file, first)) {
        if (first >= 0)
            m_WordInfo.RemoveTextBlock(first);
        return -1;
    }
    const bool curve = (nFlags & TEXTBLOCK_CURVE) != 0;
    block.nStartBlock = first;
    block.nStartIndex = 1;
    block.nMatrix = -1;
    block.bDirty = 1;
    block.nNextBlock = curve ? m_CurveLayouts.Add(para) : -1;
    block.nFrame = block.nBaseFrame = AddNewRect(frame);
    const int id = AddNewBlock(block);
    SetSonBlock(m_BlockCollect.ElementAt(id));
    m_PageRelation.AddAnKey(block.nPage, id);
    RecalcBlock(id);
    if (curve) {
        m_pItemPool->GetGraphSet()->AddAnGraphWordRel(block.nPrevBlock, id);
    } else if (m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), id, block.nPage) < 0) {
        RemoveEle(id);
        return -1;
    }
    if (bMatrix)
        Trans2DimSelected(id, &matrix);
    return id;
}

int CTextSet::ReadVX5Txt(CFile& file)
{
    if (!GetFontmetric()->LoadFrom(file))
        return 0;
    CDWordArray made;
    for (;;) {
        short flags = 0;
        if (!textvx5read::ReadValue(file, flags) || flags < textvx5read::kListEnd)
            break;
        if (flags == textvx5read::kListEnd)
            return 1;
        const int block = ReadVx5Block(file, flags);
        if (block < 0)
            break;
        made.Add(static_cast<DWORD>(block));
    }
    for (INT_PTR i = made.GetSize() - 1; i >= 0; --i)
        RemoveEle(static_cast<int>(made[i]));
    return 0;
}
