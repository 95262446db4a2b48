/*
 * Stores the rulings of a table as run-length chains: a line is a list of parts, each with a cell
 * count and one style, and the parts are records in one pool addressed by index. Index 0 means no
 * part, so it ends a chain and marks an empty line. Inserting takes a record from the free list or
 * the high water mark, and removing gives it back. Edits of a single line change lengths or insert
 * parts and mostly finish with CompressLine; the table-wide versions also update the common
 * length.
 */
#include <itempool/ItemPool.h>
#include <itempool/TableLine.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Archive.h>
#include <classlib/Gdi.h>
#include <geomath/Matric.h>

#include <cmath>
#include <algorithm>
#include <vector>

namespace tableline {

const WORD POOL_STEP = 16;
// Bytes of a stored line set before its heads: type, length, capacity, high water, line count.
const DWORD BODY_HEAD = 18;

} // namespace tableline

// Widths within 0.00001 count as equal, so rounding noise does not keep CompressLine from merging
// neighbouring parts.
bool CLineStyle::operator==(const CLineStyle& other) const
{
    return nType == other.nType && nColor == other.nColor && std::fabs(dWidth - other.dWidth) <= 0.00001;
}

// The high water mark starts at 1 because record 0 is never handed out: index 0 ends a chain, and
// lookups that find no part read the default style from it.
CTableLine::CTableLine()
    : m_nCapacity(tableline::POOL_STEP), m_nHighWater(1), m_nLength(0), m_pParts(nullptr),
      m_nLineType(TABLELINE_VERT), m_pItemPool(nullptr)
{
    m_pParts = new tagLinePart[m_nCapacity]();
}

CTableLine::CTableLine(int nType, int nLines, int nLength) : CTableLine()
{
    SetNewSize(nType, nLines, nLength, 0.0);
}

CTableLine::~CTableLine()
{
    delete[] m_pParts;
}

// Moves the records to an array 16 larger. Indices stay valid, but a reference into m_pParts
// dangles afterwards, so code that inserts must index again instead of holding a record.
void CTableLine::GrowPool()
{
    const int capacity = m_nCapacity + tableline::POOL_STEP;
    tagLinePart* pParts = new tagLinePart[capacity]();
    std::copy(m_pParts, m_pParts + m_nCapacity, pParts);
    delete[] m_pParts;
    m_pParts = pParts;
    m_nCapacity = static_cast<WORD>(capacity);
}

int CTableLine::InsertLinePartAfter(int nLength, int nType, int nAfter)
{
    return InsertLinePartAfter(nLength, CLineStyle(nType, 0, 0.0), nAfter);
}

// Reuses the last entry of the free list before taking a record at the high water mark. With
// nAfter 0 the part starts a chain of its own, and the caller must store the returned index as a
// line head or link to it, otherwise the record is lost.
int CTableLine::InsertLinePartAfter(int nLength, CLineStyle style, int nAfter)
{
    int part;
    if (m_FreeParts.GetSize() > 0) {
        part = m_FreeParts[m_FreeParts.GetSize() - 1];
        m_FreeParts.RemoveAt(m_FreeParts.GetSize() - 1);
    } else {
        if (m_nHighWater >= m_nCapacity)
            GrowPool();
        part = m_nHighWater++;
    }
    tagLinePart& record = m_pParts[part];
    record.nLength = nLength;
    record.style = style;
    record.nNext = 0;
    if (nAfter != 0) {
        record.nNext = m_pParts[nAfter].nNext;
        m_pParts[nAfter].nNext = part;
    }
    return part;
}

// Returns the successor so that a caller walking the chain can go on from there. Removing the only
// part leaves head 0, an empty line.
int CTableLine::RemoveLinePart(int nLine, int nPart)
{
    const int next = m_pParts[nPart].nNext;
    if (m_LineHeads[nLine] == nPart) {
        m_LineHeads[nLine] = static_cast<WORD>(next);
    } else {
        for (int p = m_LineHeads[nLine]; p != 0; p = m_pParts[p].nNext) {
            if (m_pParts[p].nNext == nPart) {
                m_pParts[p].nNext = next;
                break;
            }
        }
    }
    m_pParts[nPart].nNext = 0;
    m_FreeParts.Add(static_cast<WORD>(nPart));
    return next;
}

