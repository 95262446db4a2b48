/*
 * Moves the caret between stored characters and points on the page. A character is addressed by
 * block and index, and WordSide turns that address into the point at its near or far side. The
 * SetRow methods and SetCurrCaretPos search for the nearest near side, then weigh it against the
 * edges of the row and go to MoveRowHome or MoveRowEnd when an edge is closer. Rows include the
 * character at their end position. Searches move their block and index arguments, so most work on
 * copies.
 */
#include <itempool/WordInfoCollect.h>

#include <cmath>

namespace rowcaret {

// Separate bits of nDirection, so they can be combined.
const int kVertical = 1, kRightToLeft = 2, kAlongPath = 16;

} // namespace rowcaret

// The near or far side of the character at the position, with the
// attributes in force at it: in a row the point on the side at the
// character's top, in a column the point at its left.
CDPoint CWordInfoCollect::WordSide(EDITINFO* pInForce, int nBlock, int nIndex, int nDirection, int bFar)
{
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    // The position is written into the caller's attributes, which must already be those in force
    // at the character, since the advance is measured with them.
    pInForce->nStoreBlock = nBlock;
    pInForce->nStoreIndex = nIndex;
    double ascent = 0, descent = 0;
    const bool vertical = (nDirection & rowcaret::kVertical) != 0;
    const double advance = MeasureWord(pInForce, record.nCode, vertical, ascent, descent);
    if (vertical)
        return CDPoint(record.Pos.x, record.Pos.y + (bFar ? advance : 0.0));
    const bool rightToLeft = (nDirection & rowcaret::kRightToLeft) != 0;
    // Near means where reading starts. With Pos.x at 100 and an advance of 12, the near side is
    // 100 and the far side 112 from left to right, and the reverse from right to left.
    const bool atRight = rightToLeft ? !bFar : bFar;
    return CDPoint(record.Pos.x + (atRight ? advance : 0.0), record.Pos.y);
}

// The attributes in force at the character, its position and the point.
void CWordInfoCollect::PutCaret(EDITINFO* pCaret, int nBlock, int nIndex, const CDPoint& point)
{
    // Comes first because it fills the whole record; the code, position and point are then set on
    // top.
    GetCurrentEditInfo(pCaret, nBlock, nIndex);
    const tagWORDINFO& record = GetTextBlockInfo(nBlock)[nIndex];
    pCaret->nWord = record.nCode;
    pCaret->nShowWord = record.nShowCode;
    pCaret->nStoreBlock = nBlock;
    pCaret->nStoreIndex = nIndex;
    pCaret->CaretPos = point;
}

// Ties the caret to the real character found backwards, or failing that forwards, and puts it on
// the far side if bAfter is set. Returns 0 with the caret unchanged when there is neither.
int CWordInfoCollect::SetCaretPos(EDITINFO* pCaret, int nDirection, int bAfter)
{
    EDITINFO inForce = *pCaret;
    int b = pCaret->nStoreBlock, i = pCaret->nStoreIndex;
    if (!GetPrevRealWord(b, i, &inForce, 0)) {
        // The failed search may have moved b and i, so the forward one starts from the caret
        // again.
        b = pCaret->nStoreBlock;
        i = pCaret->nStoreIndex;
        if (!GetNextRealWord(b, i, &inForce, 0))
            return 0;
    }
    GetCurrentEditInfo(&inForce, b, i);
    const tagWORDINFO& record = GetTextBlockInfo(b)[i];
    pCaret->nWord = record.nCode;
    pCaret->nShowWord = record.nShowCode;
    pCaret->nStoreBlock = b;
    pCaret->nStoreIndex = i;
    pCaret->CaretPos = WordSide(&inForce, b, i, nDirection, bAfter);
    return 1;
}

