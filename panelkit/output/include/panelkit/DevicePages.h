#pragma once
// The pages of the device set-up sheet. Each page copies its part of a device or port record
// into its members before the sheet runs (SetPara) and back after it closed with OK (GetPara);
// both are called while the page has no window, so a page the sheet did not show writes back
// what it was given. A page's OK takes its controls' values first when it has a window.
#include <panelkit/PanelkitApi.h>

#include <geomstore/DeviceRecords.h>

#include <classlib/PropertySheet.h>
#include <classlib/String.h>

// A page of the set-up sheets: its OK takes its controls' values first, when it has a window.
class PANELKIT_API CDevicePage : public CPropertyPage {
    DECLARE_DYNAMIC(CDevicePage)
public:
    explicit CDevicePage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

    void OnOK() override;
};

// The port: index, rate, data bits, parity, stop bits and flow control.
class PANELKIT_API CPageComSetup : public CDevicePage {
public:
    CPageComSetup();

    void SetPara(tagCOMMPARA& port);
    // Clears the record, then fills it from the choices; the port byte stays 0. A list without
    // a choice keeps the value SetPara was given.
    void GetPara(tagCOMMPARA& port);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The position in the "PORT" list; -1 for none.
    int m_nPortIndex;
    int m_nBaudIndex;
    int m_nDataBitsIndex;
    int m_nParityIndex;
    int m_nStopBitsIndex;
    int m_bDtrDsr;
    int m_bRtsCts;
    int m_bXonXoff;
    // The configuration file whose port records a change of port shows; empty for "cutter.cfg".
    CString m_strConfigFile;

protected:
    afx_msg void OnSelchangePort();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPortRecord(tagCOMMPARA& port);

    tagCOMMPARA m_Given;
};

// The work area, the resolutions, the origin and feed axis (the orientation code) and where
// the head stops after a job.
class PANELKIT_API CPageCutSize : public CDevicePage {
public:
    CPageCutSize();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nMaxWidth;
    int m_nMaxLength;
    int m_nResolutionX;
    int m_nResolutionY;
    int m_nFeedDist;
    int m_nKnifePos;
    int m_nOrientation;

protected:
    afx_msg void OnSelchangeOrientation();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void SelectOrientation();
};

// The closing and corner compensations (shown in millimetres, stored in steps with the sign
// as the switch), the output length limit, the precision and the delay.
class PANELKIT_API CPageCommpenSet : public CDevicePage {
public:
    CPageCommpenSet();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bCloseComp;
    double m_dCloseComp;
    int m_bCornerComp;
    double m_dCornerComp;
    int m_bLengthLimit;
    int m_nLengthLimit;
    // 0 high, 1 medium, 2 low.
    int m_nPrecision;
    int m_nDelay;

protected:
    afx_msg void OnCheckClose();
    afx_msg void OnCheckCorner();
    afx_msg void OnCheckLimit();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void EnableEdits();

    // Steps per inch the millimetres were converted with.
    int m_nResolution;
    // The reserved length, kept as it was given.
    int m_nReserved;
};

// The command strings in their printable text form.
class PANELKIT_API CPageCommSet : public CDevicePage {
public:
    CPageCommSet();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strInit;
    CString m_strPenUp;
    CString m_strPenDown;
    CString m_strSeparator;
    CString m_strTerminator;
    CString m_strHome;
    CString m_strPageEnd;
    CString m_strPress;
    CString m_strSpeed;
};

// The knife pressure and speed with their ranges and steps.
class PANELKIT_API CPageKnifePress : public CDevicePage {
public:
    CPageKnifePress();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPress;
    int m_nPressMin;
    int m_nPressMax;
    int m_nPressStep;
    int m_nSpeed;
    int m_nSpeedMin;
    int m_nSpeedMax;
    int m_nSpeedStep;

protected:
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// The engraver's command forms, Z direction and resolution, lift distance, spindle direction
// and output compensation.
class PANELKIT_API CPageCmdType : public CDevicePage {
public:
    CPageCmdType();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    void DoDataExchange(CDataExchange* pDX) override;

    // 1: the command takes three parameters.
    int m_nPenUpForm;
    int m_nPenDownForm;
    // 0 positive, 1 negative.
    int m_nZDirection;
    int m_nLiftDist;
    // 0 counter-clockwise, 1 clockwise.
    int m_nSpindle;
    // 0 yes, 1 no.
    int m_nOutputComp;
    int m_nResolutionZ;
};

// The laser's pen speed adjustment and two auxiliary commands, as plain text.
class PANELKIT_API CPageLaserCmdType : public CDevicePage {
public:
    CPageLaserCmdType();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strSpeedCmd;
    CString m_strAux1;
    CString m_strAux2;
};

// The engraving tool's lift, plunge and feed-in speeds with their maxima, the working mode
// and whether the rapid-move setting is valid.
class PANELKIT_API CDlgGraveSpeedSet : public CDevicePage {
    DECLARE_DYNCREATE(CDlgGraveSpeedSet)
public:
    CDlgGraveSpeedSet();

    void SetPara(tagCUTTERPARA& rec);
    void GetPara(tagCUTTERPARA& rec);

    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strPlungeSpeed;
    CString m_strFeedInSpeed;
    int m_nPlungeSpeedMax;
    int m_nFeedInSpeedMax;
    int m_nLiftSpeedMax;
    CString m_strLiftSpeed;
    CString m_strWorkMode;
    // 0 valid, 1 not.
    int m_nRapidMove;
};

// The orientation code of an origin corner (0 top left ... 4 centre) and a feed axis (0 X,
// 1 Y); 0 for an origin outside the list.
PANELKIT_API int OrientationCode(int nOrigin, int nFeedAxis);
// The origin corner and feed axis of a code; the origin is -1 for a code outside 1 to 10.
PANELKIT_API void OrientationChoice(int nCode, int& nOrigin, int& nFeedAxis);