int CTableLine::NewLine(CLineStyle style)
{
    return InsertLinePartAfter(m_nLength, style, 0);
}

void CTableLine::FreeChain(int nHead)
{
    for (int p = nHead; p != 0;) {
        const int next = m_pParts[p].nNext;
        m_pParts[p].nNext = 0;
        m_FreeParts.Add(static_cast<WORD>(p));
        p = next;
    }
}

// m_nLength must be set before the loop, because NewLine makes one part of that length. Lines are
// appended to those already there.
int CTableLine::SetNewSize(int nType, int nLines, int nLength, double dWidth)
{
    m_nLineType = nType;
    m_nLength = static_cast<WORD>(nLength);
    for (int i = 0; i < nLines; ++i)
        m_LineHeads.Add(static_cast<WORD>(NewLine(CLineStyle(1, 0, dWidth))));
    return 1;
}

int CTableLine::AddLinesAfter(int nIndex, int nType, int nCount)
{
    return AddLinesAfter(nIndex, CLineStyle(nType, 0, 0.0), nCount);
}

int CTableLine::AddLinesAfter(int nIndex, CLineStyle style, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        m_LineHeads.InsertAt(nIndex + 1 + i, static_cast<WORD>(NewLine(style)));
    return 1;
}

int CTableLine::CopyLinesAfter(int nIndex, int nCount)
{
    if (!IsLine(nIndex))
        return 0;
    for (int i = 0; i < nCount; ++i) {
        int head = 0;
        int last = 0;
        for (int p = m_LineHeads[nIndex]; p != 0; p = m_pParts[p].nNext) {
            // Copied by value because InsertLinePartAfter may grow the pool and free the array a
            // reference would point into.
            const tagLinePart source = m_pParts[p];
            last = InsertLinePartAfter(source.nLength, source.style, last);
            if (head == 0)
                head = last;
        }
        m_LineHeads.InsertAt(nIndex + i + 1, static_cast<WORD>(head));
    }
    return 1;
}

int CTableLine::DeleteLinesAfter(int nIndex, int nCount)
{
    // Each pass removes the line now at nIndex + 1, as the later ones slide down. When the lines
    // run out it returns 0, with the earlier ones already deleted.
    for (int i = 0; i < nCount; ++i) {
        if (!IsLine(nIndex + 1))
            return 0;
        FreeChain(m_LineHeads[nIndex + 1]);
        m_LineHeads.RemoveAt(nIndex + 1);
    }
    return 1;
}

int CTableLine::IsThisLineNull(int nLine)
{
    if (!IsLine(nLine))
        return 0;
    for (int p = m_LineHeads[nLine]; p != 0; p = m_pParts[p].nNext) {
        if (m_pParts[p].style.IsVisible())
            return 0;
    }
    return 1;
}

// Drops parts of length 0 and merges neighbours of equal style. For 3 A, 0 B, 2 A it absorbs B
// into the first part, stays on it, then finds A next and ends with one part of 5. Staying put
// after a merge is what lets the new neighbour be compared.
int CTableLine::CompressLine(int nLine)
{
    if (!IsLine(nLine))
        return 0;
    int changed = 0;
    int p = m_LineHeads[nLine];
    while (p != 0) {
        if (m_pParts[p].nLength == 0) {
            p = RemoveLinePart(nLine, p);
            changed = 1;
            continue;
        }
        const int next = m_pParts[p].nNext;
        if (next != 0 && (m_pParts[next].nLength == 0 || m_pParts[next].style == m_pParts[p].style)) {
            m_pParts[p].nLength += m_pParts[next].nLength;
            RemoveLinePart(nLine, next);
            changed = 1;
            continue;
        }
        p = next;
    }
    return changed;
}

void CTableLine::ChangeLineColor(int nColor)
{
    for (int line = 0; line < GetLineNumbers(); ++line) {
        for (int p = m_LineHeads[line]; p != 0; p = m_pParts[p].nNext) {
            if (m_pParts[p].style.IsVisible())
                m_pParts[p].style.nColor = nColor;
        }
        CompressLine(line);
    }
}

