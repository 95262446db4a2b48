#pragma once
// Mirroring and rotating the selection by dragging. Neither tool changes the document: each
// completed drag sends the view the matrix (message 0x414 with the copy choice), and the
// main program's view applies it to the selection or to copies of it.
#include <panelkit/LineOperators.h>

#include <geomstore/RingArray.h>

// Mirror status values: the axis across the outer rectangle, or the dragged line.
enum {
    MIRROR_HORIZONTAL_AXIS = 0,
    MIRROR_VERTICAL_AXIS = 1,
    MIRROR_DRAGGED_AXIS = 2
};

class PANELKIT_API CMirrorOperator : public CLineOperator {
public:
    CMirrorOperator();
    CMirrorOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveMoveData(CDPoint point) override;
    void EndOperator(int nFromOutside) override;

    void SetMirrorStatus(int nStatus) { m_nMirrorStatus = nStatus; }
    void SetCopyStatus(int nStatus) { m_nCopyStatus = nStatus; }
    void SetRectOut(CDRect& rect) { m_RectOut = rect; }

protected:
    int m_nMirrorStatus;
    CDRect m_RectOut;
    int m_nCopyStatus;
};

// The centre is the press point; the drag's direction gives the angle, and the bounding box
// of the preview outlines turns with it.
class PANELKIT_API CRotateOperator : public CLineOperator {
public:
    CRotateOperator();
    CRotateOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void EndOperator(int nFromOutside) override;

    void SetCopyStatus(int nStatus) { m_nCopyStatus = nStatus; }
    // The outlines whose box is shown turning (the first selected element's).
    void SetInitRing(CRingArray& rings);

protected:
    double GetRotateAngle() const;

    int m_nCopyStatus;
    CRingArray m_Rings;
};
