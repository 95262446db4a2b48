// Moving and scaling laid-out characters in place, without a new layout.
#include <itempool/WordInfoCollect.h>

#include "WordRange.h"

// The row's end index is included, so its last character moves too. Format records are passed
// over.
int CWordInfoCollect::Move(tagROWINFO* pRow, CDPoint offset)
{
    wordrange::Visit(*this, pRow->nStartBlock, pRow->nStartIndex, pRow->nEndBlock, pRow->nEndIndex,
                     [&](tagWORDINFO& record) {
                         if (!IsCharacterCode(record.nCode))
                             return;
                         record.Pos.x += offset.x;
                         record.Pos.y += offset.y;
                     });
    return 1;
}

// Bit 0 of nFlags exchanges the scales for word space, row space and base offset; height and width
// take sy and sx either way.
void CWordInfoCollect::Stretch(int nFirstBlock, int nFlags, CDPoint& fixed, CDPoint& offset, double sx, double sy,
                               int)
{
    const bool vertical = (nFlags & 1) != 0;
    wordrange::Visit(*this, nFirstBlock, 1, -1, 0, [&](tagWORDINFO& record) {
        switch (record.nCode) {
        case WORD_WORDSPACE:
            record.dValue *= vertical ? sy : sx;
            return;
        case WORD_ROWSPACE:
        case WORD_BASEOFFSET:
            record.dValue *= vertical ? sx : sy;
            return;
        case WORD_HEIGHT:
            record.dValue *= sy;
            return;
        case WORD_WIDTH:
            record.dValue *= sx;
            return;
        default:
            break;
        }
        if (!IsCharacterCode(record.nCode))
            return;
        // The distance from the fixed point is scaled before the offset is added, so the offset
        // itself stays unscaled: with fixed.x 10, sx 2 and offset.x 3, a character at 15 goes to
        // 10 + 2 * 5 + 3 = 23.
        record.Pos.x = fixed.x + sx * (record.Pos.x - fixed.x) + offset.x;
        record.Pos.y = fixed.y + sy * (record.Pos.y - fixed.y) + offset.y;
    });
}
