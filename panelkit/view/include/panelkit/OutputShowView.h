#pragma once
// The simulated-output window: a design view of the page without its elements. Its content
// comes only from the view's own update paths (the page frame, the grid, the guide lines
// and the origin mark); painting adds nothing, so an uncovered part stays as it was until
// the next refresh.
#include <panelkit/ShowView.h>

class PANELKIT_API COutputShowView : public CShowView {
    DECLARE_DYNCREATE(COutputShowView)
public:
    void OnDraw(CDC* pDC) override;
};
