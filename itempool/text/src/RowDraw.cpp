/*
 * Draws laid-out rows of mixed text to a device context, and turns the same characters into
 * outlines for hit testing and for conversion to graphic elements. Each path walks a row from its
 * start to its end position with GetNextRealWord, which keeps the EDITINFO in step with the
 * character reached. WordKind then decides which of the font metric's routines a character goes
 * to. Painted shapes gather in the CDrawOutput under one colour index, and FlushRow must empty it
 * before that index changes and again when the row ends. Small rows drawn plainly are also kept as
 * pictures in m_RowBmp, so a later paint can copy them instead of drawing each character.
 */
#include <itempool/WordInfoCollect.h>

#include <geomstore/DrawOutput.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>

#include <algorithm>
#include <cstdlib>

namespace rowdraw {

// WORD_SKIP marks characters that take up room in the row but have nothing to draw or outline.
// Callers answer it with 0 or an empty rectangle.
enum { WORD_SKIP = 0, WORD_CHINESE, WORD_ENGLISH, WORD_ARAB };

// Side in pixels of one square cell of the cache bitmap. Free space is found and reserved in whole
// cells.
const int kCell = 16;
// A row is refused a cached picture only when both sides exceed this, so a long thin row of 600 by
// 20 pixels still qualifies while one of 200 by 150 does not.
const int kMaxCachedSide = 128;
const int kClipMarginPixels = 2;

} // namespace rowdraw

// How a character is drawn, and the code it is drawn by: a shaped glyph by
// its shown code, a single-byte character by its byte (blanks and breaks not
// at all), a joined-script letter by its form, a double-byte character by
// its code.
int CWordInfoCollect::WordKind(EDITINFO* pInForce, int nBlock, int nIndex, unsigned int& value)
{
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    const unsigned int code = record.nCode;
    // This test comes before the others, so any character whose shown code differs from its stored
    // code is drawn as a shaped glyph, even if the stored code is double-byte or a blank.
    if (record.nShowCode != record.nCode) {
        value = record.nShowCode;
        return rowdraw::WORD_ARAB;
    }
    if (IsDoubleByteCode(code)) {
        value = code;
        return rowdraw::WORD_CHINESE;
    }
    // value is left untouched on this path, so callers set it to 0 beforehand and must check the
    // kind before using it.
    if (code == WORD_TAB || code == WORD_ROWBREAK || code == WORD_PARAEND || code == WORD_SPACE)
        return rowdraw::WORD_SKIP;
    // GetLetterForm is given no position of its own, so the character's place goes into the
    // EDITINFO before the call. The caller's EDITINFO keeps that place afterwards.
    pInForce->nStoreBlock = nBlock;
    pInForce->nStoreIndex = nIndex;
    value = IsLetterCode(code) ? GetLetterForm(pInForce, code) : (code & 0xFF);
    return rowdraw::WORD_ENGLISH;
}

int CWordInfoCollect::DrawWord(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInForce, int nBlock,
                               int nIndex, int horizontal, CMatric* pMatrix, int bKnots)
{
    unsigned int value = 0;
    const int kind = WordKind(pInForce, nBlock, nIndex, value);
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    CDPoint base(record.Pos.x, record.Pos.y);
    // Only the single-byte case uses this narrowed value. The other kinds need the full code.
    const unsigned char byte = static_cast<unsigned char>(value);
    switch (kind) {
    case rowdraw::WORD_CHINESE:
        return bKnots ? m_FontMetric.DrawKnotChinese(pDC, pOutput, clip, pInForce, value, base, horizontal, pMatrix)
                      : m_FontMetric.DrawChinese(pDC, pOutput, clip, pInForce, value, base, horizontal, pMatrix);
    case rowdraw::WORD_ENGLISH:
        return bKnots ? m_FontMetric.DrawKnotEnglish(pDC, pOutput, clip, pInForce, byte, base, horizontal, pMatrix)
                      : m_FontMetric.DrawEnglish(pDC, pOutput, clip, pInForce, byte, base, horizontal, pMatrix);
    case rowdraw::WORD_ARAB:
        return bKnots ? m_FontMetric.DrawKnotArab(pDC, pOutput, clip, pInForce, value, base, horizontal, pMatrix)
                      : m_FontMetric.DrawArab(pDC, pOutput, clip, pInForce, value, base, horizontal, pMatrix);
    default:
        return 0;
    }
}

