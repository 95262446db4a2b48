#pragma once
// The property page on which a colour's hatch style is set (CPageLineFill): whether its areas
// are filled at all, by rings, parallel lines or a grid, the line spacing and angle, and an
// outline compensation whose sign is its switch. The caller loads a record with SetHatchStyle
// before the sheet runs and, after IDOK, takes it back with GetHatchStyle; the dashed-line
// style the record carries has no controls here and passes through unchanged.
//
// CPageCurveStyle is a page of the same kind for a surface style (scale, start height, angle,
// height limit); it exchanges its values with no record.
#include <panelkit/PanelkitApi.h>

#include <itempool/HatchStyle.h>

#include <classlib/PropertySheet.h>

class PANELKIT_API CPageLineFill : public CPropertyPage {
    DECLARE_DYNCREATE(CPageLineFill)
public:
    CPageLineFill();

    // The record into the page; call it before the page's window exists. A record whose fill is
    // off still gives its fill kind and sizes (when it has ever had a fill kind) and always its
    // dashed-line style, so that turning a colour's fill off and on loses nothing.
    void SetHatchStyle(tagCHATCHSTYLE& style);
    // Bytes 0 to 59 of the record from the page; a spacing below 0.00001 is written as 0.1.
    void GetHatchStyle(tagCHATCHSTYLE& style);
    // Enables or disables every control of the page but the "有效" box.
    void SetControlEnable(int bEnable);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum { FILL_RINGS = 0, FILL_HATCH = 1, FILL_GRID = 2 };

    int m_bCompensate;
    int m_nLineStyle;
    double m_dAngle;         // degrees
    double m_dCompensation;  // mm, 0 or more
    double m_dSpacing;       // mm
    double m_dLine1;
    double m_dLine2;
    double m_dLineGap;
    int m_nFillKind;
    int m_bEnabled;

protected:
    afx_msg void OnCheckcompensive();
    afx_msg void OnRadioisland();
    afx_msg void OnRadiohatchfill();
    afx_msg void OnCheckenable();
    afx_msg void OnDeltaposSpinangle(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpincommpensive(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpindist(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The angle for lines only, the compensation by its box.
    void EnableByKind();
};

class PANELKIT_API CPageCurveStyle : public CPropertyPage {
    DECLARE_DYNCREATE(CPageCurveStyle)
public:
    CPageCurveStyle();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum { NO_LIMIT = 0, LIMIT_TO_HEIGHT = 1, SCALE_TO_HEIGHT = 2 };

    int m_bScale;
    double m_dAngle;  // degrees, -90 to 90
    double m_dLimitHeight;
    double m_dScale;
    double m_dStartHeight;
    int m_nHeightLimit;

protected:
    afx_msg void OnCheckscale();
    afx_msg void OnRadionolimit();
    afx_msg void OnRadiolimitto();
    afx_msg void OnDeltaposSpinangle(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinlimitheight(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinscale(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinstartheight(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void SetWindowStatus();
};
