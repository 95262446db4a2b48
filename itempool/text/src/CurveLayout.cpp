// Layout of a block along a path: the path is the first ring of the graph
// the block is fitted to, or an outline along the page border; the block's
// characters are measured, spread along it and kept as one row.
#include <itempool/TextSet.h>

#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/FigureMeasure.h>
#include <geomstore/PathCut.h>
#include <geomstore/RingArray.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace curvelayout {

void AppendPath(CFigureArray& to, CFigureArray& from)
{
    for (int f = 0; f < from.GetSizes(); ++f)
        to.Add(from.GetAt(f));
}

bool IsClosed(CFigureArray& path)
{
    const int n = path.GetSizes();
    if (n == 0)
        return false;
    const CDPoint start = path.GetAt(0).p0;
    const CDPoint end = path.GetAt(n - 1).p3;
    return std::fabs(start.x - end.x) < GEO_EPS && std::fabs(start.y - end.y) < GEO_EPS;
}

} // namespace curvelayout

int CTextSet::IsCurveBlock(int nBlock)
{
    if (!IsBlock(nBlock) || !(m_BlockCollect[nBlock].nFlags & TEXTBLOCK_CURVE))
        return 0;
    const int layout = m_BlockCollect[nBlock].nNextBlock;
    return layout >= 0 && layout < m_CurveLayouts.GetSizes() ? 1 : 0;
}

int CTextSet::IsAlongGraph(int nBlock)
{
    return IsCurveBlock(nBlock) && m_CurveLayouts[m_BlockCollect[nBlock].nNextBlock].nStyle == 1 ? 1 : 0;
}

// The layout record with its points taken into the block's own coordinates.
tagCURVELAYOUTPARA CTextSet::CurveParaInBlock(int nBlock)
{
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    tagCURVELAYOUTPARA para = m_CurveLayouts[block.nNextBlock];
    CMatric inverse;
    if (block.nMatrix >= 0 && (inverse = m_MatricCollect[block.nMatrix]).Reverse()) {
        para.ptCenter *= inverse;
        if (para.bPart) {
            para.ptStart *= inverse;
            para.ptEnd *= inverse;
        }
    }
    return para;
}

void CTextSet::GetGraphFigure(CFigureArray& figures, int nGraph, double dTolerance, int bReverse)
{
    figures.RemoveAll();
    CGraphSet* pGraphs = m_pItemPool->GetGraphSet();
    if (!pGraphs->IsGraph(nGraph))
        return;
    pGraphs->GetGraphFigure(figures, nGraph, dTolerance);
    if (bReverse)
        ReverseFigureArray(figures);
}

double CTextSet::GetSpaceLength(double dPathLength, double dTextLength, tagCURVELAYOUTPARA& para, double dFirst,
                                double dLast)
{
    switch (para.nEndAlign) {
    case 0:
        return dPathLength - dTextLength + (dFirst + dLast) / 2;
    case 2:
        return dPathLength - dTextLength + dFirst + dLast;
    default:
        return dPathLength - dTextLength;
    }
}

// The free length of the path for the text. Round a closed path the units
// are spread with one more gap, between the last character and the first,
// and the text is then placed from its first character's centre.
double CTextSet::FreeLength(int nBlock, CFigureArray& path, tagCURVELAYOUTPARA& para, int& nUnits, int& nCount)
{
    double ascent = 0.0, descent = 0.0, first = 0.0, last = 0.0;
    const double text = m_WordInfo.GetStringLength(m_BlockCollect[nBlock].nStartBlock, ascent, descent, first, last,
                                                   nUnits, nCount, para.nWordMode, para.nDirectMode);
    const double length = GetLineLength(path);
    if (!curvelayout::IsClosed(path))
        return GetSpaceLength(length, text, para, first, last);
    tagCURVELAYOUTPARA round = para;
    round.nEndAlign = 1;
    ++nUnits;
    para.nEndAlign = 0;
    return GetSpaceLength(length, text, round, first, last);
}

int CTextSet::GetCurveBlockRealData(int nBlock, CFigureArray& path, CArray<CDPoint, CDPoint>& positions,
                                    CArray<CDPoint, CDPoint>& directions)
{
    if (!IsCurveBlock(nBlock))
        return 0;
    tagCURVELAYOUTPARA para = CurveParaInBlock(nBlock);
    return PlaceOnPath(nBlock, path, para, positions, directions);
}

