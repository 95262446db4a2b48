#pragma once
// The page border: choosing its shape and sizes with a live preview, and the scale and line
// width of a concentric copy of it. Sizes in millimetres.
#include <panelkit/PanelkitApi.h>

#include <geomstore/BorderRing.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

// The border shapes as pictures; item i is border type i, item 0 "no border".
class PANELKIT_API CBorderListBox : public CListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

class PANELKIT_API CDlgSlctBorder : public CDialog {
public:
    explicit CDlgSlctBorder(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // With a type chosen: writes type, width, height, band width and parameter A, raises the
    // material size to the border's where it is smaller; circle and square are as high as wide.
    void GetBorderPara(tagBORDERPARA& para);

    double m_dLineWidth;
    double m_dHeight;
    double m_dParaA;
    double m_dWidth;
    int m_nType;
    // Set by the caller: OK never closes with a larger border.
    double m_dMaxHeight;
    double m_dMaxWidth;
    // Follows the sizes for the rounded shapes.
    double m_dMaxParaA;

protected:
    afx_msg void OnSelchangeBorderList();
    afx_msg void OnBttnpreview();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

    CBorderListBox m_BorderList;

private:
    void EnableByType();
    void UpdateParaAMaximum();
    void RedrawPreview();
};

class PANELKIT_API CDlgSameBorder : public CDialog {
public:
    explicit CDlgSameBorder(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Shown only: the reference sizes at the scale.
    double m_dActualWidth;
    double m_dActualHeight;
    // Percent, 0 to 99.
    double m_dScale;
    double m_dLineWidth;
    // Set by the caller to the border's width and height.
    double m_dRefWidth;
    double m_dRefHeight;

protected:
    afx_msg void OnChangeScale();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ShowActualSize(double dScale);
};
