#include <itempool/WordInfoCollect.h>

#include "CodeList.h"

#include <algorithm>

// How the walk over a row's characters ended.
struct tagROWSTOP {
    int bEndedByBreak; // a paragraph end or row break was met, or the text ended
    int bTextEnded;    // no character follows
    int bStopped;      // stopped before a character: it did not fit, or a paragraph end ended the row
    int bDidNotFit;
    int bForbidHead;   // the character stopped before must not begin a row
    int nLastBreak;    // the last placed character not in the forbid-head list
    int nPushFrom;     // the push mark, -1 none
    int nStartMark;
    int nEndMark;
};

// Where a row's characters go for good (see SetFinalPlaces).
struct tagROWPLACE {
    double dStart;      // the frame's left (rows) or top (columns)
    double dEnd;        // its right or bottom
    double dAcrossBase; // the baseline of a row, the axis of a column
    double dOffset;     // H
    double dGap;        // D
    double dFree;       // L
    double dSign;       // -1 in right-to-left rows
    bool bPush;
};

namespace rowlayout {

const unsigned int kSampleDoubleByte = 0xB0A1;
const double kOverhang = 0.2;
const double kRowMargin = 0.1;
const int kCentre = 1, kFar = 2, kSpread = 4, kStartMark = 8, kEndMark = 16, kPush = 32;

bool IsCounted(unsigned int code, unsigned char measured)
{
    return IsDoubleByteCode(code) || measured >= 32 || code == WORD_TAB;
}

int CountedBefore(const CArray<tagLAYOUTWORD, const tagLAYOUTWORD&>& words, INT_PTR n)
{
    int count = 0;
    for (INT_PTR j = 0; j < n; ++j)
        count += words[j].bCounted;
    return count;
}

} // namespace rowlayout

int CWordInfoCollect::IsForbidHead(unsigned int code) const
{
    return codelist::Contains(m_ForbidHead, code);
}

int CWordInfoCollect::IsForbidTail(unsigned int code) const
{
    return codelist::Contains(m_ForbidTail, code);
}

void CWordInfoCollect::ResetFlags(CStringArray& head, CStringArray& tail)
{
    m_ForbidHead.Copy(head);
    m_ForbidTail.Copy(tail);
}

double CWordInfoCollect::MeasureWord(EDITINFO* pInfo, unsigned int code, int bVertical, double& dAscent,
                                     double& dDescent, unsigned char* pMeasured)
{
    if (pMeasured)
        *pMeasured = static_cast<unsigned char>(code & 0xFF);
    if (IsDoubleByteCode(code)) {
        const double width = m_FontMetric.GetCWidthParas(pInfo, dAscent, dDescent);
        const double height = dAscent + dDescent;
        if (!bVertical || height <= 0)
            return width;
        dAscent = width * dAscent / height;
        dDescent = width - dAscent;
        return height;
    }
    unsigned char byte = static_cast<unsigned char>(code & 0xFF);
    if (IsLetterCode(code))
        byte = GetLetterForm(pInfo, code);
    if (pMeasured)
        *pMeasured = byte;
    const double advance = m_FontMetric.GetEWidthParas(byte, pInfo, dAscent, dDescent);
    if (code == WORD_TAB)
        return 2.0 * pInfo->dWidth;
    if (code == WORD_SPACE)
        return pInfo->dWidth / 2.0;
    return advance;
}