int CTextSet::PlaceOnPath(int nBlock, CFigureArray& path, const tagCURVELAYOUTPARA& para,
                          CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions)
{
    if (path.GetSizes() == 0)
        return 0;
    tagCURVELAYOUTPARA placing = para;
    int units = 0, count = 0;
    const double free = FreeLength(nBlock, path, placing, units, count);
    m_WordInfo.GetWordPosAndDrct(m_BlockCollect[nBlock].nStartBlock, free, path, placing, units, count, positions,
                                 directions);
    return 1;
}

int CTextSet::GetCurveBlockData(int nBlock, CFigureArray& path, tagCURVELAYOUTPARA& para,
                                CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions)
{
    path.RemoveAll();
    if (!IsCurveBlock(nBlock))
        return 0;
    const tagTEXTBLOCK block = m_BlockCollect[nBlock];
    para = CurveParaInBlock(nBlock);
    CFigureArray working;
    if (para.nStyle == 1) {
        GetGraphFigure(working, block.nPrevBlock, 0.0, para.bReverse);
        curvelayout::AppendPath(path, working);
        CMatric inverse;
        if (block.nMatrix >= 0 && (inverse = m_MatricCollect[block.nMatrix]).Reverse())
            working *= inverse;
    } else {
        double ascent = 0.0, descent = 0.0;
        GetCurveBorder(nBlock, working, ascent, descent);
        if (para.bReverse)
            ReverseFigureArray(working);
        curvelayout::AppendPath(path, working);
    }
    if (!para.bPart)
        return PlaceOnPath(nBlock, working, para, positions, directions);
    CFigureArray part;
    SplitFigArray(part, working, para.ptStart, para.ptEnd);
    return PlaceOnPath(nBlock, part, para, positions, directions);
}

// While the block is edited in place: the characters of the caret and of
// both selection ends, counted before a layout that may insert records in
// the store, and found again after it.
void CTextSet::KeepEditPlaces(int nBlock, int (&places)[3], bool bRestore)
{
    if (!m_bActive)
        return;
    EDITINFO* edits[3] = {&m_CaretInfo, &m_SelStart, &m_SelEnd};
    const int first = m_BlockCollect[nBlock].nStartBlock;
    for (int k = 0; k < 3; ++k) {
        EDITINFO& edit = *edits[k];
        if (edit.nTextBlock != nBlock)
            continue;
        if (!bRestore) {
            places[k] = CountCharactersBefore(first, edit.nStoreBlock, edit.nStoreIndex);
            continue;
        }
        int b = first, i = 1;
        if (places[k] > 0 && NthCharacterFrom(first, places[k] - 1, b, i)) {
            m_WordInfo.MoveNext(b, i);
            edit.nStoreBlock = b;
            edit.nStoreIndex = i;
        }
    }
}

// Along a path every character's turn record stands just before it: text
// put in at the caret goes in right after the character before the caret,
// ahead of the next character's records, which that character keeps.
void CTextSet::InsertAfterCharacter(EDITINFO* pCaret)
{
    if (!(m_BlockCollect[GetChainHead(pCaret->nTextBlock)].nFlags & TEXTBLOCK_CURVE))
        return;
    int b = pCaret->nStoreBlock, i = pCaret->nStoreIndex;
    while (m_WordInfo.MovePrev(b, i) && IsFormatCode(m_WordInfo.GetTextBlockInfo(b)[i].nCode)) {
        pCaret->nStoreBlock = b;
        pCaret->nStoreIndex = i;
    }
}

int CTextSet::CountCharactersBefore(int nFirstBlock, int nBlock, int nIndex)
{
    int count = 0;
    EDITINFO walk;
    int b = nFirstBlock, i = 1;
    for (int more = m_WordInfo.GetNextRealWord(b, i, &walk, 0);
         more && m_WordInfo.ComparePosition(b, i, nBlock, nIndex) < 0;
         more = m_WordInfo.GetNextRealWord(b, i, &walk, 1))
        ++count;
    return count;
}

int CTextSet::NthCharacterFrom(int nFirstBlock, int n, int& nBlock, int& nIndex)
{
    EDITINFO walk;
    nBlock = nFirstBlock;
    nIndex = 1;
    int more = m_WordInfo.GetNextRealWord(nBlock, nIndex, &walk, 0);
    for (int k = 0; more && k < n; ++k)
        more = m_WordInfo.GetNextRealWord(nBlock, nIndex, &walk, 1);
    return more;
}