void CTableLine::AddPartsAfter(int nPos, int nType, int nCount)
{
    for (int line = 0; line < GetLineNumbers(); ++line)
        AddPartsAfter(line, nPos, nType, nCount);
    m_nLength = static_cast<WORD>(m_nLength + nCount);
}

void CTableLine::CopyPartsAfter(int nPos, int nCount)
{
    for (int line = 0; line < GetLineNumbers(); ++line)
        CopyPartsAfter(line, nPos, nCount);
    m_nLength = static_cast<WORD>(m_nLength + nCount);
}

void CTableLine::DeletePartsAfter(int nPos, int nCount)
{
    for (int line = 0; line < GetLineNumbers(); ++line)
        DeletePartsAfter(line, nPos, nCount);
    m_nLength = static_cast<WORD>(m_nLength - nCount);
}

int CTableLine::LastPart(int nLine) const
{
    int last = 0;
    for (int p = m_LineHeads[nLine]; p != 0; p = m_pParts[p].nNext)
        last = p;
    return last;
}

int CTableLine::AddPartsAfter(int nLine, int nPos, int nType, int nCount)
{
    return AddPartsAfter(nLine, nPos, CLineStyle(nType, 0, 0.0), nCount);
}

// Inserts nCount cells behind cell nPos. In a line of 5 A, adding 2 B after cell 1 gives offset 1
// and rest 3, so the result is 2 A, 2 B, 3 A. m_nLength is not updated here, so the caller must
// adjust it or delete as many cells.
int CTableLine::AddPartsAfter(int nLine, int nPos, CLineStyle style, int nCount)
{
    if (!IsLine(nLine))
        return 0;
    int offset = 0;
    const int part = GetLinePartIndex(nLine, nPos, offset);
    if (part == 0) {
        // An empty line, or a position past its end: the cells go at the end.
        const int last = LastPart(nLine);
        const int added = InsertLinePartAfter(nCount, style, last);
        if (last == 0)
            m_LineHeads[nLine] = static_cast<WORD>(added);
        CompressLine(nLine);
        return 1;
    }
    tagLinePart& p = m_pParts[part];
    if (style == p.style) {
        p.nLength += nCount;
    } else if (offset < p.nLength - 1) {
        const int rest = p.nLength - offset - 1;
        // Kept by value because the insertions below may grow the pool and leave p dangling; for
        // the same reason the first half is shortened through m_pParts[part].
        const CLineStyle own = p.style;
        const int added = InsertLinePartAfter(nCount, style, part);
        InsertLinePartAfter(rest, own, added);
        // With nPos -1 the offset is -1, so this part gets length 0 and all its cells move into
        // rest. CompressLine then removes the empty part and moves the head on.
        m_pParts[part].nLength = offset + 1;
    } else {
        const int next = p.nNext;
        if (next != 0 && m_pParts[next].style == style)
            m_pParts[next].nLength += nCount;
        else
            InsertLinePartAfter(nCount, style, part);
    }
    CompressLine(nLine);
    return 1;
}

// The new cells take the style of cell nPos, so lengthening its part is enough and no record is
// added.
int CTableLine::CopyPartsAfter(int nLine, int nPos, int nCount)
{
    int offset = 0;
    const int part = GetLinePartIndex(nLine, nPos, offset);
    if (part == 0)
        return 0;
    m_pParts[part].nLength += nCount;
    return 1;
}

// Removes cells nPos + 1 to nPos + nCount by cutting each part's overlap with that range. With
// lengths 2, 3, 4, nPos 0 and nCount 3, the first two parts lose 1 and 2 cells, leaving 1, 1, 4.
// m_nLength stays as it was.
int CTableLine::DeletePartsAfter(int nLine, int nPos, int nCount)
{
    if (!IsLine(nLine))
        return 0;
    const int first = nPos + 1;
    const int end = first + nCount;
    int begin = 0;
    for (int p = m_LineHeads[nLine]; p != 0; p = m_pParts[p].nNext) {
        const int length = m_pParts[p].nLength;
        const int overlapFrom = begin > first ? begin : first;
        const int overlapTo = begin + length < end ? begin + length : end;
        if (overlapTo > overlapFrom)
            m_pParts[p].nLength -= overlapTo - overlapFrom;
        begin += length;
    }
    // Parts cut to 0 stay linked until here, since freeing one inside the loop would clear the
    // link the walk follows.
    CompressLine(nLine);
    return 1;
}