// Places the characters from the row's start one after another, from dFrom
// forward up to dLimit (or backward down to dLimit), until one does not fit,
// a paragraph end ends a row that holds something, or the text ends. The
// characters placed are left in m_RowWords. Returns 1 when the text ended.
int CWordInfoCollect::PlaceWords(tagROWINFO* pRow, double dFrom, double dLimit, int bForward, int bVertical,
                                 tagROWSTOP& stop)
{
    stop = {1, 1, 0, 0, 0, 0, -1, -1, -1};
    m_RowWords.RemoveAll();
    EDITINFO e;
    GetCurrentEditInfo(&e, pRow->nStartBlock, pRow->nStartIndex);
    int b = pRow->nStartBlock, i = pRow->nStartIndex;
    if (!GetNextRealWord(b, i, &e, 0))
        return 1;
    stop.bEndedByBreak = 0;
    stop.bTextEnded = 0;
    if (e.nAlign & rowlayout::kPush)
        stop.nPushFrom = 0;
    int lastAlign = e.nAlign;
    double pos = dFrom;
    for (;;) {
        const unsigned int code = static_cast<unsigned int>(e.nWord);
        e.nStoreBlock = b;
        e.nStoreIndex = i;
        tagLAYOUTWORD w = {};
        w.nBlock = b;
        w.nIndex = i;
        w.bForbidHead = IsForbidHead(code);
        double ascent = 0, descent = 0;
        unsigned char measured = static_cast<unsigned char>(code & 0xFF);
        if (code == WORD_PARAEND) {
            stop.bEndedByBreak = 1;
            if (!m_RowWords.IsEmpty()) {
                stop.bStopped = 1;
                stop.bForbidHead = w.bForbidHead;
                return 0;
            }
            EDITINFO probe = e;
            probe.nWord = static_cast<int>(rowlayout::kSampleDoubleByte);
            MeasureWord(&probe, rowlayout::kSampleDoubleByte, bVertical, ascent, descent);
        } else {
            if (code == WORD_ROWBREAK)
                stop.bEndedByBreak = 1;
            w.dAdvance = MeasureWord(&e, code, bVertical, ascent, descent, &measured);
        }
        w.bCounted = rowlayout::IsCounted(code, measured);
        w.dWordSpace = e.dWordSpace;
        w.dRowSpace = e.dRowSpace;
        w.dFrame = e.dFrame;
        w.nAlign = e.nAlign;
        w.dAscent = ascent + e.dBaseOffset;
        w.dDescent = descent - e.dBaseOffset;
        w.dAcross = bVertical ? w.dDescent : w.dAscent;
        const double overhang = rowlayout::kOverhang * w.dAdvance;
        if (bForward ? pos + w.dAdvance > dLimit + overhang : pos - w.dAdvance < dLimit) {
            stop.bStopped = stop.bDidNotFit = 1;
            stop.bForbidHead = w.bForbidHead;
            return 0;
        }
        w.dPos = bForward ? pos : pos - w.dAdvance;
        if (w.dAdvance > 0)
            pos = bForward ? pos + w.dAdvance + w.dWordSpace : pos - w.dAdvance - w.dWordSpace;
        const int index = static_cast<int>(m_RowWords.GetSize());
        if (e.nAlign != lastAlign) {
            if (e.nAlign & rowlayout::kStartMark) {
                stop.nStartMark = index;
            } else if (e.nAlign & rowlayout::kEndMark) {
                stop.nEndMark = index;
            } else {
                stop.nStartMark = stop.nEndMark = -1;
                pRow->dStartIndent = pRow->dEndIndent = 0.0;
                if (e.nAlign & rowlayout::kPush)
                    stop.nPushFrom = index;
            }
            lastAlign = e.nAlign;
        }
        w.bForbidTail = IsForbidTail(code);
        if (!w.bForbidHead)
            stop.nLastBreak = index;
        m_RowWords.Add(w);
        if (!GetNextRealWord(b, i, &e, 1)) {
            stop.bEndedByBreak = stop.bTextEnded = 1;
            return 1;
        }
    }
}

// A last character that must not end a row goes to the next row; else, when
// the character that did not fit must not begin one, the row ends before the
// last character that may. A rule that would leave the row empty gives way
// to the break where the characters stopped fitting.
void CWordInfoCollect::ApplyBreakRules(const tagROWSTOP& stop)
{
    if (rowlayout::CountedBefore(m_RowWords, m_RowWords.GetSize()) < 2)
        return;
    INT_PTR kept = m_RowWords.GetSize();
    if (m_RowWords[kept - 1].bForbidTail)
        kept -= 1;
    else if (stop.bForbidHead)
        kept = stop.nLastBreak;
    if (kept >= 1)
        m_RowWords.SetSize(kept);
}

// Where the next character would go after the words kept.
double CWordInfoCollect::EndOfWords(double dFrom, int bForward) const
{
    if (m_RowWords.IsEmpty())
        return dFrom;
    const tagLAYOUTWORD& last = m_RowWords[m_RowWords.GetSize() - 1];
    const double space = last.dAdvance > 0 ? last.dWordSpace : 0.0;
    return bForward ? last.dPos + last.dAdvance + space : last.dPos - space;
}

void CWordInfoCollect::SetRowEnd(tagROWINFO* pRow)
{
    if (!m_RowWords.IsEmpty()) {
        const tagLAYOUTWORD& last = m_RowWords[m_RowWords.GetSize() - 1];
        pRow->nEndBlock = last.nBlock;
        pRow->nEndIndex = last.nIndex;
        return;
    }
    pRow->nEndBlock = pRow->nStartBlock;
    pRow->nEndIndex = pRow->nStartIndex;
    MovePrev(pRow->nEndBlock, pRow->nEndIndex);
}

