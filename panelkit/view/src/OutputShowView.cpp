/*
 * A view class creatable at run time whose OnDraw paints nothing.
 */
#include <panelkit/OutputShowView.h>

IMPLEMENT_DYNCREATE(COutputShowView, CShowView)

void COutputShowView::OnDraw(CDC*) {}