// The colour of the element set's table; black without an element set.
COLORREF CWordInfoCollect::GetWordRGB(int nColorIndex) const
{
    return m_pItemPool ? m_pItemPool->GetRGBColor(nColorIndex) : RGB(0, 0, 0);
}

// Paints what the renderer holds in its current colour: a solid pen of width
// 0 and, when asked, a solid brush (else no brush).
void CWordInfoCollect::FlushRow(CDC* pDC, CDrawOutput* pOutput, int bBrush)
{
    // With nothing held, no pen or brush is created, so callers may flush at every colour change
    // without checking first.
    if (pOutput->IsBuffEmpty())
        return;
    // The colour is read from the renderer's current index, so a caller must flush first and set
    // the new index afterwards. The other order would paint the held shapes in the next colour.
    const COLORREF colour = GetWordRGB(pOutput->GetDrawColorIndex());
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    HPEN hOldPen = pDC->SelectObject(&pen);
    HGDIOBJ hOldBrush = bBrush ? pDC->SelectObject(static_cast<HGDIOBJ>(brush.GetSafeHandle()))
                               : pDC->SelectStockObject(NULL_BRUSH);
    pOutput->DrawOut(pDC);
    // The old objects go back before pen and brush leave scope, because a GDI object must not be
    // deleted while it is selected into a device context.
    pDC->SelectObject(hOldPen);
    pDC->SelectObject(hOldBrush);
}

// Free cells for the row's picture inside the screen: the cell rectangle in
// pixels of the cache bitmap, or 0 when the row is not to be cached.
int CWordInfoCollect::CacheCells(tagROWINFO* pRow, const CRect& pixels, CRect& cells)
{
    const int w = pixels.Width(), h = pixels.Height();
    if ((w > rowdraw::kMaxCachedSide && h > rowdraw::kMaxCachedSide) || w <= 0 || h <= 0)
        return 0;
    CRect found;
    if (!m_RowBmp.GetSuitableBmpRect(found, CSize(w, h)))
        return 0;
    // GetSuitableBmpRect answers in cells, and this turns the answer into pixels with the size
    // rounded up to whole cells. A picture of 100 by 20 pixels found at cell column 3 starts at x
    // = 48 and reserves 112 by 32 pixels, so its right edge is 160.
    const int left = found.left * rowdraw::kCell, top = found.top * rowdraw::kCell;
    cells = CRect(left, top, left + (w + rowdraw::kCell - 1) / rowdraw::kCell * rowdraw::kCell,
                  top + (h + rowdraw::kCell - 1) / rowdraw::kCell * rowdraw::kCell);
    if (cells.left < 0 || cells.top < 0 || cells.right > m_RowBmp.GetCellCols() * rowdraw::kCell ||
        cells.bottom > m_RowBmp.GetCellRows() * rowdraw::kCell)
        return 0;
    m_RowBmp.SetSuitableBmp(pRow->nID, cells);
    // The row remembers the picture's exact size, not the rounded cells, because DrawOneRow
    // compares that size with the row's current size and copies just that much. For 100 pixels at
    // left 48, nCacheRight is 148.
    pRow->nCacheLeft = left;
    pRow->nCacheTop = top;
    pRow->nCacheRight = left + w;
    pRow->nCacheBottom = top + h;
    pRow->bCached = 1;
    return 1;
}

