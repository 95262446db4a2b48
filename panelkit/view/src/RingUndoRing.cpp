/*
 * Keeps ring snapshots in a circular array of nSize slots for undo and redo. Add stores a state
 * and moves m_nCurr to its slot; Undo and Redo swap the caller's rings with a slot, so that the
 * slot then holds what the opposite step needs. An m_nCurr of -1 means there is nothing to undo.
 */
#include <panelkit/RingUndoRing.h>

#include <geomstore/RingArray.h>

namespace {

void CopyRings(CRingArray& to, CRingArray& from)
{
    to.RemoveAll();
    to.Add(from);
}

} // namespace

CRingUndoRing::CRingUndoRing(int nSize)
    : m_pSnapshots(new CRingArray[nSize]), m_nSize(nSize), m_nCurr(-1), m_nOldest(-1), m_nNewest(-1)
{
}

CRingUndoRing::~CRingUndoRing()
{
    delete[] m_pSnapshots;
}

void CRingUndoRing::Add(CRingArray& rings)
{
    if (m_nCurr == -1) {
        m_nCurr = 0;
    } else {
        ++m_nCurr;
        if (m_nOldest >= 0)
            m_nOldest = (m_nCurr + 1) % m_nSize;
        if (m_nCurr == m_nSize) {
            // With nSize 4, the fifth Add in a row lands in slot 0 and makes slot 1 the limit, so
            // three steps can be undone.
            m_nCurr = 0;
            m_nOldest = 1;
        }
    }
    CopyRings(m_pSnapshots[m_nCurr], rings);
    m_nNewest = m_nCurr;
}

void CRingUndoRing::Reset()
{
    m_nCurr = -1;
    m_nOldest = -1;
    m_nNewest = -1;
}

int CRingUndoRing::CanUndo() const
{
    return m_nCurr != -1 && m_nCurr != m_nOldest ? 1 : 0;
}

int CRingUndoRing::CanRedo() const
{
    return m_nNewest != -1 && m_nNewest != m_nCurr ? 1 : 0;
}

int CRingUndoRing::Undo(CRingArray& rings)
{
    if (!CanUndo())
        return 0;
    Exchange(rings, m_nCurr);
    --m_nCurr;
    if (m_nCurr == -1 && m_nOldest != -1)
        m_nCurr = m_nSize - 1;
    return 1;
}

int CRingUndoRing::Redo(CRingArray& rings)
{
    if (!CanRedo())
        return 0;
    m_nCurr = (m_nCurr + 1) % m_nSize;
    Exchange(rings, m_nCurr);
    return 1;
}

void CRingUndoRing::Exchange(CRingArray& rings, int nSlot)
{
    CRingArray held;
    CopyRings(held, m_pSnapshots[nSlot]);
    CopyRings(m_pSnapshots[nSlot], rings);
    CopyRings(rings, held);
}