// Finds the character between start and end that is nearest to the point, and sets the caret there
// or at an end of the row. Only a strictly smaller distance replaces the best, so the earlier
// character wins a tie.
int CWordInfoCollect::SetCurrCaretPos(EDITINFO* pCaret, tagROWINFO* pRow, CDPoint point, int nStartBlock,
                                      int nStartIndex, int nEndBlock, int nEndIndex, int nDirection)
{
    EDITINFO inForce;
    GetCurrentEditInfo(&inForce, nStartBlock, nStartIndex);
    int b = nStartBlock, i = nStartIndex;
    if (!GetNextRealWord(b, i, &inForce, 0))
        return 0;
    const bool path = (nDirection & rowcaret::kAlongPath) != 0;
    const bool vertical = (nDirection & rowcaret::kVertical) != 0;
    const auto distance = [&](const CDPoint& nearSide, const tagWORDINFO& record) {
        if (path) {
            const double dx = record.Pos.x - point.x, dy = record.Pos.y - point.y;
            // Left squared, which is enough for comparing characters with each other. The edge
            // tests below use plain distances and are skipped along a path.
            return dx * dx + dy * dy;
        }
        return vertical ? std::fabs(record.Pos.y - point.y) : std::fabs(nearSide.x - point.x);
    };
    const auto caretPoint = [&](const CDPoint& nearSide, const tagWORDINFO& record) {
        return path ? CDPoint(record.Pos.x, record.Pos.y) : nearSide;
    };
    int bestBlock = b, bestIndex = i;
    CDPoint nearSide = WordSide(&inForce, b, i, nDirection, 0);
    CDPoint best = caretPoint(nearSide, GetTextBlockInfo(b)[i]);
    double bestDistance = distance(nearSide, GetTextBlockInfo(b)[i]);
    while (GetNextRealWord(b, i, &inForce, 1) && ComparePosition(b, i, nEndBlock, nEndIndex) <= 0) {
        nearSide = WordSide(&inForce, b, i, nDirection, 0);
        const double d = distance(nearSide, GetTextBlockInfo(b)[i]);
        if (d < bestDistance) {
            bestDistance = d;
            bestBlock = b;
            bestIndex = i;
            best = caretPoint(nearSide, GetTextBlockInfo(b)[i]);
        }
    }
    const bool rightToLeft = (nDirection & rowcaret::kRightToLeft) != 0;
    if (vertical && !path) {
        if (std::fabs(point.y - pRow->dBottom) < bestDistance || point.y > pRow->dBottom)
            return MoveRowEnd(pCaret, pRow, nDirection);
    } else if (!path) {
        // Near sides alone never reach the far side of the last character, so the edge competes
        // too. With dRight at 200, the last near side at 190 and the point at 197, the edge is 3
        // away against 7 and the caret goes to the row end. From right to left the right edge is
        // the start of the row.
        if (std::fabs(point.x - pRow->dRight) < bestDistance || point.x > pRow->dRight)
            return rightToLeft ? MoveRowHome(pCaret, pRow) : MoveRowEnd(pCaret, pRow, nDirection);
        if (std::fabs(point.x - pRow->dLeft) < bestDistance || point.x < pRow->dLeft)
            return rightToLeft ? MoveRowEnd(pCaret, pRow, nDirection) : MoveRowHome(pCaret, pRow);
    }
    PutCaret(pCaret, bestBlock, bestIndex, best);
    return 1;
}

