#pragma once
// The element interface: every element kind (graphs, texts, pictures, tables)
// is a set of elements of that kind derived from CBaseSet, and the element set
// reaches each element through these virtual operations with its index in set.
// The order of the virtual operations is fixed; each kind adds its own after
// ClearMyself.
#include <itempool/ItemPoolApi.h>

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/CutOutPara.h>
#include <geomstore/TypedCollects.h>

#include <classlib/Array.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>

class CArchive;
class CCutGraphSet;
class CDC;
class CDrawOutput;
class CItemPool;
class CRingArray;
class CView;
class CWnd;

// Kind numbers that GetSetType returns.
enum {
    SETTYPE_BASE = 0,
    SETTYPE_GRAPH = 1,
    SETTYPE_TEXT = 2,
    SETTYPE_IMAGE = 3,
    SETTYPE_TABLE = 4
};

class ITEMPOOL_API CBaseSet {
public:
    explicit CBaseSet(CItemPool* pOwner);
    CBaseSet(const CBaseSet&) = delete;
    CBaseSet& operator=(const CBaseSet&) = delete;

    virtual ~CBaseSet();
    virtual int GetSetType();
    // Every element of the page that the set's page relation lists.
    virtual void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage);
    virtual void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex);
    // The selection frame around the element, marked as the current element's.
    virtual void DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, int nIndex);
    // With a red dotted pen; only the first frame is marked as the current element's.
    virtual void DrawSlct(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CWordArray& indexes);
    virtual void DrawKnot(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nArg1, int nArg2);
    // In-place editing input; the last argument is the view's, passed through.
    virtual void OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg);
    virtual void OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg);
    virtual void OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nArg);
    virtual void OnKeyDown(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nArg);
    virtual void OnChar(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nArg);
    // Page millimetres; the default rectangle for a kind that has none.
    virtual CDRect GetEleRectOut(int nIndex);
    virtual int GetCursorStatus(CDPoint& point, double dHandleSize, int nPage, int nIndex);
    virtual int IsPointOnIt(CDPoint point, double dTolerance, int nIndex);
    virtual void ChangeSelColorIndex(int nIndex, int nColorIndex);
    // Returns the element's index in set afterwards.
    virtual int Trans2DimSelected(int nIndex, CMatric* pMatrix);
    virtual int GetTransMatric(CMatric& matrix, int nIndex);
    // Registers the copy in the destination (on the page when nPlace is not 0)
    // and returns its element id.
    virtual int CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nPlace);
    virtual int AddSelTextIDArray(int nIndex, CWordArray& textIndexes);
    virtual void DelTextIntersect(int nIndex);
    virtual void PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para);
    virtual DWORD ReadEle(CArchive& ar, int& nIndex);
    virtual DWORD WriteEle(CArchive& ar, int nIndex);
    virtual void MoveEle(int nIndex, CDPoint offset);
    virtual void StretchEle(int nIndex, CDPoint fixed, double sx, double sy);
    virtual void StretchEle(int nIndex, CDRect& from, CDRect& to, int nOption);
    virtual int RemoveEle(int nIndex);
    // Appends the element's outline rings without attributes.
    virtual void GetRealPureGraphRing(CRingArray& rings, int nIndex);
    virtual int GetAllEleIDArray(CWordArray& indexes, int nPage);
    // Empties what the kind keeps per document; the base resets its page relation.
    virtual void ClearMyself();

    int AddNewTransMatric(CMatric& matrix);
    CItemPool* GetItemPool() const { return m_pItemPool; }

    CMatricCollect m_MatricCollect;
    CDRectCollect m_RectCollect;
    CItemPool* m_pItemPool;
    // Page number to the indexes in set of this set's elements on that page.
    CCorrespondingCollect m_PageRelation;
};