int CTableLine::ChangePartsStyle(int nLine, int nFirst, int nLast, int nType, int nMode)
{
    return ChangePartsStyle(nLine, nFirst, nLast, CLineStyle(nType, 0, 0.0), nMode);
}

// LINESTYLE_ALL replaces the whole range, LINESTYLE_VISIBLE just its visible cells and
// LINESTYLE_INVISIBLE just the invisible ones; other modes change nothing. Each delete is paired
// with an add of the same count, which keeps the length for a range inside the line.
int CTableLine::ChangePartsStyle(int nLine, int nFirst, int nLast, CLineStyle style, int nMode)
{
    if (!IsLine(nLine) || nLast < nFirst)
        return 1;
    if (nMode == LINESTYLE_ALL) {
        DeletePartsAfter(nLine, nFirst - 1, nLast - nFirst + 1);
        AddPartsAfter(nLine, nFirst - 1, style, nLast - nFirst + 1);
        CompressLine(nLine);
        return 1;
    }
    if (nMode != LINESTYLE_VISIBLE && nMode != LINESTYLE_INVISIBLE)
        return 1;
    int c = nFirst;
    while (c <= nLast) {
        int offset = 0;
        const int part = GetLinePartIndex(nLine, c, offset);
        if (part == 0)
            break;
        const tagLinePart p = m_pParts[part];
        const bool leftAlone = nMode == LINESTYLE_VISIBLE ? !p.style.IsVisible() : p.style.IsVisible();
        if (leftAlone) {
            c += p.nLength - offset;
            continue;
        }
        const int n = nLast - c + 1 < p.nLength - offset ? nLast - c + 1 : p.nLength - offset;
        DeletePartsAfter(nLine, c - 1, n);
        AddPartsAfter(nLine, c - 1, style, n);
        c += n;
    }
    CompressLine(nLine);
    return 1;
}

int CTableLine::ChangeLinesStyle(int nFirstLine, int nFirstPos, int nLastLine, int nLastPos, int nType, int nMode)
{
    return ChangeLinesStyle(nFirstLine, nFirstPos, nLastLine, nLastPos, CLineStyle(nType, 0, 0.0), nMode);
}

int CTableLine::ChangeLinesStyle(int nFirstLine, int nFirstPos, int nLastLine, int nLastPos, CLineStyle style,
                                 int nMode)
{
    for (int line = nFirstLine; line <= nLastLine; ++line)
        ChangePartsStyle(line, nFirstPos, nLastPos, style, nMode);
    return 1;
}

int CTableLine::ChangeLinesStyle(const RECT& r, int nType, int nMode)
{
    return ChangeLinesStyle(r.left, r.top, r.right, r.bottom, nType, nMode);
}

int CTableLine::ChangeLinesStyle(const RECT& r, CLineStyle style, int nMode)
{
    return ChangeLinesStyle(r.left, r.top, r.right, r.bottom, style, nMode);
}

// Clears the range in nDest, then refills it run by run from the same cells of nSrc. Cells the
// source does not have get the default style.
int CTableLine::CopyPartsFrom(int nDest, int nSrc, int nFirst, int nLast)
{
    if (nDest == nSrc)
        return 0;
    if (!IsLine(nDest) || nLast < nFirst)
        return 1;
    DeletePartsAfter(nDest, nFirst - 1, nLast - nFirst + 1);
    int c = nFirst;
    while (c <= nLast) {
        int offset = 0;
        const int part = GetLinePartIndex(nSrc, c, offset);
        const int n = part == 0 ? nLast - c + 1
                                : (nLast - c + 1 < m_pParts[part].nLength - offset ? nLast - c + 1
                                                                                    : m_pParts[part].nLength - offset);
        AddPartsAfter(nDest, c - 1, part == 0 ? CLineStyle() : m_pParts[part].style, n);
        c += n;
    }
    CompressLine(nDest);
    return 1;
}

