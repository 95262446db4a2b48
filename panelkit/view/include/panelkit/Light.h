#pragma once
// One light source of the 3D preview on a property page: its ambient, diffuse and specular
// colours, its position, whether it is off and whether it stands at infinity. While the light
// is off its colours, position and infinity box cannot be changed; their values stay.
#include <panelkit/PanelkitApi.h>

#include <classlib/PropertySheet.h>

class PANELKIT_API CLight : public CPropertyPage {
    DECLARE_DYNCREATE(CLight)
public:
    CLight();
    // The page caption comes from the string nIDCaption when one is given, else the template's.
    explicit CLight(int bLightOff, UINT nIDCaption = 0);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    COLORREF m_crAmbient;
    COLORREF m_crDiffuse;
    COLORREF m_crSpecular;
    RECT m_rcAmbient;
    RECT m_rcDiffuse;
    RECT m_rcSpecular;
    int m_bLightOff;
    int m_bInfinity;
    int m_nX;
    int m_nY;
    int m_nZ;

protected:
    afx_msg void OnChangeAmbient();
    afx_msg void OnChangeDiffuse();
    afx_msg void OnChangeSpecular();
    afx_msg void OnLightOff();
    afx_msg void OnInfinity();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ChooseColor(COLORREF& colour, const RECT& swatch);
    void EnableLightControls(BOOL bEnable);
    RECT SwatchOf(int nFrameID);
};
