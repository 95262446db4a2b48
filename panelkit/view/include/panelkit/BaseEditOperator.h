#pragma once
// The base of the tools that edit the outline of one element in place: the node editor and
// the gap-cutting tool. The element leaves the document when such a tool starts and the tool
// works on its own copy of the outline; the document gets the outline back when the tool ends.
#include <panelkit/Operator.h>

#include <geomstore/RingArray.h>

class PANELKIT_API CBaseEditOperator : public COperator {
public:
    CBaseEditOperator();
    CBaseEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CBaseEditOperator() override;

    // Empties the held outline and copies the rings in.
    virtual void SetInitRingArray(CRingArray& rings);
    // Empties the given set and copies the held outline into it.
    void GetCurrRingArray(CRingArray& rings);

    // The command in progress: a node command id for the node editor, the mode of the
    // gap-cutting tool.
    void SetCurrOperatorID(UINT nID) { currOperatorID = nID; }
    UINT GetCurrOperatorID() const { return currOperatorID; }

protected:
    // Ends the edit once: the outline goes back into the document as one new element in
    // the current colour and line width, recorded in the undo step the starter opened,
    // which is closed. An empty outline adds no element.
    void CommitRings();

    CRingArray m_RingArray;
    UINT currOperatorID;
};
