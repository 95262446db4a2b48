#pragma once
// Owner-drawn lists of colours: each item's text is the colour's name, its item data the
// RGB colour. Dialogs subclass their template controls (which carry the owner-draw style).
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

class PANELKIT_API CColorCmbBox : public CComboBox {
    DECLARE_DYNCREATE(CColorCmbBox)
public:
    CColorCmbBox();
    ~CColorCmbBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

// The swatch and name layout of a colour or tool combo item.
PANELKIT_API void DrawColorComboItem(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF colour, const CString& name);
