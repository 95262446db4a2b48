#pragma once
// Replace copy: one column per selected text, one row per copy, each row the texts that copy
// gets in place of the selected ones; and how the copies are laid out on the enlarged page.
// On OK the rows go to a data file of the user's temporary folder for the command to read;
// the file is deleted with the dialog.
#include <classlib/Dialog.h>
#include <panelkit/ReportCtrl.h>
#include <panelkit/ValueDialog.h>

// How the copies are counted.
enum {
    REPLACE_BY_ROWS = 0,
    REPLACE_BY_COLUMNS = 1
};

class CDlgReplaceCopy : public CValueDialog {
public:
    explicit CDlgReplaceCopy(CWnd* pParent = nullptr);
    ~CDlgReplaceCopy() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CString m_strDataPath;
    CReportCtrl m_Grid;
    double m_dHGap;
    double m_dVGap;
    UINT m_nCols;
    UINT m_nRows;
    int m_nArrange;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
    void EnableCounts();
    BOOL WriteDataFile();

    afx_msg void OnAddRow();
    afx_msg void OnDeleteRows();
    afx_msg void OnArrange();
    DECLARE_MESSAGE_MAP()
};
