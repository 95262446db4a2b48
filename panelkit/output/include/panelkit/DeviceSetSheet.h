#pragma once
// The device set-up sheet. In place of Apply it has "修改" (store the record as modified) and
// "增加" (store it as a new device); the result tells which ended it. The set-up of one device
// record builds the sheet for the record's family, runs it and stores what it ends with.
#include <panelkit/PanelkitApi.h>

#include <geomstore/DeviceRecords.h>

#include <classlib/Controls.h>
#include <classlib/PropertySheet.h>
#include <classlib/String.h>

// How a set-up sheet ended with OK.
enum {
    DEVICESHEET_OK = 0,
    DEVICESHEET_MODIFY = 1,
    DEVICESHEET_ADD = 2
};

class PANELKIT_API CDeviceSetSheet : public CPropertySheet {
public:
    explicit CDeviceSetSheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;

    // DEVICESHEET_*, read after DoModal returned IDOK.
    int m_nResult;

protected:
    afx_msg void OnModify();
    afx_msg void OnAdd();
    afx_msg void OnOKButton();
    DECLARE_MESSAGE_MAP()

private:
    void EndWith(int nResult);

    CButton m_ModifyButton;
    // Set while the sheet presses its own OK for "修改" or "增加".
    BOOL m_bEnding;
};

// The device families and their configuration files.
enum {
    DEVICE_CUTTER = 0,
    DEVICE_ENGRAVER = 1,
    DEVICE_LASER = 2,
    DEVICE_SAW = 3
};

// What a device set-up did.
enum {
    DEVICESETUP_NOTHING = 0,
    DEVICESETUP_MODIFIED = 1,
    DEVICESETUP_ADDED = 2,
    // Stored over the device by the sheet's own OK.
    DEVICESETUP_STORED = 3
};

// Runs the set-up sheet for the record (read by the caller from its file) and stores the
// record as the sheet ends: "修改" and "增加" first ask for the maker and name. The engraver
// family's file is the path; a cutter's is "cutter.cfg". With a port record the port page is
// shown and, after OK, the record holds its values with the chosen port in its first byte for
// the caller to store. Returns DEVICESETUP_*; the record holds the sheet's values after any OK.
// pSheetResult, when given, tells how the sheet ended: DEVICESHEET_*, or -1 for Cancel.
PANELKIT_API int SetUpDeviceRecord(CWnd* pCaller, tagCUTTERPARA& rec, int nFamily, const CString& path,
                                   tagCOMMPARA* pPort, int* pSheetResult = nullptr);
