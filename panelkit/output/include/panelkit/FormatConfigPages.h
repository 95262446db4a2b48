#pragma once
// The two pages that edit a machine-file format configuration in the device set-up sheet, and
// the set-up of one configuration: the file format, the external command and the custom head
// and tail texts; the origin, the axes, the decimals, the unit and how curves are written.
#include <panelkit/DevicePages.h>
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveFileRecord.h>

#include <classlib/PropertySheet.h>
#include <classlib/String.h>

class PANELKIT_API CPageCfgFileStand : public CDevicePage {
public:
    CPageCfgFileStand();

    void SetPara(tagGRAVEFILEPARA& rec);
    // A text whose switch is off is written empty.
    void GetPara(tagGRAVEFILEPARA& rec);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The position in the "GRAVEFILE" list.
    int m_nFormat;
    int m_bRunCommand;
    int m_bUserHead;
    int m_bUserTail;
    CString m_strCommand;
    CString m_strHead;
    CString m_strTail;

protected:
    afx_msg void OnCheckSwitch();
    afx_msg void OnEditHead();
    afx_msg void OnEditTail();
    afx_msg void OnFindCommand();
    DECLARE_MESSAGE_MAP()

private:
    void EnableBySwitches();
};

class PANELKIT_API CPageCfgFileAdv : public CDevicePage {
public:
    CPageCfgFileAdv();

    void SetPara(tagGRAVEFILEPARA& rec);
    void GetPara(tagGRAVEFILEPARA& rec);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bLimitSegment;
    int m_bUseArc;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
    int m_nOrigin;
    // The axis that runs horizontally: 0 X, 1 Y.
    int m_nHorizontalAxis;
    int m_nUnit;
    double m_dMaxSegment;
    int m_nDecimals;
    double m_dPrecision;
    // 0 positive, 1 negative.
    int m_nZDirection;

protected:
    afx_msg void OnSelchangeOrigin();
    afx_msg void OnSelchangeAxis();
    afx_msg void OnCheckLimit();
    afx_msg void OnSpinPrecision(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};

// Runs the sheet with both pages for the configuration and stores it in "ngrvfile.cfg" as the
// sheet ends: "增加" appends it installed and active, "修改" stores it over its id after the
// user agreed, the sheet's own OK stores it over its id; both of the first ask for the maker and
// name. Without a chosen configuration only "增加" stores. Returns DEVICESETUP_*.
PANELKIT_API int SetUpFormatConfig(tagGRAVEFILEPARA& rec, bool bChosen);
