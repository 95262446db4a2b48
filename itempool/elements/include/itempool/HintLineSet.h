#pragma once
// The guide lines of a document: horizontal lines at y positions and vertical
// lines at x positions, in page millimetres, spanning every page. They are not
// elements: the document owns the set, the view draws them and snaps to them.
// Direction arguments: 1 the horizontal lines (y positions), 0 the vertical
// lines (x positions).
#include <itempool/ItemPoolApi.h>

#include <classlib/Array.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CArchive;
class CDC;
class CDrawOutput;

// Sorts ascending in place by exchange; equal entries keep their order.
ITEMPOOL_API void Sort(CArray<double, double>& values);

class ITEMPOOL_API CHintLineSet {
public:
    CHintLineSet();
    ~CHintLineSet();
    CHintLineSet(const CHintLineSet&) = delete;
    CHintLineSet& operator=(const CHintLineSet&) = delete;

    // Appends the position and sorts that list.
    void AddNewHintLine(double dPos, int nDirection);
    void RemoveHintLine(int nIndex, int nDirection);
    // 0.0 for an index outside the list.
    double GetHintLinePos(int nIndex, int nDirection);
    // The guide line that the point lies on, horizontal lines first: 1 when
    // found (direction and index set), else 0.
    int GetHintLinePos(CDPoint p, int& nDirection, int& nIndex, double dTolerance);
    void GetHintLinePos(CArray<double, double>& out, int nDirection);
    // Replaces the list by a copy, in the order given.
    void SetHintLinePos(CArray<double, double>& in, int nDirection);
    void ClearAllHintLine(int nDirection);

    // Dotted blue lines across the clip rectangle; nothing while printing.
    void Draw(CDC* pDC, CDrawOutput* pOutput, CDRect& clip);
    // Snaps the point onto a crossing or onto the lines near it when the
    // modes hold bit 1; returns 1 when x was placed, 2 when y was, 3 both.
    int GetNearHintPoint(CDPoint& p, double dTolerance, DWORD dwModes);
    // The horizontal list, then the vertical one; the lock flag is not stored.
    void Serialize(CArchive& ar);

    void SetLockStatus(int nLock) { m_nLock = nLock; }
    int GetLockStatus() const { return m_nLock; }

    int m_nLock;
    CArray<double, double> m_HorzLines;
    CArray<double, double> m_VertLines;

private:
    CArray<double, double>& Lines(int nDirection) { return nDirection == 1 ? m_HorzLines : m_VertLines; }
    int SnapToCrossing(CDPoint& p, double dTolerance);
};