int CWordInfoCollect::MoveRowHome(EDITINFO* pCaret, tagROWINFO* pRow)
{
    GetCurrentEditInfo(pCaret, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    if (!GetNextRealWord(b, i, pCaret, 0))
        return 0;
    pCaret->nStoreBlock = b;
    pCaret->nStoreIndex = i;
    return 1;
}

// Takes the attributes and code of the last real character of the row and the point at its far
// side, but stores the position one step beyond it. nWord therefore belongs to the character
// before the stored position.
int CWordInfoCollect::MoveRowEnd(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection)
{
    int b = pRow->nEndBlock, i = pRow->nEndIndex;
    EDITINFO inForce = *pCaret;
    if (!GetPrevRealWord(b, i, &inForce, 0))
        return 0;
    GetCurrentEditInfo(pCaret, b, i);
    const tagWORDINFO& record = GetTextBlockInfo(b)[i];
    pCaret->nWord = record.nCode;
    pCaret->nShowWord = record.nShowCode;
    // WordSide writes into the attributes it is given, so it gets a copy of the caret.
    EDITINFO measure = *pCaret;
    pCaret->CaretPos = WordSide(&measure, b, i, nDirection, 1);
    MoveNext(b, i);
    pCaret->nStoreBlock = b;
    pCaret->nStoreIndex = i;
    return 1;
}

int CWordInfoCollect::MovePrevWord(EDITINFO* pCaret, tagROWINFO* pRow)
{
    // At or before the row start there is nothing to step back to. Otherwise the search works on
    // the caret's own position and moves it directly.
    if (ComparePosition(pCaret->nStoreBlock, pCaret->nStoreIndex, pRow->nStartBlock, pRow->nStartIndex) <= 0)
        return 0;
    return GetPrevRealWord(pCaret->nStoreBlock, pCaret->nStoreIndex, pCaret, 1);
}

int CWordInfoCollect::MoveNextWord(EDITINFO* pCaret, tagROWINFO* pRow, int)
{
    // A caret exactly on the end position may still move on, because that position belongs to the
    // row; only one beyond it is refused.
    if (ComparePosition(pCaret->nStoreBlock, pCaret->nStoreIndex, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;
    return GetNextRealWord(pCaret->nStoreBlock, pCaret->nStoreIndex, pCaret, 1);
}

// The row's character whose near side is nearest the coordinate (x in rows,
// y in columns); on equal distance the earlier one. 0 when the row holds none.
int CWordInfoCollect::NearestInRow(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection, double dCoordinate,
                                   int& nBlock, int& nIndex, CDPoint& point, double& dDistance)
{
    const bool vertical = (nDirection & rowcaret::kVertical) != 0;
    EDITINFO inForce = *pCaret;
    GetCurrentEditInfo(&inForce, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    if (!GetNextRealWord(b, i, &inForce, 0) || ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) > 0)
        return 0;
    // The incoming dDistance means nothing, so the first character is taken without comparing. For
    // a coordinate of 57 and near sides at 40, 50 and 60, the distances 17, 7 and 3 select the
    // third.
    bool first = true;
    do {
        const CDPoint nearSide = WordSide(&inForce, b, i, nDirection, 0);
        const double d = std::fabs(dCoordinate - (vertical ? nearSide.y : nearSide.x));
        if (first || d < dDistance) {
            dDistance = d;
            nBlock = b;
            nIndex = i;
            point = nearSide;
        }
        first = false;
    } while (GetNextRealWord(b, i, &inForce, 1) && ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0);
    return 1;
}

// Places the caret in the row at its present x. The result does not report success: from left to
// right it is 1 only at the row end, from right to left it is 0 at the row start and 1 elsewhere.
// A row without characters gives 0 and leaves the caret alone.
int CWordInfoCollect::SetRowHorzPos(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection)
{
    int b = 0, i = 0;
    CDPoint nearSide;
    double distance = 0;
    if (!NearestInRow(pCaret, pRow, nDirection, pCaret->CaretPos.x, b, i, nearSide, distance))
        return 0;
    const bool rightToLeft = (nDirection & rowcaret::kRightToLeft) != 0;
    // Read before the calls below, which overwrite the caret.
    const double x = pCaret->CaretPos.x;
    if (std::fabs(x - pRow->dRight) < distance || x > pRow->dRight) {
        if (rightToLeft) {
            MoveRowHome(pCaret, pRow);
            return 0;
        }
        MoveRowEnd(pCaret, pRow, nDirection);
        return 1;
    }
    PutCaret(pCaret, b, i, nearSide);
    return rightToLeft ? 1 : 0;
}

// The counterpart for columns, keeping y, where 0 does mean that no place was found. With near
// sides at 80 and 90 and dBottom at 100, y = 95 is a tie and stays with the character at 90, while
// y = 96 goes to the row end.
int CWordInfoCollect::SetRowVertPos(EDITINFO* pCaret, tagROWINFO* pRow)
{
    int b = 0, i = 0;
    CDPoint nearSide;
    double distance = 0;
    if (!NearestInRow(pCaret, pRow, rowcaret::kVertical, pCaret->CaretPos.y, b, i, nearSide, distance))
        return 0;
    const double y = pCaret->CaretPos.y;
    if (std::fabs(y - pRow->dBottom) < distance || y > pRow->dBottom)
        return MoveRowEnd(pCaret, pRow, rowcaret::kVertical);
    PutCaret(pCaret, b, i, nearSide);
    return 1;
}
