/*
 * Supplies the default behaviour of an element set, so that a kind of element overrides just what
 * it supports; most defaults do nothing or return a fixed result. DrawPage and GetAllEleIDArray
 * both walk the page relation, which a derived set has to fill, as nothing here adds to it.
 * Selection frames, the point test and the cursor status rest on GetEleRectOut, so overriding that
 * one method makes them work.
 */
#include <itempool/BaseSet.h>
#include <itempool/RectStatus.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>

CBaseSet::CBaseSet(CItemPool* pOwner) : m_pItemPool(pOwner) {}

CBaseSet::~CBaseSet() = default;

int CBaseSet::GetSetType()
{
    return SETTYPE_BASE;
}

void CBaseSet::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage)
{
    // A position of 0 ends the walk, so a page without elements draws nothing; the relation's
    // order is the drawing order.
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos))
        DrawSingleEle(pDC, pOutput, clip, m_PageRelation.GetNextKey(pos));
}

void CBaseSet::DrawSingleEle(CDC*, CDrawOutput*, CDRect&, int) {}

void CBaseSet::DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int, int nIndex)
{
    pOutput->DrawSlctRect(pDC, clip, GetEleRectOut(nIndex), 1);
}

void CBaseSet::DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int, CWordArray& indexes)
{
    CPen red(PS_DOT, 1, RGB(255, 0, 0));
    // The old pen goes back before red is destroyed at the end of the method, as a pen must not be
    // deleted while selected.
    const HPEN hOldPen = pDC->SelectObject(&red);
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i)
        pOutput->DrawSlctRect(pDC, clip, GetEleRectOut(indexes[i]), i == 0);
    pDC->SelectObject(hOldPen);
}

void CBaseSet::DrawKnot(CDC*, CDrawOutput*, CDRect&, int, int) {}

void CBaseSet::OnLButtonDown(CView*, CDrawOutput*, UINT, CDPoint&, int) {}

void CBaseSet::OnLButtonUp(CView*, CDrawOutput*, UINT, CDPoint&, int) {}

void CBaseSet::OnMouseMove(CView*, CDrawOutput*, UINT, CDPoint&, int) {}

void CBaseSet::OnKeyDown(CView*, CDrawOutput*, UINT, UINT, UINT, int) {}

void CBaseSet::OnChar(CView*, CDrawOutput*, UINT, UINT, UINT, int) {}

CDRect CBaseSet::GetEleRectOut(int)
{
    return CDRect();
}

int CBaseSet::GetCursorStatus(CDPoint& point, double dHandleSize, int, int nIndex)
{
    CDRect rect = GetEleRectOut(nIndex);
    return GetRectStatus(rect, point, dHandleSize);
}

int CBaseSet::IsPointOnIt(CDPoint point, double, int nIndex)
{
    return GetEleRectOut(nIndex).PtInRect(point);
}

void CBaseSet::ChangeSelColorIndex(int, int) {}

int CBaseSet::Trans2DimSelected(int, CMatric*)
{
    return 1;
}

// Returns 0 and leaves the matrix as the caller passed it.
int CBaseSet::GetTransMatric(CMatric&, int)
{
    return 0;
}

int CBaseSet::CopyEleToDest(CItemPool*, int, int, int)
{
    return 1;
}

int CBaseSet::AddSelTextIDArray(int, CWordArray&)
{
    return 0;
}

void CBaseSet::DelTextIntersect(int) {}

void CBaseSet::PrepareCutData(CWnd*, int, CCutGraphSet*, tagCUTOUTPARA&) {}

// Reports 0 and does not write the index, so a caller must not read it after this default.
DWORD CBaseSet::ReadEle(CArchive&, int&)
{
    return 0;
}

DWORD CBaseSet::WriteEle(CArchive&, int)
{
    return 0;
}

void CBaseSet::MoveEle(int, CDPoint) {}

void CBaseSet::StretchEle(int, CDPoint, double, double) {}

void CBaseSet::StretchEle(int, CDRect&, CDRect&, int) {}

int CBaseSet::RemoveEle(int)
{
    return 1;
}

void CBaseSet::GetRealPureGraphRing(CRingArray&, int) {}

int CBaseSet::GetAllEleIDArray(CWordArray& indexes, int nPage)
{
    indexes.RemoveAll();
    indexes.SetSize(0, 8);
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos))
        indexes.Add(static_cast<WORD>(m_PageRelation.GetNextKey(pos)));
    return static_cast<int>(indexes.GetSize());
}

void CBaseSet::ClearMyself()
{
    m_PageRelation.Initialize(128);
}

int CBaseSet::AddNewTransMatric(CMatric& matrix)
{
    // The returned index is what a record keeps to find its matrix again, as nMatrix does in a
    // table's record.
    return m_MatricCollect.Add(matrix);
}
