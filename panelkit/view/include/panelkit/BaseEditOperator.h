#pragma once
// The base of the tools that edit the outline of one element in place: the node editor and
// the gap-cutting tool. The element leaves the document when such a tool starts and the tool
// works on its own copy of the outline, with an undo ring of its own; the document gets the
// outline back when the tool ends.
#include <panelkit/Operator.h>
#include <panelkit/RingUndoRing.h>

#include <geomstore/RingArray.h>

class PANELKIT_API CBaseEditOperator : public COperator {
public:
    CBaseEditOperator();
    CBaseEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nUndoSize = 32);
    ~CBaseEditOperator() override;

    // Empties the held outline and copies the rings in.
    virtual void SetInitRingArray(CRingArray& rings);
    // Empties the given set and copies the held outline into it.
    void GetCurrRingArray(CRingArray& rings);

    // The command in progress: a node command id for the node editor, the mode of the
    // gap-cutting tool.
    void SetCurrOperatorID(UINT nID) { currOperatorID = nID; }
    UINT GetCurrOperatorID() const { return currOperatorID; }

    // The undo ring: a snapshot of the outline before each change. Undoing or redoing a step
    // asks the view to refresh the selected elements' picture.
    void AddUndo();
    int CanBeUndo();
    int CanBeRedo();
    void DoUndo();
    void DoRedo();

protected:
    // Ends the edit once: the outline goes back into the document as one new element in
    // the current colour and line width, recorded in the undo step the starter opened,
    // which is closed. An empty outline adds no element.
    void CommitRings();
    // After an undo or redo step has exchanged the outline.
    virtual void OnUndoStep();

    CRingArray m_RingArray;
    UINT currOperatorID;
    CRingUndoRing undoRing;
};