// Tries three ways in turn: copy the cached picture, draw into new cache cells and copy those to
// the target, or draw straight to the target. Returns 1 when the row's box misses the clip or when
// a new picture was made and copied, and 0 in the other cases, including an empty row.
int CWordInfoCollect::DrawOneRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, CMatric* pMatrix,
                                 int horizontal)
{
    EDITINFO e;
    GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    m_RowBmp.CreateBmp(pDC);
    CDRect box(pRow->dLeft, pRow->dTop, pRow->dRight, pRow->dBottom);
    if (pMatrix)
        box *= *pMatrix;
    if (!box.IsIntersect(clip))
        return 1;
    const CRect pixels = pOutput->PPtoCP(box);
    // The cache serves only untransformed drawing on screen, with no fill-out, and only if the
    // bitmap exists. A picture holds pixels at one size, which would not suit a printer or a
    // matrix.
    const bool plain = !pDC->IsPrinting() && !pOutput->IsFillOut() && !pMatrix && m_RowBmp.GetBuffBmp();
    const CRect cached(pRow->nCacheLeft, pRow->nCacheTop, pRow->nCacheRight, pRow->nCacheBottom);
    // Rounding the box edges to whole pixels can change the size by one as the row moves, so that
    // much difference is accepted. A picture 100 wide still serves a row now 101 wide, but at 102
    // the row is drawn afresh.
    if (pRow->bCached && plain && std::abs(cached.Width() - pixels.Width()) <= 1 &&
        std::abs(cached.Height() - pixels.Height()) <= 1) {
        // The picture is dark shapes on white, and combining with SRCAND lets white leave the
        // target as it was. What already lies under the row therefore shows through.
        pDC->BitBlt(pixels.left, pixels.top, cached.Width(), cached.Height(), m_RowBmp.GetBuffDC(), cached.left,
                    cached.top, SRCAND);
        return 0;
    }
    // Reached with a cached picture when its size no longer fits or when this drawing is not
    // plain, so printing a row also drops its picture. The old cells are given up before
    // CacheCells looks for new ones.
    if (pRow->bCached) {
        m_RowBmp.RemoveBuffBmp(pRow->nID, cached);
        pRow->bCached = 0;
    }
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    // An empty row is laid out with its end just before its start, so the position test is needed
    // as well as the test for a next character.
    if (!GetNextRealWord(b, i, &e, 0) || ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;

    CRect cells;
    const bool caching = plain && CacheCells(pRow, pixels, cells);
    CDC* pCacheDC = m_RowBmp.GetBuffDC();
    CDC* pTarget = pDC;
    CDRect wordClip = clip;
    if (caching) {
        // The cells may still hold another row's pixels, and the white ground is also what makes
        // the SRCAND copy below work.
        pCacheDC->PatBlt(cells.left, cells.top, cells.Width(), cells.Height(), WHITENESS);
        // Shifts the origin so that drawing at the row's screen position lands in its cells. With
        // the cells at x = 48 and the row at x = 200 the origin is -152, and a point at 200 falls
        // on 48.
        pCacheDC->SetViewportOrg(cells.left - pixels.left, cells.top - pixels.top);
        pTarget = pCacheDC;
        // A cached picture may be reused when another part of the row is visible, so it must hold
        // the whole row and not just what the current clip shows. The margin leaves room for
        // shapes that reach slightly past the box.
        wordClip = box;
        const double margin = pOutput->CPtoPP(rowdraw::kClipMarginPixels);
        wordClip.InflateRect(margin, margin);
    }
    const int fill = pOutput->IsFillOut();
    do {
        // In this do-while, continue goes to the loop condition, which still steps to the next
        // character. When caching, no character is left out.
        if (!caching && !GetWordOutRect(b, i, &e, pMatrix).IsIntersect(wordClip))
            continue;
        if (e.nColorIndex != pOutput->GetDrawColorIndex()) {
            FlushRow(pTarget, pOutput, fill);
            pOutput->SetDrawColorIndex(e.nColorIndex);
        }
        DrawWord(pTarget, pOutput, wordClip, &e, b, i, horizontal, pMatrix, 0);
    } while (GetNextRealWord(b, i, &e, 1) && ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0);
    // Paints the last colour's shapes, which no colour change has flushed. It must come before the
    // origin is reset, or they would miss the row's cells.
    FlushRow(pTarget, pOutput, fill);
    if (!caching)
        return 0;
    // BitBlt reads its source in logical coordinates, so the shifted origin must be undone before
    // cells.left and cells.top can name the real place in the bitmap.
    pCacheDC->SetViewportOrg(0, 0);
    pDC->BitBlt(pixels.left, pixels.top, pixels.Width(), pixels.Height(), pCacheDC, cells.left, cells.top, SRCAND);
    return 1;
}

// Repaints the tail of a row, starting one character before the position stored in pFrom. It draws
// straight to pDC and does not consult or update the row's cached picture. Returns 1 only when the
// row's box misses the clip.
int CWordInfoCollect::DrawOneRowAfter(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow,
                                      CMatric* pMatrix, EDITINFO* pFrom, int horizontal)
{
    CDRect box(pRow->dLeft, pRow->dTop, pRow->dRight, pRow->dBottom);
    if (pMatrix)
        box *= *pMatrix;
    if (!box.IsIntersect(clip))
        return 1;
    // pFrom is moved back in place, so the caller's structure comes back changed.
    GetPrevRealWord(pFrom->nStoreBlock, pFrom->nStoreIndex, pFrom, 1);
    EDITINFO e;
    GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    bool more = GetNextRealWord(b, i, &e, 0) != 0;
    // The walk begins at the row's start rather than at pFrom, so that e has gathered the
    // attributes in force by the time the first repainted character is reached.
    while (more && ComparePosition(b, i, pFrom->nStoreBlock, pFrom->nStoreIndex) < 0)
        more = GetNextRealWord(b, i, &e, 1) != 0;
    if (!more || ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;
    const tagWORDINFO& first = GetTextBlockInfo(b)[i];
    CDPoint corner(first.Pos.x, first.Pos.y);
    // The area cleared runs from the first character's stored corner to the clip's far edge along
    // the row and to the row's own edge across it. Old characters beyond a now shorter text are
    // wiped too.
    CDPoint opposite = horizontal ? CDPoint(clip.right, pRow->dBottom) : CDPoint(pRow->dRight, clip.bottom);
    if (pMatrix) {
        corner = corner * *pMatrix;
        opposite = opposite * *pMatrix;
    }
    const CPoint a = pOutput->PPtoCP(corner), c = pOutput->PPtoCP(opposite);
    // The matrix or the page mapping may swap the order of the two corners, so the smaller
    // coordinates and absolute sizes are used.
    pDC->PatBlt(std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y), WHITENESS);
    do {
        if (!GetWordOutRect(b, i, &e, pMatrix).IsIntersect(box))
            continue;
        if (e.nColorIndex != pOutput->GetDrawColorIndex()) {
            FlushRow(pDC, pOutput, 0);
            pOutput->SetDrawColorIndex(e.nColorIndex);
        }
        DrawWord(pDC, pOutput, clip, &e, b, i, horizontal, pMatrix, 0);
    } while (GetNextRealWord(b, i, &e, 1) && ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0);
    FlushRow(pDC, pOutput, 0);
    return 0;
}

// Draws the knots of each character with no clip test, colour change or flush of its own, leaving
// these to the DrawKnot routines and the caller. Returns 0 for an empty row, else 1.
int CWordInfoCollect::DrawKnotOneRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int horizontal,
                                     CMatric* pMatrix)
{
    EDITINFO e;
    GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    if (!GetNextRealWord(b, i, &e, 0) || ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;
    do
        DrawWord(pDC, pOutput, clip, &e, b, i, horizontal, pMatrix, 1);
    while (GetNextRealWord(b, i, &e, 1) && ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0);
    return 1;
}

// Gives a character's box from the font metric without building its outline. It tests the stored
// code directly rather than through WordKind, so blanks get a box as well. It also overwrites
// nWord and nShowWord in pInfo.
CDRect CWordInfoCollect::GetWordOutRect(int nBlock, int nIndex, EDITINFO* pInfo, CMatric* pMatrix)
{
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    CDPoint base(record.Pos.x, record.Pos.y);
    pInfo->nWord = record.nCode;
    pInfo->nShowWord = record.nShowCode;
    if (IsDoubleByteCode(record.nCode))
        return m_FontMetric.GetChineseOutRect(pInfo, record.nCode, base, pMatrix);
    unsigned char byte = static_cast<unsigned char>(record.nCode & 0xFF);
    if (IsLetterCode(record.nCode)) {
        pInfo->nStoreBlock = nBlock;
        pInfo->nStoreIndex = nIndex;
        byte = GetLetterForm(pInfo, record.nCode);
        // For a joined-script letter both codes now carry the form chosen for this place, so pInfo
        // no longer holds the code stored in the text block.
        pInfo->nWord = pInfo->nShowWord = WORD_LETTER + byte;
    }
    return m_FontMetric.GetEnglishOutRect(pInfo, byte, base, pMatrix);
}

// Measures a character from its actual outline, which is built on a temporary memory device
// context and then thrown away. The direction passed on is fixed at 1, and a character with
// nothing to draw gives an empty rectangle.
CDRect CWordInfoCollect::GetWordRealOutRect(int nBlock, int nIndex, EDITINFO* pInfo, CMatric* pMatrix)
{
    unsigned int value = 0;
    const int kind = WordKind(pInfo, nBlock, nIndex, value);
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    pInfo->nWord = record.nCode;
    pInfo->nShowWord = record.nShowCode;
    CDPoint base(record.Pos.x, record.Pos.y);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CRingArray rings;
    if (kind == rowdraw::WORD_CHINESE)
        return m_FontMetric.GetChineseRing(&dc, rings, pInfo, value, base, 1, pMatrix);
    if (kind == rowdraw::WORD_ENGLISH)
        return m_FontMetric.GetEnglishRing(&dc, rings, pInfo, static_cast<unsigned char>(value), base, 1, pMatrix);
    if (kind == rowdraw::WORD_ARAB)
        return m_FontMetric.GetArabRing(&dc, rings, pInfo, value, base, 1, pMatrix);
    return CDRect();
}

// Adds each visible character of the row to pGraphs as an element of its own and appends the
// element's number to newGraphs. Returns 0 when the row is empty, else 1.
int CWordInfoCollect::ChangeOneRowToGraph(CGraphSet* pGraphs, tagROWINFO* pRow, CMatric* pMatrix,
                                          CWordArray& newGraphs, int nSetArgument, int horizontal)
{
    EDITINFO e;
    GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    if (!GetNextRealWord(b, i, &e, 0) || ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CRingArray word;
    do {
        // A copy of the row narrowed to one character lets GetGraphFromRow outline just that
        // character, while pRow itself stays unchanged.
        tagROWINFO one = *pRow;
        one.nStartBlock = one.nEndBlock = b;
        one.nStartIndex = one.nEndIndex = i;
        // GetGraphFromRow appends to the set it is given, so without this each element would also
        // contain the characters before it.
        word.RemoveAll();
        GetGraphFromRow(word, &dc, &one, horizontal, 0, pMatrix);
        // Blanks and breaks have no rings and become no element. The loop condition still moves on
        // to the next character.
        if (word.GetRingNumbers() == 0)
            continue;
        for (int r = 0; r < word.GetRingNumbers(); ++r)
            word.SetRingAttr(r, e.nColorIndex);
        tagELEATTRIBUTE attribute = {e.nColorIndex, 0, 0.0};
        CDRect box = word.GetOutRect();
        newGraphs.Add(static_cast<WORD>(pGraphs->AddRingArray(nSetArgument, word, box, &attribute, 1)));
    } while (GetNextRealWord(b, i, &e, 1) && ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0);
    return 1;
}

namespace rowdraw {

// Outlines each character of the row into a set of its own and hands it to
// visit with the character in force and the outline's box, until visit
// answers true; true when it did.
template <class VISIT>
bool ForEachWordRing(CWordInfoCollect& store, CDC* pDC, tagROWINFO* pRow, int horizontal, CMatric* pMatrix,
                     VISIT visit)
{
    EDITINFO e;
    store.GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    CRingArray word;
    for (int more = store.GetNextRealWord(b, i, &e, 0);
         more && store.ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0;
         more = store.GetNextRealWord(b, i, &e, 1)) {
        // One set is reused for all characters, so a visitor that wants to keep the rings must
        // copy them before it returns.
        word.RemoveAll();
        const CDRect box = store.GetWordRing(pDC, word, &e, b, i, horizontal, pMatrix);
        if (visit(e, word, box))
            return true;
    }
    return false;
}

} // namespace rowdraw

// Finds the first character in text order whose outline box contains point, and puts its one or
// two bytes in word. The point must be in the same coordinates as the boxes, that is, after
// pMatrix is applied. On a miss it returns 0 and leaves word as it was.
int CWordInfoCollect::GetRowWordAt(CDC* pDC, tagROWINFO* pRow, CMatric* pMatrix, int horizontal,
                                   const CDPoint& point, CString& word)
{
    return rowdraw::ForEachWordRing(*this, pDC, pRow, horizontal, pMatrix,
                                    [&](const EDITINFO& e, CRingArray& rings, CDRect box) {
                                        // A matrix that mirrors or turns the text can leave the
                                        // box with its edges swapped, and PtInRect needs them in
                                        // order.
                                        box.NormalizeRect();
                                        if (rings.GetRingNumbers() == 0 || !box.PtInRect(point))
                                            return false;
                                        const unsigned int code = static_cast<unsigned int>(e.nWord);
                                        word.Empty();
                                        if (IsDoubleByteCode(code))
                                            word += static_cast<char>(GetWordLeadByte(code));
                                        word += static_cast<char>(GetWordTrailByte(code));
                                        return true;
                                    })
               ? 1
               : 0;
}

// Each character is outlined into a set of its own, so that the box each
// outline call returns covers that character only.
void CWordInfoCollect::GetGraphFromRow(CRingArray& rings, CDC* pDC, tagROWINFO* pRow, int horizontal, int,
                                       CMatric* pMatrix)
{
    // The visitor answers false each time, so the walk covers the whole row. The rings are added
    // to what the caller's set already holds.
    rowdraw::ForEachWordRing(*this, pDC, pRow, horizontal, pMatrix, [&](const EDITINFO&, CRingArray& word, CDRect) {
        rings.Add(word);
        return false;
    });
}

// Makes the same choice by WordKind as DrawWord, so a character's outline comes from the same code
// or letter form as its painted shape. Kinds that are not drawn add no rings and return an empty
// rectangle.
CDRect CWordInfoCollect::GetWordRing(CDC* pDC, CRingArray& word, EDITINFO* pInForce, int nBlock, int nIndex,
                                     int horizontal, CMatric* pMatrix)
{
    unsigned int value = 0;
    const int kind = WordKind(pInForce, nBlock, nIndex, value);
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    CDPoint base(record.Pos.x, record.Pos.y);
    if (kind == rowdraw::WORD_CHINESE)
        return m_FontMetric.GetChineseRing(pDC, word, pInForce, value, base, horizontal, pMatrix);
    if (kind == rowdraw::WORD_ENGLISH)
        return m_FontMetric.GetEnglishRing(pDC, word, pInForce, static_cast<unsigned char>(value), base, horizontal,
                                           pMatrix);
    if (kind == rowdraw::WORD_ARAB)
        return m_FontMetric.GetArabRing(pDC, word, pInForce, value, base, horizontal, pMatrix);
    return CDRect();
}
