// The ring container: storage, the virtual operations, access and attributes.
#include <geomstore/RingArray.h>

#include <geomath/GeoConst.h>

#include "BuiltRing.h"
#include "WordArrayFind.h"

namespace {

const int RING_TABLE_GROW = 32;
const int ATTR_LIST_GROW = 8;

} // namespace

CRingArray::CRingArray() : m_pRingParent(nullptr)
{
    ResetRingTables(RING_TABLE_GROW);
}

// The parent table of an unfinished colour-by-colour selection would
// otherwise be lost with the set.
CRingArray::~CRingArray()
{
    delete[] m_pRingParent;
}

// MFC's SetSize(0, n) empties an array and sets the step by which it grows. The three tables run
// in parallel, one row per ring, so they are reset together.
void CRingArray::ResetRingTables(int nGrowBy)
{
    m_RingStart.SetSize(0, nGrowBy);
    m_RingFigureNum.SetSize(0, nGrowBy);
    m_RingAttr.SetSize(0, nGrowBy);
}

// Writes one row to each table, with attribute 0. nFirstFigure must be the store size from before
// the ring's figures were added, so callers note it first and call this once the figures are in.
void CRingArray::StartRing(int nFirstFigure, int nFigures)
{
    m_RingStart.Add(static_cast<DWORD>(nFirstFigure));
    m_RingFigureNum.Add(static_cast<DWORD>(nFigures));
    m_RingAttr.Add(0);
}

// The start table holds indexes into the figure store, so neither can be emptied without the
// other.
void CRingArray::RemoveAll()
{
    m_FigureArray.RemoveAll();
    ResetRingTables(RING_TABLE_GROW);
}

// Reserves no room: the set is emptied and only the growth step of the ring tables is taken from
// the caller.
void CRingArray::SetSizes(int /*nUnused*/, int nGrowBy)
{
    m_FigureArray.RemoveAll();
    ResetRingTables(nGrowBy);
}

void CRingArray::Add(CDRect& rect, CMatric* pMatrix)
{
    // The corners are transformed before the edges are built, so neighbouring edges still share
    // exact end points under a rotation or skew.
    CDPoint corners[4] = {CDPoint(rect.left, rect.top), CDPoint(rect.right, rect.top),
                          CDPoint(rect.right, rect.bottom), CDPoint(rect.left, rect.bottom)};
    if (pMatrix) {
        for (CDPoint& corner : corners)
            corner = corner * *pMatrix;
    }
    CBuiltRing figures;
    // The modulo closes the ring: for i = 3 the edge runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        figures.Add(MakeLineFigure(corners[i], corners[(i + 1) % 4]));
    AddBuiltRing(*this, figures);
}

// A derived set may decline a ring, so the attribute goes to the ring just
// added, and only when there is one; an earlier ring keeps its own.
int CRingArray::Add(CRingArray& source)
{
    const int nSourceAttrs = static_cast<int>(source.m_RingAttr.GetSize());
    CFigureArray figures;
    for (int i = 0; i < source.GetRingNumbers(); ++i) {
        source.GetRing(figures, i);
        const int nBefore = GetRingNumbers();
        AddNewRing(figures);
        const int nAttr = i < nSourceAttrs ? source.m_RingAttr[i] : 0;
        if (GetRingNumbers() > nBefore)
            SetRingAttr(GetRingNumbers() - 1, nAttr);
    }
    return GetRingNumbers();
}

void CRingArray::AddNewRing(CArray<CDPoint, CDPoint>& points)
{
    const INT_PTR n = points.GetSize();
    if (n < 2)
        return;
    const int nStart = m_FigureArray.GetSizes();
    int nAdded = 0;
    for (INT_PTR i = 1; i < n; ++i) {
        const CDPoint a = points[i - 1];
        const CDPoint b = points[i];
        // A step shorter than GEO_EPS yields no line, so repeated points are harmless: A, B, B, C
        // has three steps and stores two figures. The ring's count therefore comes from nAdded,
        // not from n - 1.
        if ((b - a).GetLength() < GEO_EPS)
            continue;
        if (m_FigureArray.Add(MakeLineFigure(a, b)) < 0)
            return;
        ++nAdded;
    }
    StartRing(nStart, nAdded);
}

// A ring whose figures the store could not all take (memory ran out, and the
// user was told) is left out: -1.
int CRingArray::AddNewRing(CFigureArray& figures)
{
    const int nStart = m_FigureArray.GetSizes();
    const int nCount = figures.GetSizes();
    for (int i = 0; i < nCount; ++i) {
        if (m_FigureArray.Add(figures.GetAt(i)) < 0)
            return -1;
    }
    StartRing(nStart, nCount);
    // The result is the store index of the last figure, not a ring number.
    return m_FigureArray.GetSizes() - 1;
}