// A new single row for the block, filled by the writer given; returns the
// union of the character boxes.
template <class WRITE>
CDRect CTextSet::WriteCurveRow(int nBlock, WRITE write)
{
    int places[3] = {0, 0, 0};
    KeepEditPlaces(nBlock, places, false);
    ClearAllRowInfo(nBlock);
    tagROWINFO row = {};
    row.nID = m_RowCollect.GetNewPos();
    row.nStartBlock = m_BlockCollect[nBlock].nStartBlock;
    row.nStartIndex = m_BlockCollect[nBlock].nStartIndex;
    row.nEndBlock = row.nStartBlock;
    row.nEndIndex = row.nStartIndex;
    const CDRect box = write(row);
    row.dLeft = box.left;
    row.dTop = box.top;
    row.dRight = box.right;
    row.dBottom = box.bottom;
    m_RowCollect.SetAt(row, row.nID);
    m_BlockRows.AddAnKey(nBlock, row.nID);
    m_BlockCollect.ElementAt(nBlock).bDirty = 0;
    KeepEditPlaces(nBlock, places, true);
    if (m_CaretInfo.nTextBlock == nBlock)
        m_CaretInfo.nRow = row.nID;
    return box;
}

int CTextSet::RecalcCurveBlockData(int nBlock, CArray<CDPoint, CDPoint>& positions,
                                   CArray<CDPoint, CDPoint>& directions)
{
    if (!IsCurveBlock(nBlock))
        return 0;
    const int start = m_BlockCollect[nBlock].nStartBlock;
    const CDRect box = WriteCurveRow(nBlock, [&](tagROWINFO& row) {
        return m_WordInfo.ResetWordPosAndDrct(&row, start, positions, directions);
    });
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    m_RectCollect.SetAt(box, block.nFrame);
    m_RectCollect.SetAt(box, block.nBaseFrame);
    return 1;
}

// Without a path (a graph without rings, a border shape text cannot follow)
// the block keeps the row it had.
int CTextSet::RecalcCurveBlock(int nBlock)
{
    CFigureArray path;
    tagCURVELAYOUTPARA para = {};
    CArray<CDPoint, CDPoint> positions;
    CArray<CDPoint, CDPoint> directions;
    if (GetCurveBlockData(nBlock, path, para, positions, directions))
        RecalcCurveBlockData(nBlock, positions, directions);
    else if (IsBlock(nBlock))
        m_BlockCollect.ElementAt(nBlock).bDirty = 0;
    return 1;
}

int CTextSet::RecalcCurveBlock(int nBlock, CFigureArray& path)
{
    if (!IsCurveBlock(nBlock) || path.GetSizes() == 0)
        return 0;
    tagCURVELAYOUTPARA para = m_CurveLayouts[m_BlockCollect[nBlock].nNextBlock];
    CFigureArray working;
    curvelayout::AppendPath(working, path);
    if (para.bReverse)
        ReverseFigureArray(working);
    int units = 0, count = 0;
    const double free = FreeLength(nBlock, working, para, units, count);
    const int start = m_BlockCollect[nBlock].nStartBlock;
    WriteCurveRow(nBlock, [&](tagROWINFO& row) {
        return m_WordInfo.ResetWordPosAndDrct(&row, start, free, working, para, units, count);
    });
    return 1;
}

// With the fit rule the characters' widths are scaled until the text fills
// the arc a circle or ellipse border bounds by angle or depth.
void CTextSet::GetCurveBorder(int nBlock, CFigureArray& outline, double& dAscent, double& dDescent)
{
    outline.RemoveAll();
    dAscent = dDescent = 0.0;
    if (!IsCurveBlock(nBlock))
        return;
    tagCURVELAYOUTPARA para = m_CurveLayouts[m_BlockCollect[nBlock].nNextBlock];
    if (para.nStyle == 1)
        return;
    const int start = m_BlockCollect[nBlock].nStartBlock;
    double first = 0.0, last = 0.0;
    int units = 0, count = 0;
    const double text = m_WordInfo.GetStringLength(start, dAscent, dDescent, first, last, units, count,
                                                   para.nWordMode, para.nDirectMode);
    const double gaps = units * para.dWordSpace;
    CFigureArray unused;
    const double built = m_pItemPool->GetCurveBorder(outline, para, unused, dAscent, dDescent, gaps + text);
    if (para.bFitPath != 1 || (para.dArcAngle <= GEO_EPS && para.dArcDepth <= GEO_EPS))
        return;
    const double room = built - gaps;
    if (std::fabs(room - text) > GEO_EPS && room > GEO_EPS && text > GEO_EPS)
        m_WordInfo.ChangeTextWidthRatio(start, room / text);
}

int CTextSet::AddNewCurveAttr(tagCURVELAYOUTPARA& para)
{
    return m_CurveLayouts.Add(para);
}
