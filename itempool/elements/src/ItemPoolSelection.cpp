/*
 * Keeps the selection and answers what lies under the cursor. The selection array holds group
 * heads or single elements, with the current element at index 0; methods that need the real
 * elements expand it through GetRealSelEleArray. Clicks and rubber rectangles walk the page
 * relation and add their hits through AppendNewSelEleID, which keeps a group to one entry. Mouse
 * and keyboard events are handed to the text set while text is being edited.
 */
#include <itempool/ItemPool.h>

#include <itempool/GraphSet.h>
#include <itempool/RectStatus.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

namespace itempoolselection {

// The nTarget value for which the event handlers below pass their event on; for other values they
// do nothing.
const int kTextEditing = 1;

} // namespace itempoolselection

int CItemPool::ClearSelElements()
{
    const int count = static_cast<int>(m_SlctArray.GetSize());
    m_SlctArray.RemoveAll();
    return count;
}

int CItemPool::GetSelEleNumbers() const
{
    return static_cast<int>(m_SlctArray.GetSize());
}

int CItemPool::GetSelEleID(int n) const
{
    if (n < 0 || n >= m_SlctArray.GetSize())
        return -1;
    return m_SlctArray[n];
}

// Compares ids as they stand, so a group member is found only if the caller passes its head.
int CItemPool::SelectedAt(int nID) const
{
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i) {
        if (m_SlctArray[i] == nID)
            return static_cast<int>(i);
    }
    return -1;
}

// Makes the element's group the current one and returns 1 only if it was newly added. The flags
// tested are the head's, so a locked head keeps its whole group out.
int CItemPool::AppendNewSelEleID(int nID)
{
    const int head = HeadOf(nID);
    const int flags = m_EleCollect[head].nFlags;
    if (flags & (ELEFLAG_LOCKED | ELEFLAG_WHOLETEXT))
        return 0;
    const int at = SelectedAt(head);
    // Already selected, it trades places with the first entry: 9 given to 3, 7, 9 leaves 9, 7, 3.
    if (at >= 0) {
        const WORD first = m_SlctArray[0];
        m_SlctArray[0] = m_SlctArray[at];
        m_SlctArray[at] = first;
        return 0;
    }
    // The former first entry moves to the end: 12 given to 9, 7, 3 leaves 12, 7, 3, 9.
    if (m_SlctArray.GetSize() > 0) {
        m_SlctArray.Add(m_SlctArray[0]);
        m_SlctArray[0] = static_cast<WORD>(head);
        return 1;
    }
    m_SlctArray.Add(static_cast<WORD>(head));
    return 1;
}

void CItemPool::RemoveSelByID(int nID)
{
    // Any member of a group deselects the whole group. If the first entry goes, the next one
    // becomes current.
    const int at = SelectedAt(HeadOf(nID));
    if (at >= 0)
        m_SlctArray.RemoveAt(at);
}

// Moves the group to the front, or selects it there if it was not selected. The other entries keep
// their order, unlike the swap in AppendNewSelEleID: 9 given to 3, 7, 9 leaves 9, 3, 7.
void CItemPool::ResetFirstSel(int nID)
{
    const int head = HeadOf(nID);
    const int at = SelectedAt(head);
    if (at >= 0)
        m_SlctArray.RemoveAt(at);
    m_SlctArray.InsertAt(0, static_cast<WORD>(head));
}

// Appends to ids without clearing it, so callers start with an empty array.
int CItemPool::GetRealSelEleArray(CWordArray& ids)
{
    CWordArray members;
    for (INT_PTR i = 0; i < m_SlctArray.GetSize(); ++i) {
        // No members means an element outside any group. A group's member list includes its head,
        // so the head needs no entry of its own.
        if (GetSonEleArray(m_SlctArray[i], members) == 0) {
            ids.Add(m_SlctArray[i]);
            continue;
        }
        for (INT_PTR m = 0; m < members.GetSize(); ++m)
            ids.Add(members[m]);
    }
    return static_cast<int>(ids.GetSize());
}

