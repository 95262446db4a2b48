#pragma once
// Choosing one of the preset art-transform shapes and its two amounts. The shapes are offered
// as pictures: list item i shows shape i applied to a rectangle; the type is 1-based.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

// The shapes offered, of the envelope library's presets.
const int ART_SHAPE_COUNT = 120;

class PANELKIT_API CArtTransListBox : public CListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class PANELKIT_API CDlgArcTrans : public CDialog {
public:
    explicit CDlgArcTrans(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CArtTransListBox m_ShapeList;
    // 1-based: the caller applies shape type - 1.
    int m_nType;
    double m_dRatio;
    double m_dAmplitude;
    int m_nKeepSource;

protected:
    afx_msg void OnSelchangeShapeList();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