// The final places: along the row (x) or down the column (y) from its start
// by the offset H, k gaps D after k counted characters, or with a push mark
// the free length L from the mark on; across from the baseline (rows) or the
// axis (columns) less the stored offset. Indent marks set the row's indents.
void CWordInfoCollect::SetFinalPlaces(tagROWINFO* pRow, const tagROWSTOP& stop, int bVertical,
                                      const tagROWPLACE& place)
{
    int k = 0;
    for (INT_PTR j = 0; j < m_RowWords.GetSize(); ++j) {
        const tagLAYOUTWORD& w = m_RowWords[j];
        const double shift = place.bPush ? (j >= stop.nPushFrom ? place.dSign * place.dFree : 0.0)
                                         : place.dSign * k * place.dGap;
        const double along = place.dOffset + place.dStart + w.dPos + shift;
        const double across = place.dAcrossBase - w.dAcross;
        tagWORDINFO& record = GetTextBlockInfo(w.nBlock)[w.nIndex];
        record.Pos.x = bVertical ? across : along;
        record.Pos.y = bVertical ? along : across;
        if (!place.bPush && j == stop.nStartMark)
            pRow->dStartIndent = along - place.dStart;
        if (!place.bPush && j == stop.nEndMark)
            pRow->dEndIndent = place.dEnd - along;
        k += w.bCounted;
    }
}

// The largest ascent and descent of the characters placed, and the row
// spacing and alignment in force at the row's end.
void CWordInfoCollect::RowExtents(tagROWINFO* pRow, double& dMaxAscent, double& dMaxDescent, double& dRowSpace,
                                  int& nAlign)
{
    dMaxAscent = dMaxDescent = 0.0;
    for (INT_PTR j = 0; j < m_RowWords.GetSize(); ++j) {
        dMaxAscent = std::max(dMaxAscent, m_RowWords[j].dAscent);
        dMaxDescent = std::max(dMaxDescent, m_RowWords[j].dDescent);
    }
    const INT_PTR n = m_RowWords.GetSize();
    if (n > 0) {
        dRowSpace = m_RowWords[n - 1].dRowSpace;
        nAlign = m_RowWords[n - 1].nAlign;
        return;
    }
    EDITINFO atEnd;
    GetCurrentEditInfo(&atEnd, pRow->nEndBlock, pRow->nEndIndex);
    dRowSpace = atEnd.dRowSpace;
    nAlign = atEnd.nAlign;
}

// The box grown by the largest character frame goes to the caller; the row
// keeps one a further 0.1 larger.
void CWordInfoCollect::FinishRowBox(tagROWINFO* pRow, CDRect& frame, CDRect box)
{
    double largest = 0.0;
    for (INT_PTR j = 0; j < m_RowWords.GetSize(); ++j)
        largest = std::max(largest, m_RowWords[j].dFrame);
    box.InflateRect(largest, largest);
    frame = box;
    box.InflateRect(rowlayout::kRowMargin, rowlayout::kRowMargin);
    pRow->dLeft = box.left;
    pRow->dTop = box.top;
    pRow->dRight = box.right;
    pRow->dBottom = box.bottom;
}

