#pragma once
// The private undo history of the outline editors: a fixed ring of outline snapshots.
// A snapshot holds the outline as it was before a change; undoing exchanges it with the
// outline, so that the same slot then holds the state to redo. Once the ring has wrapped,
// undo stops one slot short of a full turn.
#include <panelkit/PanelkitApi.h>

class CRingArray;

class PANELKIT_API CRingUndoRing {
public:
    explicit CRingUndoRing(int nSize);
    ~CRingUndoRing();
    CRingUndoRing(const CRingUndoRing&) = delete;
    CRingUndoRing& operator=(const CRingUndoRing&) = delete;

    // Stores a copy of the outline; every step that could have been redone is dropped.
    void Add(CRingArray& rings);
    // Forgets every snapshot: nothing to undo or redo.
    void Reset();
    int CanUndo() const;
    int CanRedo() const;
    // Each answers 1 when it exchanged the outline with a snapshot.
    int Undo(CRingArray& rings);
    int Redo(CRingArray& rings);

    int GetSize() const { return m_nSize; }

private:
    void Exchange(CRingArray& rings, int nSlot);

    CRingArray* m_pSnapshots;
    int m_nSize;
    // The slot the next undo restores; the slot where undo stops once wrapped; the slot
    // written last, where redo stops. -1 while there is none.
    int m_nCurr;
    int m_nOldest;
    int m_nNewest;
};
