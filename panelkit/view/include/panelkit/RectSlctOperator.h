#pragma once
// The tool of a left-button press in selection mode that hits no selection handle: a click
// selects the element under the pointer, a drag selects by a rubber band, and a press on a
// guide line drags that line to a new place, or off the window to delete it. The view makes
// one per press and drops it after the release.
#include <panelkit/ZoomOperators.h>

class PANELKIT_API CRectSlctOperator : public CZoomRectOperator {
public:
    CRectSlctOperator();
    CRectSlctOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void EndOperator(int nFromOutside) override;

protected:
    void DropGuideLine(CDC* pDC, const CDRect& client);
    void SelectByDrag(CDC* pDC);

    int m_bHoldHint;
    int m_bHorzHint;
    int m_nHintIndex;
};