int CWordInfoCollect::LayoutHorzRowInfo(tagROWINFO* pRow, CDRect& frame, int bLeftToRight, int, int bBreakRules,
                                        int bSpreadRows)
{
    const double width = frame.Width();
    double si = pRow->dStartIndent, ei = pRow->dEndIndent;
    if (width <= si + ei)
        si = ei = 0.0;
    const double from = bLeftToRight ? si : width - ei;
    tagROWSTOP stop;
    const int result = PlaceWords(pRow, from, bLeftToRight ? width - ei : si, bLeftToRight, 0, stop);
    if (stop.bDidNotFit && !stop.bEndedByBreak && bBreakRules)
        ApplyBreakRules(stop);
    SetRowEnd(pRow);
    double maxAscent, maxDescent, rowSpace;
    int flags;
    RowExtents(pRow, maxAscent, maxDescent, rowSpace, flags);
    pRow->dBaseLine = frame.top + maxAscent;
    pRow->dRowSpace = rowSpace;
    const double end = EndOfWords(from, bLeftToRight);
    double L = bLeftToRight ? width - end - ei : end - si;
    CDRect box(frame.left + si, frame.top, frame.right - ei, frame.top + maxAscent + maxDescent + rowSpace);
    const int count = rowlayout::CountedBefore(m_RowWords, m_RowWords.GetSize());
    const bool mayStretch = !stop.bEndedByBreak && bSpreadRows && count >= 2;
    double H = 0.0, D = 0.0;
    if (flags & rowlayout::kCentre) {
        H = bLeftToRight ? L / 2 : -L / 2;
        box.left = frame.left;
        box.right = frame.right;
    } else if (flags & rowlayout::kFar) {
        if (mayStretch) {
            D = L / (count - 1);
            L = 0.0;
        }
        H = bLeftToRight ? L : 0.0;
        D = bLeftToRight ? D : 0.0;
        box.left = frame.left;
        box.right = frame.right;
    } else if ((flags & rowlayout::kSpread) ||
               ((flags & (rowlayout::kStartMark | rowlayout::kEndMark)) && !stop.bEndedByBreak)) {
        D = count >= 2 ? L / (count - 1) : 0.0;
        box.left = frame.left;
        box.right = frame.right;
    } else if (flags == 0) {
        if (mayStretch) {
            D = L / (count - 1);
            L = 0.0;
        }
        H = bLeftToRight ? 0.0 : -L;
        box.right = frame.right - L;
    }

    const tagROWPLACE place = {frame.left, frame.right, frame.top + maxAscent, H, D, L, bLeftToRight ? 1.0 : -1.0,
                               (flags & rowlayout::kPush) && stop.nPushFrom >= 0};
    SetFinalPlaces(pRow, stop, 0, place);
    FinishRowBox(pRow, frame, box);
    return result;
}

int CWordInfoCollect::LayoutVertColInfo(tagROWINFO* pCol, CDRect& frame, int bFromLeft, int, int bBreakRules,
                                        int bSpreadRows)
{
    const double height = frame.Height();
    double si = pCol->dStartIndent, ei = pCol->dEndIndent;
    if (height <= si + ei)
        ei = 0.0;
    tagROWSTOP stop;
    const int result = PlaceWords(pCol, si, height - ei, 1, 1, stop);
    if (stop.bStopped && bBreakRules)
        ApplyBreakRules(stop);
    SetRowEnd(pCol);
    double maxAscent, maxDescent, rowSpace;
    int flags;
    RowExtents(pCol, maxAscent, maxDescent, rowSpace, flags);
    const double thickness = maxAscent + maxDescent + rowSpace;
    const double axis = bFromLeft ? frame.left + maxDescent : frame.right - maxAscent;
    pCol->dBaseLine = axis;
    pCol->dRowSpace = rowSpace;
    CDRect box(bFromLeft ? frame.left : frame.right - thickness, frame.top + si,
               bFromLeft ? frame.left + thickness : frame.right, frame.bottom - ei);
    double L = height - EndOfWords(si, 1) - ei;
    const int count = rowlayout::CountedBefore(m_RowWords, m_RowWords.GetSize());
    double H = 0.0, D = 0.0;
    if (flags & rowlayout::kCentre) {
        H = L / 2;
        box.top = frame.top + H;
        box.bottom = frame.bottom - H;
    } else if (flags & rowlayout::kFar) {
        if (!stop.bTextEnded && count >= 2) {
            D = L / (count - 1);
            L = 0.0;
        }
        H = L;
        box.top += H;
    } else if ((flags & rowlayout::kSpread) ||
               ((flags & (rowlayout::kStartMark | rowlayout::kEndMark)) && !stop.bTextEnded)) {
        D = count >= 2 ? L / (count - 1) : 0.0;
        box.top = frame.top;
        box.bottom = frame.bottom;
    } else if (flags == 0) {
        box.top = frame.top;
        if (stop.bTextEnded) {
            box.bottom = frame.bottom - L;
        } else if (bSpreadRows && count >= 2) {
            D = L / (count - 1);
            box.bottom = frame.bottom;
        }
    }

    const tagROWPLACE place = {frame.top, frame.bottom, axis, H, D, L, 1.0,
                               (flags & rowlayout::kPush) && stop.nPushFrom >= 0};
    SetFinalPlaces(pCol, stop, 1, place);
    FinishRowBox(pCol, frame, box);
    return result;
}

int CWordInfoCollect::WordInThisRow(tagROWINFO* pRow, int nBlock, int nIndex)
{
    EDITINFO scratch;
    int b = nBlock, i = nIndex;
    if (!GetPrevRealWord(b, i, &scratch, 0))
        return 0;
    return ComparePosition(pRow->nStartBlock, pRow->nStartIndex, b, i) <= 0 &&
                   ComparePosition(b, i, pRow->nEndBlock, pRow->nEndIndex) <= 0
               ? 1
               : 0;
}