// Finds the part holding cell nPos and the cell's place in it: with lengths 2 and 3, cell 3 gives
// the second part and offset 1. A negative nPos gives the head with offset -1, which AddPartsAfter
// uses to insert in front. Past the end the result is 0.
int CTableLine::GetLinePartIndex(int nLine, int nPos, int& nOffset) const
{
    if (!IsLine(nLine))
        return 0;
    int p = m_LineHeads[nLine];
    if (nPos < 0) {
        nOffset = -1;
        return p;
    }
    int offset = nPos;
    while (p != 0 && offset >= m_pParts[p].nLength) {
        offset -= m_pParts[p].nLength;
        p = m_pParts[p].nNext;
    }
    nOffset = offset;
    return p;
}

// A cell that is not found reads record 0, which no line owns, and so gets its default style.
CLineStyle CTableLine::GetLinePartStyle(int nLine, int nPos) const
{
    int offset = 0;
    return m_pParts[nPos < 0 ? 0 : GetLinePartIndex(nLine, nPos, offset)].style;
}

int CTableLine::GetLinePartLength(int nLine, int nPos) const
{
    int offset = 0;
    const int part = nPos < 0 ? 0 : GetLinePartIndex(nLine, nPos, offset);
    return m_pParts[part].nLength;
}

int CTableLine::GetLinePartLength(int nPart) const
{
    return nPart <= 0 || nPart >= m_nCapacity ? 0 : m_pParts[nPart].nLength;
}

// Widens cell nPos to the run of visible cells around it, whatever their styles. With 2 hidden, 3
// visible, 1 visible and 2 hidden cells, nPos 3 gives start 2 and end 5. On a return of 0 the
// outputs are not set.
int CTableLine::GetMaxVisibleParts(int nLine, int nPos, int& nStart, int& nEnd) const
{
    if (!GetLinePartStyle(nLine, nPos).IsVisible())
        return 0;
    int start = 0;
    int end = m_nLength - 1;
    int b = 0;
    for (int p = m_LineHeads[nLine]; p != 0; p = m_pParts[p].nNext) {
        const int c = b + m_pParts[p].nLength;
        const bool visible = m_pParts[p].style.IsVisible();
        if (c <= nPos && !visible) {
            start = c;
        } else if (c > nPos && !visible) {
            end = b - 1;
            break;
        }
        b = c;
    }
    nStart = start;
    nEnd = end;
    return 1;
}

// a is the line's distance from the origin, the sum of the across entries before it, while s and e
// add up cell sizes from along.
void CTableLine::DrawLines(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin,
                           CArray<double, double>& across, CArray<double, double>& along, CMatric* pMatrix)
{
    double a = 0.0;
    for (int line = 0; line < GetLineNumbers(); ++line) {
        if (line > 0 && line - 1 < across.GetSize())
            a += across[line - 1];
        double s = 0.0;
        int cell = 0;
        for (int p = m_LineHeads[line]; p != 0; p = m_pParts[p].nNext) {
            double e = s;
            for (int j = 0; j < m_pParts[p].nLength && cell < along.GetSize(); ++j)
                e += along[cell++];
            if (m_pParts[p].style.IsVisible()) {
                const COLORREF colour = m_pItemPool ? m_pItemPool->GetRGBColor(m_pParts[p].style.nColor) : RGB(0, 0, 0);
                CPen pen(PS_DASHDOT, 0, colour);
                const HPEN hOldPen = pDC->SelectObject(&pen);
                CDPoint from = m_nLineType == TABLELINE_HORZ ? CDPoint(origin.x + s, origin.y + a)
                                                             : CDPoint(origin.x + a, origin.y + s);
                CDPoint to = m_nLineType == TABLELINE_HORZ ? CDPoint(origin.x + e, origin.y + a)
                                                           : CDPoint(origin.x + a, origin.y + e);
                if (pMatrix != nullptr) {
                    from *= *pMatrix;
                    to *= *pMatrix;
                }
                pOutput->DrawLine(pDC, clip, from, to);
                // The old pen must be back before pen leaves scope, as GDI does not delete a pen
                // that is still selected.
                pDC->SelectObject(hOldPen);
            }
            s = e;
        }
    }
}

