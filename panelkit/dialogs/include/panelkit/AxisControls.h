#pragma once
// The four axis directions of the user coordinate system as pictures: item index = direction
// code (0 x right and y up, 1 x right and y down, 2 x left and y up, 3 x left and y down).
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

// The item size of the 64-pixel picture lists.
const int PICTURE_ITEM_SIZE = 64;

class PANELKIT_API CUserCorTypeListBox : public CListBox {
    DECLARE_DYNCREATE(CUserCorTypeListBox)
public:
    CUserCorTypeListBox();
    ~CUserCorTypeListBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

// Every item of a 64-pixel picture list is 64 by 64.
PANELKIT_API void MeasurePictureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
