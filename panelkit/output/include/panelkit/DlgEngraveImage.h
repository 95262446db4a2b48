#pragma once
// Relief engraving of a grey-scale picture: the tool sweeps the picture line by line,
// horizontally or vertically, its depth following the grey from one depth at the brightest
// grey to another at the darkest; a second tool may then cut the picture out along its border
// rectangle widened by four margins. The dialog opens with the settings stored last in
// "ImageEngrave.cfg" and stores them again on OK.
#include <panelkit/KnifeControls.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>
#include <geomath/DRect.h>

class PANELKIT_API CDlgEngraveImage : public CDialog {
public:
    explicit CDlgEngraveImage(CWnd* pParent = nullptr);

    // A new record of the dialog's values (rough: the engraving tool, fine: the cutting tool).
    // An interval below 0.01 and a cut shallower than the engraving are first raised, in the
    // dialog too.
    void GetGraveStyle(tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CCmbKnifeSet m_cmbCutKnife;
    CCmbKnifeSet m_cmbKnife;
    double m_dBrightDepth;
    double m_dDarkDepth;
    // Set by the caller for the user's information: the grey range and size of the picture.
    int m_nDarkest;
    int m_nBrightest;
    double m_dInterval;
    int m_nDirection;  // 0 horizontal lines, 1 vertical lines
    int m_nKnifeID;
    int m_nCutKnifeID;
    double m_dPicHeight;
    double m_dPicWidth;
    int m_bLayered;
    double m_dLayerDepth;
    int m_bCut;
    double m_dCutDepth;
    int m_bCutLayered;
    double m_dCutLayerDepth;
    CDRect m_Margins;

protected:
    afx_msg void OnBttnslctknife();
    afx_msg void OnBttnslctknife2();
    afx_msg void OnSelchangeCmbknifeslct();
    afx_msg void OnSelchangeCmbknifeslct2();
    afx_msg void OnChecksplitdepth();
    afx_msg void OnCheckseparator();
    afx_msg void OnChecksplitdepth2();
    afx_msg void OnBttndefmaleborder();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void SetWindowStatus();
};