CDRect CItemPool::GetAllSlctRectOut()
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    CDRect all;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const CDRect rect = GetEleRectOut(ids[i]);
        // The first box replaces the default rectangle, which would otherwise take part in the
        // union.
        if (i == 0)
            all = rect;
        else
            all |= rect;
    }
    // The boxes of texts carried by the selected elements are joined in as well.
    CWordArray texts;
    if (GetSelTextIDArray(texts) == 0)
        return all;
    CTextSet* pTexts = GetTextSet();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        all |= pTexts->GetEleRectOut(texts[i]);
    return all;
}

// Collects positions in the text set, not element ids.
int CItemPool::GetSelTextIDArray(CWordArray& textIndexes)
{
    textIndexes.RemoveAll();
    CWordArray ids;
    GetRealSelEleArray(ids);
    CWordArray one;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // The single-element overload clears its array first, so one can be reused for each
        // element.
        GetSelTextIDArray(ids[i], one);
        for (INT_PTR t = 0; t < one.GetSize(); ++t)
            textIndexes.Add(one[t]);
    }
    return static_cast<int>(textIndexes.GetSize());
}

int CItemPool::GetSelTextIDArray(int nID, CWordArray& textIndexes)
{
    textIndexes.RemoveAll();
    const tagCombineEle& record = m_EleCollect[nID];
    CBaseSet* pSet = GetBaseSet(record.nSetIndex);
    if (pSet->GetSetType() == SETTYPE_TEXT)
        textIndexes.Add(static_cast<WORD>(record.nIndexInSet));
    else
        pSet->AddSelTextIDArray(record.nIndexInSet, textIndexes);
    return static_cast<int>(textIndexes.GetSize());
}

// The page border and the page-wide text are never picked by a click or a
// rubber rectangle.
int CItemPool::IsSelectable(int nID)
{
    return nID != m_nBorderID && !(m_EleCollect[nID].nFlags & (ELEFLAG_BORDER | ELEFLAG_WHOLETEXT));
}

void CItemPool::ResetTextAndTableInput()
{
    GetTextSet()->SetSelected(0);
    GetTableSet()->SetActive(0);
}

// Takes the first hit in the page relation's order, without looking at layers. A miss without nAdd
// leaves the selection empty.
void CItemPool::ChangeSlctStatus(CDPoint point, int nPage, double dTolerance, int nAdd)
{
    if (!nAdd)
        ClearSelElements();
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        // The outer box is tested before the kind's own, finer test, so dTolerance matters only
        // for points within the box.
        if (!IsSelectable(id) || !GetEleRectOut(id).PtInRect(point))
            continue;
        const tagCombineEle& record = m_EleCollect[id];
        if (GetBaseSet(record.nSetIndex)->IsPointOnIt(point, dTolerance, record.nIndexInSet)) {
            AppendNewSelEleID(id);
            // The search ends at this element even if AppendNewSelEleID refuses it as locked.
            break;
        }
    }
    ResetTextAndTableInput();
}

void CItemPool::ChangeSlctStatus(CDRect rect, int nPage, int nAdd, int nWhole)
{
    if (!nAdd)
        ClearSelElements();
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        if (!IsSelectable(id))
            continue;
        CDRect element = GetEleRectOut(id);
        // Intersecting needs ordered edges, and an element's box may come with its sides swapped.
        element.NormalizeRect();
        CDRect common;
        if (!common.IntersectRect(rect, element))
            continue;
        // The common part equals the element's box only if the box lies wholly inside: against 0
        // to 10, a box from 2 to 5 passes, while one from 8 to 12 is cut to 8 to 10 and skipped.
        if (nWhole && !(common == element))
            continue;
        // One member caught by the rectangle selects its whole group.
        AppendNewSelEleID(id);
    }
    ResetTextAndTableInput();
}

// Finds the first selected element with a corner handle under the point. pCorners needs room for
// four points, filled from left top by way of left bottom to right top, and stays untouched when
// -1 is returned.
int CItemPool::GetNearPspcGraphRect(CDPoint point, double dHandleSize, int nPage, CDPoint* pCorners)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        // A block a text flows on into would leave its chain as an outline of its own.
        if (m_EleCollect[id].nPage != nPage || ChainOwner(id) != id)
            continue;
        CDRect rect = GetEleRectOut(id);
        const int code = GetRectStatus(rect, point, dHandleSize);
        if (code != HIT_LEFT_TOP && code != HIT_LEFT_BOTTOM && code != HIT_RIGHT_BOTTOM && code != HIT_RIGHT_TOP)
            continue;
        pCorners[0] = CDPoint(rect.left, rect.top);
        pCorners[1] = CDPoint(rect.left, rect.bottom);
        pCorners[2] = CDPoint(rect.right, rect.bottom);
        pCorners[3] = CDPoint(rect.right, rect.top);
        return id;
    }
    return -1;
}

