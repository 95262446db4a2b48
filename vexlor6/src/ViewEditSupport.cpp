// What the design view's editing commands share: the undo step around an edit, the refresh, the
// selection and the document's colours as the dialogs list them, and graph elements added and
// removed with their undo records.
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include <geomstore/RingArray.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/DlgProgress.h>

#include <cstring>

// The document is marked modified by the end of the step, once the edit has recorded a change:
// an edit that changed nothing leaves neither a step nor a modified document behind.
int CVexlor6View::StartUndoStep()
{
    const int nBefore = Undo().GetCurrentStep();
    CDPoint origin = m_DrawOutput.GetClientOrg();
    Undo().StartANewUndo(origin, m_DrawOutput.GetShowScale());
    return nBefore;
}

int CVexlor6View::EndUndoStep(int nBefore)
{
    Undo().EndANewUndo();
    if (Undo().GetCurrentStep() == nBefore)
        return 0;
    GetDocument()->SetModifiedFlag(TRUE);
    return 1;
}

void CVexlor6View::Refresh(int nLevel, CDRect* pRect)
{
    OnMsgRefresh(static_cast<WPARAM>(nLevel), reinterpret_cast<LPARAM>(pRect));
}

int CVexlor6View::HasSelection() const
{
    return Pool().GetSelEleNumbers() > 0;
}

int CVexlor6View::SelectionHoldsText()
{
    CWordArray blocks;
    return Pool().GetSelTextIDArray(blocks) > 0;
}

void CVexlor6View::GetColorList(CArray<unsigned long, unsigned long>& colors, CStringArray& names)
{
    CItemPool& pool = Pool();
    colors.RemoveAll();
    names.RemoveAll();
    for (int i = 0; i < pool.GetRGBColorNumbers(); i++) {
        colors.Add(pool.GetRGBColor(i));
        names.Add(pool.GetRGBName(i));
    }
}

int CVexlor6View::AddRecordedGraph(CRingArray& rings, tagELEATTRIBUTE* pAttribute)
{
    if (rings.GetRingNumbers() == 0)
        return -1;
    CItemPool& pool = Pool();
    CDRect rect = rings.GetOutRect();
    const int nIndex = pool.GetGraphSet()->AddRingArray(m_nCurrPage, rings, rect, pAttribute, 1);
    if (nIndex < 0)
        return -1;
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    if (nID >= 0)
        Undo().AddUndo(1, 0, nID, m_nCurrPage);
    return nID;
}

void CVexlor6View::RemoveRecorded(int nID)
{
    Undo().AddUndo(2, 0, nID, Pool().GetEleRecord(nID).nPage);
    Pool().RemoveEle(nID);
}

CVexlor6View::PagePlaces CVexlor6View::RecordPagePlaces(int nPage)
{
    PagePlaces places;
    CWordArray ids;
    Pool().GetAllEleID(ids, nPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Undo().AddEleRecordUndo(ids[i]);
        places.ids.push_back(ids[i]);
        places.records.push_back(Pool().GetEleRecord(ids[i]));
    }
    return places;
}

// A step of element records that all stayed as they were is dropped.
int CVexlor6View::EndPlacesStep(int nBefore, const PagePlaces& places)
{
    int bChanged = 0;
    for (size_t i = 0; i < places.ids.size() && !bChanged; ++i) {
        const tagCombineEle now = Pool().GetEleRecord(places.ids[i]);
        bChanged = std::memcmp(&now, &places.records[i], sizeof(now)) != 0;
    }
    if (!bChanged)
        Undo().ClearUndoInfo();
    return EndUndoStep(nBefore);
}

void CVexlor6View::SelectOnly(const CWordArray& ids)
{
    CItemPool& pool = Pool();
    pool.ClearSelElements();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        pool.AppendNewSelEleID(ids[i]);
}

void CVexlor6View::GetSelectedIDs(CWordArray& ids) const
{
    CItemPool& pool = Pool();
    ids.RemoveAll();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++)
        ids.Add(static_cast<WORD>(pool.GetSelEleID(i)));
}

// CopyEleToDest copies one element: a group's members are copied one by one and grouped again,
// with the head first, so that a copied group arrives whole.
void CVexlor6View::CopyGroupTo(CItemPool& source, int nID, CItemPool& dest, CWordArray& copies, int bRecord)
{
    copies.RemoveAll();
    const int nHead = source.CanBeSplit(nID) ? source.GetEleRecord(nID).nGroupHead : nID;
    CWordArray members;
    source.GetSonEleArray(nHead, members);
    CWordArray order;
    order.Add(static_cast<WORD>(nHead));
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        if (members[i] != nHead)
            order.Add(members[i]);
    }
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        const int nCopy = source.CopyEleToDest(&dest, order[i], m_nCurrPage, 1);
        if (nCopy < 0)
            continue;
        copies.Add(static_cast<WORD>(nCopy));
        if (bRecord)
            Undo().AddUndo(1, 0, nCopy, m_nCurrPage);
    }
    if (copies.GetSize() > 1)
        dest.ChangeNewParentID(copies, copies[0]);
}

void CVexlor6View::MoveRecorded(int nID, CDPoint offset)
{
    Undo().AddMoveUndo(nID, offset.x, offset.y);
    Pool().MoveEle(nID, offset);
}

int CVexlor6View::GetSelectedTexts(CWordArray& blocks, CStringArray& texts)
{
    CItemPool& pool = Pool();
    pool.GetSelTextIDArray(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        CString text;
        pool.GetTextSet()->GetTextPara(blocks[i], text);
        texts.Add(text);
    }
    return static_cast<int>(blocks.GetSize());
}

void CVexlor6View::ShowProgress(CDlgProgress& progress)
{
    progress.CenterWindow();
    progress.ShowWindow(SW_SHOW);
    progress.UpdateWindow();
}
