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

// Sheets that a printed length takes along one side of paper of a printable length, both in whole
// millimetres; at least one. Printers report their printable area cut down to whole millimetres
// (A4's 209.9 mm as 209), so a length up to a millimetre over it still fits on one sheet.
PANELKIT_API int PrintSheetsAlong(int nPrinted, int nPrintable);

class PANELKIT_API CDlgPrintRatio : public CDialog {
public:
    explicit CDlgPrintRatio(CWnd* pParent = nullptr);

    // The ratio and the sheet count from the style, the page and the printable area.
    void SetRatioByStyle();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CDRect m_PageRect;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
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