// Returns the table's index in its set, not its element id.
int CItemPool::IsPtInTable(CDPoint& point, int nPage)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        if (GetRelTableSet(id) != nullptr && GetEleRectOut(id).PtInRect(point))
            return m_EleCollect[id].nIndexInSet;
    }
    return -1;
}

int CItemPool::GetNearHintPoint(CDPoint& point, double dTolerance, DWORD dwKinds, int nResult, int nPage)
{
    // A result of 3 ends the search; a caller passing 3 in gets it back with the point unchanged.
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0 && nResult != 3;
         pos = m_PageRelation.GetNextKeyPos(pos)) {
        const int id = m_PageRelation.GetNextKey(pos);
        CGraphSet* pGraphs = GetRelGraphSet(id);
        if (pGraphs != nullptr)
            pGraphs->GetNearHintPoint(point, m_EleCollect[id].nIndexInSet, dTolerance, dwKinds, nResult);
    }
    return nResult;
}

// The element's own hit code, or -1 when it lies on another page or its kind
// set does not exist.
int CItemPool::EleCursorStatus(int nID, CDPoint& point, double dHandleSize, int nPage)
{
    const tagCombineEle& record = m_EleCollect[nID];
    if (record.nPage != nPage || record.nSetIndex >= m_SetList.GetSize())
        return -1;
    // The callers count codes above HIT_OUTSIDE as hits, so the -1 above must never rank higher
    // than that.
    return GetBaseSet(record.nSetIndex)->GetCursorStatus(point, dHandleSize, nPage, record.nIndexInSet);
}

// Trust nID only when the code is above HIT_OUTSIDE: after a miss it names the last element tried,
// or is unchanged if nothing is selected.
int CItemPool::GetCursorStatus(CDPoint& point, double dHandleSize, int nPage, int& nID)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        nID = ids[i];
        const int code = EleCursorStatus(nID, point, dHandleSize, nPage);
        // The centre handle belongs to the current element alone.
        if (code == HIT_CENTRE && i > 0)
            return HIT_INSIDE;
        if (code > HIT_OUTSIDE)
            return code;
    }
    return HIT_OUTSIDE;
}

// Asks every element of the page, selected or not, and without IsSelectable, so the border and
// page-wide text can answer too.
int CItemPool::GetAllCursorStatus(CDPoint& point, double dHandleSize, int nPage, int& nID)
{
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        nID = m_PageRelation.GetNextKey(pos);
        const int code = EleCursorStatus(nID, point, dHandleSize, nPage);
        if (code > HIT_OUTSIDE)
            return code;
    }
    return HIT_OUTSIDE;
}

void CItemPool::OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage,
                              int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnLButtonDown(pView, pOutput, nFlags, point, nPage);
}

void CItemPool::OnLButtonUp(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage, int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnLButtonUp(pView, pOutput, nFlags, point, nPage);
}

void CItemPool::OnMouseMove(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage, int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnMouseMove(pView, pOutput, nFlags, point, nPage);
}

void CItemPool::OnKeyDown(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage,
                          int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnKeyDown(pView, pOutput, nChar, nRepeat, nFlags, nPage);
}

// Takes characters as a char buffer; the overload below takes a single character code with its
// repeat count and flags.
void CItemPool::OnChar(CView* pView, CDrawOutput* pOutput, char* text, int nArg1, int nArg2, int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnChar(pView, pOutput, text, nArg1, nArg2);
}

void CItemPool::OnChar(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT nRepeat, UINT nFlags, int nPage,
                       int nTarget)
{
    if (nTarget == itempoolselection::kTextEditing)
        GetTextSet()->OnChar(pView, pOutput, nChar, nRepeat, nFlags, nPage);
}