int CRingArray::GetRingNumbers() const
{
    return static_cast<int>(m_RingStart.GetSize());
}

int CRingArray::GetRingFigureNumber(int nRing) const
{
    return static_cast<int>(m_RingFigureNum[nRing]);
}

// Figures of all rings lie in one store, so a ring starting at 4 has its figure 2 at index 6.
// nFigure must stay below the ring's figure count, or the index runs into the next ring.
tagFIGURE CRingArray::GetFigure(int nRing, int nFigure) const
{
    return m_FigureArray.GetAt(static_cast<int>(m_RingStart[nRing]) + nFigure);
}

void CRingArray::SetFigure(int nRing, int nFigure, tagFIGURE figure)
{
    m_FigureArray.SetAt(figure, static_cast<int>(m_RingStart[nRing]) + nFigure);
}

void CRingArray::GetRing(CFigureArray& out, int nRing) const
{
    // Clearing first lets callers reuse one array for ring after ring.
    out.RemoveAll();
    const int nCount = GetRingFigureNumber(nRing);
    for (int j = 0; j < nCount; ++j)
        out.Add(GetFigure(nRing, j));
}

// Collects the distinct attributes in order of first use. The result can be smaller than the list:
// attributes 3, 3 give the list 3, 0 and return 1, while 0, 3, 0 give 0, 3 and return 2. With no
// rings, out is left as it was.
int CRingArray::GetAttrTypeArray(CWordArray& out) const
{
    if (m_RingAttr.IsEmpty())
        return 0;
    out.RemoveAll();
    out.SetSize(0, ATTR_LIST_GROW);
    for (INT_PTR i = 0; i < m_RingAttr.GetSize(); ++i) {
        if (!Contains(out, m_RingAttr[i]))
            out.Add(m_RingAttr[i]);
    }
    // One colour other than the element's own still draws colour by colour.
    if (out.GetSize() == 1 && out[0] != 0) {
        out.Add(0);
        return 1;
    }
    return static_cast<int>(out.GetSize());
}

bool CRingArray::HasOneAttrValue() const
{
    // Starting at 1 makes an empty set or a single ring count as uniform without reading row 0.
    for (INT_PTR i = 1; i < m_RingAttr.GetSize(); ++i) {
        if (m_RingAttr[i] != m_RingAttr[0])
            return false;
    }
    return true;
}

// Matching rings are appended to out, which is not cleared first.
void CRingArray::GetAttrSmplRing(CRingArray& out, int nValue)
{
    CFigureArray figures;
    for (int i = 0; i < GetRingNumbers(); ++i) {
        // The cast narrows nValue just as SetRingAttr does on storing, so both sides compare as
        // 16-bit values.
        if (GetRingAttr(i) != static_cast<WORD>(nValue))
            continue;
        GetRing(figures, i);
        const int nBefore = out.GetRingNumbers();
        out.AddNewRing(figures);
        if (out.GetRingNumbers() > nBefore)
            out.SetRingAttr(out.GetRingNumbers() - 1, nValue);
    }
}

void CRingArray::SetInitRingAttr(int nValue)
{
    const INT_PTR n = m_RingFigureNum.GetSize();
    // Sizing by the figure-count table gives every ring an attribute row before the fill.
    m_RingAttr.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i)
        m_RingAttr[i] = static_cast<WORD>(nValue);
}

void CRingArray::SetRingAttr(int nRing, int nValue)
{
    if (nRing < 0 || nRing >= m_RingAttr.GetSize())
        return;
    m_RingAttr[nRing] = static_cast<WORD>(nValue);
}

// An index outside the table reads as 0, the same value a new ring starts with.
int CRingArray::GetRingAttr(int nRing) const
{
    if (nRing < 0 || nRing >= m_RingAttr.GetSize())
        return 0;
    return m_RingAttr[nRing];
}

void CRingArray::ChangeBaseAttrType(int nValue)
{
    for (INT_PTR i = 0; i < m_RingAttr.GetSize(); ++i) {
        if (m_RingAttr[i] == 0)
            m_RingAttr[i] = static_cast<WORD>(nValue);
    }
}

void CRingArray::ChangeAttrType(const CWordArray& newValues, const CWordArray& oldValues)
{
    // Values are paired by position, and the surplus of the longer list is ignored.
    const INT_PTR nPairs = oldValues.GetSize() < newValues.GetSize() ? oldValues.GetSize() : newValues.GetSize();
    for (INT_PTR i = 0; i < m_RingAttr.GetSize(); ++i) {
        for (INT_PTR j = 0; j < nPairs; ++j) {
            if (m_RingAttr[i] == oldValues[j]) {
                m_RingAttr[i] = newValues[j];
                // Stopping at the first match keeps replacements from chaining: with 1 to 2 and 2
                // to 3, a ring of 1 ends as 2, not 3.
                break;
            }
        }
    }
}
