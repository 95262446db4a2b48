#pragma once
// The print-scale dialog: how a page is scaled onto the paper (1:1, fitted to one sheet or a
// given ratio), how many sheets that takes, and the colour options of the print. Its choices
// are remembered in the program's profile.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/Dialog.h>
#include <geomath/DRect.h>
#include <panelkit/ColorControls.h>

// Ratio styles.
enum {
    PRINT_ONE_TO_ONE = 0,
    PRINT_WHOLE_PAGE = 1,
    PRINT_ARBITRARY = 2
};

// Sheets that a printed length in whole millimetres takes along one side of paper of a printable
// length in millimetres; at least one. A length up to a millimetre over the printable length
// still goes on one sheet, the overhang cut from both sides: an A4 page is a tenth of a
// millimetre wider than the printable width of A4 paper at 300 dpi.
PANELKIT_API int PrintSheetsAlong(int nPrinted, double dPrintable);

class PANELKIT_API CDlgPrintRatio : public CDialog {
public:
    explicit CDlgPrintRatio(CWnd* pParent = nullptr);

    // The ratio and the sheet count from the style, the page and the printable area.
    void SetRatioByStyle();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CDRect m_PageRect;
    // The printable area in millimetres.
    double m_dLeft;
    double m_dTop;
    double m_dRight;
    double m_dBottom;
    CStringArray m_ColorNames;
    CDWordArray m_ColorValues;
    int m_nStyle;
    double m_dRatio;
    int m_nPages;
    int m_nHollow;
    int m_nNoPaging;
    int m_nSepColor;
    int m_nColorIndex;
    int m_nPureColor;

protected:
    afx_msg void OnRadioonetoone();
    afx_msg void OnRadioarbitry();
    afx_msg void OnChecksepcolor();

    CColorCmbBox m_ColorList;

    DECLARE_MESSAGE_MAP()

private:
    void Recompute(BOOL bEnableRatio);
    void EnableColorChoice();
    void ReadProfile();
    void WriteProfile();
};
