#pragma once
// The palette: a small window beside the main window that shows the active document's colours
// as a column of swatches, their names as tool tips. Picking a swatch makes it the current
// colour and recolours the selection; its two buttons add a colour or change one. The main
// window owns it and hands it the colours of the document whose view becomes active.
#include <classlib/Array.h>
#include <classlib/Dialog.h>
#include <itempool/HatchStyle.h>
#include <panelkit/ColorControls.h>

class CDlgPalette : public CDialog {
public:
    CDlgPalette();

    BOOL OnInitDialog() override;

    void SetColorList(CDWordArray& colours, CStringArray& names);
    int SetHatchStyles(CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&>& styles);
    int GetCurIndex() const { return m_nCurIndex; }
    // The current colour, the current entry first brought into the list.
    COLORREF GetCurColor();
    // The colour of entry n, n brought into the list.
    COLORREF GetColor(int n);
    int SetCurIndex(int n);

    CColorListBox m_ColorList;
    int m_nCurIndex;
    CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&> m_HatchStyles;

protected:
    // Runs the colour sheet preset with the name, colour and hatch style; FALSE on Cancel.
    BOOL EditColor(CString& name, COLORREF& colour, tagCHATCHSTYLE& style);
    void PresetFromItem(int nItem, CString& name, COLORREF& colour, tagCHATCHSTYLE& style);
    int ClampIndex(int n) const;

    afx_msg void OnSelectColor();
    afx_msg void OnAddColor();
    afx_msg void OnChangeColor();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()
};
