/*
 * Keeps the ring set being edited in m_RingArray and a history of its states in undoRing.
 * SetInitRingArray loads the rings, AddUndo stores their current state, and DoUndo and DoRedo put
 * a stored state back and then call OnUndoStep, which asks the view to refresh. CommitRings closes
 * the edit by adding the rings to the document under the document's own undo record.
 */
#include <panelkit/BaseEditOperator.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

CBaseEditOperator::CBaseEditOperator() : CBaseEditOperator(nullptr, nullptr, 0) {}

CBaseEditOperator::CBaseEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nUndoSize)
    : COperator(pView, pDoc, nOperator), currOperatorID(0), undoRing(nUndoSize)
{
}

CBaseEditOperator::~CBaseEditOperator() = default;

void CBaseEditOperator::SetInitRingArray(CRingArray& rings)
{
    m_RingArray.RemoveAll();
    m_RingArray.Add(rings);
}

void CBaseEditOperator::GetCurrRingArray(CRingArray& rings)
{
    rings.RemoveAll();
    rings.Add(m_RingArray);
}

void CBaseEditOperator::CommitRings()
{
    if (m_bFinished)
        return;
    // Set before the null checks, so a second call adds no second result even if the first found
    // no view or document.
    m_bFinished = 1;
    if (m_pView == nullptr || m_pDoc == nullptr)
        return;
    tagELEATTRIBUTE attribute = m_pView->GetCurEleAttribute();
    const int nPage = m_pView->GetCurrPage();
    if (m_RingArray.GetRingNumbers() > 0) {
        const int nID = m_pDoc->AddResultRing(m_RingArray, attribute, nPage);
        m_pDoc->m_UndoRedo.AddUndo(1, 0, nID, nPage);
    }
    // Reached for an empty ring set too, which adds neither a result nor an undo entry.
    m_pDoc->m_UndoRedo.EndANewUndo();
}

void CBaseEditOperator::AddUndo()
{
    undoRing.Add(m_RingArray);
}

int CBaseEditOperator::CanBeUndo()
{
    return undoRing.CanUndo();
}

int CBaseEditOperator::CanBeRedo()
{
    return undoRing.CanRedo();
}

void CBaseEditOperator::DoUndo()
{
    if (undoRing.Undo(m_RingArray))
        OnUndoStep();
}

void CBaseEditOperator::DoRedo()
{
    if (undoRing.Redo(m_RingArray))
        OnUndoStep();
}

void CBaseEditOperator::OnUndoStep()
{
    if (m_pView != nullptr)
        m_pView->SendMessage(VM_REFRESH, 1, 0);
}