// Writes the whole pool, unused records included, so that heads, links and free entries keep their
// index values. Records go out as raw bytes, which ties the stored form to the layout of
// tagLinePart.
DWORD CTableLine::WriteToFile(CArchive& ar)
{
    const int lines = GetLineNumbers();
    const int frees = static_cast<int>(m_FreeParts.GetSize());
    ar << m_nLineType << m_nLength << m_nCapacity << m_nHighWater << lines;
    for (int i = 0; i < lines; ++i)
        ar << static_cast<int>(m_LineHeads[i]);
    ar << frees;
    for (int i = 0; i < frees; ++i)
        ar << static_cast<int>(m_FreeParts[i]);
    ar.Write(m_pParts, sizeof(tagLinePart) * m_nCapacity);
    // BODY_HEAD covers the type, three WORDs, the line count and the free count: 4 + 6 + 4 + 4.
    // With 3 lines and 1 free record the total is 18 + 12 + 4 plus the pool.
    return tableline::BODY_HEAD + 4 * lines + 4 * frees + sizeof(tagLinePart) * m_nCapacity;
}

namespace tableline {

// Every used record belongs to exactly one line or to the free list, every
// line is a chain inside the used records whose parts cover the length.
bool IsSoundPool(const std::vector<int>& heads, const std::vector<int>& frees, const tagLinePart* parts,
                 int highWater, int length)
{
    // One mark per record catches a record used twice and also a chain that loops back, which
    // would otherwise never end.
    std::vector<char> taken(static_cast<size_t>(highWater), 0);
    for (int f : frees) {
        if (f < 1 || f >= highWater || taken[f])
            return false;
        taken[f] = 1;
    }
    for (int head : heads) {
        int covered = 0;
        for (int p = head; p != 0; p = parts[p].nNext) {
            // The range test must come before the array accesses. Comparing with length - covered
            // keeps a huge stored length from overflowing the sum.
            if (p < 1 || p >= highWater || taken[p] || parts[p].nLength < 0 || parts[p].nLength > length - covered)
                return false;
            taken[p] = 1;
            covered += parts[p].nLength;
        }
        if (covered != length)
            return false;
    }
    return true;
}

} // namespace tableline

// Reads into locals and replaces the members only after the checks pass, so a return of 0 leaves
// the lines as they were, though the archive has moved on.
DWORD CTableLine::LoadFromFile(CArchive& ar)
{
    int type = 0, lines = 0, frees = 0;
    WORD length = 0, capacity = 0, highWater = 0;
    ar >> type >> length >> capacity >> highWater >> lines;
    if (ar.IsFailed() || capacity == 0 || highWater == 0 || highWater > capacity || lines < 0 || !ar.CheckCount(lines, 4))
        return 0;
    std::vector<int> heads(static_cast<size_t>(lines));
    for (int& head : heads)
        ar >> head;
    ar >> frees;
    if (frees < 0 || !ar.CheckCount(frees, 4))
        return 0;
    std::vector<int> freeList(static_cast<size_t>(frees));
    for (int& f : freeList)
        ar >> f;
    if (!ar.CheckCount(capacity, sizeof(tagLinePart)))
        return 0;
    tagLinePart* pParts = new tagLinePart[capacity];
    if (ar.Read(pParts, sizeof(tagLinePart) * capacity) != sizeof(tagLinePart) * capacity ||
        !tableline::IsSoundPool(heads, freeList, pParts, highWater, length)) {
        delete[] pParts;
        return 0;
    }
    // Record 0 backs lookups that find nothing, so it is reset instead of keeping what was stored.
    pParts[0] = tagLinePart();
    delete[] m_pParts;
    m_pParts = pParts;
    m_nLineType = type;
    m_nLength = length;
    m_nCapacity = capacity;
    m_nHighWater = highWater;
    m_LineHeads.RemoveAll();
    for (int head : heads)
        m_LineHeads.Add(static_cast<WORD>(head));
    m_FreeParts.RemoveAll();
    for (int f : freeList)
        m_FreeParts.Add(static_cast<WORD>(f));
    return tableline::BODY_HEAD + 4 * lines + 4 * frees + sizeof(tagLinePart) * capacity;
}
