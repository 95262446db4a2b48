/*
 * Keeps the horizontal and vertical hint lines as two arrays of positions, draws them on screen
 * and snaps points to them. Horizontal lines hold y values and vertical lines x values; most
 * methods pick the array through Lines(nDirection). GetNearHintPoint tries the crossings first and
 * falls back to single lines.
 */
#include <itempool/HintLineSet.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Archive.h>
#include <classlib/Gdi.h>

#include <cmath>

// Sorts in place, ascending, by exchanging pairs: 5, 2, 3 becomes 2, 5, 3 and then 2, 3, 5. The
// time grows with the square of the count, which suits a handful of lines.
void Sort(CArray<double, double>& values)
{
    const INT_PTR n = values.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (values[j] >= values[i])
                continue;
            const double smaller = values[j];
            values[j] = values[i];
            values[i] = smaller;
        }
    }
}

CHintLineSet::CHintLineSet() : m_nLock(0)
{
    m_HorzLines.SetSize(0, 8);
    m_VertLines.SetSize(0, 8);
}

CHintLineSet::~CHintLineSet() = default;

// Sorting may shift the lines behind the new one, so an index obtained earlier can name another
// line afterwards. Equal positions are both kept.
void CHintLineSet::AddNewHintLine(double dPos, int nDirection)
{
    CArray<double, double>& lines = Lines(nDirection);
    lines.Add(dPos);
    Sort(lines);
}

void CHintLineSet::RemoveHintLine(int nIndex, int nDirection)
{
    CArray<double, double>& lines = Lines(nDirection);
    if (nIndex < 0 || nIndex >= lines.GetSize())
        return;
    lines.RemoveAt(nIndex);
}

// An index out of range gives 0.0, which a line at position 0 gives as well, so the result cannot
// serve as a test of the index.
double CHintLineSet::GetHintLinePos(int nIndex, int nDirection)
{
    CArray<double, double>& lines = Lines(nDirection);
    if (nIndex < 0 || nIndex >= lines.GetSize())
        return 0.0;
    return lines[nIndex];
}

// Horizontal lines are tried before vertical ones, and the first within tolerance wins, not the
// nearest. nDirection is 1 for horizontal and 0 for vertical; both outputs stay unchanged when 0
// is returned.
int CHintLineSet::GetHintLinePos(CDPoint p, int& nDirection, int& nIndex, double dTolerance)
{
    for (INT_PTR i = 0; i < m_HorzLines.GetSize(); ++i) {
        if (std::fabs(m_HorzLines[i] - p.y) < dTolerance) {
            nDirection = 1;
            nIndex = static_cast<int>(i);
            return 1;
        }
    }
    for (INT_PTR i = 0; i < m_VertLines.GetSize(); ++i) {
        if (std::fabs(m_VertLines[i] - p.x) < dTolerance) {
            nDirection = 0;
            nIndex = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

void CHintLineSet::GetHintLinePos(CArray<double, double>& out, int nDirection)
{
    out.RemoveAll();
    out.Copy(Lines(nDirection));
}

void CHintLineSet::SetHintLinePos(CArray<double, double>& in, int nDirection)
{
    Lines(nDirection).Copy(in);
}

void CHintLineSet::ClearAllHintLine(int nDirection)
{
    Lines(nDirection).RemoveAll();
}

void CHintLineSet::Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip)
{
    if (pDC->IsPrinting())
        return;
    CPen pen(PS_DOT, 0, RGB(0, 0, 255));
    const HPEN hOldPen = pDC->SelectObject(&pen);
    for (INT_PTR i = 0; i < m_HorzLines.GetSize(); ++i)
        pOutput->DrawLine(pDC, clip, CDPoint(clip.left, m_HorzLines[i]), CDPoint(clip.right, m_HorzLines[i]));
    for (INT_PTR i = 0; i < m_VertLines.GetSize(); ++i)
        pOutput->DrawLine(pDC, clip, CDPoint(m_VertLines[i], clip.top), CDPoint(m_VertLines[i], clip.bottom));
    // The old pen must go back before the local pen is destroyed at the end of the method, while
    // it would still be selected.
    pDC->SelectObject(hOldPen);
}

// Both arrays must hold a line, as the first crossing is read untested; GetNearHintPoint checks
// this. Distance is measured straight to the crossing: with verticals at 0 and 10, a horizontal at
// 0 and p = (9,1), the crossing (10,0) wins at 1.41 over (0,0) at 9.06.
int CHintLineSet::SnapToCrossing(CDPoint& p, double dTolerance)
{
    CDPoint best(m_VertLines[0], m_HorzLines[0]);
    double bestDist = std::hypot(best.x - p.x, best.y - p.y);
    for (INT_PTR i = 0; i < m_VertLines.GetSize(); ++i) {
        for (INT_PTR j = 0; j < m_HorzLines.GetSize(); ++j) {
            const double dist = std::hypot(m_VertLines[i] - p.x, m_HorzLines[j] - p.y);
            if (dist < bestDist) {
                bestDist = dist;
                best = CDPoint(m_VertLines[i], m_HorzLines[j]);
            }
        }
    }
    if (!(dTolerance + 0.00001 > bestDist))
        return 0;
    p = best;
    return 3;
}

int CHintLineSet::GetNearHintPoint(CDPoint& p, double dTolerance, DWORD dwModes)
{
    if ((dwModes & 1) == 0)
        return 0;
    if (m_HorzLines.GetSize() > 0 && m_VertLines.GetSize() > 0 && SnapToCrossing(p, dTolerance) == 3)
        return 3;
    int result = 0;
    for (INT_PTR i = 0; i < m_VertLines.GetSize(); ++i) {
        if (std::fabs(m_VertLines[i] - p.x) < dTolerance) {
            p.x = m_VertLines[i];
            result |= 1;
        }
    }
    for (INT_PTR i = 0; i < m_HorzLines.GetSize(); ++i) {
        if (std::fabs(m_HorzLines[i] - p.y) < dTolerance) {
            p.y = m_HorzLines[i];
            result |= 2;
        }
    }
    return result;
}

namespace hintlineset {

// A position that is no number would be drawn nowhere and caught by every snap.
void DropNonFinite(CArray<double, double>& values)
{
    // Going backwards, a removal shifts only entries already checked, so none is skipped.
    for (INT_PTR i = values.GetSize(); i-- > 0;) {
        if (!std::isfinite(values[i]))
            values.RemoveAt(i);
    }
}

} // namespace hintlineset

void CHintLineSet::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        m_HorzLines.RemoveAll();
        m_VertLines.RemoveAll();
    }
    // The order, horizontal then vertical, is the stored format and must be the same for reading
    // and writing.
    m_HorzLines.Serialize(ar);
    m_VertLines.Serialize(ar);
    if (ar.IsLoading()) {
        hintlineset::DropNonFinite(m_HorzLines);
        hintlineset::DropNonFinite(m_VertLines);
    }
}
