#pragma once
// Line styles as the user picks them: solid, dashed, and a dash followed by one, two or three
// dots. A combo box shows them as red samples; item index = style code.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

enum {
    LINESTYLE_SOLID = 0,
    LINESTYLE_DASH = 1,
    LINESTYLE_DASHDOT = 2,
    LINESTYLE_DASHDOTDOT = 3,
    LINESTYLE_DASHDOTDOTDOT = 4,
    LINESTYLE_COUNT = 5
};

// One sample across the middle of the rectangle with the device context's pen: style s > 0
// draws a dash followed by s - 1 dots, each segment followed by the gap, until a segment
// would start beyond the right edge (the last one is not cut there).
PANELKIT_API void DrawLineStyle(CDC* pDC, const RECT& rect, int nStyle, double dDash, double dDot, double dGap);

class PANELKIT_API CCmbLineStyle : public CComboBox {
    DECLARE_DYNCREATE(CCmbLineStyle)
public:
    CCmbLineStyle();
    ~CCmbLineStyle() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};
